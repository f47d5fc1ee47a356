/*
 * Reads font files through stb_truetype and turns characters into textured glyphs on demand. A
 * font holds one or two parsed faces and a growing list of atlases, keyed by clamped bake size and
 * the face really used. A glyph request finds or makes the atlas, looks the code point up and, on
 * a miss, rasterises it onto the last page. Scales, metrics and kerning come straight from the
 * face. Atlases and the scratch buffer change without locks, so calls on one font must not overlap
 * between threads.
 */
#include "engine/ui/text/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <unordered_map>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/render/Texture.h"

namespace engine::ui::text {

namespace {

constexpr int kPadding = 1;
constexpr int kWhiteSize = 3;  // a 3 x 3 white block in each page's top-left corner

// NAME.ttf, else NAME.otf (some font packages ship only OpenType files with CFF outlines,
// which the rasteriser reads as well).
std::optional<std::vector<std::uint8_t>> readFontFile(const std::filesystem::path& folder,
                                                      const std::string& name,
                                                      std::filesystem::path& file) {
    for (const char* extension : {".ttf", ".otf"}) {
        file = folder / (name + extension);
        if (auto data = files::readAll(file))
            return data;
    }
    return std::nullopt;
}

// Bigger glyphs get bigger pages, so that a page still holds many of them: size 40 gives 512, 41
// gives 1024 and 97 gives 2048.
int pageSizeFor(int bakeSize) {
    return bakeSize <= 40 ? 512 : bakeSize <= 96 ? 1024 : 2048;
}

}  // namespace

struct Face {
    // stb_truetype copies nothing: `info` points into these bytes, so they must stay unchanged for
    // as long as the face is used.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    float emScale = 0.0f;  // pixels per font unit at an em size of 1
};

// The glyphs of one face at one pixel size, and the pages they live on.
struct Atlas {
    int bakeSize = 0;
    FontStyle style = FontStyle::Regular;
    float scale = 0.0f;
    int pageSize = 0;
    std::array<int, 256> latin{};  // glyph slot + 1 for code points below 256, 0 when unbaked
    // Holds the plain slot, without the + 1 of `latin`, since a missing entry already means
    // unbaked.
    std::unordered_map<char32_t, int> others;
    std::vector<Glyph> glyphs;
    std::vector<std::shared_ptr<Texture>> pages;
    int cursorX = 0;
    int cursorY = 0;
    int shelfHeight = 0;

    void newPage() {
        auto page = std::make_shared<Texture>();
        page->width = pageSize;
        page->height = pageSize;
        page->smooth = true;
        page->repeat = false;
        page->pixels.assign(static_cast<std::size_t>(pageSize) * pageSize * 4, 255);
        // Transparent texels stay white, so that smoothing at a glyph's edge blends the alpha
        // alone and brings in no dark fringe.
        for (std::size_t i = 3; i < page->pixels.size(); i += 4)
            page->pixels[i] = 0;
        for (int y = 0; y < kWhiteSize; ++y) {
            for (int x = 0; x < kWhiteSize; ++x)
                page->pixels[(static_cast<std::size_t>(y) * pageSize + x) * 4 + 3] = 255;
        }
        pages.push_back(std::move(page));
        // The first shelf starts right of the white block, at x = 4, and counts as at least 3
        // high. The next shelf therefore starts at y = 4 or lower and cannot cover the block.
        cursorX = kWhiteSize + kPadding;
        cursorY = 0;
        shelfHeight = kWhiteSize;
    }
};

struct Font::Impl {
    std::array<std::unique_ptr<Face>, 2> faces;
    std::vector<std::unique_ptr<Atlas>> atlases;
    std::vector<unsigned char> scratch;

    const Face& face(FontStyle style) const {
        const auto& bold = faces[static_cast<int>(FontStyle::Bold)];
        return style == FontStyle::Bold && bold ? *bold : *faces[0];
    }
    // The style an atlas is filed under. Without a bold face, bold maps to regular, so both share
    // one atlas instead of baking the same glyphs twice.
    FontStyle effective(FontStyle style) const {
        return style == FontStyle::Bold && faces[1] ? FontStyle::Bold : FontStyle::Regular;
    }

    // Sizes are clamped before the search, so 200 and 160 share one atlas. Atlases sit behind
    // pointers, so the returned reference survives later additions to the list.
    Atlas& atlas(int bakeSize, FontStyle style) {
        bakeSize = std::clamp(bakeSize, kMinBakeSize, kMaxBakeSize);
        style = effective(style);
        for (auto& a : atlases) {
            if (a->bakeSize == bakeSize && a->style == style)
                return *a;
        }
        auto made = std::make_unique<Atlas>();
        made->bakeSize = bakeSize;
        made->style = style;
        made->scale = face(style).emScale * static_cast<float>(bakeSize);
        made->pageSize = pageSizeFor(bakeSize);
        made->newPage();
        atlases.push_back(std::move(made));
        return *atlases.back();
    }

