// Reading meshes from OBJ files: conversion into this engine's space, sub-meshes, errors.

#include <gtest/gtest.h>

#include <string>

#include <glm/geometric.hpp>

#include "RenderTest.h"
#include "engine/core/Asset.h"
#include "engine/core/Mesh.h"
#include "engine/render/ObjReader.h"

namespace engine::tests {
namespace {

using RenderObj = RenderTest;

TEST_F(RenderObj, MirrorsXAndKeepsFacesFrontSideOut) {
    const auto mesh = AssetLibrary::instance().load<Mesh>("Tile");
    // The quad becomes two triangles, the triangle one; corners shared by index are shared.
    EXPECT_EQ(mesh->triangleCount(), 3u);
    EXPECT_EQ(mesh->positions.size(), 4u);
    ASSERT_EQ(mesh->subMeshes.size(), 2u);
    // A sub-mesh is a first index and a count. The quad's two triangles take indices 0 to 5 and
    // the single triangle takes the 3 that start at 6, nine in all for three triangles.
    EXPECT_EQ(mesh->subMeshes[0], (SubMesh{0, 6}));
    EXPECT_EQ(mesh->subMeshes[1], (SubMesh{6, 3}));
    EXPECT_EQ(mesh->positions[1], glm::vec3(-1, 0, 0));
    EXPECT_EQ(mesh->normals[0], glm::vec3(0, 0, 1));
    EXPECT_EQ(mesh->uvs[2], glm::vec2(1, 1));
    EXPECT_EQ(mesh->bounds.min(), glm::vec3(-1, 0, 0));
    EXPECT_EQ(mesh->bounds.max(), glm::vec3(0, 1, 0));
    // Mirroring one axis alone would turn each face inside out. A positive dot product with +Z
    // means the corners run counter-clockwise seen from +Z, the side the stored normal points to.
    for (std::size_t t = 0; t < mesh->triangleCount(); ++t) {
        const glm::vec3 a = mesh->positions[mesh->indices[t * 3]];
        const glm::vec3 b = mesh->positions[mesh->indices[t * 3 + 1]];
        const glm::vec3 c = mesh->positions[mesh->indices[t * 3 + 2]];
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), glm::vec3(0, 0, 1)), 0.0f) << "face " << t;
    }
}

TEST_F(RenderObj, ComputesNormalsWhenTheFileHasNone) {
    // In the file the edges are (0,1,0) and (1,0,0), whose cross product is (0,0,-1). Mirroring X
    // alone would flip it to +Z, so the reader must also reverse the corner order.
    const auto mesh = render::readObj("v 0 0 0\nv 0 1 0\nv 1 0 0\nf 1 2 3\n", "flat.obj");
    ASSERT_EQ(mesh->normals.size(), 3u);
    // Counter-clockwise in the file seen from -Z, so it faces -Z; the X mirror keeps that.
    for (const glm::vec3& n : mesh->normals)
        EXPECT_EQ(n, glm::vec3(0, 0, -1));
    // Missing texture coordinates are filled with zeros, one per vertex, so the array always
    // matches the positions in length.
    EXPECT_EQ(mesh->uvs, std::vector<glm::vec2>(3, glm::vec2(0.0f)));
    EXPECT_TRUE(mesh->subMeshes.empty());
}

struct BrokenObj {
    // Also becomes the test's name through the generator below, so it must be unique and contain
    // only letters, digits or underscores.
    const char* what;
    const char* text;
    const char* message;  // expected in the error, after "broken.obj:"
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// BrokenObj. Without it a failure would print the struct's raw bytes.
void PrintTo(const BrokenObj& c, std::ostream* os) {
    *os << c.what;
}

const BrokenObj kBroken[] = {
    {"IndexPastTheEnd", "v 0 0 0\nv 1 0 0\n\nf 1 2 3\n",
     "4: face refers to vertex 3, but only 2 are defined so far"},
    {"IndexZero", "v 0 0 0\nf 0 1 1\n", "2: face refers to vertex 0"},
    {"NotANumber", "v 0 0 0\nv 1 x 0\n", "2: vertex: \"x\" is not a number"},
    {"TooFewNumbers", "v 0 0\n", "1: vertex needs 3 numbers, has 2"},
    {"TwoCornerFace", "v 0 0 0\nv 1 0 0\nf 1 2\n", "3: a face needs at least 3 corners"},
    {"MissingUv", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/1 2/1 3/1\n",
     "4: face refers to texture coordinate 1, but only 0 are defined"},
    {"BadCorner", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2// 3//1\n",
     "5: face corner \"2//\" is not v, v/vt, v//vn or v/vt/vn"},
    {"UnknownStatement", "v 0 0 0\nbevel 3\n", "2: unknown statement \"bevel\""},
    {"NoFaces", "v 0 0 0\n", "2: the file has no faces"},
    {"InfiniteNumber", "v inf 0 0\n", "1: vertex: \"inf\" is not a number"},
};

class RenderObjErrors : public ::testing::TestWithParam<BrokenObj> {};

TEST_P(RenderObjErrors, NameTheFileAndLine) {
    try {
        render::readObj(GetParam().text, "broken.obj");
        FAIL() << "no error";
    } catch (const AssetError& e) {
        // The colon joins the file name to the line number that opens the message, so the position
        // is checked along with the reason.
        EXPECT_NE(std::string(e.what()).find(std::string("broken.obj:") + GetParam().message),
                  std::string::npos)
            << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Render, RenderObjErrors, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(RenderObj, ABrokenFileInTheDataFolderNamesItsPath) {
    // Only one vertex is defined, so corner 9 is the one that fails. The asset is loaded as "Bad",
    // but the error must give the path within the data folder.
    usePackagedFiles({{"meshes/Bad.obj", "v 0 0 0\nf 1 1 9\n"}});
    try {
        AssetLibrary::instance().load<Mesh>("Bad");
        FAIL() << "no error";
    } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("meshes/Bad.obj:2: face refers to vertex 9"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_THROW(AssetLibrary::instance().load<Mesh>("Absent"), AssetError);
    // A name that climbs out of the mesh folder fails with the same error type as a missing asset,
    // so callers need just one handler.
    EXPECT_THROW(AssetLibrary::instance().load<Mesh>("../Bad"), AssetError);
}

}  // namespace
}  // namespace engine::tests
