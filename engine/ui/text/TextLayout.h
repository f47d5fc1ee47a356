#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/text/Font.h"

namespace engine::ui::text {

enum class HorizontalAlignment { Left = 0, Center = 1, Right = 2 };

// How to lay a string out. Sizes are layout units: pixels for the UI, whatever unit the caller
// scales by elsewhere (world text lays out at its pixel size and scales the quads to metres).
struct TextStyle {
    float size = 36.0f;  // em size
    // Pixel size the glyphs are baked at; 0 takes the size rounded. A UI on a scaled canvas
    // bakes at the size on screen so glyphs stay sharp.
    int bakeSize = 0;
    FontStyle style = FontStyle::Regular;
    float lineSpacing = 1.0f;  // multiplies the font's line height
    HorizontalAlignment alignment = HorizontalAlignment::Left;
    // Width that lines are aligned in (and wrapped at, with wrap); 0 or less: the widest line.
    float boxWidth = 0.0f;
    // Break lines that would pass boxWidth: at the last space, or inside a word too long for a
    // line of its own. '\n' always breaks.
    bool wrap = false;
};

// One glyph's quad, axis-aligned: x right, y up, in layout units.
struct GlyphQuad {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 uvMin{0.0f};  // texture coordinates as in Mesh.h (v grows upwards)
    glm::vec2 uvMax{0.0f};
    const Texture* texture = nullptr;
    float baseline = 0.0f;  // y of its line's baseline (italics lean from there)
};

struct TextLine {
    float left = 0.0f;      // x where the line starts after alignment
    float width = 0.0f;     // from its first pen position to the end of its last visible glyph
    float baseline = 0.0f;  // y
    std::uint32_t firstQuad = 0;
    std::uint32_t quadCount = 0;
};

// A laid-out string. The block's top-left corner is the origin: lines go down (y < 0), the
// first baseline at -ascent, then one line pitch (line height x lineSpacing) lower each.
// `size` is the widest line (or boxWidth when set) by the block's height (0 for no text).
struct TextLayout {
    std::vector<GlyphQuad> quads;
    std::vector<TextLine> lines;
    glm::vec2 size{0.0f};
    FontMetrics metrics;
    // Bold was asked for a font without a bold face: draw each quad again a little to the
    // right (fauxBoldOffset), which the advances already leave room for.
    bool fauxBold = false;
    float fauxBoldOffset = 0.0f;
    // A white texel on the glyphs' atlas, for strikethrough lines.
    WhiteTexel white;

    // Keeps the buffers, so laying out again into the same object does not allocate once they
    // are large enough.
    void clear();
};

// Italic text leans this much (x shift per unit of height above the baseline).
inline constexpr float kItalicSlant = 0.2f;

void layoutText(Font& font, std::string_view utf8, const TextStyle& style, TextLayout& out);
// The size a layout of the text would have.
glm::vec2 measureText(Font& font, std::string_view utf8, const TextStyle& style);

// A quad's corners (bottom-left, top-left, top-right, bottom-right), leaning when italic.
void glyphCorners(const GlyphQuad& quad, bool italic, glm::vec2 (&out)[4]);
// An outline is the glyphs drawn again behind the text, shifted this way round it: eight copies
// `width` away (layout units), along the axes and the diagonals. Thin outlines (up to a tenth of
// the glyph height) look solid; wider ones show the copies.
inline constexpr std::size_t kOutlineCopies = 8;
std::array<glm::vec2, kOutlineCopies> outlineOffsets(float width);

// The strikethrough bar of a line: bottom-left corner and size; zero width for empty lines.
void strikethroughBar(const TextLayout& layout, const TextLine& line, glm::vec2& at,
                      glm::vec2& size);

}  // namespace engine::ui::text
