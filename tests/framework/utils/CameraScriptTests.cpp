// Fitting a camera to the screen: the orthographic size, the letterboxed viewport with its one
// shared background camera, the two-decimal comparison of ratios, and sizes of 0.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "framework/utils/CameraScript.h"
#include "support/EngineTest.h"

namespace {

// A fitter script compares the screen's ratio with a target ratio and then changes either the
// camera's orthographic size or its viewport. The tests build the fitter on an inactive object,
// set its fields, activate it, run one frame and read the camera and the log, where a short text
// tells which branch was taken. Two pieces of state live outside the objects: the screen size and
// the static backgroundCam. That is why the fixture resets the screen and the tests check what is
// left in backgroundCam.
constexpr glm::vec4 kWholeScreen{0, 0, 1, 1};

class CameraScriptTest : public engine::tests::EngineTest {
protected:
    CameraScriptTest() {
        world().createScene("Main");
        // The default screen ratio is 1080 / 1920 = 0.5625, narrower than the default target of
        // 0.75.
        engine::Screen::setSize(1080, 1920);
    }
    ~CameraScriptTest() override { engine::Screen::reset(); }

    // Settings go in while the object is inactive, as a file sets them before creation.
    CameraScript& makeFitter(bool useOrtoSize, bool withCamera = true) {
        engine::SceneObject& object = engine::createObject("Main Camera");
        object.setActive(false);
        // Each call points the member at the newest camera, so checks made after a second call no
        // longer see the first one.
        camera = &object.addComponent<engine::Camera>();
        // An odd starting viewport makes both outcomes visible: a fit has to replace it, and a
        // refused fit has to leave it.
        camera->rect = {0.1f, 0.1f, 0.5f, 0.5f};
        auto& fitter = object.addComponent<CameraScript>();
        if (withCamera)
            fitter.cameraToUpdate = camera;
        fitter.useOrtoSize = useOrtoSize;
        return fitter;
    }

    static int backgroundCameras() {
        // The one camera taken off is the fitter's own, so the number is right while exactly one
        // fitter exists.
        return static_cast<int>(
                   engine::World::current().findObjectsOfType<engine::Camera>().size()) -
               1;
    }

    engine::Camera* camera = nullptr;
};

TEST_F(CameraScriptTest, OrthographicFitKeepsTheTargetWidthOnNarrowerScreens) {
    struct Row {
        int width, height;
        bool forceAspectRatio;
        const char* branch;
        float size, aspect;
    };
    // On a narrower screen the size grows by target over screen: 640 * 0.75 / 0.5625 is about
    // 853.3, and 853.3 * 0.5625 = 480 is the same half width as 640 * 0.75. Wider screens keep
    // 640, and an equal ratio, as with 960 x 1280, goes with them. Forcing the aspect ratio
    // changes the camera's aspect to 0.75 but not the size.
    const Row rows[] = {
        {1080, 1920, false, "2", 640.0f * (0.75f / 0.5625f), 0.5625f},
        {1080, 1920, true, "2", 640.0f * (0.75f / 0.5625f), 0.75f},
        {1920, 1080, false, "1", 640.0f, 1920.0f / 1080.0f},
        {960, 1280, false, "1", 640.0f, 0.75f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.width << "x" << row.height);
        engine::Screen::setSize(row.width, row.height);
        auto& fitter = makeFitter(true);
        fitter.forceAspectRatio = row.forceAspectRatio;
        fitter.sceneObject().setActive(true);
        // Clearing after activation leaves just the lines of the fitting frame to be searched.
        log.clear();
        frames(1);
        EXPECT_FLOAT_EQ(camera->orthographicSize, row.size);
        EXPECT_FLOAT_EQ(camera->aspect(), row.aspect);
        EXPECT_EQ(camera->rect, kWholeScreen);
        EXPECT_TRUE(log.contains(row.branch));
        // The camera goes with its object, so the member must not be used again until makeFitter
        // sets it for the next row.
        engine::destroyImmediate(fitter.sceneObject());
    }
    EXPECT_EQ(CameraScript::backgroundCam, nullptr);
}

TEST_F(CameraScriptTest, LogsBothRatiosBeforeFitting) {
    makeFitter(true).sceneObject().setActive(true);
    frames(1);
    EXPECT_TRUE(log.inOrder({"screenRatio 0.5625", "targetRatio 0.75", "2"}));
}

TEST_F(CameraScriptTest, LetterboxesANarrowerScreenWithOneSharedBackgroundCamera) {
    auto& fitter = makeFitter(false);
    // Letterboxing works without this flag too; it asks for the extra camera behind the bars.
    fitter.useBackgroundCam = true;
    fitter.sceneObject().setActive(true);
    frames(1);
    EXPECT_TRUE(log.contains("test 2"));
    // Bars of (1 - 0.5625 / 0.75) / 2 = 0.125 above and below.
    EXPECT_FLOAT_EQ(camera->rect.x, 0.0f);
    EXPECT_FLOAT_EQ(camera->rect.y, 0.125f);
    EXPECT_FLOAT_EQ(camera->rect.z, 1.0f);
    EXPECT_FLOAT_EQ(camera->rect.w, 0.75f);

    engine::Camera* background = CameraScript::backgroundCam.get();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->sceneObject().name(), "BackgroundCam");
    EXPECT_EQ(background->transform().parent(), &fitter.transform());
    // The exact comparison works because -2^31 is a power of two, which a float holds without
    // rounding.
    EXPECT_EQ(background->depth, -2147483648.0f);
    EXPECT_EQ(background->clearFlags, engine::CameraClearFlags::SolidColor);
    EXPECT_EQ(background->backgroundColor, engine::Color::black());
    // With no layer selected this camera draws no objects and adds nothing but its black clear.
    EXPECT_EQ(background->cullingMask, 0u);

