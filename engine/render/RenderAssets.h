#pragma once

#include "engine/core/Asset.h"

namespace engine {
class Material;
class Mesh;
class Sprite;
class Texture;
}  // namespace engine

namespace engine::render {

// The loaders of "mesh:", "texture:", "sprite:" and "material:" assets, reading from the
// packaged data folder (see each asset's header for its files). Built-in names (the
// primitives, "White", "Default", "SpriteDefault") come first and cannot be replaced by files.
// A missing or broken file throws AssetError or DataError naming the file.
void registerRenderAssetLoaders();

// The built-in assets: the same objects for the whole run, which "texture:White",
// "sprite:White", "material:Default" and "material:SpriteDefault" also load. Code may change
// them (they are shared by everything that uses the built-ins) but not replace them.
const AssetRef<Texture>& whiteTexture();
const AssetRef<Sprite>& whiteSprite();
const AssetRef<Material>& defaultMaterial();
const AssetRef<Material>& defaultSpriteMaterial();

}  // namespace engine::render
