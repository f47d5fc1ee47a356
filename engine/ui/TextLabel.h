#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include <glm/vec2.hpp>

#include "engine/core/Asset.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/text/Font.h"
#include "engine/ui/text/TextLayout.h"

namespace engine::ui {

// Where a label's block of lines sits in its rectangle.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

}  // namespace engine::ui

namespace engine {
template <>
struct EnumTraits<ui::TextAnchor> {
    static constexpr std::array<std::pair<std::string_view, ui::TextAnchor>, 9> entries{{
        {"UpperLeft", ui::TextAnchor::UpperLeft},
        {"UpperCenter", ui::TextAnchor::UpperCenter},
        {"UpperRight", ui::TextAnchor::UpperRight},
        {"MiddleLeft", ui::TextAnchor::MiddleLeft},
        {"MiddleCenter", ui::TextAnchor::MiddleCenter},
        {"MiddleRight", ui::TextAnchor::MiddleRight},
        {"LowerLeft", ui::TextAnchor::LowerLeft},
        {"LowerCenter", ui::TextAnchor::LowerCenter},
        {"LowerRight", ui::TextAnchor::LowerRight},
    }};
};
}  // namespace engine

namespace engine::ui {

// A text in the element's rectangle (UTF-8, '\n' breaks lines). fontSize is the em size in
// canvas units; glyphs are baked at that size times the canvas's scale factor. With wrap,
// lines break at spaces to fit the rectangle's width; lines are aligned in that width either
// way, and text taller or wider than the rectangle spills over. Bold takes the font's bold
// face (or thickens the regular one), italic leans the glyphs, strikethrough draws a bar
// through the middle of each line. Without a font the default font (Font::kDefaultName) is
// used. raycastTarget defaults to false: labels usually let touches through to their button.
class TextLabel final : public Graphic {
    ENGINE_TYPE("engine::ui::TextLabel", engine::ui::Graphic)
public:
    static void describe(TypeInfo<TextLabel>& t);
    TextLabel();

    std::string text;
    AssetRef<text::Font> font;
    float fontSize = 36.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    bool italic = false;
    bool strikethrough = false;
    bool wrap = true;
    float lineSpacing = 1.0f;
    // An outline round the glyphs (and the strikethrough bar), outlineWidth canvas units wide,
    // drawn behind them; 0 draws none. It fades with the label's alpha and canvas groups but
    // keeps its own colour when a button tints the label.
    Color outlineColor = Color::black();
    float outlineWidth = 0.0f;

    // The font in use: `font`, else the default one; nullptr when neither can be had.
    text::Font* usedFont();

    // The text laid out for a rectangle `width` wide, in the label's layout units, top-left
    // of the block at the origin (TextLayout.h). Cached until something it depends on changes.
    const text::TextLayout& layoutFor(float width, int bakeSize);
    // The size of the text on one line per '\n' (no wrapping), in canvas units.
    glm::vec2 preferredSize();

    void addGeometry(UiDrawBuilder& out, const Rect& rect, Color drawn) override;

private:
    struct Key {
        std::string text;
        const text::Font* font = nullptr;
        float fontSize = 0.0f;
        int bakeSize = 0;
        float width = 0.0f;
        float lineSpacing = 0.0f;
        bool bold = false;
        bool wrap = false;
        int column = 0;
    };

    text::TextLayout layout_;
    Key key_;
    bool hasLayout_ = false;
    std::shared_ptr<text::Font> defaultFont_;
    bool triedDefault_ = false;
};

}  // namespace engine::ui
