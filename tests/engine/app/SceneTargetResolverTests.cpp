// Scripted taps aimed at objects of a running world: UI elements by their rectangle's centre,
// scene objects through the main camera, and the answers for paths that do not resolve.

#include "engine/app/SceneTargetResolver.h"

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/UiTestSupport.h"

namespace engine::tests {
namespace {

using input::TargetPoint;

class SceneTargetResolverTest : public UiTest {
protected:
    SceneTargetResolver resolver{world()};
};

TEST_F(SceneTargetResolverTest, AUiElementResolvesToTheCentreOfItsScreenRectangle) {
    SceneObject& root = canvas("UI").sceneObject();
    SceneObject& menu = box("MainMenu", root, {0, 0}, {540, 960});
    ui::RectTransform& play =
        *box("Play", menu, {50, -100}, {120, 40}).getComponent<ui::RectTransform>();
    play.pivot = {0, 0};  // the centre, not the pivot, is where a finger lands
    frames(1);

    const TargetPoint point = resolver.resolve("/UI/MainMenu/Play");
    ASSERT_EQ(point.status, TargetPoint::Status::Found);
    EXPECT_FLOAT_EQ(point.position.x, Screen::width() / 2.0f + 50 + 60);
    EXPECT_FLOAT_EQ(point.position.y, Screen::height() / 2.0f - 100 + 20);
}

TEST_F(SceneTargetResolverTest, ASceneObjectResolvesThroughTheMainCamera) {
    SceneObject& eye = createObject("Main Camera");
    eye.setTag("MainCamera");
    eye.addComponent<Camera>();
    SceneObject& ahead = createObject("Ahead");
    ahead.transform().setPosition({0, 0, 10});
    SceneObject& behind = createObject("Behind");
    behind.transform().setPosition({0, 0, -10});
    frames(1);

    const TargetPoint point = resolver.resolve("/Ahead");
    ASSERT_EQ(point.status, TargetPoint::Status::Found);
    EXPECT_NEAR(point.position.x, Screen::width() / 2.0f, 1e-3);
    EXPECT_NEAR(point.position.y, Screen::height() / 2.0f, 1e-3);
    EXPECT_EQ(resolver.resolve("/Behind").status, TargetPoint::Status::OffScreen);
}

TEST_F(SceneTargetResolverTest, MissingAndInactivePathsAreToldApart) {
    SceneObject& root = canvas("UI").sceneObject();
    box("Play", root, {0, 0}, {10, 10}).setActive(false);
    frames(1);

    EXPECT_EQ(resolver.resolve("/UI/Play").status, TargetPoint::Status::Inactive);
    EXPECT_EQ(resolver.resolve("/UI/Quit").status, TargetPoint::Status::Missing);
    // Without a camera, an object outside any canvas has no screen point.
    EXPECT_EQ(resolver.resolve("/UI").status, TargetPoint::Status::Found);
    createObject("Loose");
    EXPECT_EQ(resolver.resolve("/Loose").status, TargetPoint::Status::OffScreen);
}

}  // namespace
}  // namespace engine::tests
