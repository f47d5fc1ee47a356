#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Ref.h"
#include "engine/platform/packages/AssetPackage.h"

namespace engine {
class AudioClip;
class Material;
class SceneObject;
class Sprite;
class Template;
class Texture;
class Transform;
}  // namespace engine

namespace engine::platform {

// The engine assets an opened package holds, found by name. Files sit where they would in
// the packaged data folder:
//   textures/NAME.png (+ NAME.texture.json)    sprites/NAME.png (+ NAME.sprite.json)
//   materials/NAME.material.json               sounds/NAME.wav
//   templates/NAME.template.json
// While loaded, every asset also answers its name in the asset library ("material:NAME"),
// so packaged templates may refer to packaged materials, sprites, clips and templates, and
// scene files to any of them. Clones made through instantiate() are tracked, so that an
// unload with allObjects destroys them.
class PackageAssets {
public:
    // Builds every asset at once. Throws AssetPackageError naming the package and the file
    // for content that cannot be used; nothing is left in the asset library then.
    static std::shared_ptr<PackageAssets> load(std::shared_ptr<const AssetPackage> package);
    ~PackageAssets();
    PackageAssets(const PackageAssets&) = delete;
    PackageAssets& operator=(const PackageAssets&) = delete;

    const std::string& origin() const { return package_->origin(); }
    const AssetPackage& package() const { return *package_; }
    bool loaded() const { return loaded_; }

    // None when the package holds no such asset (or was unloaded).
    AssetRef<Template> findTemplate(std::string_view name) const;
    AssetRef<Material> findMaterial(std::string_view name) const;
    AssetRef<Sprite> findSprite(std::string_view name) const;
    AssetRef<Texture> findTexture(std::string_view name) const;
    AssetRef<AudioClip> findClip(std::string_view name) const;
    std::vector<std::string> templateNames() const;

    // A tracked clone (see engine::instantiate).
    SceneObject& instantiate(const Template& original, Transform* parent = nullptr);
    // Clones made through this package that still exist.
    std::size_t liveClones() const;

    // Forgets the assets and their names in the asset library; holders of an asset keep
    // their copy. With allObjects, the tracked clones are destroyed too (at the end of the
    // frame). Unloading twice does nothing more.
    void unload(bool allObjects);

private:
    explicit PackageAssets(std::shared_ptr<const AssetPackage> package);
    template <typename T>
    void publish(std::map<std::string, AssetRef<T>, std::less<>>& into, std::string name,
                 AssetRef<T> asset);
    void forgetNames();

    std::shared_ptr<const AssetPackage> package_;
    bool loaded_ = true;
    std::map<std::string, AssetRef<Texture>, std::less<>> textures_;
    std::map<std::string, AssetRef<Sprite>, std::less<>> sprites_;
    std::map<std::string, AssetRef<Material>, std::less<>> materials_;
    std::map<std::string, AssetRef<AudioClip>, std::less<>> clips_;
    std::map<std::string, AssetRef<Template>, std::less<>> templates_;
    // Asset library keys ("kind:name") this package put there.
    std::vector<std::string> libraryKeys_;
    std::vector<Ref<SceneObject>> clones_;
};

}  // namespace engine::platform
