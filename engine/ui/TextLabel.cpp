/*
 * Turns a label's text and style into textured quads for the draw builder. addGeometry picks a
 * bake size, takes the line layout from layoutFor, places the block vertically, then emits the
 * outline copies and finally the text itself. Horizontal alignment is settled inside the layout,
 * vertical alignment only when geometry is made. layoutFor keeps one layout together with the key
 * it was built from, so an unchanged label is not laid out again.
 */
#include "engine/ui/TextLabel.h"

#include <cmath>

#include "engine/ui/UiDrawBuilder.h"

namespace engine::ui {

namespace {

// Both helpers rely on TextAnchor being numbered row by row, three to a row: LowerCenter is 7, so
// the column is 7 % 3 = 1 and the row is 7 / 3 = 2.
int columnOf(TextAnchor a) {
    return static_cast<int>(a) % 3;  // 0 left, 1 centre, 2 right
}
int rowOf(TextAnchor a) {
    return static_cast<int>(a) / 3;  // 0 upper, 1 middle, 2 lower
}

}  // namespace

void TextLabel::describe(TypeInfo<TextLabel>& t) {
    t.field("text", &TextLabel::text)
        .field("font", &TextLabel::font)
        .field("fontSize", &TextLabel::fontSize, FieldHints{.unit = "px"})
        .field("alignment", &TextLabel::alignment)
        .field("bold", &TextLabel::bold)
        .field("italic", &TextLabel::italic)
        .field("strikethrough", &TextLabel::strikethrough)
        .field("wrap", &TextLabel::wrap)
        .field("lineSpacing", &TextLabel::lineSpacing)
        .field("outlineColor", &TextLabel::outlineColor)
        .field("outlineWidth", &TextLabel::outlineWidth, FieldHints{.unit = "px"});
}

TextLabel::TextLabel() {
    raycastTarget = false;
}

text::Font* TextLabel::usedFont() {
    if (font)
        return font.get();
    if (!triedDefault_) {
        // Set before the lookup, so a default font that can't be had is asked for once per label
        // and not on each call.
        triedDefault_ = true;
        defaultFont_ = text::Font::defaultFont();
    }
    return defaultFont_.get();
}

const text::TextLayout& TextLabel::layoutFor(float width, int bakeSize) {
    text::Font* f = usedFont();
    const int column = columnOf(alignment);
    // italic and strikethrough are absent from the key because they are applied in addGeometry,
    // not in the layout. Any new field that feeds the style below must be added here and to Key,
    // or edits to it would leave a stale layout. The string is compared last, after the cheap
    // fields.
    const bool same = hasLayout_ && key_.font == f && key_.fontSize == fontSize &&
                      key_.bakeSize == bakeSize && key_.width == width &&
                      key_.lineSpacing == lineSpacing && key_.bold == bold && key_.wrap == wrap &&
                      key_.column == column && key_.text == text;
    if (same)
        return layout_;
    key_.text = text;  // reuses the key's buffer
    key_.font = f;
    key_.fontSize = fontSize;
    key_.bakeSize = bakeSize;
    key_.width = width;
    key_.lineSpacing = lineSpacing;
    key_.bold = bold;
    key_.wrap = wrap;
    key_.column = column;
    hasLayout_ = true;
    // The key is already stored, so the missing font is cached as well; once a font turns up its
    // pointer differs from null and the text is laid out.
    if (!f) {
        layout_.clear();
        return layout_;
    }
    text::TextStyle style;
    style.size = fontSize;
    style.bakeSize = bakeSize;
    style.style = bold ? text::FontStyle::Bold : text::FontStyle::Regular;
    style.lineSpacing = lineSpacing;
    // The cast needs HorizontalAlignment to number left, centre and right as 0, 1 and 2, like
    // columnOf.
    style.alignment = static_cast<text::HorizontalAlignment>(column);
    style.boxWidth = width;
    style.wrap = wrap;
    text::layoutText(*f, text, style, layout_);
    return layout_;
}

// Measures afresh on each call and leaves the cached layout alone; box width, wrap and bake size
// keep the style's defaults.
glm::vec2 TextLabel::preferredSize() {
    text::Font* f = usedFont();
    if (!f)
        return {0.0f, 0.0f};
    text::TextStyle style;
    style.size = fontSize;
    style.style = bold ? text::FontStyle::Bold : text::FontStyle::Regular;
    style.lineSpacing = lineSpacing;
    return text::measureText(*f, text, style);
}

void TextLabel::addGeometry(UiDrawBuilder& out, const Rect& rect, Color drawn) {
    if (text.empty() || fontSize <= 0.0f)
        return;
    // Rounds to whole pixels: size 36 at scale 1.5 bakes at 54. A size that would round to 0 is
    // raised to 1.
    const int bakeSize = std::max(1, static_cast<int>(std::lround(fontSize * out.pixelScale())));
    const text::TextLayout& l = layoutFor(rect.width, bakeSize);
    if (l.lines.empty())
        return;
    // The block's top-left corner in the rectangle.
    glm::vec2 origin{rect.x, rect.y + rect.height};
    // y grows upwards and the origin is the block's top edge. For a rectangle at y = 0 with height
    // 100 and a block 40 high, upper gives 100, middle 50 + 20 = 70 and lower 40.
    switch (rowOf(alignment)) {
        case 0:
            break;
        case 1:
            origin.y = rect.y + rect.height * 0.5f + l.size.y * 0.5f;
            break;
        default:
            origin.y = rect.y + l.size.y;
            break;
    }
    const auto glyphs = [&](glm::vec2 shift, Color color) {
        // Without a real bold face the glyphs are drawn twice, the second time moved right by
        // fauxBoldOffset.
        const int passes = l.fauxBold ? 2 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            const glm::vec2 at = shift + glm::vec2(pass * l.fauxBoldOffset, 0.0f);
            for (const text::GlyphQuad& q : l.quads) {
                glm::vec2 corners[4];
                text::glyphCorners(q, italic, corners);
                for (glm::vec2& c : corners)
                    c += at;
                const glm::vec2 uvs[4] = {
                    q.uvMin, {q.uvMin.x, q.uvMax.y}, q.uvMax, {q.uvMax.x, q.uvMin.y}};
                out.addQuad(q.texture, corners, uvs, color);
            }
        }
        if (!strikethrough)
            return;
        // All four corners sample one white point, so the bar comes out in the plain vertex
        // colour.
        const glm::vec2 uv = l.white.uv;
        const glm::vec2 uvs[4] = {uv, uv, uv, uv};
        for (const text::TextLine& line : l.lines) {
            glm::vec2 bar;
            glm::vec2 size;
            text::strikethroughBar(l, line, bar, size);
            if (size.x <= 0.0f)
                continue;
            bar += shift;
            const glm::vec2 corners[4] = {
                bar, {bar.x, bar.y + size.y}, bar + size, {bar.x + size.x, bar.y}};
            out.addQuad(l.white.texture, corners, uvs, color);
        }
    };
    if (outlineWidth > 0.0f) {
        // The outline fades with the label: the drawn alpha over the label's own.
        const float fade = color.a > 0.0f ? drawn.a / color.a : 0.0f;
        // With an own alpha of 0.5 and a drawn alpha of 0.25 the fade is 0.5, so an opaque outline
        // is drawn at 0.5. An own alpha of 0 gives 0 instead of dividing by it.
        const Color ring{outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * fade};
        if (ring.a > 0.0f) {
            for (const glm::vec2 offset : text::outlineOffsets(outlineWidth))
                glyphs(origin + offset, ring);
        }
    }
    // Comes last so the text covers the inner part of the outline copies.
    glyphs(origin, drawn);
}

}  // namespace engine::ui