    // The first fit came by itself; a later one is requested through this flag, which the frame
    // that serves it lowers again.
    fitter.updateIt = true;
    frames(1);
    EXPECT_FALSE(fitter.updateIt);
    EXPECT_EQ(backgroundCameras(), 1) << "made once, shared";
    EXPECT_EQ(CameraScript::backgroundCam.get(), background);

    // The ratio is now about 1.78, above the target, so no bars are needed. The viewport must
    // return to the whole screen and the background camera must go, along with the static
    // reference to it and its place among the fitter's children.
    engine::Screen::setSize(1920, 1080);
    fitter.updateIt = true;
    frames(1);
    EXPECT_TRUE(log.contains("test 3"));
    EXPECT_EQ(camera->rect, kWholeScreen);
    EXPECT_EQ(CameraScript::backgroundCam, nullptr);
    EXPECT_EQ(world().findObject("BackgroundCam"), nullptr) << "destroyed at once";
    EXPECT_EQ(fitter.transform().childCount(), 0);
}

TEST_F(CameraScriptTest, ComparesRatiosToTwoDecimals) {
    struct Row {
        float ratioWidth, ratioHeight;
        const char* branch;
    };
    // The screen is 0.5625: 0.5650 is the same to two decimals, 0.5750 is wider, 0.5599 narrower.
    const Row rows[] = {{565, 1000, "test 1"}, {575, 1000, "test 2"}, {5599, 10000, "test 3"}};
    // The ratios are cut, not rounded. 0.5625 and 0.5650 both become 0.56, while 0.5599 becomes
    // 0.55 and counts as narrower; rounded, it would be 0.56 and count as the same.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.branch);
        auto& fitter = makeFitter(false);
        fitter.ratioWidth = row.ratioWidth;
        fitter.ratioHeight = row.ratioHeight;
        fitter.sceneObject().setActive(true);
        log.clear();
        frames(1);
        EXPECT_TRUE(log.contains(row.branch));
        // Turning the branch into a std::string compares the text; two const char pointers would
        // compare addresses.
        EXPECT_EQ(camera->rect == kWholeScreen, row.branch != std::string("test 2"));
        EXPECT_EQ(CameraScript::backgroundCam, nullptr) << "not asked for";
        engine::destroyImmediate(fitter.sceneObject());
    }
}

TEST_F(CameraScriptTest, WithoutACameraLogsAnErrorAtCreationAndAtEachFit) {
    // A camera does sit on the same object, but the script is not told of it. The unchanged
    // viewport at the end shows that the script does not go looking for one.
    auto& fitter = makeFitter(true, false);
    fitter.sceneObject().setActive(true);
    EXPECT_EQ(log.errors(), std::vector<std::string>{"No camera available"});
    // Activation has logged once already, so the fit brings the total to 2.
    frames(1);
    EXPECT_EQ(log.errors().size(), 2u);
    EXPECT_EQ(camera->rect, glm::vec4(0.1f, 0.1f, 0.5f, 0.5f));
}

// A target size of 0 makes the ratio infinite or undefined; no fit may come of it.
TEST_F(CameraScriptTest, ATargetOfNoSizeLeavesTheCameraAsItIsWithAnError) {
    struct Row {
        float ratioWidth, ratioHeight;
        const char* named;
    };
    // When both sizes are 0 the height is the one named. The negative width is refused as well,
    // although its ratio of -0.75 is an ordinary finite number.
    const Row rows[] = {
        {960.0f, 0.0f, "ratioHeight 0"},
        {0.0f, 0.0f, "ratioHeight 0"},
        {-960.0f, 1280.0f, "ratioWidth -960"},
        {0.0f, 1280.0f, "ratioWidth 0"},
    };
    for (const bool useOrtoSize : {false, true}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(testing::Message() << row.named << (useOrtoSize ? ", orthographic" : ""));
            // Cleared before the fitter is made, so the single error expected below covers
            // activation and fit together.
            log.clear();
            auto& fitter = makeFitter(useOrtoSize);
            fitter.ratioWidth = row.ratioWidth;
            fitter.ratioHeight = row.ratioHeight;
            // Neither the default nor a fitted size, so any write to it would show.
            camera->orthographicSize = 7.0f;
            fitter.sceneObject().setActive(true);
            frames(1);
            EXPECT_EQ(camera->rect, glm::vec4(0.1f, 0.1f, 0.5f, 0.5f));
            EXPECT_FLOAT_EQ(camera->orthographicSize, 7.0f);
            ASSERT_EQ(log.errors().size(), 1u);
            EXPECT_NE(log.errors()[0].find(row.named), std::string::npos) << log.errors()[0];
            EXPECT_EQ(CameraScript::backgroundCam, nullptr);
            engine::destroyImmediate(fitter.sceneObject());
        }
    }
}

}  // namespace
