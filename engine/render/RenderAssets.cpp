/*
 * Turns asset names into textures, sprites, materials and meshes. Each loader tries its built-in
 * names first, then checks that the name is plain, and after that builds a path under the packaged
 * data folder. Sprites may go back through the asset library for their texture, so the loaders
 * depend on each other through the registered kinds as well as by direct calls. The built-in
 * objects live in function-local statics, which the loaders and the public accessors share.
 */
#include "engine/render/RenderAssets.h"

#include <filesystem>
#include <string>

#include "engine/core/DataError.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Files.h"
#include "engine/core/Mesh.h"
#include "engine/core/Paths.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/Material.h"
#include "engine/render/ObjReader.h"
#include "engine/render/Primitives.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/FileReadContext.h"
#include "engine/scene/ResourceRecords.h"
#include "engine/scene/SceneLoader.h"

namespace engine::render {

namespace fs = std::filesystem;

namespace {

// Names are pasted into file paths, so separators and ".." are refused to keep the path inside the
// intended folder. The test for ".." is a plain substring search: "a..b" is refused too, while a
// single dot as in "wall.old" passes.
void requirePlainName(std::string_view kind, const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos ||
        name.find('\\') != std::string::npos || name.find("..") != std::string::npos) {
        throw AssetError(std::string(kind) + " name \"" + name + "\" is not a plain name");
    }
}

bool isFile(const fs::path& file) {
    std::error_code ec;
    // The error_code overload does not throw on a file system error; a path that cannot be
    // examined counts as no file.
    return fs::is_regular_file(file, ec);
}

[[noreturn]] void failField(const FileReadContext& ctx, const std::string& field,
                            const std::string& problem) {
    throw DataError(ctx.file(), "", field, problem);
}

// An RGBA8 image from a PNG (or any format stb_image reads), with the sampling settings of an
// optional NAME.texture.json next to it.
std::shared_ptr<Texture> loadImage(const fs::path& file, bool repeatByDefault) {
    const auto bytes = files::readAll(file);
    if (!bytes)
        throw AssetError("image file " + file.string() + " does not exist");
    std::shared_ptr<Texture> texture;
    try {
        // The decoder knows only the bytes, so its error is rethrown with the file's name in
        // front.
        texture = decodeImage(*bytes, repeatByDefault);
    } catch (const ImageDecodeError& e) {
        throw AssetError("image file " + file.string() + " " + e.what());
    }

    fs::path settings = file;
    // Only the last extension is replaced: "brick.png" gives "brick.texture.json" and
    // "wall.old.png" gives "wall.old.texture.json".
    settings.replace_extension(".texture.json");
    if (isFile(settings)) {
        FileReadContext ctx(settings.string());
        // Read after decoding, into the finished texture, so that settings in the file come on top
        // of the repeatByDefault choice.
        readRecordFile(settings, *texture);
    }
    return texture;
}

std::shared_ptr<Texture> makeWhiteTexture() {
    auto texture = std::make_shared<Texture>();
    texture->width = 4;
    texture->height = 4;
    // 4 x 4 pixels of four bytes each make 64 bytes; 255 throughout is opaque white.
    texture->pixels.assign(4 * 4 * 4, 255);
    texture->setAssetName(Texture::kWhite);
    return texture;
}

std::shared_ptr<Sprite> makeWhiteSprite() {
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = whiteTexture();
    sprite->rect = {0.0f, 0.0f, 4.0f, 4.0f};
    // The rect is 4 pixels wide and high, so 4 pixels per unit makes the sprite 1 x 1 unit.
    sprite->pixelsPerUnit = 4.0f;
    sprite->setAssetName(Sprite::kWhite);
    return sprite;
}

std::shared_ptr<Material> makeDefaultMaterial() {
    auto material = std::make_shared<Material>();
    material->setAssetName(Material::kDefault);
    return material;
}

std::shared_ptr<Material> makeSpriteMaterial() {
    auto material = std::make_shared<Material>();
    material->shader = ShaderKind::Sprite;
    material->transparent = true;
    material->doubleSided = true;
    material->setAssetName(Material::kSpriteDefault);
    return material;
}

// The textures folder wins over the sprites folder when both hold the name. Images from the first
// repeat by default, those from the second do not. loadSprite relies on this search order.
std::shared_ptr<Asset> loadTexture(const std::string& name) {
    if (name == Texture::kWhite)
        return whiteTexture();
    requirePlainName("texture", name);
    const fs::path root = paths::packagedDataPath();
    const fs::path inTextures = root / "textures" / (name + ".png");
    if (isFile(inTextures))
        return loadImage(inTextures, true);
    const fs::path inSprites = root / "sprites" / (name + ".png");
    if (isFile(inSprites))
        return loadImage(inSprites, false);
    throw AssetError("texture:" + name + ": neither " + inTextures.string() + " nor " +
                     inSprites.string() + " exists");
}

// The settings file is optional and may name its own texture; the image sprites/NAME.png is needed
// only when it does not.
std::shared_ptr<Asset> loadSprite(const std::string& name) {
    if (name == Sprite::kWhite)
        return whiteSprite();
    requirePlainName("sprite", name);
    const fs::path root = paths::packagedDataPath();
    const fs::path image = root / "sprites" / (name + ".png");
    const fs::path settings = root / "sprites" / (name + ".sprite.json");
    auto sprite = std::make_shared<Sprite>();
    FileReadContext ctx(settings.string());
    if (isFile(settings))
        readRecordFile(settings, *sprite);
    // For "hero", if textures/hero.png exists, "texture:hero" means that other image, so
    // sprites/hero.png is loaded directly. Otherwise loadTexture falls through to
    // sprites/hero.png, and going through the library shares that texture. A change to
    // loadTexture's search order must be matched here.
    if (!sprite->texture) {
        if (!isFile(image)) {
            throw AssetError("sprite:" + name + ": " + image.string() +
                             " does not exist (and no sprite file names a texture)");
        }
        // Share the texture asset when "texture:NAME" is this very image.
        sprite->texture = isFile(root / "textures" / (name + ".png"))
                              ? loadImage(image, false)
                              : AssetLibrary::instance().load<Texture>(name);
    }
    // Runs last because the texture must be set by now, whether it came from the settings or the
    // image. A problem is reported against the settings path even when that file does not exist.
    if (const auto problem = sprite->completeAndCheck())
        failField(ctx, problem->field, problem->message);
    return sprite;
}

std::shared_ptr<Asset> loadMaterial(const std::string& name) {
    if (name == Material::kDefault)
        return defaultMaterial();
    if (name == Material::kSpriteDefault)
        return defaultSpriteMaterial();
    requirePlainName("material", name);
    const fs::path file = paths::packagedDataPath() / "materials" / (name + ".material.json");
    auto material = std::make_shared<Material>();
    FileReadContext ctx(file.string());
    readRecordFile(file, *material);
    const auto& floats = material->floats();
    // Each entry is compared with those before it, so the later duplicate is blamed: for names a,
    // b, a the error is at floats[2] and points to entry 0.
    for (std::size_t i = 0; i < floats.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (floats[j].name == floats[i].name) {
                failField(ctx, "floats[" + std::to_string(i) + "]",
                          "parameter \"" + floats[i].name + "\" is already set by entry " +
                              std::to_string(j));
            }
        }
    }
    return material;
}

