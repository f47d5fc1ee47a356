// The built-in meshes: sizes, counts, normals, winding and texture orientation.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "RenderTest.h"
#include "engine/core/Asset.h"
#include "engine/core/Mesh.h"
#include "engine/render/Primitives.h"

namespace engine::tests {
namespace {

// Holds every built-in mesh to one table of expected sizes, counts and facings. Each table row
// becomes a run of the parameterised tests, whose fixture loads the mesh by the row's name. Those
// tests read the positions, normals, uvs and indices to check bounds, outward normals, winding and
// texture handedness, all by the signs of dot and cross products. Two plain tests at the end check
// the exact texture mapping of the flat shapes and how names are resolved.
struct PrimitiveCase {
    const char* name;
    std::size_t vertices;
    std::size_t triangles;
    glm::vec3 halfSize;  // the bounds' extents, centred on the origin
    // Zero for closed shapes (normals point away from the centre); the facing of flat ones.
    glm::vec3 facing;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PrimitiveCase. Failures then show the shape's name, not the raw bytes of the struct.
void PrintTo(const PrimitiveCase& c, std::ostream* os) {
    *os << c.name;
}

// An empty last entry gives a zero facing, which marks the shape as closed. The names serve both
// as asset names and as test name suffixes.
const PrimitiveCase kPrimitives[] = {
    {"Cube", 24, 12, {0.5f, 0.5f, 0.5f}, {}},
    {"Sphere", 425, 720, {0.5f, 0.5f, 0.5f}, {}},
    {"Capsule", 450, 768, {0.5f, 1.0f, 0.5f}, {}},
    {"Cylinder", 100, 96, {0.5f, 1.0f, 0.5f}, {}},
    {"Plane", 121, 200, {5.0f, 0.0f, 5.0f}, {0, 1, 0}},
    {"Quad", 4, 2, {0.5f, 0.5f, 0.0f}, {0, 0, -1}},
};

class Primitive : public RenderTest, public ::testing::WithParamInterface<PrimitiveCase> {
protected:
    // The base constructor has already set the data folder when this member is initialised, and
    // GoogleTest sets the parameter before it builds the fixture.
    AssetRef<Mesh> mesh = AssetLibrary::instance().load<Mesh>(GetParam().name);

