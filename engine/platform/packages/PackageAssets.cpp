/*
 * Turns the files of an opened package into engine assets and registers them by kind and name,
 * both in the maps of a PackageAssets and in the shared asset library. load() builds kind after
 * kind through publish(), so that later kinds can refer to earlier ones, and retries templates in
 * rounds until their references resolve. publish() also records the package as owner of the
 * library key in a process-wide map; forgetNames() reads that map to withdraw just the names this
 * package still owns. The destructor calls it too, which cleans up after a load() that throws
 * halfway.
 */
#include "engine/platform/packages/PackageAssets.h"

#include <exception>
#include <optional>

#include "engine/audio/AudioClip.h"
#include "engine/audio/WavReader.h"
#include "engine/core/DataErrorCollector.h"
#include "engine/core/DataValue.h"
#include "engine/core/FieldIO.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/FileReadContext.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/ResourceRecords.h"
#include "engine/scene/Template.h"

namespace engine::platform {
namespace {

// Which package last gave each asset library key, so unloading one package does not take a
// name away from another that gave it since. Never destroyed: packages still held by other
// statics are released at exit after function-local statics made later are gone.
std::map<std::string, const PackageAssets*, std::less<>>& libraryOwners() {
    static auto* owners = new std::map<std::string, const PackageAssets*, std::less<>>;
    return *owners;
}

// "templates/ui/Coin.template.json" with suffix ".template.json" is "Coin".
std::string assetNameOf(const std::string& path, std::string_view suffix) {
    // The path must end with the suffix, or the length below wraps around. For the example above,
    // the slash is at 12, start is 13 and the length is 31 - 14 - 13 = 4. Folders are dropped, so
    // "ui/Coin" and "shop/Coin" of one kind share the name "Coin".
    const std::size_t slash = path.rfind('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(start, path.size() - suffix.size() - start);
}

// Keeps the folder, unlike assetNameOf(), so a settings file is looked for beside its image:
// "sprites/ui/Coin.png" gives "sprites/ui/Coin".
std::string withoutSuffix(const std::string& path, std::string_view suffix) {
    return path.substr(0, path.size() - suffix.size());
}

[[noreturn]] void failFile(const AssetPackage& package, const std::string& path,
                           const std::string& problem) {
    throw AssetPackageError(package.origin() + ": " + path + ": " + problem);
}

// The described fields of `target` from a JSON file in the package.
template <typename T>
void readRecord(const AssetPackage& package, const std::string& path, T& target) {
    // The path must be in the package, since the optional from readText() is dereferenced
    // unchecked; callers pass listed paths or ask contains() first.
    const std::string label = package.origin() + ":" + path;
    readRecordData(parseData(*package.readText(path), label), target, label);
}

std::shared_ptr<Texture> packagedImage(const AssetPackage& package, const std::string& path,
                                       bool repeat) {
    std::shared_ptr<Texture> texture;
    try {
        texture = engine::decodeImage(*package.read(path), repeat);
    } catch (const ImageDecodeError& e) {
        failFile(package, path, std::string("the image ") + e.what());
    }
    // The settings are read into the finished texture, so they are applied after the `repeat`
    // given to the decoder. An image without a settings file keeps what the decoder set.
    const std::string settings = withoutSuffix(path, ".png") + ".texture.json";
    if (package.contains(settings))
        readRecord(package, settings, *texture);
    return texture;
}

}  // namespace

PackageAssets::PackageAssets(std::shared_ptr<const AssetPackage> package)
    : package_(std::move(package)) {}

PackageAssets::~PackageAssets() {
    // Clones are left alone here; just the library names go, since the owner map holds a bare
    // pointer to this object. After unload() the key list is empty and this does nothing.
    forgetNames();
}

template <typename T>
void PackageAssets::publish(std::map<std::string, AssetRef<T>, std::less<>>& into, std::string name,
                            AssetRef<T> asset) {
    // The key must have the form that forgetNames() splits again, such as "material:Gold".
    std::string key = std::string(T::kAssetKind) + ":" + name;
    AssetLibrary::instance().add(T::kAssetKind, name, asset);
    // Takes the key over from a package that gave it before, whose forgetNames() will then skip
    // it. The pointer is used for comparison and is not followed.
    libraryOwners()[key] = this;
    libraryKeys_.push_back(std::move(key));
    into[std::move(name)] = std::move(asset);
}

std::shared_ptr<PackageAssets> PackageAssets::load(std::shared_ptr<const AssetPackage> package) {
    if (!package)
        throw AssetPackageError("no package to take assets from");
    // The constructor is private, so make_shared cannot reach it. From here on the object is
    // owned: if anything below throws, its destructor takes back the names published so far.
    std::shared_ptr<PackageAssets> assets(new PackageAssets(package));
    PackageAssets& self = *assets;
    const AssetPackage& pkg = *package;

    // Kinds in the order they can refer to each other: a sprite cuts a texture, a material
    // uses textures, a template uses all of them.
    for (const std::string& path : pkg.pathsUnder("textures", ".png"))
        self.publish(self.textures_, assetNameOf(path, ".png"), packagedImage(pkg, path, true));

    // All sprite images become textures before the first sprite record is read, so a record may
    // name the image of a sprite that comes later. If a texture of that name exists already, it is
    // kept and this image is not decoded.
    for (const std::string& path : pkg.pathsUnder("sprites", ".png")) {
        const std::string name = assetNameOf(path, ".png");
        if (!self.textures_.count(name))
            self.publish(self.textures_, name, packagedImage(pkg, path, false));
    }
    for (const std::string& path : pkg.pathsUnder("sprites", ".png")) {
        const std::string name = assetNameOf(path, ".png");
        auto sprite = std::make_shared<Sprite>();
        const std::string settings = withoutSuffix(path, ".png") + ".sprite.json";
        if (pkg.contains(settings))
            readRecord(pkg, settings, *sprite);
        // A record may choose its own texture; otherwise the sprite cuts the one with its own
        // name. at() finds it, because the loop above made sure that each sprite name has a
        // texture.
        if (!sprite->texture)
            sprite->texture = self.textures_.at(name);
        // Runs after the texture is set, so the check sees the sprite with its texture in place.
        if (const auto problem = sprite->completeAndCheck())
            failFile(pkg, settings, std::string(problem->field) + ": " + problem->message);
        self.publish(self.sprites_, name, std::move(sprite));
    }

    for (const std::string& path : pkg.pathsUnder("materials", ".material.json")) {
        auto material = std::make_shared<Material>();
        readRecord(pkg, path, *material);
        self.publish(self.materials_, assetNameOf(path, ".material.json"), std::move(material));
    }

    for (const std::string& path : pkg.pathsUnder("sounds", ".wav")) {
        const std::string label = pkg.origin() + ":" + path;
        audio::PcmData pcm = audio::readWav(*pkg.read(path), label);
        self.publish(
            self.clips_, assetNameOf(path, ".wav"),
            std::make_shared<AudioClip>(pcm.channels, pcm.frequency, std::move(pcm.samples)));
    }

    // A template may use another of the package: build those whose references resolve, and
    // try the rest again until a round makes no progress.
    // In a check that lists every error (DataErrorCollector), each attempt gathers its errors
    // apart, so that a template waiting for another is tried again, not reported; what still
    // fails when no round makes progress is reported then.
    const bool checking = DataErrorCollector::active() != nullptr;
    std::vector<std::string> pending = pkg.pathsUnder("templates", ".template.json");
    std::string lastError;
    std::vector<DataError> roundErrors;
    // Say A uses B and A comes first. Round one fails A and builds B, leaving one of two pending;
    // round two builds A. If A and B use each other, both fail, the counts match and loading
    // stops. Each round that goes on has built at least one template, so the loop ends.
    while (!pending.empty()) {
        std::vector<std::string> failed;
        // Only the last round's errors may be reported; earlier ones can belong to templates that
        // were built since.
        roundErrors.clear();
        for (const std::string& path : pending) {
            const std::string name = assetNameOf(path, ".template.json");
            const std::string label = pkg.origin() + ":" + path;
            try {
                std::optional<DataErrorCollector> attempt;
                if (checking)
                    attempt.emplace();
                auto built = Template::fromText(*pkg.readText(path), label, name);
                // With a collector in place, fromText() can return although errors were noted, so
                // a returned template counts as built only when the collector is empty. The errors
                // are copied out before the collector goes out of scope.
                if (attempt && !attempt->empty()) {
                    failed.push_back(path);
                    lastError = attempt->errors().front().what();
                    roundErrors.insert(roundErrors.end(), attempt->errors().begin(),
                                       attempt->errors().end());
                    continue;
                }
                // Published at once, so a template later in the same round can already refer to
                // it.
                self.publish(self.templates_, name, std::move(built));
            } catch (const DataError& e) {
                failed.push_back(path);
                lastError = e.what();
                roundErrors.push_back(e);
            } catch (const std::exception& e) {
                // Other exceptions also mean another try, and are wrapped as a DataError so that
                // the report below can treat them alike.
                failed.push_back(path);
                lastError = e.what();
                roundErrors.emplace_back(label, "", "", e.what());
            }
        }
        if (failed.size() == pending.size()) {
            if (!checking)
                throw AssetPackageError(lastError);
            // The attempts' own collectors are gone by now, so these errors go to the one that was
            // active when load() began.
            for (const DataError& error : roundErrors)
                noteDataError(error);
            throw AssetPackageError(pkg.origin() + ": " + std::to_string(failed.size()) +
                                    " of its templates cannot be built");
        }
        pending = std::move(failed);
    }
    return assets;
}

namespace {
// The maps compare with std::less<>, so a string_view is looked up without building a string. An
// unknown name gives an empty reference.
template <typename Map>
auto findIn(const Map& map, std::string_view name, bool loaded) -> typename Map::mapped_type {
    if (!loaded)
        return nullptr;
    const auto found = map.find(name);
    return found == map.end() ? nullptr : found->second;
}
}  // namespace

AssetRef<Template> PackageAssets::findTemplate(std::string_view name) const {
    return findIn(templates_, name, loaded_);
}
AssetRef<Material> PackageAssets::findMaterial(std::string_view name) const {
    return findIn(materials_, name, loaded_);
}
AssetRef<Sprite> PackageAssets::findSprite(std::string_view name) const {
    return findIn(sprites_, name, loaded_);
}
AssetRef<Texture> PackageAssets::findTexture(std::string_view name) const {
    return findIn(textures_, name, loaded_);
}
AssetRef<AudioClip> PackageAssets::findClip(std::string_view name) const {
    return findIn(clips_, name, loaded_);
}

// Names come in the map's sorted order; after unload() the list is empty.
std::vector<std::string> PackageAssets::templateNames() const {
    std::vector<std::string> names;
    names.reserve(templates_.size());
    for (const auto& [name, asset] : templates_)
        names.push_back(name);
    return names;
}

SceneObject& PackageAssets::instantiate(const Template& original, Transform* parent) {
    // Drop entries of destroyed clones now and then, so the list follows the live count.
    if (clones_.size() == clones_.capacity())
        std::erase_if(clones_, [](const Ref<SceneObject>& clone) { return !clone; });
    // The qualification is needed, as the member of the same name hides the free function.
    SceneObject& clone = engine::instantiate(original, parent);
    clones_.emplace_back(&clone);
    return clone;
}

std::size_t PackageAssets::liveClones() const {
    // The list may still hold references to destroyed clones between two clean-ups, so its size
    // would count too many.
    std::size_t live = 0;
    for (const auto& clone : clones_)
        if (clone)
            ++live;
    return live;
}

void PackageAssets::unload(bool allObjects) {
    if (!loaded_)
        return;
    loaded_ = false;
    if (allObjects) {
        // Clones that are already gone give null and are skipped. Without allObjects the clones
        // live on but are no longer tracked, so liveClones() is 0 afterwards.
        for (const auto& clone : clones_)
            if (SceneObject* object = clone.get())
                engine::destroy(*object);
    }
    clones_.clear();
    forgetNames();
    textures_.clear();
    sprites_.clear();
    materials_.clear();
    clips_.clear();
    templates_.clear();
}

void PackageAssets::forgetNames() {
    auto& owners = libraryOwners();
    // A name published twice is listed twice; the first pass erases its owner entry and the second
    // finds none and skips it.
    for (const std::string& key : libraryKeys_) {
        const auto owner = owners.find(key);
        if (owner == owners.end() || owner->second != this)
            continue;
        owners.erase(owner);
        // The first colon ends the kind, so "material:a:b" is removed as kind "material" and name
        // "a:b".
        const std::size_t colon = key.find(':');
        AssetLibrary::instance().remove(std::string_view(key).substr(0, colon),
                                        std::string_view(key).substr(colon + 1));
    }
    libraryKeys_.clear();
}

}  // namespace engine::platform
