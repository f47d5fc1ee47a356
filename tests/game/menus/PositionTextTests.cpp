// A text pinned to the left edge of the screen by the main camera.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "game/menus/GameMenuTypes.h"
#include "game/menus/PositionText.h"
#include "support/EngineTest.h"

namespace BrumelGame {
namespace {

// Runs the component for one frame on a label and compares the label's position with a point the
// camera computes. With a main camera only x may change; without one the label stays put and an
// error names it.
class PositionTextTest : public engine::tests::EngineTest {
protected:
    PositionTextTest() { registerGameMenuTypes(); }
};

TEST_F(PositionTextTest, OnlyTheWorldXMovesToFivePercentFromTheLeftEdge) {
    engine::SceneObject& cameraObject = engine::createObject("Main Camera");
    cameraObject.setTag("MainCamera");
    cameraObject.transform().setPosition({2.0f, 1.0f, -10.0f});
    const engine::Camera& camera = cameraObject.addComponent<engine::Camera>();
    engine::SceneObject& text = engine::createObject("Label");
    // The label starts away from the camera on all three axes, so an overwritten y or z would
    // show.
    text.transform().setPosition({40.0f, 3.0f, 7.0f});
    text.addComponent<PositionText>();
    frames(1);
    // The depth of 18 matters: under a perspective camera the same five percent lies further from
    // the centre the deeper the point is.
    const glm::vec3 edge = camera.viewportToWorldPoint({0.05f, 0.0f, 18.0f});
    EXPECT_FLOAT_EQ(text.transform().position().x, edge.x);
    EXPECT_LT(edge.x, 2.0f) << "left of the camera";
    EXPECT_FLOAT_EQ(text.transform().position().y, 3.0f);
    EXPECT_FLOAT_EQ(text.transform().position().z, 7.0f);
}

TEST_F(PositionTextTest, WithoutAMainCameraTheTextStaysAndTheFaultIsNamed) {
    engine::SceneObject& text = engine::createObject("Label");
    text.transform().setPosition({40.0f, 3.0f, 7.0f});
    text.addComponent<PositionText>();
    frames(1);
    EXPECT_FLOAT_EQ(text.transform().position().x, 40.0f);
    // The message carries the object's name, which tells labels apart in a scene with many.
    EXPECT_TRUE(log.containsError("PositionText: no main camera to pin Label to"));
}

}  // namespace
}  // namespace BrumelGame
