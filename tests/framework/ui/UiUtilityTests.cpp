// Animation callbacks wired in data, and the screen rectangle of UI elements.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/AnimationCallback.h"
#include "framework/ui/FrameworkUiTypes.h"
#include "framework/ui/ScreenUtility.h"
#include "support/EngineTest.h"

namespace BrumelGameEngine {
namespace {

// Two things are checked here: that callbacks described in a scene file reach a method by its
// registered name, and that a UI element's rectangle lands on the right pixels. For the first, a
// scene is loaded whose callbacks call Take on this recorder, and the recorded values show which
// calls ran and in what order. For the second, a badge under a scaled parent is measured through
// cameras that map one world unit to one pixel, so the expected numbers can be worked out by hand.
class FrameActionRecorder : public engine::Behaviour {
    ENGINE_TYPE("Test::FrameActionRecorder", engine::Behaviour)
public:
    std::vector<int> taken;
    static void describe(engine::TypeInfo<FrameActionRecorder>& t) {
        // The text "Take" is what data can refer to; without this entry the method has no name to
        // be found by.
        t.method("Take", &FrameActionRecorder::Take);
    }
    void Take(int value) { taken.push_back(value); }
};

class AnimationCallbacks : public engine::tests::EngineTest {
protected:
    AnimationCallbacks() {
        // Both registrations come before the load, because the loader has to know the component
        // types that the scene names.
        registerFrameworkUiTypes();
        engine::registerType<FrameActionRecorder>();
        world().addLoadedScene(
            engine::SceneLoader::loadFile(std::filesystem::path(BRUMEL_TEST_DATA_DIR) /
                                              "ui_framework" / "AnimationCallback.scene.json",
                                          "Badge"));
        callback = world().findObject("/Badge")->getComponent<AnimationCallback>();
        recorder = world().findObject("/Recorder")->getComponent<FrameActionRecorder>();
    }
    // Both point at components owned by the loaded scene, so they are good for as long as that
    // scene's objects live.
    AnimationCallback* callback = nullptr;
    FrameActionRecorder* recorder = nullptr;
};

TEST_F(AnimationCallbacks, FrameActionsRunByIndexAndIndicesOutsideTheListDoNothing) {
    // The list ends before index 3, so 2 and 1 are the indices that run. Three values arrive from
    // these two calls, so one entry makes more than one call.
    for (int index : {-1, 3, 100, 2, 1, -100})
        callback->OnFrameAction(index);
    EXPECT_EQ(recorder->taken, (std::vector<int>{2, 1, 10}));
    // The end of the animation runs action, which is separate from the indexed list, and adds a
    // fourth value.
    callback->AnimEnded();
    EXPECT_EQ(recorder->taken.back(), 99);

    // With both lists emptied, index 0 is outside as well and the end has nothing to call, so the
    // count stays at 4.
    callback->frameActions.clear();
    callback->action.clear();
    callback->OnFrameAction(0);
    callback->AnimEnded();
    EXPECT_EQ(recorder->taken.size(), 4u);
}

// An orthographic camera 10 units in front of the X-Y plane whose view is the 540 x 960
// screen at one world unit per pixel: world (0, 0) is the screen's centre (270, 480).
engine::Camera& pixelCamera(const char* name, glm::vec3 position, bool main) {
    engine::SceneObject& o = engine::createObject(name);
    // The tag is what makes a camera the default one; the side camera goes without it and is used
    // when passed in.
    if (main)
        o.setTag(std::string(engine::Camera::kMainCameraTag));
    o.transform().setPosition(position);
    auto& camera = o.addComponent<engine::Camera>();
    camera.orthographic = true;
    // This is half the visible height: 2 * 480 units over 960 pixels gives one unit per pixel.
    camera.orthographicSize = 480.0f;
    return camera;
}

class ScreenRects : public engine::tests::EngineTest {
protected:
    // A 40 x 20 badge, centred on its pivot, 10 units up and right of a parent at (100, 50)
    // scaled (2, 3); the badge's own scale of 1.5 along x adds up to a world scale of (3, 3).
    engine::ui::RectTransform& badge() {
        engine::SceneObject& parent = engine::createObject("Panel");
        parent.transform().setPosition({100.0f, 50.0f, 0.0f});
        parent.transform().setLocalScale({2.0f, 3.0f, 1.0f});
        engine::SceneObject& o = engine::createObject("Badge", &parent.transform());
        // The parent's scale applies to the offset too: 100 + 10 * 2 = 120 and 50 + 10 * 3 = 80.
        o.transform().setLocalPosition({10.0f, 10.0f, 0.0f});
        o.transform().setLocalScale({1.5f, 1.0f, 1.0f});
        auto& rect = o.addComponent<engine::ui::RectTransform>();
        // In world units this is 40 * 3 = 120 by 20 * 3 = 60.
        rect.sizeDelta = {40.0f, 20.0f};
        return rect;
    }
    // A hundredth of a pixel leaves room for rounding in the camera's matrices.
    static void expectRect(const engine::ui::Rect& r, engine::ui::Rect expected) {
        EXPECT_NEAR(r.x, expected.x, 1e-2f);
        EXPECT_NEAR(r.y, expected.y, 1e-2f);
        EXPECT_NEAR(r.width, expected.width, 1e-2f);
        EXPECT_NEAR(r.height, expected.height, 1e-2f);
    }
};

TEST_F(ScreenRects, TheRectangleIsScaledByTheParentsAroundTheWorldPosition) {
    engine::ui::RectTransform& rect = badge();
    pixelCamera("Main Camera", {0.0f, 0.0f, -10.0f}, true);
    // Standing 100 units to the right, this camera sees the badge 100 pixels further left: x is
    // 230 instead of 270 + 60 = 330. Size and y do not change; y is 480 + 50 = 530 for both.
    const engine::Camera& shifted = pixelCamera("Side Camera", {100.0f, 0.0f, -10.0f}, false);

    // World centre (120, 80), half size (60, 30): corners (60, 50) and (180, 110).
    expectRect(ScreenUtility::RectTransformToScreenSpace(rect), {330, 530, 120, 60});
    expectRect(ScreenUtility::RectTransformToScreenSpace(rect, &shifted), {230, 530, 120, 60});
}

TEST_F(ScreenRects, WithoutAnyCameraItSaysSoAndGivesAnEmptyRectangle) {
    const engine::ui::Rect r = ScreenUtility::RectTransformToScreenSpace(badge());
    EXPECT_EQ(r, engine::ui::Rect{});
    // This one has to be an ASSERT, since back() on an empty list is undefined.
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines().back().level, engine::LogLevel::Error);
}

}  // namespace
}  // namespace BrumelGameEngine