    // Appends exactly one glyph to the atlas, and glyph() relies on that to work out its slot. A
    // character the font lacks gets index 0 and is baked as the font's own missing-character
    // shape.
    const Glyph& bake(Atlas& a, char32_t codePoint) {
        const Face& f = face(a.style);
        Glyph g;
        g.index = stbtt_FindGlyphIndex(&f.info, static_cast<int>(codePoint));
        int advance = 0;
        int bearing = 0;
        stbtt_GetGlyphHMetrics(&f.info, g.index, &advance, &bearing);
        g.advance = static_cast<float>(advance);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBox(&f.info, g.index, a.scale, a.scale, &x0, &y0, &x1, &y1);
        const int w = x1 - x0;
        const int h = y1 - y0;
        // Spaces, and glyphs as wide or high as the page, get no texture but keep their advance,
        // so the pen still moves.
        if (w > 0 && h > 0 && !stbtt_IsGlyphEmpty(&f.info, g.index) && w < a.pageSize &&
            h < a.pageSize) {
            place(a, g, w, h);
            // stb_truetype's box has y down and Glyph has y up, so the ends swap: y0 = -20 and y1
            // = 5 become -5 to 20.
            g.boxMin = {static_cast<float>(x0), static_cast<float>(-y1)};
            g.boxMax = {static_cast<float>(x1), static_cast<float>(-y0)};
        }
        a.glyphs.push_back(g);
        return a.glyphs.back();
    }

    // Finds room on the current shelf, a new shelf or a new page, and rasterises there.
    void place(Atlas& a, Glyph& g, int w, int h) {
        if (a.cursorX + w + kPadding > a.pageSize) {
            a.cursorY += a.shelfHeight + kPadding;
            a.cursorX = 0;
            a.shelfHeight = 0;
        }
        // Has to come before the cursor is read, since a new page sets it back beside the white
        // block.
        if (a.cursorY + h + kPadding > a.pageSize)
            a.newPage();
        const int px = a.cursorX;
        const int py = a.cursorY;
        a.cursorX += w + kPadding;
        a.shelfHeight = std::max(a.shelfHeight, h);

        Texture& page = *a.pages.back();
        const Face& f = face(a.style);
        scratch.assign(static_cast<std::size_t>(w) * h, 0);
        stbtt_MakeGlyphBitmap(&f.info, scratch.data(), w, h, w, a.scale, a.scale, g.index);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const std::size_t to =
                    (static_cast<std::size_t>(py + y) * a.pageSize + (px + x)) * 4 + 3;
                page.pixels[to] = scratch[static_cast<std::size_t>(y) * w + x];
            }
        }
        ++page.revision;
        const float size = static_cast<float>(a.pageSize);
        g.texture = &page;
        // Rows count from the top but v grows upwards, so the bottom row gives uvMin. A 10 x 12
        // glyph at (4, 0) on a 512 page spans u 0.0078 to 0.0273 and v 0.9766 to 1.
        g.uvMin = {static_cast<float>(px) / size, 1.0f - static_cast<float>(py + h) / size};
        g.uvMax = {static_cast<float>(px + w) / size, 1.0f - static_cast<float>(py) / size};
    }
};

namespace {

std::unique_ptr<Face> readFace(std::vector<unsigned char> data, std::string_view label) {
    auto face = std::make_unique<Face>();
    face->data = std::move(data);
    const unsigned char* bytes = face->data.data();
    // The smallest valid font holds at least its offset table and a few table records.
    const int offset = face->data.size() >= 64 ? stbtt_GetFontOffsetForIndex(bytes, 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&face->info, bytes, offset))
        throw AssetError(std::string(label) + ": not a TrueType font");
    stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &face->lineGap);
    face->emScale = stbtt_ScaleForMappingEmToPixels(&face->info, 1.0f);
    // Written as a negation so that a NaN scale fails too.
    if (!(face->emScale > 0.0f) || face->ascent <= face->descent)
        throw AssetError(std::string(label) + ": the font has no usable size metrics");
    return face;
}

}  // namespace

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::fromData(std::vector<unsigned char> regular,
                                     std::vector<unsigned char> bold, std::string_view label) {
    std::shared_ptr<Font> font(new Font());
    font->impl_->faces[0] = readFace(std::move(regular), label);
    if (!bold.empty())
        font->impl_->faces[1] = readFace(std::move(bold), std::string(label) + " (bold face)");
    return font;
}

