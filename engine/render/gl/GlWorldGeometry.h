#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/render/gl/GlQuadBatch.h"
#include "engine/ui/text/TextLayout.h"

namespace engine {
class Texture;
class WorldText;
struct Particle;
}  // namespace engine

namespace engine::render::gl {

// Where the camera is and how it is turned, for geometry that faces it.
struct Facing {
    glm::vec3 position{0.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
};

// The stops of a strip through `points` (world space) that turns its flat side to the camera:
// each stop's position, the unit vector across the strip there, and t, the distance along
// the strip from its first point divided by its length (0 to 1; a loop closes back to the
// first point, which is then also the last stop). Joints are mitred (the side at a point is
// the mean of its two segments'), ends are square. Fewer than two points give no stops.
struct StripStop {
    glm::vec3 position{0.0f};
    glm::vec3 side{0.0f};
    float t = 0.0f;
};
void stripStops(std::span<const glm::vec3> points, bool loop, const Facing& facing,
                std::vector<StripStop>& out);

// Adds the strip of `stops`, width(t) wide and coloured color(t); texture u runs along it
// from 0 to 1, v across it.
template <typename WidthFn, typename ColorFn>
void addStrip(GlQuadBatch& batch, std::span<const StripStop> stops, WidthFn&& width,
              ColorFn&& color);

// One square per particle, `size` across, facing the camera and turned by its rotation
// (degrees, counter-clockwise as the camera sees it), coloured particle colour times `tint`.
void addParticleBillboards(GlQuadBatch& batch, std::span<const Particle> particles,
                           const Facing& facing, Color tint);

// Lays world texts out with the UI's fonts. Glyphs are baked at kBakeSize pixels and the
// quads scaled to the text's fontSize (metres per line). An outlined text gives its outline's
// quads first (text::kOutlineCopies shifted copies of every glyph), then the glyphs. Keeps its
// buffers and the fonts it has loaded, so steady frames do not allocate.
class WorldTextBuilder {
public:
    static constexpr int kBakeSize = 64;

    struct GlyphQuad {
        glm::vec3 corners[4];  // world space: bottom-left, top-left, top-right, bottom-right
        glm::vec2 uvs[4];
        const Texture* page = nullptr;
        Color color;
    };

    // The text's glyph quads, valid until the next call. A text whose font cannot be had
    // gives none (why is logged once).
    std::span<const GlyphQuad> build(const WorldText& text, const glm::mat4& localToWorld);

private:
    ui::text::Font* fontFor(const std::string& name);

    struct Loaded {
        std::string name;
        std::shared_ptr<ui::text::Font> font;  // null: could not be loaded
    };
    std::vector<Loaded> fonts_;
    ui::text::TextLayout layout_;
    std::vector<GlyphQuad> quads_;
};

// ---- template ----

template <typename WidthFn, typename ColorFn>
void addStrip(GlQuadBatch& batch, std::span<const StripStop> stops, WidthFn&& width,
              ColorFn&& color) {
    if (stops.size() < 2)
        return;
    const std::uint32_t first = batch.vertexCount();
    for (const StripStop& stop : stops) {
        const float half = width(stop.t) * 0.5f;
        const Color c = color(stop.t);
        batch.addVertex({stop.position - stop.side * half, {stop.t, 0.0f}, c});
        batch.addVertex({stop.position + stop.side * half, {stop.t, 1.0f}, c});
    }
    for (std::uint32_t i = 0; i + 1 < stops.size(); ++i) {
        const std::uint32_t a = first + 2 * i;
        for (std::uint32_t index : {a, a + 1, a + 3, a, a + 3, a + 2})
            batch.addIndex(index);
    }
}

}  // namespace engine::render::gl
