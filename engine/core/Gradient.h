#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

// A colour key of a gradient: the colour's red, green and blue at `time` (0 to 1). Its alpha
// is not used; opacity has keys of its own.
struct GradientColorKey {
    Color color;
    float time = 0.0f;
    friend bool operator==(const GradientColorKey&, const GradientColorKey&) = default;
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;
    friend bool operator==(const GradientAlphaKey&, const GradientAlphaKey&) = default;
};

enum class GradientMode {
    Blend,  // colours are mixed linearly between the keys around t
    Fixed,  // t takes the first key at or after it, in steps
};

// A colour that changes along t in [0, 1], such as a health bar going from red to green.
// Colour and alpha are keyed separately. Keys are kept sorted by time and their times clamped
// to [0, 1]; without keys the gradient is opaque white. Evaluating never allocates.
class Gradient {
public:
    static constexpr std::size_t kMaxKeys = 16;

    Gradient() = default;
    // Takes at most kMaxKeys of each kind (the first ones).
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
             GradientMode mode = GradientMode::Blend);

    // The colour at t (clamped to [0, 1]).
    Color evaluate(float t) const;

    const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }
    GradientMode mode() const { return mode_; }

    void setKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    void setMode(GradientMode mode) { mode_ = mode; }

    friend bool operator==(const Gradient&, const Gradient&) = default;

private:
    std::vector<GradientColorKey> colorKeys_;
    std::vector<GradientAlphaKey> alphaKeys_;
    GradientMode mode_ = GradientMode::Blend;
};

}  // namespace engine
