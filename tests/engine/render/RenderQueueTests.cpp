// Choosing and ordering one camera's draws.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderTest.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"

namespace engine::tests {
namespace {

using render::DrawItem;
using render::DrawKind;
using render::RenderQueue;
using render::RenderView;

// Checks which renderers a view collects and in what order they are drawn. The helpers build named
// objects at a given depth; gatherNames then fills the queue from the view and turns the draw
// items back into object names, so a test compares plain lists. Opaque draws come first, nearest
// first. Blended ones follow by sorting order and then from far to near. Later tests cover depth
// along the view direction, ties, culling and meshes with several sub-meshes.
class RenderQueueOrder : public RenderTest {
protected:
    // The camera sits at the origin looking along +Z.
    RenderView view;
    // One queue serves repeated gathers within a test, so each gather must replace the previous
    // items and not add to them.
    RenderQueue queue;

    // Returns the object so that a caller can adjust it further, such as its layer or parent.
    SceneObject& cube(const std::string& name, float z, const char* material = "Red") {
        SceneObject& o = createObject(name);
        o.transform().setPosition({0, 0, z});
        auto& r = o.addComponent<MeshRenderer>();
        r.mesh = AssetLibrary::instance().load<Mesh>("Cube");
        r.setSharedMaterial(AssetLibrary::instance().load<Material>(material));
        return o;
    }
    SceneObject& sprite(const std::string& name, float z, int order) {
        SceneObject& o = createObject(name);
        o.transform().setPosition({0, 0, z});
        auto& r = o.addComponent<SpriteRenderer>();
        r.sprite = AssetLibrary::instance().load<Sprite>("Coin");
        r.sortingOrder = order;
        return o;
    }
    SceneObject& text(const std::string& name, float z, int order, std::string content = "-4") {
        SceneObject& o = createObject(name);
        o.transform().setPosition({0, 0, z});
        auto& t = o.addComponent<WorldText>();
        t.text = std::move(content);
        t.sortingOrder = order;
        return o;
    }