void Font::registerLoader() {
    AssetLibrary::instance().registerLoader(kAssetKind, [](const std::string& name) {
        if (name.empty() || name.find('/') != std::string::npos ||
            name.find('\\') != std::string::npos || name.find("..") != std::string::npos) {
            throw AssetError("font name \"" + name + "\" is not a plain name");
        }
        const auto folder = paths::packagedDataPath() / "fonts";
        std::filesystem::path file;
        auto regular = readFontFile(folder, name, file);
        if (!regular)
            throw AssetError("font:" + name + ": cannot read " +
                             (folder / (name + ".ttf")).string() + " (nor .otf)");
        std::string boldName = name + "-Bold";
        constexpr std::string_view kRegular = "-Regular";
        // The length test leaves alone a name that is nothing but the suffix, which would
        // otherwise turn into a bare "-Bold".
        if (name.size() > kRegular.size() && name.ends_with(kRegular))
            boldName = name.substr(0, name.size() - kRegular.size()) + "-Bold";
        std::vector<unsigned char> bold;
        std::filesystem::path boldFile;
        // A missing bold file leaves the vector empty, which fromData() takes as no bold face. A
        // bold file that is found but cannot be parsed fails the whole font.
        if (auto boldData = readFontFile(folder, boldName, boldFile))
            bold.assign(boldData->begin(), boldData->end());
        auto font = fromData(std::vector<unsigned char>(regular->begin(), regular->end()),
                             std::move(bold), file.string());
        return std::static_pointer_cast<Asset>(font);
    });
}

std::shared_ptr<Font> Font::defaultFont() {
    // Turns a standard exception into a null result, which callers have to handle; each failed
    // call logs again.
    try {
        return AssetLibrary::instance().load<Font>(kDefaultName);
    } catch (const std::exception& e) {
        logError(std::string("UI text: no default font: ") + e.what());
        return nullptr;
    }
}

bool Font::hasBold() const {
    return impl_->faces[1] != nullptr;
}

float Font::scale(float size, FontStyle style) const {
    return impl_->face(style).emScale * size;
}

FontMetrics Font::metrics(float size, FontStyle style) const {
    const Face& f = impl_->face(style);
    const float k = f.emScale * size;
    return {static_cast<float>(f.ascent) * k, static_cast<float>(f.descent) * k,
            static_cast<float>(f.lineGap) * k};
}

const Glyph& Font::glyph(char32_t codePoint, int bakeSize, FontStyle style) {
    Atlas& a = impl_->atlas(bakeSize, style);
    if (codePoint < a.latin.size()) {
        int& slot = a.latin[codePoint];
        if (slot == 0) {
            impl_->bake(a, codePoint);
            // bake() has just appended the glyph, so the new size is its slot + 1: the first glyph
            // stores 1 and is read back at index 0.
            slot = static_cast<int>(a.glyphs.size());
        }
        return a.glyphs[static_cast<std::size_t>(slot - 1)];
    }
    if (auto found = a.others.find(codePoint); found != a.others.end())
        return a.glyphs[static_cast<std::size_t>(found->second)];
    impl_->bake(a, codePoint);
    a.others.emplace(codePoint, static_cast<int>(a.glyphs.size() - 1));
    return a.glyphs.back();
}

float Font::kerning(const Glyph& left, const Glyph& right, FontStyle style) const {
    const Face& f = impl_->face(style);
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&f.info, left.index, right.index));
}

WhiteTexel Font::whiteTexel(int bakeSize, FontStyle style) {
    const Atlas& a = impl_->atlas(bakeSize, style);
    const float size = static_cast<float>(a.pageSize);
    const Texture* first = a.pages.front().get();
    // 1.5 texels in from the left and top is the centre of the block's middle texel, with white
    // all round it, so smooth sampling returns full white.
    const float centre = static_cast<float>(kWhiteSize) * 0.5f;
    return {first, {centre / size, 1.0f - centre / size}};
}

std::vector<const Texture*> Font::pages(int bakeSize, FontStyle style) const {
    std::vector<const Texture*> out;
    // Has to repeat the clamping and style mapping of atlas(), or atlases filed under the mapped
    // key would be missed. Unlike atlas(), this makes nothing.
    bakeSize = std::clamp(bakeSize, kMinBakeSize, kMaxBakeSize);
    style = impl_->effective(style);
    for (const auto& a : impl_->atlases) {
        if (a->bakeSize == bakeSize && a->style == style) {
            for (const auto& page : a->pages)
                out.push_back(page.get());
        }
    }
    return out;
}

}  // namespace engine::ui::text
