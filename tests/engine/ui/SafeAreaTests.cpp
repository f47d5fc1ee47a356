// The screen's safe area, the desktop option that sets it, and the fitter that keeps a layout
// inside it.

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/app/SafeAreaOption.h"
#include "engine/ui/SafeAreaFitter.h"

namespace engine::tests {
namespace {

using Insets = Screen::Insets;

// Screen is shared static state and these plain tests have no fixture, so each case starts from
// reset(), which also restores the 540 x 960 size.
TEST(SafeArea, InsetsLeaveTheRestOfTheScreenAndFollowResizes) {
    struct Case {
        const char* name;
        Insets insets;
        Screen::PixelRect expected;
    };
    // Insets are listed left, bottom, right, top. The notch case starts at y 34 and keeps 960 - 34
    // - 44 = 882 of the height. In the last case 540 - 600 would be negative, so the width stops
    // at 0 while x stays at the left inset.
    const Case cases[] = {
        {"none: the whole screen", {}, {0, 0, 540, 960}},
        {"a notch and a home bar", {0, 34, 0, 44}, {0, 34, 540, 882}},
        {"negative insets read as none", {-5, -1, 0, 0}, {0, 0, 540, 960}},
        {"insets wider than the screen leave nothing", {300, 0, 300, 0}, {300, 0, 0, 960}},
    };
    for (const Case& k : cases) {
        Screen::reset();
        Screen::setSafeAreaInsets(k.insets);
        const Screen::PixelRect r = Screen::safeArea();
        EXPECT_EQ(r.x, k.expected.x) << k.name;
        EXPECT_EQ(r.y, k.expected.y) << k.name;
        EXPECT_EQ(r.width, k.expected.width) << k.name;
        EXPECT_EQ(r.height, k.expected.height) << k.name;
    }
    Screen::setSafeAreaInsets({0, 34, 0, 44});
    Screen::setSize(1080, 1920);
    EXPECT_EQ(Screen::safeArea().height, 1920 - 78) << "the insets stay, the area grows";
    Screen::reset();
    EXPECT_EQ(Screen::safeArea().height, 960) << "reset clears the insets";
}

// The numbers come in the order left, bottom, right, top. A failed parse returns an empty result
// and puts the reason into the error string.
TEST(SafeArea, TheDesktopOptionReadsFourInsetsOrSaysWhatIsWrong) {
    std::string error;
    const auto good = parseSafeAreaInsets("0,34,0,44", error);
    ASSERT_TRUE(good);
    EXPECT_EQ(good->bottom, 34);
    EXPECT_EQ(good->top, 44);

    // Too few fields are reported by count, a bad one by its side and text. The last field takes
    // everything after the third comma, so a fifth number shows up as the top inset "44,1".
    const std::pair<const char*, const char*> bad[] = {
        {"0,34,0", "expected 4 numbers"},
        {"0,34,x,44", "the right inset \"x\""},
        {"0,-3,0,44", "the bottom inset \"-3\""},
        {"0,34,0,44,1", "the top inset \"44,1\""},
        {"", "expected 4 numbers"},
        {",34,0,44", "the left inset \"\""},
    };
    for (const auto& [text, message] : bad) {
        // Cleared for each case, or a message left by the previous one could satisfy the search.
        error.clear();
        EXPECT_FALSE(parseSafeAreaInsets(text, error)) << text;
        EXPECT_NE(error.find(message), std::string::npos) << text << ": " << error;
    }
}

// Checks the fitter through the laid-out corners, in screen pixels, while the element's own sizes
// are in canvas units.
class SafeAreaFitting : public UiTest {};

TEST_F(SafeAreaFitting, TheFittedElementCoversTheSafeAreaOnAScaledCanvas) {
    Screen::setSize(1080, 1920);  // twice the reference phone: 2 pixels a canvas unit
    Screen::setSafeAreaInsets({10, 68, 20, 88});
    SceneObject& root = canvas().sceneObject();
    auto& c = *root.getComponent<ui::Canvas>();
    c.scaleMode = ui::CanvasScaleMode::ScaleWithScreenSize;

    SceneObject& safe = box("Safe", root, {0, 0}, {0, 0});
    auto& fitter = safe.addComponent<ui::SafeAreaFitter>();
    // A top bar anchored to the fitted element's top edge.
    SceneObject& bar = box("TopBar", safe, {0, 0}, {0, 120});
    auto* barRect = bar.getComponent<ui::RectTransform>();
    barRect->anchorMin = {0, 1};
    barRect->anchorMax = {1, 1};
    barRect->pivot = {0.5f, 1};
    bar.addComponent<ui::Image>();

    // One pass must both fit the element and lay out the bar against the fitted rectangle. The
    // insets are pixels and are not scaled by the canvas: right 1080 - 20 = 1060, top 1920 - 88 =
    // 1832.
    ui().update();
    const auto corners = safe.getComponent<ui::RectTransform>()->worldCorners();
    EXPECT_NEAR(corners[0].x, 10, 1e-3f);
    EXPECT_NEAR(corners[0].y, 68, 1e-3f);
    EXPECT_NEAR(corners[2].x, 1060, 1e-3f);
    EXPECT_NEAR(corners[2].y, 1832, 1e-3f);
    EXPECT_NEAR(barRect->worldCorners()[1].y, 1832, 1e-3f) << "the bar hangs below the notch";
    // The bar's 120 units are 240 pixels at scale 2, hanging down from its top edge.
    EXPECT_NEAR(barRect->worldCorners()[0].y, 1832 - 240, 1e-3f);

    // Each side is switched separately: top and left open up, while the bottom still keeps its 68
    // pixels.
    fitter.top = false;
    fitter.left = false;
    ui().update();
    const auto open = safe.getComponent<ui::RectTransform>()->worldCorners();
    EXPECT_NEAR(open[2].y, 1920, 1e-3f) << "an edge left open reaches the screen's edge";
    EXPECT_NEAR(open[0].x, 0, 1e-3f);
    EXPECT_NEAR(open[0].y, 68, 1e-3f);

    Screen::setSafeAreaInsets({});
    // The top is fitted again, so reaching 1920 now comes from the cleared insets and not from an
    // open edge.
    fitter.top = fitter.left = true;
    ui().update();
    EXPECT_NEAR(safe.getComponent<ui::RectTransform>()->worldCorners()[2].y, 1920, 1e-3f)
        << "a change of the safe area shows at the next pass";
}

}  // namespace
}  // namespace engine::tests
