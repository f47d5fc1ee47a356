// The text module (fonts, atlases, layout) and text labels.

#include <gtest/gtest.h>

#include <fstream>

#include "UiTestSupport.h"
#include "engine/core/Files.h"
#include "engine/render/WorldText.h"
#include "engine/render/gl/GlWorldGeometry.h"
#include "engine/ui/text/Font.h"
#include "engine/ui/text/TextLayout.h"
#include "engine/ui/text/Utf8.h"

namespace engine::tests {
namespace {

using ui::text::Font;
using ui::text::FontStyle;
using ui::text::HorizontalAlignment;
using ui::text::TextLayout;
using ui::text::TextStyle;

// Works on the text module directly, without a canvas: strings are laid out or measured with one
// font and the numbers compared.
class Text : public UiTest {
protected:
    // Loaded by plain name through the asset library, so every test here also depends on the
    // shipped font being found.
    Text() : font(AssetLibrary::instance().load<Font>("Lato-Regular")) {}

    // layoutText() fills an object passed in; this wrapper returns it by value for use inside an
    // expression. The default style has no wrapping.
    TextLayout lay(std::string_view s, TextStyle style = {}) {
        TextLayout out;
        ui::text::layoutText(*font, s, style, out);
        return out;
    }

    std::shared_ptr<Font> font;
};

TEST_F(Text, TheShippedFontLoadsWithItsBoldFace) {
    EXPECT_TRUE(font->hasBold());
    TextStyle bold;
    bold.style = FontStyle::Bold;
    EXPECT_GT(ui::text::measureText(*font, "Brumel", bold).x,
              ui::text::measureText(*font, "Brumel", {}).x)
        << "Lato Bold is wider than Lato Regular";

    // The same face alone has no bold: bold is faked, and a little wider still.
    auto regularOnly = Font::fromData(
        *files::readAll(shippedAssetsDir() / "fonts" / "Lato-Regular.ttf"), {}, "Lato-Regular.ttf");
    // fromData() gets the regular file's bytes and an empty second argument, so there is no bold
    // face to use, unlike the load by name above.
    EXPECT_FALSE(regularOnly->hasBold());
    TextLayout faux;
    ui::text::layoutText(*regularOnly, "Brumel", bold, faux);
    // The layout carries a flag for faked bold, and its size already includes the extra width.
    EXPECT_TRUE(faux.fauxBold);
    EXPECT_GT(faux.size.x, ui::text::measureText(*regularOnly, "Brumel", {}).x);
}

TEST_F(Text, MeasureGrowsWithTheTextAndItsLines) {
    float previous = 0.0f;
    // Each string extends the one before, so each must be strictly wider; "Level 12" against
    // "Level 1" shows that a single digit counts.
    for (const char* s : {"L", "Le", "Lev", "Level 1", "Level 12"}) {
        const glm::vec2 size = ui::text::measureText(*font, s, {});
        EXPECT_GT(size.x, previous) << s;
        previous = size.x;
    }
    const glm::vec2 one = ui::text::measureText(*font, "Level", {});
    const glm::vec2 two = ui::text::measureText(*font, "Level\nLevel", {});
    const float lineHeight = font->metrics(36.0f, FontStyle::Regular).lineHeight();
    // A second line adds exactly one line height at size 36, which is the size a default TextStyle
    // uses, and leaves the width as it was.
    EXPECT_NEAR(two.y - one.y, lineHeight, 1e-3f);
    EXPECT_FLOAT_EQ(two.x, one.x);
    EXPECT_EQ(ui::text::measureText(*font, "", {}), glm::vec2(0.0f));
}

TEST_F(Text, WrappingBreaksAtSpacesWithinTheBox) {
    TextStyle style;
    style.wrap = true;
    style.boxWidth = 200.0f;
    const TextLayout l = lay("the quick brown fox jumps over the lazy dog", style);
    ASSERT_GE(l.lines.size(), 3u);
    for (const auto& line : l.lines) {
        EXPECT_LE(line.width, 200.0f);
        ASSERT_GT(line.quadCount, 0u) << "no empty lines";
        // A glyph's ink may start slightly right of the line's left edge, hence the 5 units of
        // slack; a space kept at the start of the line would push it further.
        EXPECT_LT(l.quads[line.firstQuad].min.x, line.left + 5.0f) << "no leading space";
    }
    // Spaces produce no quads, neither inside a line nor at a break, so the count is that of the
    // 35 letters.
    EXPECT_EQ(l.quads.size(), std::string("thequickbrownfoxjumpsoverthelazydog").size());
    // A word longer than the box is cut inside it rather than overflowing.
    const TextLayout cut = lay("Supercalifragilistic", style);
    EXPECT_GE(cut.lines.size(), 2u);
    for (const auto& line : cut.lines)
        EXPECT_LE(line.width, 200.0f);
}

TEST_F(Text, LinesAlignInTheBox) {
    // The width comes from a layout without a box; the expected left edges then share out what
    // remains of 400: none, half or all of it.
    const float width = lay("Coins").lines[0].width;
    const std::pair<HorizontalAlignment, float> cases[] = {
        {HorizontalAlignment::Left, 0.0f},
        {HorizontalAlignment::Center, (400.0f - width) / 2},
        {HorizontalAlignment::Right, 400.0f - width}};
    for (const auto& [alignment, left] : cases) {
        TextStyle style;
        style.alignment = alignment;
        style.boxWidth = 400.0f;
        EXPECT_NEAR(lay("Coins", style).lines[0].left, left, 1e-3f) << static_cast<int>(alignment);
    }
}

TEST_F(Text, GlyphsAreBakedIntoTheAtlasWithCoverage) {
    // The test looks the glyph up in its atlas page and counts covered texels, since a valid
    // rectangle alone could still point at an empty area.
    const ui::text::Glyph g = font->glyph(U'W', 36, FontStyle::Regular);
    ASSERT_NE(g.texture, nullptr);
    EXPECT_GT(g.boxMax.x - g.boxMin.x, 20.0f);
    const Texture& page = *g.texture;
    // Some texel inside the glyph's rectangle is covered.
    const int x0 = static_cast<int>(g.uvMin.x * page.width);
    const int x1 = static_cast<int>(g.uvMax.x * page.width);
    // The v coordinate runs upwards while the pixel rows run downwards, so the glyph's top row
    // comes from uvMax: a v of 1 is row 0.
    const int y0 = static_cast<int>((1.0f - g.uvMax.y) * page.height);
    const int y1 = static_cast<int>((1.0f - g.uvMin.y) * page.height);
    int covered = 0;
    // Pixels are four bytes each and coverage is read from the fourth, alpha. A texel counts when
    // it is more than about half covered.
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            covered += page.pixels[(static_cast<std::size_t>(y) * page.width + x) * 4 + 3] > 128;
    EXPECT_GT(covered, 20);
    // A space has nothing to draw and so has no texture; code that uses glyphs has to expect null
    // here.
    EXPECT_EQ(font->glyph(U' ', 36, FontStyle::Regular).texture, nullptr);
    // Glyphs beyond Latin-1 bake on demand too.
    EXPECT_NE(font->glyph(U'\u0141', 36, FontStyle::Regular).texture, nullptr);  // Ł
}

TEST_F(Text, Utf8DecodesAndReplacesBrokenBytes) {
    // A sequence cut off at the end gives one replacement character, but the overlong form and the
    // surrogate give one for each byte. The literal after \x80 is split because a hex escape would
    // otherwise swallow the "a" as another digit.
    const std::pair<std::string, std::u32string> cases[] = {
        {"A\xC3\xA9", U"A\u00E9"},
        {"\xE2\x82\xAC", U"\u20AC"},
        {"\xF0\x9F\x99\x82", U"\U0001F642"},
        {"\x80"
         "a",
         U"\uFFFDa"},
        {"\xC3", U"\uFFFD"},
        {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
    };
    for (const auto& [in, expected] : cases) {
        std::u32string out;
        // nextCodePoint() moves the position forward itself. It must advance on broken bytes too,
        // or this loop would never end.
        for (std::size_t at = 0; at < in.size();)
            out += ui::text::nextCodePoint(in, at);
        EXPECT_EQ(out, expected) << in;
    }
}

TEST_F(Text, BadFontFilesAreReportedByName) {
    const auto folder = dataDir / "assets";
    std::filesystem::create_directories(folder / "fonts");
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the font is loaded.
    std::ofstream(folder / "fonts" / "Broken.ttf")
        << "not a font at all, just some words that fill more than sixty-four bytes";
    // Redirects the asset lookup to the folder just made, so "Missing" is really absent and
    // "Broken" is found there.
    paths::setPackagedDataPath(folder);
    const std::pair<const char*, const char*> cases[] = {
        {"Missing", "fonts/Missing.ttf"},
        {"Broken", "not a TrueType font"},
        {"../Lato-Regular", "not a plain name"},
    };
    for (const auto& [name, problem] : cases) {
        try {
            AssetLibrary::instance().load<Font>(name);
            // Reached only when load() returns without throwing. An exception of another type is
            // not caught below and fails the test as well.
            ADD_FAILURE() << name;
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(problem), std::string::npos) << e.what();
        }
    }
}

// Checks labels through the vertices they add to the first draw list. Each glyph is one quad of
// four vertices: 0 at the bottom left, 1 at the top left, 2 at the top right.
class Label : public UiTest {
protected:
    Label() : root(canvas().sceneObject()) {}

