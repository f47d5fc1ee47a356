// Images: the fill amount, the quads a filled image adds to the draw list, and what adds
// nothing (hidden, disabled).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "UiTestSupport.h"
#include "engine/render/Sprite.h"
#include "engine/ui/ImageFill.h"
#include "engine/ui/RectMask.h"

namespace engine::tests {
namespace {

class ImageDraw : public UiTest {
protected:
    ImageDraw() : root(canvas().sceneObject()) {}

    // A 200 x 100 image whose bottom-left corner is at the screen's (100, 200).
    ui::Image& gauge() {
        ui::Image& i = image("Gauge", root, {0, 0}, {200, 100});
        auto* rt = i.getComponent<ui::RectTransform>();
        // With anchors and pivot all at the bottom left, anchoredPosition places the image's own
        // corner. The image then spans x 100 to 300 and y 200 to 300, which the expected corners
        // below rely on.
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = {100, 200};
        return i;
    }

    // Rounds to whole pixels so that corners can be compared exactly despite small floating-point
    // errors.
    static std::vector<glm::vec2> positions(const ui::UiDrawList& list) {
        std::vector<glm::vec2> out;
        for (const ui::UiVertex& v : list.vertices)
            out.push_back(glm::round(v.position));
        return out;
    }

    SceneObject& root;
};

TEST_F(ImageDraw, FillAmountStaysBetweenZeroAndOne) {
    ui::Image& i = gauge();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN needs its own case because its comparisons with both limits are false, so a plain clamp
    // would hand it through. Here it must read back as 0.
    const std::pair<float, float> cases[] = {
        {1.5f, 1.0f}, {-0.2f, 0.0f}, {0.3f, 0.3f}, {nan, 0.0f}, {1.0f, 1.0f}};
    for (const auto& [set, read] : cases) {
        i.setFillAmount(set);
        EXPECT_FLOAT_EQ(i.fillAmount(), read) << set;
    }
}

TEST_F(ImageDraw, AFilledImageDrawsOnlyItsFilledPart) {
    struct Case {
        const char* name;
        ui::FillMethod method;
        int origin;
        float amount;
        std::vector<glm::vec2> corners;  // screen pixels, in the order drawn
    };
    // The filled length is the amount times the side. A quarter of 200 is 50, so from the right
    // the image covers x 250 to 300; 40 % of 100 is 40, so from the bottom it covers y 200 to 240.
    // The radial quarter starts at the centre (200, 250), goes to the top edge and takes in the
    // top right corner.
    const Case cases[] = {
        {"half from the left",
         ui::FillMethod::Horizontal,
         0,
         0.5f,
         {{100, 200}, {100, 300}, {200, 300}, {200, 200}}},
        {"a quarter from the right",
         ui::FillMethod::Horizontal,
         1,
         0.25f,
         {{250, 200}, {250, 300}, {300, 300}, {300, 200}}},
        {"40 % from the bottom",
         ui::FillMethod::Vertical,
         0,
         0.4f,
         {{100, 200}, {100, 240}, {300, 240}, {300, 200}}},
        {"a quarter turn from the top, clockwise",
         ui::FillMethod::Radial360,
         2,
         0.25f,
         {{200, 250}, {200, 300}, {300, 300}, {300, 250}}},
        {"full",
         ui::FillMethod::Vertical,
         1,
         1.0f,
         {{100, 200}, {100, 300}, {300, 300}, {300, 200}}},
    };
    ui::Image& i = gauge();
    i.imageType = ui::ImageType::Filled;
    // One image serves all the cases, so each has to set method, origin and amount; anything left
    // out would carry over from the case before.
    for (const Case& c : cases) {
        i.fillMethod = c.method;
        i.fillOrigin = c.origin;
        i.setFillAmount(c.amount);
        const auto lists = ui().drawLists();
        ASSERT_EQ(lists.size(), 1u);
        EXPECT_EQ(positions(lists[0]), c.corners) << c.name;
        ASSERT_EQ(lists[0].batches.size(), 1u);
        // The corners form a convex outline cut into triangles, two fewer than there are corners.
        // Four corners give two triangles and so 6 indices.
        EXPECT_EQ(lists[0].batches[0].indexCount, 3 * (c.corners.size() - 2)) << c.name;
    }
    i.setFillAmount(0.0f);
    // With nothing filled the canvas still has a list, only without vertices, which is why
    // indexing it works here.
    EXPECT_TRUE(ui().drawLists()[0].vertices.empty()) << "nothing filled, nothing drawn";
}

TEST_F(ImageDraw, TheSpriteIsCutNotSqueezedAndTintedByTheColour) {
    auto texture = std::make_shared<Texture>();
    texture->width = 64;
    texture->height = 32;
    // Four bytes for each pixel, all at 255, fill the whole texture with opaque white.
    texture->pixels.assign(64 * 32 * 4, 255);
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = texture;
    sprite->rect = {0, 0, 64, 32};
    ui::Image& i = gauge();
    i.sprite = sprite;
    i.color = {1.0f, 0.5f, 0.25f, 0.8f};
    i.imageType = ui::ImageType::Filled;
    i.setFillAmount(0.5f);
    const ui::UiDrawList& list = ui().drawLists()[0];
    ASSERT_EQ(list.vertices.size(), 4u);
    EXPECT_EQ(list.batches[0].texture, texture.get());
    // Vertex 2 is the top right corner of the filled part. Cut at half the width, it samples the
    // middle of the sprite at 0.5; a squeezed sprite would give 1 here.
    EXPECT_FLOAT_EQ(list.vertices[2].uv.x, 0.5f);
    EXPECT_FLOAT_EQ(list.vertices[2].uv.y, 1.0f);
    EXPECT_EQ(list.vertices[0].color, i.color);
}

TEST_F(ImageDraw, RadialFillsSweepPastTheCornersInOrder) {
    // Three quarters from the bottom, clockwise: bottom, left, top, right side of the centre.
    const ui::FillShape s = ui::fillShape(ui::FillMethod::Radial360, 0, true, 0.75f);
    // Points lie in a unit square with y upwards. The six are the centre, the start at the bottom,
    // three corners passed on the way, and the end at the middle of the right side.
    const std::vector<glm::vec2> expected = {{0.5f, 0.5f}, {0.5f, 0.0f}, {0.0f, 0.0f},
                                             {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.5f}};
    ASSERT_EQ(s.count, expected.size());
    for (std::size_t k = 0; k < s.count; ++k) {
        EXPECT_NEAR(s.points[k].x, expected[k].x, 1e-5f) << k;
        EXPECT_NEAR(s.points[k].y, expected[k].y, 1e-5f) << k;
    }
    // A quarter turn passes a single corner, so there are four points: centre, bottom, bottom
    // right corner and the middle of the right side.
    const ui::FillShape ccw = ui::fillShape(ui::FillMethod::Radial360, 0, false, 0.25f);
    ASSERT_EQ(ccw.count, 4u);
    EXPECT_NEAR(ccw.points[3].x, 1.0f, 1e-5f) << "counter-clockwise from the bottom: right";
}

TEST_F(ImageDraw, HiddenAndDisabledThingsAddNothing) {
    ui::Image& i = gauge();
    // The group sits on the root, above the gauge, so its alpha reaches the image from a parent
    // object.
    auto& group = root.addComponent<ui::CanvasGroup>();
    const auto vertexCount = [&] {
        const auto lists = ui().drawLists();
        // No list at all and a list without vertices both count as nothing drawn, so the cases
        // need not agree on which of the two they produce.
        return lists.empty() ? std::size_t{0} : lists[0].vertices.size();
    };
    ASSERT_EQ(vertexCount(), 4u);
    group.alpha = 0.5f;
    EXPECT_FLOAT_EQ(ui().drawLists()[0].vertices[0].color.a, 0.5f) << "alpha multiplies";

    struct Case {
        const char* name;
        std::function<void()> hide, show;
    };
    // Each show must fully undo its hide, since the cases share one image and one canvas. The
    // check for 4 vertices after show keeps a leftover from passing for a success in the next
    // case.
    const Case cases[] = {
        {"group alpha 0", [&] { group.alpha = 0.0f; }, [&] { group.alpha = 1.0f; }},
        {"colour alpha 0", [&] { i.color.a = 0.0f; }, [&] { i.color.a = 1.0f; }},
        {"image disabled", [&] { i.setEnabled(false); }, [&] { i.setEnabled(true); }},
        {"object inactive", [&] { i.sceneObject().setActive(false); },
         [&] { i.sceneObject().setActive(true); }},
        {"canvas disabled", [&] { root.getComponent<ui::Canvas>()->setEnabled(false); },
         [&] { root.getComponent<ui::Canvas>()->setEnabled(true); }},
    };
    for (const Case& c : cases) {
        c.hide();
        EXPECT_EQ(vertexCount(), 0u) << c.name;
        c.show();
        EXPECT_EQ(vertexCount(), 4u) << c.name;
    }
}

TEST_F(ImageDraw, ListsComeInDrawingOrderAndReuseTheirBuffers) {
    gauge();
    ui::Canvas& top = canvas("Top", 3);
    image("A", top.sceneObject(), {0, 0}, {10, 10});
    image("B", top.sceneObject(), {0, 0}, {10, 10});
    auto lists = ui().drawLists();
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0].sortingOrder, 0);
    EXPECT_EQ(lists[1].sortingOrder, 3);
    EXPECT_EQ(lists[1].batches.size(), 1u) << "same texture: one batch";
    // Two quads of two triangles each give 2 x 6 = 12 indices, all within the one batch.
    EXPECT_EQ(lists[1].indices.size(), 12u);
    // The address is kept because equal contents alone would not tell whether the vertex storage
    // was reused.
    const void* before = lists[1].vertices.data();
    lists = ui().drawLists();
    EXPECT_EQ(lists[1].vertices.data(), before) << "refilled in place";
}

TEST_F(ImageDraw, AMaskCutsDrawingAndTouchesToItsRectangle) {
    SceneObject& window = box("Window", root, {0, 0}, {100, 100});  // x 220..320
    window.addComponent<ui::RectMask>();
    ui::Image& page = image("Page", window, {80, 0}, {100, 100});  // x 300..400, half outside
    const ui::UiDrawList& list = ui().drawLists()[0];
    ASSERT_EQ(list.batches.size(), 1u);
    // The clip is x, y, width and height. The window is centred at (270, 480), so its corner lies
    // 50 pixels left and below, at (220, 430).
    EXPECT_EQ(list.batches[0].clip, glm::vec4(220, 430, 100, 100));
    // The page covers x 300 to 400 and the window ends at 320, so 310 lies in both. The second
    // point, 350, is the page's own centre but past the mask's edge.
    EXPECT_EQ(ui().raycast({310, 480}), &page.sceneObject());
    EXPECT_EQ(ui().raycast({350, 480}), nullptr) << "outside the mask";
}

}  // namespace
}  // namespace engine::tests
