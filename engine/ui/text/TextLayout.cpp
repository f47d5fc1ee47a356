/*
 * Lays UTF-8 text out as one textured quad per drawn glyph. A first walk over the characters
 * places quads around a baseline at y = 0 and cuts the lines; only then, with the widest line
 * known, are lines aligned and moved to their baselines. The origin is the top left with y up, so
 * baselines are negative. Slant, strikethrough and outline come from separate helpers and are not
 * part of the stored quads.
 */
#include "engine/ui/text/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/text/Utf8.h"

namespace engine::ui::text {

namespace {

constexpr float kFauxBoldShare = 0.04f;          // of the size
constexpr float kStrikeHeightShare = 0.3f;       // of the ascent: the middle of lower case
constexpr float kStrikeThicknessShare = 0.056f;  // of ascent - descent

bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t';
}

}  // namespace

void TextLayout::clear() {
    quads.clear();
    lines.clear();
    size = {0.0f, 0.0f};
    metrics = {};
    fauxBold = false;
    fauxBoldOffset = 0.0f;
    white = {};
}

void layoutText(Font& font, std::string_view utf8, const TextStyle& style, TextLayout& out) {
    out.clear();
    const float size = std::max(0.0f, style.size);
    const int bake =
        style.bakeSize > 0 ? style.bakeSize : std::max(1, static_cast<int>(std::lround(size)));
    const FontStyle face =
        style.style == FontStyle::Bold && !font.hasBold() ? FontStyle::Regular : style.style;
    out.fauxBold = style.style == FontStyle::Bold && face != style.style;
    // Such text is drawn twice, so each advance is widened by the shift between the copies: 2
    // units at size 50.
    out.fauxBoldOffset = out.fauxBold ? size * kFauxBoldShare : 0.0f;
    out.metrics = font.metrics(size, face);
    out.white = font.whiteTexel(bake, face);
    const float unit = font.scale(size, face);  // layout units per font unit
    // The font clamps bake sizes itself, so the same clamp is needed here: size 200 baked at 160
    // is drawn at 1.25 times.
    const float pixel =
        size / static_cast<float>(std::clamp(bake, Font::kMinBakeSize, Font::kMaxBakeSize));
    const bool wrap = style.wrap && style.boxWidth > 0.0f;

    std::uint32_t lineStart = 0;
    float pen = 0.0f;
    float lineWidth = 0.0f;       // end of the last visible glyph
    std::uint32_t breakQuad = 0;  // first quad after the last space; 0 with hasBreak false
    bool hasBreak = false;
    float breakPen = 0.0f;          // pen just after that space
    float widthBeforeBreak = 0.0f;  // line width before it
    Glyph previous;
    bool hasPrevious = false;

    auto endLine = [&](float width, std::uint32_t endQuad) {
        TextLine& line = out.lines.emplace_back();
        line.width = width;
        line.firstQuad = lineStart;
        line.quadCount = endQuad - lineStart;
        lineStart = endQuad;
    };

    std::size_t at = 0;
    while (at < utf8.size()) {
        const char32_t c = nextCodePoint(utf8, at);
        if (c == U'\r')
            continue;
        if (c == U'\n') {
            endLine(lineWidth, static_cast<std::uint32_t>(out.quads.size()));
            pen = lineWidth = 0.0f;
            hasBreak = hasPrevious = false;
            continue;
        }
        // Copied, because the next call that bakes may invalidate the reference. A tab takes the
        // glyph of a space and four times its advance.
        const Glyph g = font.glyph(isSpace(c) ? U' ' : c, bake, face);
        if (hasPrevious)
            pen += font.kerning(previous, g, face) * unit;
        const float advance = g.advance * unit + out.fauxBoldOffset;
        previous = g;
        hasPrevious = true;
        if (isSpace(c)) {
            const float count = c == U'\t' ? 4.0f : 1.0f;
            // lineWidth stays at the last visible glyph, so spaces at a line's end do not count in
            // its width.
            widthBeforeBreak = lineWidth;
            pen += advance * count;
            hasBreak = true;
            breakQuad = static_cast<std::uint32_t>(out.quads.size());
            breakPen = pen;
            continue;
        }
        if (wrap && pen + advance > style.boxWidth) {
            const auto count = static_cast<std::uint32_t>(out.quads.size());
            // With a box of 100, a space ending at 60 and the pen at 95, an advance of 10 ends the
            // line before that space and carries on at 35. A space with no drawn glyph before it
            // on the line is no place to break.
            if (hasBreak && breakQuad > lineStart) {
                // The word under way moves down to a line of its own.
                endLine(widthBeforeBreak, breakQuad);
                for (std::uint32_t i = breakQuad; i < count; ++i) {
                    out.quads[i].min.x -= breakPen;
                    out.quads[i].max.x -= breakPen;
                }
                pen -= breakPen;
                // When the word's first letter overflows, lineWidth still ends before the space,
                // and 55 - 60 would be negative.
                lineWidth = std::max(0.0f, lineWidth - breakPen);
            } else if (count > lineStart) {
                // With no usable space the word is cut here. A line without quads keeps even a
                // glyph wider than the box.
                endLine(lineWidth, count);
                pen = lineWidth = 0.0f;
            }
            hasBreak = false;
        }
        if (g.texture) {
            GlyphQuad& q = out.quads.emplace_back();
            q.min = {pen + g.boxMin.x * pixel, g.boxMin.y * pixel};
            q.max = {pen + g.boxMax.x * pixel, g.boxMax.y * pixel};
            q.uvMin = g.uvMin;
            q.uvMax = g.uvMax;
            q.texture = g.texture;
        }
        pen += advance;
        lineWidth = pen;
    }
    // Text ending in a newline gets a last empty line; empty text gets no line and size zero.
    if (!utf8.empty())
        endLine(lineWidth, static_cast<std::uint32_t>(out.quads.size()));

    float widest = 0.0f;
    for (const TextLine& line : out.lines)
        widest = std::max(widest, line.width);
    const float box = style.boxWidth > 0.0f ? style.boxWidth : widest;
    // With ascent 20, descent -5, gap 5 and spacing 1, the pitch is 30, the baselines are -20 and
    // -50, and two lines are 55 high.
    const float pitch = out.metrics.lineHeight() * style.lineSpacing;
    for (std::size_t i = 0; i < out.lines.size(); ++i) {
        TextLine& line = out.lines[i];
        line.baseline = -out.metrics.ascent - static_cast<float>(i) * pitch;
        switch (style.alignment) {
            case HorizontalAlignment::Left:
                line.left = 0.0f;
                break;
            case HorizontalAlignment::Center:
                line.left = (box - line.width) * 0.5f;
                break;
            case HorizontalAlignment::Right:
                line.left = box - line.width;
                break;
        }
        for (std::uint32_t q = line.firstQuad; q < line.firstQuad + line.quadCount; ++q) {
            GlyphQuad& quad = out.quads[q];
            quad.min += glm::vec2(line.left, line.baseline);
            quad.max += glm::vec2(line.left, line.baseline);
            quad.baseline = line.baseline;
        }
    }
    if (!out.lines.empty()) {
        const float height = out.metrics.ascent - out.metrics.descent +
                             static_cast<float>(out.lines.size() - 1) * pitch;
        out.size = {box, height};
    }
}

