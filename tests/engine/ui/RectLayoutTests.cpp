// Rectangle layout: anchors, pivots and sizes against the parent, the canvas's scale, and
// transforms moved by code or animations.

#include <gtest/gtest.h>

#include "UiTestSupport.h"

namespace engine::tests {
namespace {

// The tests put boxes on the canvas, run a layout pass with ui().update() and compare the
// resulting corners with positions worked out by hand. The fixture adds nothing to UiTest, whose
// canvas is 540 x 960 unless a test resizes the screen.
class RectLayout : public UiTest {};

// Only x and y count; z is dropped. The tolerance of a thousandth of a pixel absorbs float
// rounding but not a layout error.
void expectNear(glm::vec3 actual, glm::vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

TEST_F(RectLayout, AnchorsPivotAndSizePlaceTheElementInItsParent) {
    struct Case {
        const char* name;
        glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        glm::vec2 lo, hi;  // expected screen corners on the 540 x 960 canvas
    };
    // The size is the anchors' span of the parent plus sizeDelta: stretched with margins gives 540
    // - 20 = 520 by 960 - 40 = 920, so x runs from 10 to 530. The pivot is the point put at the
    // anchor: with pivot x 0.25, 25 of the 100 units lie left of 270, giving 245 to 345.
    const Case cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {220, 455},
         {320, 505}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20}, {110, 70}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {430, 900}, {530, 950}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -40},
         {10, 20},
         {530, 940}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100}, {0, 860}, {540, 960}},
        {"off-centre pivot",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.25f, 0},
         {0, 0},
         {100, 40},
         {245, 480},
         {345, 520}},
    };
    SceneObject& root = canvas().sceneObject();
    for (const Case& c : cases) {
        SceneObject& o = box(c.name, root, c.position, c.sizeDelta);
        auto& rt = *o.getComponent<ui::RectTransform>();
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        ui().update();
        const auto corners = rt.worldCorners();
        // Corner 0 is the bottom left and corner 2 the top right, so the two fix the whole
        // rectangle.
        expectNear(corners[0], c.lo, c.name);
        expectNear(corners[2], c.hi, c.name);
        EXPECT_NEAR(rt.size().x, c.hi.x - c.lo.x, 1e-3f) << c.name;
    }
}

TEST_F(RectLayout, ChildrenFollowTheirParentsRectangleAndScale) {
    SceneObject& root = canvas().sceneObject();
    SceneObject& panel = box("Panel", root, {0, 0}, {200, 100});
    panel.transform().setLocalScale(glm::vec3(2.0f));
    SceneObject& child = box("Corner", panel, {0, 0}, {20, 10});
    auto& rt = *child.getComponent<ui::RectTransform>();
    // With both anchors and the pivot at the top right, a zero position puts the child's top-right
    // corner exactly on the panel's.
    rt.anchorMin = rt.anchorMax = rt.pivot = {1, 1};
    ui().update();
    // The panel spans 400 x 200 pixels around the screen centre (270, 480).
    const auto corners = rt.worldCorners();
    expectNear(corners[2], {470, 580}, "top-right of the scaled panel");
    // The child's 20 x 10 units double to 40 x 20 pixels: 470 - 40 = 430 and 580 - 20 = 560.
    expectNear(corners[0], {430, 560}, "scaled with it");
    expectNear(child.transform().position(), {470, 580}, "pivot as the world position");
}

TEST_F(RectLayout, MovingTheTransformMovesTheAnchoredPosition) {
    SceneObject& root = canvas().sceneObject();
    SceneObject& o = box("Moved", root, {10, 0}, {50, 50});
    ui().update();
    EXPECT_NEAR(o.transform().position().x, 280.0f, 1e-3f);
    // What an animation track or a mover does: write the transform.
    o.transform().setPosition({300.0f, 500.0f, 0.0f});
    // The pass has to notice that the transform changed since the last one and take it over;
    // laying out from the old anchored position would put x back to 280.
    ui().update();
    const auto& rt = *o.getComponent<ui::RectTransform>();
    // Measured from the anchor at the screen's centre: 300 - 270 = 30 and 500 - 480 = 20.
    EXPECT_NEAR(rt.anchoredPosition.x, 30.0f, 1e-3f);
    EXPECT_NEAR(rt.anchoredPosition.y, 20.0f, 1e-3f);
    EXPECT_NEAR(o.transform().position().x, 300.0f, 1e-3f);
    // And the anchored position set by code moves the transform on the next pass.
    o.getComponent<ui::RectTransform>()->anchoredPosition = {0, 0};
    ui().update();
    expectNear(o.transform().position(), {270, 480}, "back at the centre");
}

TEST_F(RectLayout, ScaleWithScreenSizeKeepsTheReferenceLayoutOnLargerScreens) {
    Screen::setSize(1080, 1920);
    ui::Canvas& c = canvas();
    c.scaleMode = ui::CanvasScaleMode::ScaleWithScreenSize;
    SceneObject& o = box("TopRight", c.sceneObject(), {0, 0}, {100, 100});
    auto& rt = *o.getComponent<ui::RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = {1, 1};
    ui().update();
    // 1080 / 540 and 1920 / 960 are both 2, so matching width or height makes no difference yet.
    EXPECT_FLOAT_EQ(c.scaleFactor(), 2.0f);
    EXPECT_FLOAT_EQ(c.canvasRect().width, 540.0f);
    const auto corners = rt.worldCorners();
    expectNear(corners[0], {880, 1720}, "100 units are 200 pixels");
    expectNear(corners[2], {1080, 1920}, "in the screen's corner");

    // A wider screen with the width matched: the scale follows the width only.
    Screen::setSize(1620, 1920);
    c.matchWidthOrHeight = 0.0f;
    // 1620 / 540 = 3 by width, while matching the height gives 1920 / 960 = 2. No layout pass is
    // run in between: the factor follows the screen and the match setting at once.
    EXPECT_FLOAT_EQ(c.scaleFactor(), 3.0f);
    c.matchWidthOrHeight = 1.0f;
    EXPECT_FLOAT_EQ(c.scaleFactor(), 2.0f);
}

}  // namespace
}  // namespace engine::tests
