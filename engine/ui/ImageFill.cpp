#include "engine/ui/ImageFill.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::ui {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// The point of the normalised square's border in direction `angle` from its centre.
glm::vec2 borderPoint(float angle) {
    const glm::vec2 d{std::cos(angle), std::sin(angle)};
    const float reach = std::max(std::abs(d.x), std::abs(d.y));
    return glm::vec2(0.5f) + 0.5f * d / reach;
}

float wrapAngle(float a) {
    a = std::fmod(a, kTwoPi);
    return a < 0.0f ? a + kTwoPi : a;
}

FillShape linear(glm::vec2 lo, glm::vec2 hi) {
    FillShape s;
    s.points[0] = {lo.x, lo.y};
    s.points[1] = {lo.x, hi.y};
    s.points[2] = {hi.x, hi.y};
    s.points[3] = {hi.x, lo.y};
    s.count = 4;
    return s;
}

FillShape radial(int origin, bool clockwise, float amount) {
    // Start directions (bottom, right, top, left) as angles and as border points; the corners
    // at 45, 135, 225 and 315 degrees. Only the end of the sweep needs trigonometry.
    static constexpr float kStart[4] = {-0.5f, 0.0f, 0.5f, 1.0f};
    static constexpr glm::vec2 kStartPoint[4] = {
        {0.5f, 0.0f}, {1.0f, 0.5f}, {0.5f, 1.0f}, {0.0f, 0.5f}};
    static constexpr glm::vec2 kCorner[4] = {
        {1.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}};
    const float start = kStart[origin] * std::numbers::pi_v<float>;
    const float sweep = amount * kTwoPi;
    const float sign = clockwise ? -1.0f : 1.0f;

    FillShape s;
    s.points[s.count++] = {0.5f, 0.5f};
    s.points[s.count++] = kStartPoint[origin];
    // The corners the sweep passes, in the order it passes them: the first one is a quarter
    // turn or less away, the others follow a quarter turn apart.
    int firstCorner = 0;
    float firstProgress = kTwoPi;
    for (int corner = 0; corner < 4; ++corner) {
        const float angle = (0.25f + 0.5f * static_cast<float>(corner)) * std::numbers::pi_v<float>;
        const float progress = wrapAngle(sign * (angle - start));
        if (progress < firstProgress) {
            firstProgress = progress;
            firstCorner = corner;
        }
    }
    const int step = clockwise ? 3 : 1;  // corners are numbered counter-clockwise
    for (int k = 0; k < 4; ++k) {
        const float progress =
            firstProgress + static_cast<float>(k) * 0.5f * std::numbers::pi_v<float>;
        if (progress >= sweep)
            break;
        s.points[s.count++] = kCorner[(firstCorner + k * step) % 4];
    }
    s.points[s.count++] = borderPoint(start + sign * sweep);
    return s;
}

}  // namespace

FillShape fillShape(FillMethod method, int origin, bool clockwise, float amount) {
    amount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0.0f)
        return {};
    switch (method) {
        case FillMethod::Horizontal:
            return origin == 1 ? linear({1.0f - amount, 0.0f}, {1.0f, 1.0f})
                               : linear({0.0f, 0.0f}, {amount, 1.0f});
        case FillMethod::Vertical:
            return origin == 1 ? linear({0.0f, 1.0f - amount}, {1.0f, 1.0f})
                               : linear({0.0f, 0.0f}, {1.0f, amount});
        case FillMethod::Radial360:
            return radial(origin >= 0 && origin < 4 ? origin : 0, clockwise, amount);
    }
    return {};
}

}  // namespace engine::ui
