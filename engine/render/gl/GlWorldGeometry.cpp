/*
 * Builds camera-facing and world-space geometry on the CPU: the stops of strips, particle squares
 * and the glyph quads of world texts. Particles go straight into a quad batch, while stripStops
 * and WorldTextBuilder hand back data for the caller to turn into vertices. The text builder keeps
 * its fonts, layout and quads between calls, and each build overwrites the previous result.
 */
#include "engine/render/gl/GlWorldGeometry.h"

#include <cmath>
#include <exception>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/render/WorldText.h"
#include "engine/render/effects/ParticleEffect.h"
#include "engine/render/gl/GlQuadBatch.h"
#include "engine/ui/text/Font.h"

namespace engine::render::gl {

namespace {

Color times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Returns the fallback for vectors too short to have a usable direction, which avoids dividing by
// zero.
glm::vec3 safeNormalize(glm::vec3 v, glm::vec3 fallback) {
    const float length = glm::length(v);
    return length > 1e-6f ? v / length : fallback;
}

}  // namespace

void stripStops(std::span<const glm::vec3> points, bool loop, const Facing& facing,
                std::vector<StripStop>& out) {
    out.clear();
    const std::size_t count = points.size();
    if (count < 2)
        return;
    // A loop gets one extra stop that wraps to the first point: 4 points give 5 stops, and
    // point(4) is points[0].
    const std::size_t stops = loop ? count + 1 : count;
    auto point = [&](std::size_t i) { return points[i % count]; };

    // The full length is needed before any t can be computed, hence a separate pass.
    float total = 0.0f;
    for (std::size_t i = 1; i < stops; ++i)
        total += glm::distance(point(i - 1), point(i));

    float along = 0.0f;
    for (std::size_t i = 0; i < stops; ++i) {
        const glm::vec3 p = point(i);
        if (i > 0)
            along += glm::distance(point(i - 1), p);
        // Directions of the segments arriving and leaving. A missing neighbour or a coinciding
        // point leaves zero, so the other segment alone decides the tangent.
        glm::vec3 before{0.0f}, after{0.0f};
        if (i > 0)
            before = safeNormalize(p - point(i - 1), glm::vec3(0.0f));
        else if (loop)
            before = safeNormalize(p - point(count - 1), glm::vec3(0.0f));
        if (i + 1 < stops)
            after = safeNormalize(point(i + 1) - p, glm::vec3(0.0f));
        else if (loop)
            after = safeNormalize(point(1) - p, glm::vec3(0.0f));
        // The two directions cancel where the strip doubles straight back, and facing.right then
        // stands in.
        const glm::vec3 tangent = safeNormalize(before + after, facing.right);
        // Perpendicular to both the strip and the line to the camera: a strip along +x seen from
        // +z gets (0, -1, 0). The cross product vanishes where the strip points straight at the
        // camera, and facing.up is used instead.
        const glm::vec3 side = safeNormalize(glm::cross(tangent, facing.position - p), facing.up);
        // Points at x = 0, 1 and 4 give t = 0, 0.25 and 1. When all points coincide the length is
        // zero, so stops are spaced by index.
        const float t = total > 0.0f ? along / total : float(i) / float(stops - 1);
        out.push_back({p, side, t});
    }
}

void addParticleBillboards(GlQuadBatch& batch, std::span<const Particle> particles,
                           const Facing& facing, Color tint) {
    static const glm::vec2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (const Particle& p : particles) {
        const float r = glm::radians(p.rotation);
        const float c = std::cos(r), s = std::sin(r);
        // Half-extent axes, turned within the camera's plane. At 90 degrees right becomes the
        // camera's up and up becomes its left, a counter-clockwise turn.
        const glm::vec3 right = (facing.right * c + facing.up * s) * (p.size * 0.5f);
        const glm::vec3 up = (facing.up * c - facing.right * s) * (p.size * 0.5f);
        const glm::vec3 corners[4] = {p.position - right - up, p.position - right + up,
                                      p.position + right + up, p.position + right - up};
        batch.addQuad(corners, uvs, times(p.color, tint));
    }
}

// Looks a font up by name and loads it on first use. The returned pointer belongs to fonts_ and
// survives growth of that vector, since each entry holds the font through a shared_ptr.
ui::text::Font* WorldTextBuilder::fontFor(const std::string& name) {
    for (const Loaded& loaded : fonts_)
        if (loaded.name == name)
            return loaded.font.get();
    Loaded loaded{name, nullptr};
    try {
        loaded.font = name.empty() ? ui::text::Font::defaultFont()
                                   : AssetLibrary::instance().load<ui::text::Font>(name);
    } catch (const std::exception& e) {
        logError("World text font " + name + ": " + e.what());
    }
    // Failures are stored too, as null, so a missing font is neither loaded nor logged again on
    // later calls.
    fonts_.push_back(std::move(loaded));
    return fonts_.back().font.get();
}

std::span<const WorldTextBuilder::GlyphQuad> WorldTextBuilder::build(
    const WorldText& text, const glm::mat4& localToWorld) {
    quads_.clear();
    ui::text::Font* font = fontFor(text.font);
    if (font == nullptr || text.text.empty())
        return {};
    ui::text::TextStyle style;
    style.size = float(kBakeSize);
    style.bakeSize = kBakeSize;
    // This aligns the lines within the block; the offset computed below places the block itself
    // around the object's origin.
    style.alignment = text.alignment == TextAlignment::Left ? ui::text::HorizontalAlignment::Left
                      : text.alignment == TextAlignment::Right
                          ? ui::text::HorizontalAlignment::Right
                          : ui::text::HorizontalAlignment::Center;
    layoutText(*font, text.text, style, layout_);
    const float lineHeight = layout_.metrics.lineHeight();
    if (lineHeight <= 0.0f)
        return {};
    // Converts layout units to the text's local units: with fontSize 0.5 and a line height of 80,
    // a 64-unit glyph becomes 0.4 high.
    const float scale = text.fontSize / lineHeight;

    // The layout's origin is the block's top-left corner; the anchor is the object's origin.
    glm::vec2 offset{0.0f};
    // Offsets are in layout units with y up. A 200 by 100 block that is centred and in the middle
    // moves by (-100, 50); left and top need no move.
    if (text.alignment == TextAlignment::Center)
        offset.x = -layout_.size.x * 0.5f;
    else if (text.alignment == TextAlignment::Right)
        offset.x = -layout_.size.x;
    if (text.verticalAlignment == TextVerticalAlignment::Middle)
        offset.y = layout_.size.y * 0.5f;
    else if (text.verticalAlignment == TextVerticalAlignment::Bottom)
        offset.y = layout_.size.y;

    // Appends one glyph quad. offset is applied before scaling and shift after it, so shift is in
    // the text's local units, as outlineWidth is.
    auto emit = [&](const ui::text::GlyphQuad& g, glm::vec2 shift, Color color) {
        glm::vec2 flat[4];
        ui::text::glyphCorners(g, false, flat);
        GlyphQuad& out = quads_.emplace_back();
        for (int i = 0; i < 4; ++i) {
            const glm::vec2 local = (flat[i] + offset) * scale + shift;
            out.corners[i] = glm::vec3(localToWorld * glm::vec4(local, 0.0f, 1.0f));
        }
        out.uvs[0] = g.uvMin;
        out.uvs[1] = {g.uvMin.x, g.uvMax.y};
        out.uvs[2] = g.uvMax;
        out.uvs[3] = {g.uvMax.x, g.uvMin.y};
        out.page = g.texture;
        out.color = color;
    };
    // Emits every glyph that has a texture. Faux bold adds a second copy moved along x, so that
    // offset is scaled here to match shift's units.
    auto emitAll = [&](glm::vec2 shift, Color color) {
        for (const ui::text::GlyphQuad& g : layout_.quads) {
            if (g.texture == nullptr)
                continue;
            emit(g, shift, color);
            if (layout_.fauxBold)
                emit(g, shift + glm::vec2(layout_.fauxBoldOffset * scale, 0.0f), color);
        }
    };
    // Outline copies go in first so that, drawn in order, the glyphs cover them.
    if (text.outlineWidth > 0.0f && text.outlineColor.a > 0.0f) {
        for (const glm::vec2 around : ui::text::outlineOffsets(text.outlineWidth))
            emitAll(around, text.outlineColor);
    }
    emitAll(glm::vec2(0.0f), text.color);
    return quads_;
}

}  // namespace engine::render::gl
