/*
 * Binds the field names used in files to the members of Material and MaterialFloat.
 */
#include "engine/render/Material.h"

#include "engine/core/TypeInfo.h"

namespace engine {

void MaterialFloat::describe(TypeInfo<MaterialFloat>& t) {
    t.field("name", &MaterialFloat::name).field("value", &MaterialFloat::value);
}

void Material::describe(TypeInfo<Material>& t) {
    // These strings are the keys in material files, so renaming one breaks existing files;
    // "floats" fills the private list behind getFloat and setFloat.
    t.field("shader", &Material::shader)
        .field("color", &Material::color)
        .field("mainTexture", &Material::mainTexture)
        .field("mainTextureOffset", &Material::mainTextureOffset)
        .field("mainTextureScale", &Material::mainTextureScale)
        .field("transparent", &Material::transparent)
        .field("doubleSided", &Material::doubleSided)
        .field("floats", &Material::floats_);
}

}  // namespace engine
