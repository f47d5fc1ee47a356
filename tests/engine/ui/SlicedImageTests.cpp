// Nine-slice drawing: how a rectangle is cut (corners kept, edges and centre stretched,
// margins shrunk when the rectangle is too small) and what a Sliced image adds to the draw list.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "UiTestSupport.h"
#include "engine/render/NineSlice.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine::tests {
namespace {

using render::nineSlice;

TEST(NineSlice, CornersKeepTheirSizeWhileEdgesAndCentreStretch) {
    struct Case {
        const char* name;
        glm::vec2 size;
        glm::vec4 border;               // left, bottom, right, top
        std::vector<float> columns;     // x stops of the pieces' columns
        std::vector<float> rows;        // y stops of the rows
        std::vector<glm::vec2> uSpans;  // u from and to of each column (uv border 0.25)
    };
    const Case cases[] = {
        {"wide",
         {100, 40},
         {10, 10, 10, 10},
         {0, 10, 90, 100},
         {0, 10, 30, 40},
         {{0, 0.25f}, {0.25f, 0.75f}, {0.75f, 1}}},
        {"uneven margins",
         {100, 40},
         {20, 5, 10, 15},
         {0, 20, 90, 100},
         {0, 5, 25, 40},
         {{0, 0.25f}, {0.25f, 0.75f}, {0.75f, 1}}},
        {"narrower than its margins: they shrink and meet, the centre goes",
         {12, 40},
         {10, 10, 10, 10},
         {0, 6, 12},
         {0, 10, 30, 40},
         {{0, 0.25f}, {0.75f, 1}}},
        {"no border: one piece", {50, 20}, {0, 0, 0, 0}, {0, 50}, {0, 20}, {{0, 1}}},
    };
    for (const Case& k : cases) {
        const glm::vec4 uvBorder = k.border.x > 0 ? glm::vec4(0.25f) : glm::vec4(0.0f);
        const render::NineSliceQuads q =
            nineSlice({0, 0}, k.size, k.border, {0, 0}, {1, 1}, uvBorder);
        const std::size_t columns = k.columns.size() - 1, rows = k.rows.size() - 1;
        ASSERT_EQ(q.count, columns * rows) << k.name;
        for (std::size_t r = 0; r < rows; ++r) {
            for (std::size_t c = 0; c < columns; ++c) {
                const render::SliceQuad& piece = q.quads[r * columns + c];
                EXPECT_FLOAT_EQ(piece.min.x, k.columns[c]) << k.name;
                EXPECT_FLOAT_EQ(piece.max.x, k.columns[c + 1]) << k.name;
                EXPECT_FLOAT_EQ(piece.min.y, k.rows[r]) << k.name;
                EXPECT_FLOAT_EQ(piece.max.y, k.rows[r + 1]) << k.name;
                EXPECT_FLOAT_EQ(piece.uvMin.x, k.uSpans[c].x) << k.name;
                EXPECT_FLOAT_EQ(piece.uvMax.x, k.uSpans[c].y) << k.name;
            }
        }
    }
    EXPECT_EQ(nineSlice({0, 0}, {0, 10}, glm::vec4(2), {0, 0}, {1, 1}, glm::vec4(0.1f)).count, 0u)
        << "an empty rectangle draws nothing";
}

class SlicedImage : public UiTest {
protected:
    // A 16 x 8 texel panel picture with a 4-texel border on every side.
    SlicedImage() : root(canvas().sceneObject()) {
        auto texture = std::make_shared<Texture>();
        texture->width = 16;
        texture->height = 8;
        texture->pixels.assign(16 * 8 * 4, 255);
        sprite = std::make_shared<Sprite>();
        sprite->texture = texture;
        sprite->border = {4, 4, 4, 4};
        EXPECT_FALSE(sprite->completeAndCheck());
    }

    // A 200 x 60 panel whose bottom-left corner is at the screen's (100, 200).
    ui::Image& panel() {
        ui::Image& i = image("Panel", root, {0, 0}, {200, 60});
        auto* rt = i.getComponent<ui::RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = {100, 200};
        i.sprite = sprite;
        return i;
    }

    const ui::UiDrawList& drawn() { return ui().drawLists()[0]; }

    SceneObject& root;
    std::shared_ptr<Sprite> sprite;
};

TEST_F(SlicedImage, DrawsNinePiecesWithCornersAtTheSpritesBorder) {
    ui::Image& i = panel();
    EXPECT_EQ(drawn().vertices.size(), 4u) << "Simple stretches the whole sprite";

    i.imageType = ui::ImageType::Sliced;
    const ui::UiDrawList& list = drawn();
    ASSERT_EQ(list.vertices.size(), 9u * 4u);
    EXPECT_EQ(list.batches.size(), 1u);
    // Bottom-left corner piece: 4 x 4 units (pixelsPerUnit 100), a quarter of the texture wide.
    EXPECT_EQ(list.vertices[0].position, glm::vec2(100, 200));
    EXPECT_EQ(list.vertices[2].position, glm::vec2(104, 204));
    EXPECT_FLOAT_EQ(list.vertices[2].uv.x, 0.25f);
    EXPECT_FLOAT_EQ(list.vertices[2].uv.y, 0.5f);
    // Top-right corner piece ends at the panel's corner and the texture's.
    const ui::UiVertex& topRight = list.vertices[8 * 4 + 2];
    EXPECT_EQ(topRight.position, glm::vec2(300, 260));
    EXPECT_EQ(topRight.uv, glm::vec2(1, 1));

    sprite->pixelsPerUnit = 50;  // twice as many texels per unit: the border draws twice as big
    EXPECT_EQ(drawn().vertices[2].position, glm::vec2(108, 208));

    sprite->border = glm::vec4(0.0f);
    EXPECT_EQ(drawn().vertices.size(), 4u) << "without a border a sliced image is one piece";
}

}  // namespace
}  // namespace engine::tests
