/*
 * Checks that a selection follows one particular object for as long as it lives and reads as empty
 * once that object is destroyed. The fixture builds a scene with a parent and child, and the tests
 * select the child. One test leaves it alive under a deactivated parent; the parameterized one
 * runs the same steps for each way of destroying it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/app/overlay/ObjectSelection.h"
#include "support/EngineTest.h"

namespace engine::overlay {
namespace {

class ObjectSelectionTest : public tests::EngineTest {
protected:
    ObjectSelectionTest()
        : scene(world().createScene("Level")),
          parent(scene.createObject("Parent")),
          child(scene.createObject("Child", &parent.transform())) {}

    // Members are initialized in declaration order, and each of these needs the one above it: the
    // scene creates the parent, and the child takes the parent's transform.
    Scene& scene;
    SceneObject& parent;
    SceneObject& child;
    ObjectSelection selection;
};

TEST_F(ObjectSelectionTest, KeepsALiveObjectAcrossFramesAndDeactivation) {
    selection.select(&child);
    parent.setActive(false);
    frames(3);
    EXPECT_EQ(selection.object(), &child);
    EXPECT_TRUE(selection.isSelected(child));
    EXPECT_FALSE(selection.isSelected(parent));
}

struct Destruction {
    std::string name;
    std::function<void(World&, Scene&, SceneObject& parent, SceneObject& child)> destroyChild;
};

// GoogleTest finds this by argument lookup and prints the name for a failing parameter instead of
// its raw bytes.
void PrintTo(const Destruction& destruction, std::ostream* out) {
    *out << destruction.name;
}

class ObjectSelectionDestructionTest : public ObjectSelectionTest,
                                       public ::testing::WithParamInterface<Destruction> {};

TEST_P(ObjectSelectionDestructionTest, DropsTheObjectAndNeverFollowsItsSlot) {
    selection.select(&child);
    GetParam().destroyChild(world(), scene, parent, child);
    // Checked before any frame runs, so a deferred destroy must clear the selection at once too.
    EXPECT_EQ(selection.object(), nullptr);
    frames(1);
    // New objects may reuse the freed handle slots; the selection must stay empty.
    Scene& next = world().createScene("Next");
    for (int i = 0; i < 4; ++i)
        next.createObject("Newcomer " + std::to_string(i));
    EXPECT_EQ(selection.object(), nullptr);
}

// The last argument turns each name into part of the test's name, so names must be unique and hold
// just letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Ways, ObjectSelectionDestructionTest,
    ::testing::Values(
        Destruction{"Destroy",
                    [](World& w, Scene&, SceneObject&, SceneObject& c) { w.destroy(c); }},
        Destruction{"DestroyParent",
                    [](World& w, Scene&, SceneObject& p, SceneObject&) { w.destroy(p); }},
        Destruction{"DestroyImmediate",
                    [](World& w, Scene&, SceneObject&, SceneObject& c) { w.destroyImmediate(c); }},
        Destruction{"UnloadScene",
                    [](World& w, Scene& s, SceneObject&, SceneObject&) { w.unloadSceneNow(s); }}),
    [](const ::testing::TestParamInfo<Destruction>& info) { return info.param.name; });

}  // namespace
}  // namespace engine::overlay
