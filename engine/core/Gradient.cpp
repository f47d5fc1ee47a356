/*
 * Turns a position t into a colour from two independent key lists, one for red, green and blue and
 * one for alpha. Keys go through tidy whenever they are set, and evaluate relies on the sorted
 * order this leaves: locate walks a list from the front and stops at the first key that is not
 * before t. The two lists share only the mode, so each lookup gets its own pair of indices and its
 * own weight.
 */
#include "engine/core/Gradient.h"

#include <algorithm>

namespace engine {
namespace {

template <typename Key>
void tidy(std::vector<Key>& keys) {
    // Cut before sorting, so the keys that survive are the first ones given, not the earliest in
    // time.
    if (keys.size() > Gradient::kMaxKeys)
        keys.resize(Gradient::kMaxKeys);
    for (Key& key : keys)
        key.time = std::clamp(key.time, 0.0f, 1.0f);
    // Stable, so two keys at one time keep their order: a hard edge.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
}

// Where t falls between the keys: the indices of the keys around it and the weight of the
// second one.
template <typename Key>
void locate(const std::vector<Key>& keys, float t, GradientMode mode, std::size_t& first,
            std::size_t& second, float& weight) {
    std::size_t next = 0;
    while (next < keys.size() && keys[next].time < t)
        ++next;
    // At or before the first key, or past the last, the end key's value holds. The list must not
    // be empty, since index 0 would be returned for it.
    if (next == 0 || next == keys.size()) {
        first = second = next == 0 ? 0 : keys.size() - 1;
        weight = 0.0f;
        return;
    }
    first = next - 1;
    second = next;
    if (mode == GradientMode::Fixed) {
        first = next;
        weight = 0.0f;
        return;
    }
    const float span = keys[second].time - keys[first].time;
    // With keys at 0.2 and 0.6, t = 0.3 gives 0.1 / 0.4, a weight of 0.25 for the second key.
    weight = span > 0.0f ? (t - keys[first].time) / span : 1.0f;
}

float mix(float a, float b, float w) {
    return a + (b - a) * w;
}

}  // namespace

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
                   GradientMode mode)
    : mode_(mode) {
    setKeys(std::move(colorKeys), std::move(alphaKeys));
}

void Gradient::setKeys(std::vector<GradientColorKey> colorKeys,
                       std::vector<GradientAlphaKey> alphaKeys) {
    colorKeys_ = std::move(colorKeys);
    alphaKeys_ = std::move(alphaKeys);
    tidy(colorKeys_);
    tidy(alphaKeys_);
}

Color Gradient::evaluate(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    Color result = Color::white();
    std::size_t a = 0, b = 0;
    float w = 0.0f;
    if (!colorKeys_.empty()) {
        locate(colorKeys_, t, mode_, a, b, w);
        const Color& from = colorKeys_[a].color;
        const Color& to = colorKeys_[b].color;
        result.r = mix(from.r, to.r, w);
        result.g = mix(from.g, to.g, w);
        result.b = mix(from.b, to.b, w);
    }
    if (!alphaKeys_.empty()) {
        locate(alphaKeys_, t, mode_, a, b, w);
        result.a = mix(alphaKeys_[a].alpha, alphaKeys_[b].alpha, w);
    }
    return result;
}

}  // namespace engine
