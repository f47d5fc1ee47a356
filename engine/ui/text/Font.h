#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Asset.h"

namespace engine {
class Texture;
}

namespace engine::ui::text {

enum class FontStyle { Regular = 0, Bold = 1 };

// Vertical metrics at one size, in the units of that size (pixels for a size in pixels).
struct FontMetrics {
    float ascent = 0.0f;   // above the baseline, > 0
    float descent = 0.0f;  // below the baseline, < 0
    float lineGap = 0.0f;
    // Baseline to baseline.
    float lineHeight() const { return ascent - descent + lineGap; }
};

// One glyph baked into an atlas at one pixel size.
struct Glyph {
    int index = 0;         // the font's glyph index (0: the font has no such character)
    float advance = 0.0f;  // in font units; scale with Font::scale
    // The bitmap's box relative to the pen on the baseline, in pixels of the bake size, y up.
    glm::vec2 boxMin{0.0f};
    glm::vec2 boxMax{0.0f};
    // Where it is: texture coordinates as in Mesh.h (v grows upwards). No texture for glyphs
    // with nothing to draw (spaces).
    const Texture* texture = nullptr;
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
};

// A white texel of an atlas, for lines drawn with the text without a change of texture.
struct WhiteTexel {
    const Texture* texture = nullptr;
    glm::vec2 uv{0.0f};
};

// A TrueType font with an optional bold face, and its glyph atlases: one set of RGBA8 pages
// per face and pixel size (white with the coverage in alpha), baked glyph by glyph on first
// use. Pages never move or resize: a full page is followed by a new one, so glyphs baked
// earlier keep their texture and coordinates. A page's `revision` grows when glyphs are added.
//
// "font:NAME" loads fonts/NAME.ttf (or NAME.otf) from the packaged data folder. Its bold face is
// fonts/NAME-Bold.ttf, or, for a NAME ending in "-Regular", the file with "-Bold" in its place
// (Lato-Regular -> Lato-Bold), when that file exists. Without a bold face, bold text is drawn
// twice, slightly apart (TextLayout.h). Font files come with the game: the parser is not meant
// for fonts from outside.
class Font : public Asset {
public:
    static constexpr const char* kAssetKind = "font";
    // What text without a font of its own uses.
    static constexpr std::string_view kDefaultName = "Lato-Regular";
    // Bake sizes outside this range are brought into it; layout scales the glyphs.
    static constexpr int kMinBakeSize = 4;
    static constexpr int kMaxBakeSize = 160;

    ~Font() override;

    // Builds a font from TrueType file contents; `bold` may be empty. Throws AssetError naming
    // `label` when a face cannot be read.
    static std::shared_ptr<Font> fromData(std::vector<unsigned char> regular,
                                          std::vector<unsigned char> bold, std::string_view label);
    // Registers the "font" loader with the asset library.
    static void registerLoader();
    // The default font through the asset library; nullptr (after logging why) when missing.
    static std::shared_ptr<Font> defaultFont();

    bool hasBold() const;

    // Layout units per font unit for text of `size` (the em size).
    float scale(float size, FontStyle style) const;
    FontMetrics metrics(float size, FontStyle style) const;

    // The glyph of a code point at a bake size, baked now if it is not yet. The reference is
    // valid until the next call that bakes (copy it to keep it).
    const Glyph& glyph(char32_t codePoint, int bakeSize, FontStyle style);
    // Kerning between two glyphs of one face, in font units.
    float kerning(const Glyph& left, const Glyph& right, FontStyle style) const;
    WhiteTexel whiteTexel(int bakeSize, FontStyle style);

    // The atlas pages of a face and bake size made so far (for the back end and tests).
    std::vector<const Texture*> pages(int bakeSize, FontStyle style) const;

private:
    struct Impl;
    Font();
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::ui::text