// Runs a whole layout, glyph baking included. With a box width set, non-empty text reports that
// width.
glm::vec2 measureText(Font& font, std::string_view utf8, const TextStyle& style) {
    TextLayout layout;
    layoutText(font, utf8, style, layout);
    return layout.size;
}

// Corners run bottom left, top left, top right, bottom right. Each moves sideways in proportion to
// its height over the baseline, so points on the baseline stay put.
void glyphCorners(const GlyphQuad& quad, bool italic, glm::vec2 (&out)[4]) {
    const float lean = italic ? kItalicSlant : 0.0f;
    const float low = (quad.min.y - quad.baseline) * lean;
    const float high = (quad.max.y - quad.baseline) * lean;
    out[0] = {quad.min.x + low, quad.min.y};
    out[1] = {quad.min.x + high, quad.max.y};
    out[2] = {quad.max.x + high, quad.max.y};
    out[3] = {quad.max.x + low, quad.min.y};
}

void strikethroughBar(const TextLayout& layout, const TextLine& line, glm::vec2& at,
                      glm::vec2& size) {
    const float em = layout.metrics.ascent - layout.metrics.descent;
    // At least 1 thick, so that small text keeps a visible bar.
    const float thickness = std::max(1.0f, em * kStrikeThicknessShare);
    const float middle = line.baseline + layout.metrics.ascent * kStrikeHeightShare;
    at = {line.left, middle - thickness * 0.5f};
    size = {line.width, line.width > 0.0f ? thickness : 0.0f};
}

std::array<glm::vec2, kOutlineCopies> outlineOffsets(float width) {
    // 1 / sqrt(2), which puts the diagonal copies at the same distance as the straight ones: width
    // 2 gives 1.41.
    const float d = width * 0.70710678f;
    return {glm::vec2{-width, 0.0f},
            {width, 0.0f},
            {0.0f, -width},
            {0.0f, width},
            {-d, -d},
            {-d, d},
            {d, d},
            {d, -d}};
}

}  // namespace engine::ui::text