    // Indices come in threes, so corner k of triangle t is index t * 3 + k.
    glm::vec3 corner(std::size_t triangle, int k) const {
        return mesh->positions[mesh->indices[triangle * 3 + k]];
    }
};

TEST_P(Primitive, HasTheDocumentedSizeAndCounts) {
    const PrimitiveCase& c = GetParam();
    EXPECT_EQ(mesh->positions.size(), c.vertices);
    EXPECT_EQ(mesh->triangleCount(), c.triangles);
    // Normals and uvs run parallel to the positions: one index selects all three.
    ASSERT_EQ(mesh->normals.size(), mesh->positions.size());
    ASSERT_EQ(mesh->uvs.size(), mesh->positions.size());
    ASSERT_EQ(mesh->indices.size() % 3, 0u);
    for (std::uint32_t index : mesh->indices)
        ASSERT_LT(index, mesh->positions.size());
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(mesh->bounds.center[axis], 0.0f, 1e-5f) << "axis " << axis;
        EXPECT_NEAR(mesh->bounds.extents[axis], c.halfSize[axis], 1e-5f) << "axis " << axis;
    }
}

TEST_P(Primitive, NormalsAreUnitLengthAndPointOutwards) {
    const glm::vec3 facing = GetParam().facing;
    for (std::size_t i = 0; i < mesh->positions.size(); ++i) {
        const glm::vec3 n = mesh->normals[i];
        ASSERT_NEAR(glm::length(n), 1.0f, 1e-5f) << "vertex " << i;
        // On a convex shape centred on the origin, an outward normal has a positive dot product
        // with its own vertex position. The cube corner (0.5, 0.5, 0.5) with normal (1, 0, 0)
        // gives 0.5. Flat shapes pass through the origin, where that product says nothing, so they
        // are compared with their facing.
        if (facing == glm::vec3(0.0f))
            ASSERT_GT(glm::dot(n, mesh->positions[i]), 0.0f) << "vertex " << i;
        else
            ASSERT_EQ(n, facing) << "vertex " << i;
    }
}

// cross(v1 - v0, v2 - v0) must point the way the corners' normals do (Mesh.h), and no face
// may be degenerate.
TEST_P(Primitive, FacesAreWoundClockwiseSeenFromTheirNormals) {
    for (std::size_t t = 0; t < mesh->triangleCount(); ++t) {
        const glm::vec3 face = glm::cross(corner(t, 1) - corner(t, 0), corner(t, 2) - corner(t, 0));
        // The length is twice the triangle's area. Testing it first keeps a collapsed triangle
        // from being reported as wrongly wound.
        ASSERT_GT(glm::length(face), 1e-7f) << "triangle " << t << " has no area";
        glm::vec3 normals(0.0f);
        for (int k = 0; k < 3; ++k)
            normals += mesh->normals[mesh->indices[t * 3 + k]];
        // Only the sign matters, so the summed normals need no normalising. Edges (0, 1, 0) and
        // (1, 1, 0) cross to (0, 0, -1), which agrees with the quad's facing.
        ASSERT_GT(glm::dot(face, normals), 0.0f) << "triangle " << t;
    }
}

// Seen from the front, u must grow to the right and v upwards: then cross(dP/dv, dP/du)
// points along the face normal (up x right = front in this left-handed space). A mirrored
// texture flips it.
TEST_P(Primitive, TexturesAreNotMirroredSeenFromOutside) {
    for (std::size_t t = 0; t < mesh->triangleCount(); ++t) {
        const std::uint32_t* i = &mesh->indices[t * 3];
        const glm::vec3 e1 = mesh->positions[i[1]] - mesh->positions[i[0]];
        const glm::vec3 e2 = mesh->positions[i[2]] - mesh->positions[i[0]];
        const glm::vec2 d1 = mesh->uvs[i[1]] - mesh->uvs[i[0]];
        const glm::vec2 d2 = mesh->uvs[i[2]] - mesh->uvs[i[0]];
        // The edges satisfy e1 = d1.x * dPdu + d1.y * dPdv, and likewise for e2. This is the
        // determinant of that 2 x 2 system, solved below by Cramer's rule; at zero the division
        // would be meaningless.
        const float det = d1.x * d2.y - d2.x * d1.y;
        ASSERT_GT(std::abs(det), 1e-9f) << "triangle " << t << " has degenerate uvs";
        const glm::vec3 dPdu = (e1 * d2.y - e2 * d1.y) / det;
        const glm::vec3 dPdv = (e2 * d1.x - e1 * d2.x) / det;
        // On the quad dP/du is (1, 0, 0) and dP/dv is (0, 1, 0), so their cross product in this
        // order is (0, 0, -1), along the face.
        ASSERT_GT(glm::dot(glm::cross(dPdv, dPdu), glm::cross(e1, e2)), 0.0f) << "triangle " << t;
    }
}

// GoogleTest requires these suffixes to be unique and made of letters, digits or underscores, so a
// new row's name has to fit that too.
INSTANTIATE_TEST_SUITE_P(RenderPrimitives, Primitive, ::testing::ValuesIn(kPrimitives),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderTest, RenderPrimitivesQuadAndPlaneMapTheWholeTextureOnce) {
    const auto quad = render::makeQuad();
    for (std::size_t i = 0; i < quad->positions.size(); ++i) {
        const glm::vec3 p = quad->positions[i];
        // The quad spans -0.5 to 0.5, so adding 0.5 maps its left edge to u = 0 and its right edge
        // to u = 1.
        EXPECT_EQ(quad->uvs[i], glm::vec2(p.x + 0.5f, p.y + 0.5f)) << "quad vertex " << i;
    }
    const auto plane = render::makePlane();
    for (std::size_t i = 0; i < plane->positions.size(); ++i) {
        const glm::vec3 p = plane->positions[i];
        // The plane lies in x and z and is 10 units wide: x = -5 gives u = 0, x = 5 gives u = 1,
        // and v follows z in the same way.
        EXPECT_NEAR(plane->uvs[i].x, (p.x + 5.0f) / 10.0f, 1e-6f) << "plane vertex " << i;
        EXPECT_NEAR(plane->uvs[i].y, (p.z + 5.0f) / 10.0f, 1e-6f) << "plane vertex " << i;
    }
}

TEST_F(RenderTest, RenderPrimitivesEachLoadIsSharedAndUnknownNamesFail) {
    auto& library = AssetLibrary::instance();
    EXPECT_EQ(library.load<Mesh>("Cube"), library.load<Mesh>("Cube"));
    // The factory reports an unknown shape with null, while the library turns a name it cannot
    // resolve into an exception.
    EXPECT_EQ(render::makePrimitive("Cone"), nullptr);
    EXPECT_THROW(library.load<Mesh>("Cone"), AssetError);
}

}  // namespace
}  // namespace engine::tests
