/*
 * Grades a pixel colour and keeps track of which volume is in force. Volumes enter a shared list
 * when enabled and leave it when disabled or destroyed, and current() picks the last entry from
 * it. grade() reads nothing but the volume's own fields, so it also works on a volume that is not
 * in the list.
 */
#include "engine/render/PostProcessVolume.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/render/EnabledList.h"

namespace engine::render {

namespace {

EnabledList<PostProcessVolume>& enabledList() {
    // The list belongs to this exact pair of template arguments. Adding, removing and looking up
    // all go through this function so that they meet in the same list.
    return enabledListOf<PostProcessVolume, 4>();
}

}  // namespace

PostProcessVolume::~PostProcessVolume() {
    // The list holds plain pointers, so a volume destroyed while still listed would leave
    // current() returning a dangling one.
    enabledList().remove(this);
}

void PostProcessVolume::describe(TypeInfo<PostProcessVolume>& t) {
    const FieldHints unit{.min = 0, .max = 1};
    t.field("weight", &PostProcessVolume::weight, unit)
        .field("exposure", &PostProcessVolume::exposure, FieldHints{.unit = "stops"})
        .field("colorFilter", &PostProcessVolume::colorFilter)
        .field("contrast", &PostProcessVolume::contrast)
        .field("saturation", &PostProcessVolume::saturation)
        .field("vignetteIntensity", &PostProcessVolume::vignetteIntensity, unit)
        .field("vignetteStart", &PostProcessVolume::vignetteStart, unit)
        .field("vignetteColor", &PostProcessVolume::vignetteColor);
}

Color PostProcessVolume::grade(Color c, glm::vec2 uv) const {
    const glm::vec3 original{c.r, c.g, c.b};
    glm::vec3 g =
        original * std::exp2(exposure) * glm::vec3(colorFilter.r, colorFilter.g, colorFilter.b);
    // Contrast pivots on mid-grey: at contrast 2, 0.75 becomes 1.0 and 0.25 becomes 0. Dark values
    // can turn negative here and stay so until the clamp before the final mix.
    g = (g - 0.5f) * contrast + 0.5f;
    const float luma = glm::dot(g, glm::vec3(0.2126f, 0.7152f, 0.0722f));
    g = glm::mix(glm::vec3(luma), g, saturation);
    // The middle of an edge, uv (1, 0.5), gives d of about 0.71. With the default start 0.4 and
    // intensity 0.3, v is then about 0.16.
    const float d = glm::length((uv - 0.5f) * 2.0f) / std::sqrt(2.0f);
    const float v = vignetteIntensity * glm::smoothstep(vignetteStart, 1.0f, d);
    g = glm::mix(g, glm::vec3(vignetteColor.r, vignetteColor.g, vignetteColor.b), v);
    const glm::vec3 out = glm::mix(original, glm::max(g, glm::vec3(0.0f)), weight);
    return {out.x, out.y, out.z, c.a};
}

PostProcessVolume* PostProcessVolume::current() {
    const auto items = enabledList().items();
    return items.empty() ? nullptr : items.back();
}

void PostProcessVolume::onEnabled() {
    enabledList().add(this);
}

void PostProcessVolume::onDisabled() {
    enabledList().remove(this);
}

}  // namespace engine::render
