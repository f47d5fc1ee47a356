#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/TypeInfo.h"

namespace engine::render {

// One full-screen effect over the whole picture: a colour grade and a vignette, blended in by
// `weight`. Disabling the behaviour turns the effect off; nothing in the engine turns it back
// on, so a game that disables it on a slow device keeps it off for the rest of the scene.
// With several enabled volumes the one enabled last applies.
//
// The back end computes, for a pixel colour c (linear RGB) at screen position uv ((0, 0)
// bottom-left, (1, 1) top-right), exactly what grade() does on the CPU:
//   g = c * 2^exposure * colorFilter
//   g = (g - 0.5) * contrast + 0.5
//   g = mix(luma(g), g, saturation)         luma = dot(g, (0.2126, 0.7152, 0.0722))
//   d = length((uv - 0.5) * 2) / sqrt(2)    0 at the centre, 1 in the corners
//   v = vignetteIntensity * smoothstep(vignetteStart, 1, d)
//   g = mix(g, vignetteColor, v)
//   out = mix(c, max(g, 0), weight)
//
// File fields: "weight", "exposure", "colorFilter", "contrast", "saturation",
// "vignetteIntensity", "vignetteStart", "vignetteColor".
class PostProcessVolume : public Behaviour {
    ENGINE_TYPE("engine::render::PostProcessVolume", engine::Behaviour)
public:
    ~PostProcessVolume() override;
    static void describe(TypeInfo<PostProcessVolume>& t);

    float weight = 1.0f;    // 0 to 1: how much of the graded picture replaces the plain one
    float exposure = 0.0f;  // stops: +1 doubles the light
    Color colorFilter = Color::white();
    float contrast = 1.0f;           // 1: unchanged
    float saturation = 1.0f;         // 0: grey, 1: unchanged
    float vignetteIntensity = 0.3f;  // 0 to 1 in the corners
    float vignetteStart = 0.4f;      // distance from the centre (0 to 1) where it begins
    Color vignetteColor = Color::black();

    // The graded colour of pixel `c` at screen position `uv`; alpha is kept.
    Color grade(Color c, glm::vec2 uv) const;

    // The volume in force, or nullptr when none is active and enabled.
    static PostProcessVolume* current();

    void onEnabled() override;
    void onDisabled() override;
};

}  // namespace engine::render
