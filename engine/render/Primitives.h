#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Mesh.h"

namespace engine::render {

// The built-in meshes, centred on the origin, with normals and uvs, wound as Mesh.h says:
//   "Cube"      1 x 1 x 1; each face's texture upright seen from outside (24 vertices).
//   "Sphere"    diameter 1; kSphereSegments around, kSphereRings from pole to pole.
//   "Capsule"   height 2 along Y, radius 0.5 (half-spheres centred at y = +-0.5).
//   "Cylinder"  height 2 along Y, diameter 1, flat caps.
//   "Plane"     10 x 10 on XZ facing +Y, 10 x 10 squares; u along +X, v along +Z.
//   "Quad"      1 x 1 on XY facing -Z (towards a camera looking along +Z); u along +X.
// Curved surfaces have their texture's u running once around (seam at -Z) and v upwards.
inline constexpr int kSphereSegments = 24;
inline constexpr int kSphereRings = 16;
inline constexpr int kCylinderSegments = 24;

// A new mesh of the named primitive, or nullptr for any other name.
std::shared_ptr<Mesh> makePrimitive(std::string_view name);

std::shared_ptr<Mesh> makeCube();
std::shared_ptr<Mesh> makeSphere();
std::shared_ptr<Mesh> makeCapsule();
std::shared_ptr<Mesh> makeCylinder();
std::shared_ptr<Mesh> makePlane();
std::shared_ptr<Mesh> makeQuad();

}  // namespace engine::render
