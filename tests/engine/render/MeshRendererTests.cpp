// Mesh renderers: shared materials, private copies and which material draws which part.

#include <gtest/gtest.h>

#include "RenderTest.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/SpriteRenderer.h"

namespace engine::tests {
namespace {

class RenderMeshRenderer : public RenderTest {
protected:
    // The library hands out one shared object per name, so tests can compare addresses with these
    // and would notice if a renderer had changed the asset itself.
    AssetRef<Material> red = AssetLibrary::instance().load<Material>("Red");
    AssetRef<Material> glass = AssetLibrary::instance().load<Material>("Glass");

    // Every renderer made here uses the same Cube mesh. The material may be null, which leaves the
    // renderer to fall back on the default one.
    MeshRenderer& renderer(const char* name, AssetRef<Material> material) {
        auto& r = createObject(name).addComponent<MeshRenderer>();
        r.mesh = AssetLibrary::instance().load<Mesh>("Cube");
        r.setSharedMaterial(std::move(material));
        return r;
    }
};

TEST_F(RenderMeshRenderer, APrivateCopyLeavesTheSharedMaterialAndOtherRenderersAlone) {
    MeshRenderer& scrolling = renderer("Scrolling", red);
    MeshRenderer& other = renderer("Other", red);

    // Asking for material() is what makes the private copy; sharedMaterial() just reads the slot
    // and copies nothing.
    const AssetRef<Material> own = scrolling.material();
    ASSERT_NE(own, red);
    own->mainTextureOffset = {0.5f, 0.0f};
    own->color = Color::black();

    // These are the values the Red asset was loaded with. Had the copy been shallow, the writes
    // above would show up here and on every other renderer using Red.
    EXPECT_EQ(red->mainTextureOffset, glm::vec2(0.25f, 0.0f));
    EXPECT_EQ(red->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(other.sharedMaterial(), red);
    EXPECT_FALSE(other.hasPrivateMaterial());
    // The copy is now the renderer's material, and stays the same one.
    EXPECT_EQ(scrolling.sharedMaterial(), own);
    EXPECT_TRUE(scrolling.hasPrivateMaterial());
    // A second call must return the same copy. A new one each time would lose earlier edits and
    // pile up materials.
    EXPECT_EQ(scrolling.material(), own);
    EXPECT_EQ(&scrolling.materialForSubMesh(0), own.get());
    EXPECT_EQ(own->mainTextureOffset, glm::vec2(0.5f, 0.0f));
}

TEST_F(RenderMeshRenderer, SettingASharedMaterialEndsThePrivateCopy) {
    MeshRenderer& r = renderer("R", red);
    const AssetRef<Material> first = r.material();
    r.setSharedMaterial(glass);
    EXPECT_FALSE(r.hasPrivateMaterial());
    EXPECT_EQ(r.sharedMaterial(), glass);
    const AssetRef<Material> second = r.material();
    // Differing from `first` shows that the old copy was not reused, and differing from `glass`
    // shows that a new copy was made.
    EXPECT_NE(second, first);
    EXPECT_NE(second, glass);
    EXPECT_TRUE(second->transparent) << "copied from the new shared material";

    // A renderer with no material copies the default one, which stays as it was.
    MeshRenderer& bare = renderer("Bare", nullptr);
    // Leaves no slots at all, so material(1) has to create slots 0 and 1 before it can copy
    // anything, hence the size of 2 below.
    bare.sharedMaterials.clear();
    bare.material(1)->color = Color::black();
    EXPECT_EQ(bare.sharedMaterials.size(), 2u);
    EXPECT_EQ(render::defaultMaterial()->color, Color::white());
}

TEST_F(RenderMeshRenderer, EachSubMeshDrawsWithItsSlotOrTheLastOne) {
    // The three objects cover a slot for each part, fewer slots than parts, and a slot that is
    // present but null.
    loadScene(R"({ "objects": [
        { "name": "Tile", "components": [
            { "type": "engine::MeshRenderer", "mesh": "mesh:Tile",
              "materials": ["material:Red", "material:Glass"], "sortingOrder": 2 } ] },
        { "name": "One", "components": [
            { "type": "engine::MeshRenderer", "mesh": "mesh:Tile", "materials": ["material:Red"] } ] },
        { "name": "Hole", "components": [
            { "type": "engine::MeshRenderer", "mesh": "mesh:Tile", "materials": [null] } ] } ] })");
    const auto* tile = world().findObject("Tile")->getComponent<MeshRenderer>();
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->sortingOrder, 2);
    EXPECT_EQ(&tile->materialForSubMesh(0), red.get());
    EXPECT_EQ(&tile->materialForSubMesh(1), glass.get());
    const auto* one = world().findObject("One")->getComponent<MeshRenderer>();
    // The only slot is 0, so part 1 falls back to the last slot there is.
    EXPECT_EQ(&one->materialForSubMesh(1), red.get());
    const auto* hole = world().findObject("Hole")->getComponent<MeshRenderer>();
    // A null slot draws with the default material, so drawing code always gets a valid reference.
    EXPECT_EQ(&hole->materialForSubMesh(0), render::defaultMaterial().get());
}

TEST_F(RenderMeshRenderer, SpriteRenderersCopyTheirMaterialTheSameWay) {
    auto& scrolling = createObject("Scrolling").addComponent<SpriteRenderer>();
    auto& other = createObject("Other").addComponent<SpriteRenderer>();
    scrolling.setSharedMaterial(glass);
    other.setSharedMaterial(glass);
    const AssetRef<Material> own = scrolling.material();
    own->mainTextureOffset = {0.0f, 0.75f};
    EXPECT_EQ(glass->mainTextureOffset, glm::vec2(0.0f));
    // drawMaterial() is what actually gets drawn: still the shared asset for this renderer, but
    // the private copy for the one that asked for it.
    EXPECT_EQ(&other.drawMaterial(), glass.get());
    EXPECT_EQ(&scrolling.drawMaterial(), own.get());
    EXPECT_EQ(scrolling.material(), own);

    // Without a material of its own, the copy comes from the built-in sprite material.
    auto& plain = createObject("Plain").addComponent<SpriteRenderer>();
    EXPECT_EQ(&plain.drawMaterial(), render::defaultSpriteMaterial().get());
    plain.material()->color = Color::black();
    EXPECT_EQ(render::defaultSpriteMaterial()->color, Color::white());
    // The copy keeps the shader of the built-in material it came from, so the sprite still draws
    // as a sprite after its colour is changed.
    EXPECT_EQ(plain.material()->shader, ShaderKind::Sprite);
}

TEST_F(RenderMeshRenderer, WorldBoundsFollowTheTransform) {
    MeshRenderer& r = renderer("Box", red);
    r.transform().setPosition({1, 2, 3});
    r.transform().setLocalScale({2, 1, 1});
    r.transform().setEulerAngles({0, 90, 0});
    // The cube reaches 0.5 from its centre on each axis. Scaling makes that 1.0 along local X, and
    // the quarter turn about Y swaps X and Z, giving extents of 0.5 in X and 1.0 in Z.
    const Bounds b = r.worldBounds();
    // Compared with a tolerance because the rotation goes through floating-point trigonometry and
    // does not land exactly on a quarter turn.
    EXPECT_NEAR(b.center.x, 1.0f, 1e-5f);
    EXPECT_NEAR(b.center.z, 3.0f, 1e-5f);
    // Two units long along local X, which now lies along world Z.
    EXPECT_NEAR(b.extents.x, 0.5f, 1e-5f);
    EXPECT_NEAR(b.extents.z, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace engine::tests