std::shared_ptr<Asset> loadMesh(const std::string& name) {
    // Primitive names are matched exactly, case included: "Cube" builds the primitive, while
    // "cube" looks for meshes/cube.obj.
    if (auto primitive = makePrimitive(name))
        return primitive;
    requirePlainName("mesh", name);
    const fs::path file = paths::packagedDataPath() / "meshes" / (name + ".obj");
    const auto text = files::readText(file);
    if (!text)
        throw AssetError("mesh:" + name + ": no built-in mesh of that name, and " + file.string() +
                         " does not exist");
    return readObj(*text, file.string());
}

}  // namespace

// Must run before the first load of these kinds. Loading a sprite can itself request a texture
// from the library, so the texture loader is needed for sprites too.
void registerRenderAssetLoaders() {
    auto& library = AssetLibrary::instance();
    library.registerLoader(Texture::kAssetKind, loadTexture);
    library.registerLoader(Sprite::kAssetKind, loadSprite);
    library.registerLoader(Material::kAssetKind, loadMaterial);
    library.registerLoader(Mesh::kAssetKind, loadMesh);
}

// Made once for the whole run, so that a cleared asset cache still hands out the same objects
// and the draw paths can use them without a look-up.
const AssetRef<Texture>& whiteTexture() {
    static const AssetRef<Texture> texture = makeWhiteTexture();
    return texture;
}

const AssetRef<Sprite>& whiteSprite() {
    // The first call also creates the white texture through whiteTexture(). Local statics are
    // built on first use, so neither accessor depends on the order in which source files are
    // initialised.
    static const AssetRef<Sprite> sprite = makeWhiteSprite();
    return sprite;
}

const AssetRef<Material>& defaultMaterial() {
    static const AssetRef<Material> material = makeDefaultMaterial();
    return material;
}

const AssetRef<Material>& defaultSpriteMaterial() {
    static const AssetRef<Material> material = makeSpriteMaterial();
    return material;
}

}  // namespace engine::render