    // An item's kind decides which of its renderer pointers may be read.
    static std::string nameOf(const DrawItem& item) {
        switch (item.kind) {
            case DrawKind::Mesh:
                return item.meshRenderer->sceneObject().name();
            case DrawKind::Sprite:
                return item.spriteRenderer->sceneObject().name();
            case DrawKind::Text:
                return item.text->sceneObject().name();
        }
        return "";
    }
    std::vector<std::string> gathered(std::span<const DrawItem> items) const {
        std::vector<std::string> names;
        for (const DrawItem& item : items)
            names.push_back(nameOf(item));
        return names;
    }
    // The names are copied out of the items, so a result stays usable after the queue is gathered
    // again.
    std::vector<std::string> gatherNames() {
        queue.gather(view);
        return gathered(queue.items());
    }
};

using Names = std::vector<std::string>;

TEST_F(RenderQueueOrder, OpaqueFrontToBackThenBlendedBySortingOrderAndBackToFront) {
    cube("Far", 20);
    cube("Near", 5);
    cube("Middle", 10);
    cube("GlassNear", 4, "Glass");
    cube("GlassFar", 30, "Glass");
    sprite("SpriteFront", 2, 1);  // nearest of all, but a higher order: drawn last
    sprite("SpriteBack", 25, 0);
    text("Damage", 12, 0);

    // Opaque depths rise: 5, 10, 20. Blended items of order 0 fall: 30, 25, 12, 4, with glass
    // meshes, sprites and text mixed in one sequence. SpriteFront at depth 2 would come last by
    // depth too, but its order of 1 already decides it.
    EXPECT_EQ(gatherNames(), (Names{"Near", "Middle", "Far", "GlassFar", "SpriteBack", "Damage",
                                    "GlassNear", "SpriteFront"}));
    EXPECT_EQ(gathered(queue.opaque()), (Names{"Near", "Middle", "Far"}));
    // Two glass cubes, two sprites and one text.
    EXPECT_EQ(queue.blended().size(), 5u);
    EXPECT_FLOAT_EQ(queue.items()[0].depth, 5.0f);
    // Column 3 of the matrix is the translation, here the object's position.
    EXPECT_EQ(queue.items()[0].localToWorld[3], glm::vec4(0, 0, 5, 1));
}

TEST_F(RenderQueueOrder, DepthIsMeasuredAlongTheCameraForward) {
    cube("A", 10);
    cube("B", 0).transform().setPosition({0, 0, -10});
    // Turned round, the camera sees B in front and A behind it.
    view.position = {0, 0, 0};
    // Depth is measured along this vector: B at z = -10 gets depth 10, while A at z = 10 gets -10
    // and is dropped.
    view.forward = {0, 0, -1};
    EXPECT_EQ(gatherNames(), (Names{"B"}));
    // An unturned transform looks along +Z again, so the two objects swap roles.
    view = RenderView::fromTransform(createObject("Cam").transform());
    EXPECT_EQ(gatherNames(), (Names{"A"}));
}

TEST_F(RenderQueueOrder, EqualKeysKeepCreationOrderEveryFrame) {
    for (const char* name : {"S1", "S2", "S3"})
        sprite(name, 10, 0);
    cube("C1", 10);
    cube("C2", 10);
    const Names first = gatherNames();
    // All five share depth 10. The cubes lead because they are opaque, although the sprites were
    // created first. Within each group creation order must break the tie, or overlapping draws
    // could swap between frames and flicker.
    EXPECT_EQ(first, (Names{"C1", "C2", "S1", "S2", "S3"}));
    EXPECT_EQ(gatherNames(), first);
}

TEST_F(RenderQueueOrder, LeavesOutWhatTheCameraCannotOrShouldNotSee) {
    cube("Seen", 10);
    cube("OtherLayer", 10).setLayer(5);
    cube("Inactive", 10).setActive(false);
    cube("Disabled", 10).getComponent<MeshRenderer>()->setEnabled(false);
    // This cube spans z from -3.5 to -2.5, so none of it reaches the camera.
    cube("Behind", -3);
    // Its centre is behind the camera but its box reaches in front of it.
    cube("Straddling", -1).transform().setLocalScale({4, 4, 4});
    cube("NoMesh", 10).getComponent<MeshRenderer>()->mesh = nullptr;
    sprite("NoSprite", 10, 0).getComponent<SpriteRenderer>()->sprite = nullptr;
    text("Empty", 10, 0, "");
    SceneObject& parent = createObject("Parent");
    cube("Child", 10).transform().setParent(&parent.transform());
    // Child is active itself; it is left out because its parent is not.
    parent.setActive(false);
    // Every bit is set except bit 5, so only objects on layer 5 are masked out.
    view.cullingMask = ~(1u << 5);

    // Scaled to 4 units, Straddling spans z from -3 to 1 and is kept. Its depth comes from its
    // centre at -1, so it sorts ahead of Seen at 10.
    EXPECT_EQ(gatherNames(), (Names{"Straddling", "Seen"}));

    // A camera's view: its placement and culling mask.
    auto& camera = createObject("Camera").addComponent<Camera>();
    // Now only layer 5 passes, the reverse of the mask above.
    camera.cullingMask = 1u << 5;
    view = RenderView::fromCamera(camera);
    EXPECT_EQ(gatherNames(), (Names{"OtherLayer"}));
    // Destroyed renderers leave the lists.
    destroyImmediate(*world().findObject("OtherLayer"));
    EXPECT_TRUE(gatherNames().empty());
}

TEST_F(RenderQueueOrder, EachSubMeshIsOneDrawWithItsOwnMaterial) {
    SceneObject& o = createObject("Tile");
    o.transform().setPosition({0, 0, 3});
    auto& r = o.addComponent<MeshRenderer>();
    r.mesh = AssetLibrary::instance().load<Mesh>("Tile");
    // Materials pair with sub-meshes by position: 0 is Glass and 1 is Red.
    r.sharedMaterials = {AssetLibrary::instance().load<Material>("Glass"),
                         AssetLibrary::instance().load<Material>("Red")};
    queue.gather(view);
    ASSERT_EQ(queue.items().size(), 2u);
    // The two halves of one object land in different groups, so sub-mesh 1 is drawn before
    // sub-mesh 0.
    EXPECT_EQ(queue.opaque()[0].subMesh, 1u);
    EXPECT_EQ(queue.opaque()[0].material, r.sharedMaterials[1].get());
    EXPECT_EQ(queue.blended()[0].subMesh, 0u);
    EXPECT_TRUE(queue.blended()[0].material->transparent);
}

}  // namespace
}  // namespace engine::tests