    // A 300 x 200 label centred on the screen (x 120..420, y 380..580).
    ui::TextLabel& label(const std::string& text) {
        ui::TextLabel& l = box("Label", root, {0, 0}, {300, 200}).addComponent<ui::TextLabel>();
        l.text = text;
        return l;
    }
    // The list is asked for anew on each call, so changes to a label's fields show without a
    // separate update.
    const ui::UiDrawList& drawn() { return ui().drawLists()[0]; }
    glm::vec2 lowest() {
        // Starts far above any screen position, so the first vertex replaces it. The minimum is
        // taken for x and y separately, so the result need not be an actual vertex; an empty list
        // returns the start value.
        glm::vec2 lo{1e9f};
        for (const auto& v : drawn().vertices)
            lo = glm::min(lo, v.position);
        return lo;
    }
    glm::vec2 highest() {
        glm::vec2 hi{-1e9f};
        for (const auto& v : drawn().vertices)
            hi = glm::max(hi, v.position);
        return hi;
    }

    SceneObject& root;
};

TEST_F(Label, AlignmentPlacesTheBlockInTheRectangle) {
    ui::TextLabel& l = label("Level 1");
    l.alignment = ui::TextAnchor::UpperLeft;
    // The drawn quads do not fill the line exactly. The slack is small sideways and larger
    // vertically, where a line leaves room above and below its glyphs.
    EXPECT_NEAR(lowest().x, 120.0f, 4.0f);
    EXPECT_NEAR(highest().y, 580.0f, 12.0f);
    l.alignment = ui::TextAnchor::LowerRight;
    EXPECT_NEAR(highest().x, 420.0f, 4.0f);
    EXPECT_NEAR(lowest().y, 380.0f, 12.0f);
    l.alignment = ui::TextAnchor::MiddleCenter;
    const float middle = (lowest().x + highest().x) / 2;
    EXPECT_NEAR(middle, 270.0f, 3.0f);
    EXPECT_GT(lowest().y, 380.0f);
    EXPECT_LT(highest().y, 580.0f);
}

TEST_F(Label, StrikethroughCrossesEachLineAndItalicsLean) {
    ui::TextLabel& l = label("Bob\nAnna");
    // Three letters and four; the line break draws nothing.
    const std::size_t glyphs = 7;
    EXPECT_EQ(drawn().vertices.size(), 4 * glyphs);
    l.strikethrough = true;
    ASSERT_EQ(drawn().vertices.size(), 4 * (glyphs + 2)) << "one bar per line";
    EXPECT_EQ(drawn().batches.size(), 1u) << "the bar uses the glyph atlas";
    // The bars follow all the glyphs, so the first one starts at vertex 28.
    const auto& bar = drawn().vertices[4 * glyphs];  // first line's bar, bottom-left
    // The first baseline lies one ascent below the label's top edge at 580. The bar must be above
    // it yet within 20 units, so that it crosses the letters and not the space over them.
    const float baseline = 580.0f - l.usedFont()->metrics(36, FontStyle::Regular).ascent;
    EXPECT_GT(bar.position.y, baseline);
    EXPECT_LT(bar.position.y, baseline + 20.0f);

    l.strikethrough = false;
    // Copied before the style changes, as the top-left vertex of the first glyph is compared with
    // itself after leaning.
    const glm::vec2 uprightTop = drawn().vertices[1].position;
    l.italic = true;
    EXPECT_GT(drawn().vertices[1].position.x, uprightTop.x) << "the top leans right";
}

TEST_F(Label, AnOutlineDrawsShiftedCopiesBehindTheGlyphsAndFadesWithTheLabel) {
    ui::TextLabel& l = label("Hi 3");
    // Copied by value, so the comparison does not depend on what later calls to drawn() return.
    const std::vector<ui::UiVertex> plain = drawn().vertices;
    const std::size_t glyphVertices = plain.size();
    ASSERT_GT(glyphVertices, 0u);

    l.outlineWidth = 3.0f;
    l.outlineColor = {0.1f, 0.2f, 0.3f, 1.0f};
    const std::vector<ui::UiVertex> outlined = drawn().vertices;
    // All the shifted copies plus the glyphs themselves: the outline multiplies the vertex count,
    // which matters for long labels.
    ASSERT_EQ(outlined.size(), glyphVertices * (ui::text::kOutlineCopies + 1));
    const auto offsets = ui::text::outlineOffsets(3.0f);
    for (std::size_t copy = 0; copy < ui::text::kOutlineCopies; ++copy) {
        for (std::size_t v = 0; v < glyphVertices; ++v) {
            // Copies are stored one after another, each holding every glyph vertex in the plain
            // order. Vertex v of a copy is therefore the plain vertex v moved by that copy's
            // offset.
            const ui::UiVertex& o = outlined[copy * glyphVertices + v];
            EXPECT_NEAR(glm::distance(o.position, plain[v].position + offsets[copy]), 0.0f, 1e-3f);
            EXPECT_FLOAT_EQ(o.color.b, 0.3f);
        }
    }
    for (std::size_t v = 0; v < glyphVertices; ++v) {
        const ui::UiVertex& top = outlined[ui::text::kOutlineCopies * glyphVertices + v];
        EXPECT_EQ(top.position, plain[v].position) << "the glyphs come last, on top";
        EXPECT_FLOAT_EQ(top.color.r, 1.0f);
    }
    EXPECT_EQ(drawn().batches.size(), 1u) << "the outline shares the glyphs' atlas";

    l.sceneObject().addComponent<ui::CanvasGroup>().alpha = 0.5f;
    // The front vertex belongs to the first outline copy: its alpha of 1 times the group's 0.5.
    EXPECT_FLOAT_EQ(drawn().vertices.front().color.a, 0.5f) << "the outline fades with the group";

    l.outlineWidth = 0.0f;
    // A width of 0 adds no copies at all, rather than copies with no shift.
    EXPECT_EQ(drawn().vertices.size(), glyphVertices);
}

TEST_F(Label, WorldTextOutlinesAreMeasuredInMetresBeforeTheObjectsScale) {
    SceneObject& o = createObject("Damage");
    WorldText& t = o.addComponent<WorldText>();
    t.text = "-3";
    t.font = "Lato-Black";
    t.color = {1, 0.3f, 0.3f, 1};
    // A scale away from 1 is needed to tell whether the outline width is applied before or after
    // the object's matrix.
    const glm::mat4 scaled = glm::scale(glm::mat4(1.0f), glm::vec3(2.0f));
    render::gl::WorldTextBuilder builder;
    const std::vector<render::gl::WorldTextBuilder::GlyphQuad> plain(
        builder.build(t, scaled).begin(), builder.build(t, scaled).end());
    ASSERT_FALSE(plain.empty());

    t.outlineWidth = 0.05f;
    t.outlineColor = {0, 0, 0, 1};
    const auto outlined = builder.build(t, scaled);
    ASSERT_EQ(outlined.size(), plain.size() * (ui::text::kOutlineCopies + 1));
    const auto offsets = ui::text::outlineOffsets(0.05f);
    for (std::size_t copy = 0; copy < ui::text::kOutlineCopies; ++copy) {
        // Comparing the first quad of each copy is enough to read off its shift.
        const auto& q = outlined[copy * plain.size()];
        const glm::vec3 shift = q.corners[0] - plain[0].corners[0];
        // The width is scaled with the object: an offset of 0.05 becomes 0.1 in the world, and the
        // copies stay in the text's plane, with no shift in z.
        EXPECT_NEAR(glm::distance(shift, glm::vec3(offsets[copy] * 2.0f, 0.0f)), 0.0f, 1e-4f);
        EXPECT_FLOAT_EQ(q.color.r, 0.0f);
    }
    // Green is 0 in the outline and 0.3 in the text, so this tells which of the two was built
    // last.
    EXPECT_FLOAT_EQ(outlined.back().color.g, 0.3f) << "the text itself comes last";
}

TEST_F(Label, TheContentsFontsLoadByName) {
    ui::TextLabel& l = label("LEVEL 3");
    for (const char* name : {"ComicNeue-Regular", "ComicNeue-Bold", "Lato-Black"}) {
        l.font = AssetLibrary::instance().load<Font>(name);
        ASSERT_NE(l.font, nullptr) << name;
        EXPECT_GT(ui::text::measureText(*l.font, "LEVEL 3", {}).x, 0.0f) << name;
        // "LEVEL 3" has six visible glyphs; the space adds no quad.
        EXPECT_EQ(drawn().vertices.size(), 6u * 4u) << name << ": one quad per visible glyph";
    }
    EXPECT_TRUE(AssetLibrary::instance().load<Font>("ComicNeue-Regular")->hasBold())
        << "Comic Neue's bold face is found from its regular one";
}

TEST_F(Label, WithoutAFontTheDefaultFontIsUsed) {
    ui::TextLabel& l = label("x0");
    // The pointers are compared, so the label must use the very object the asset library hands out
    // for that name and not a second copy of the font.
    EXPECT_EQ(l.usedFont(), AssetLibrary::instance().load<Font>("Lato-Regular").get());
    EXPECT_FALSE(drawn().vertices.empty());
}

}  // namespace
}  // namespace engine::tests
