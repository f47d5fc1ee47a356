// The demo scene drawn offscreen with Mesa's software renderer, as CI sees it: the picture is
// not blank, each primitive shows its colour where the camera puts it, and the UI's texts and
// button are on top.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string_view>

#include "engine/app/FrameLoop.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/GlTestWindow.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiSystem.h"
#include "support/EngineTest.h"

namespace engine::tests {
namespace {

// Runs the demo scene through the frame loop for 30 frames, reads the picture back once, and lets
// the tests question that one copy. The fixture registers a GlRenderer as a world system, so
// drawing happens as part of the loop's own frames. Tests find their pixels either by projecting
// an object's position through the main camera or by counting matches inside a UI element's screen
// rectangle. Colours are judged by margins and counts, because shading and letter edges shift the
// exact values.
constexpr int kWidth = GlTestWindow::kWidth;
constexpr int kHeight = GlTestWindow::kHeight;

class DemoSceneTest : public EngineTest {
protected:
    static void SetUpTestSuite() { GlTestWindow::open(); }

    void SetUp() override {
        GlTestWindow::require();
        // The data path must be set before the scene is loaded by name further down; it climbs two
        // directories from the test data to reach the assets.
        paths::setPackagedDataPath(std::filesystem::path(BRUMEL_TEST_DATA_DIR) / ".." / ".." /
                                   "assets");
        Screen::setSize(kWidth, kHeight);
        renderer = std::make_unique<render::gl::GlRenderer>();
        world().addSystem(*renderer);
        loop.setDrawing(true);
        ASSERT_NE(loop.scenes().loadSceneNow("demo"), nullptr);
        frames(30);
        picture = GlTestWindow::read({kWidth, kHeight});
    }
    void TearDown() override {
        loop.setDrawing(false);
        // TearDown also runs after a SetUp that failed, so the renderer may be null here. It
        // leaves the world before it is destroyed, so that the world is not left holding a dead
        // system.
        if (renderer)
            world().removeSystem(*renderer);
        renderer.reset();
        Screen::reset();
    }

    std::span<const std::uint8_t, 4> pixelAt(std::string_view objectName) {
        SceneObject* object = world().findObject(objectName);
        // A missing object is recorded as a failure without stopping; the world origin then stands
        // in, so the function still has a pixel to return. The span points into the picture member
        // and lasts as long as the fixture.
        EXPECT_NE(object, nullptr) << objectName;
        const glm::vec3 s = Camera::main()->worldToScreenPoint(
            object ? object->transform().position() : glm::vec3(0));
        return picture.at(int(std::floor(s.x)), int(std::floor(s.y)));
    }

    // Pixels inside a UI element's rectangle on screen that pass `test`.
    template <typename Test>
    int countInElement(std::string_view objectName, Test&& test) {
        ui::UiSystem* uiSystem = ui::UiSystem::ofCurrentWorld();
        if (uiSystem == nullptr)
            return -1;
        for (const ui::UiElement& e : uiSystem->elements()) {
            if (e.object->name() != objectName)
                continue;
            // Two opposite corners describe the element only while it is neither rotated nor
            // mirrored on screen. The loops are clamped to the picture, so an element hanging over
            // an edge is counted for its visible part.
            const glm::vec4 lo = e.localToScreen * glm::vec4(e.rect.min(), 0, 1);
            const glm::vec4 hi = e.localToScreen * glm::vec4(e.rect.max(), 0, 1);
            int count = 0;
            for (int y = std::max(0, int(lo.y)); y < std::min(kHeight, int(hi.y)); ++y)
                for (int x = std::max(0, int(lo.x)); x < std::min(kWidth, int(hi.x)); ++x)
                    count += test(picture.at(x, y)) ? 1 : 0;
            return count;
        }
        // No UI system or no element of that name gives -1, which fails the greater-than checks of
        // the callers.
        return -1;
    }

    std::unique_ptr<render::gl::GlRenderer> renderer;
    Picture picture;
};

// One channel well above the other two (a shaded surface of a pure material colour).
bool dominated(std::span<const std::uint8_t, 4> p, int channel) {
    // The margin is inclusive: (120, 80, 60) passes for channel 0 because 120 reaches 80 + 40,
    // while (119, 80, 60) fails. Alpha is ignored.
    const int c = p[std::size_t(channel)];
    for (int other = 0; other < 3; ++other)
        if (other != channel && c < p[std::size_t(other)] + 40)
            return false;
    return true;
}

bool whiteish(std::span<const std::uint8_t, 4> p) {
    return p[0] > 200 && p[1] > 200 && p[2] > 200;
}

TEST_F(DemoSceneTest, DrawsWithoutErrorsAndThePictureIsNotBlank) {
    // The streamed message is evaluated only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
    std::set<std::uint32_t> colours;
    // A step of 8 samples 68 columns by 120 rows, 8160 pixels in all.
    for (int y = 0; y < kHeight; y += 8)
        for (int x = 0; x < kWidth; x += 8) {
            const auto p = picture.at(x, y);
            colours.insert(std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2]);
        }
    EXPECT_GT(colours.size(), 200u) << "a sky, a floor, shapes and a UI make many colours";
    const auto& frame = renderer->lastFrame();
    EXPECT_EQ(frame.cameras, 1);
    EXPECT_GE(frame.meshDraws, 5);
    EXPECT_GT(frame.particles, 0);
    EXPECT_EQ(frame.strips, 1);
    EXPECT_GT(frame.glyphs, 0) << "the floating text";
    EXPECT_TRUE(frame.postEffect);
}

TEST_F(DemoSceneTest, EachPrimitiveShowsItsColourWhereTheCameraProjectsIt) {
    const auto red = pixelAt("Red Cube");
    EXPECT_TRUE(dominated(red, 0)) << int(red[0]) << ", " << int(red[1]) << ", " << int(red[2]);
    const auto blue = pixelAt("Blue Sphere");
    EXPECT_TRUE(dominated(blue, 2)) << int(blue[0]) << ", " << int(blue[1]) << ", " << int(blue[2]);
    // Yellow is high in both red and green, so neither would dominate the other; both are compared
    // with blue instead.
    const auto yellow = pixelAt("Yellow Cylinder");
    EXPECT_TRUE(yellow[0] > yellow[2] + 60 && yellow[1] > yellow[2] + 60)
        << int(yellow[0]) << ", " << int(yellow[1]) << ", " << int(yellow[2]);
    const auto sprite = pixelAt("Dot Sprite");
    EXPECT_TRUE(dominated(sprite, 1))
        << int(sprite[0]) << ", " << int(sprite[1]) << ", " << int(sprite[2]);
}

TEST_F(DemoSceneTest, TheUiTextsAndButtonAreDrawnOnTop) {
    EXPECT_GT(renderer->lastFrame().uiBatches, 0);
    EXPECT_GT(countInElement("Title", whiteish), 300) << "the title's letters";
    const int green = countInElement("Play", [](auto p) { return dominated(p, 1); });
    const int letters = countInElement("Label", whiteish);
    EXPECT_GT(green, 5000) << "the button's face";
    EXPECT_GT(letters, 200) << "its label";
    EXPECT_GT(countInElement("Gauge", [](auto p) { return p[0] > 200 && p[2] < 90; }), 2000)
        << "the orange gauge";
}

}  // namespace
}  // namespace engine::tests
