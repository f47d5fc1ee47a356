#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Mesh.h"

namespace engine::render {

// Reads a Wavefront OBJ model: "v", "vt", "vn" and "f" lines (faces of three or more corners
// given as v, v/vt, v//vn or v/vt/vn, 1-based or negative for relative indices); polygons are
// cut into triangle fans. "usemtl" starts a new sub-mesh (material slot); "o", "g", "s" and
// "mtllib" are accepted and ignored, as are comments. Missing normals are computed smooth;
// missing uvs read as (0, 0).
//
// OBJ files are right-handed with counter-clockwise faces, as modelling tools write them:
// reading mirrors X (positions and normals) and reverses each face, so the model looks the
// same in this engine's left-handed space. Export with Y up and the model's front along +Z.
//
// Anything wrong throws AssetError "FILE:LINE: problem", FILE being `fileLabel`.
std::shared_ptr<Mesh> readObj(std::string_view text, const std::string& fileLabel);

}  // namespace engine::render
