#pragma once

// Rotation helpers shared by the engine. The world is left-handed with Y up, +Z forward and
// +X right; plain glm quaternions already give the right numbers for that convention
// (90 degrees about +Y turns forward into right, 90 degrees about +X turns forward into down).

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

namespace engine {

inline constexpr glm::vec3 kWorldRight{1.0f, 0.0f, 0.0f};
inline constexpr glm::vec3 kWorldUp{0.0f, 1.0f, 0.0f};
inline constexpr glm::vec3 kWorldForward{0.0f, 0.0f, 1.0f};

// Maps any angle in degrees into [0, 360).
inline float wrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped == 0.0f) {
        return 0.0f;  // also turns -0 into 0
    }
    if (wrapped < 0.0f) {
        wrapped += 360.0f;
    }
    // A tiny negative input plus 360 rounds to 360 itself.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

// Euler angles in degrees, applied Z first, then X, then Y, each about the fixed world axes.
inline glm::quat eulerToQuat(glm::vec3 degrees) {
    const glm::vec3 radians = glm::radians(degrees);
    const glm::quat aboutX = glm::angleAxis(radians.x, kWorldRight);
    const glm::quat aboutY = glm::angleAxis(radians.y, kWorldUp);
    const glm::quat aboutZ = glm::angleAxis(radians.z, kWorldForward);
    return aboutY * aboutX * aboutZ;
}

// Inverse of eulerToQuat; each angle comes back in [0, 360). When X is at +-90 degrees only
// the sum or difference of the Y and Z turns is defined, so Z reads as 0 and Y takes all of it.
inline glm::vec3 quatToEuler(glm::quat rotation) {
    // Double precision keeps the near-gimbal branch from amplifying float noise.
    double w = rotation.w, x = rotation.x, y = rotation.y, z = rotation.z;
    const double length = std::sqrt(w * w + x * x + y * y + z * z);
    if (length == 0.0) {
        return glm::vec3(0.0f);
    }
    w /= length;
    x /= length;
    y /= length;
    z /= length;

    // Entries of the rotation matrix R = Ry * Rx * Rz, named m<row><column>.
    const double m00 = 1.0 - 2.0 * (y * y + z * z);
    const double m02 = 2.0 * (x * z + w * y);
    const double m10 = 2.0 * (x * y + w * z);
    const double m11 = 1.0 - 2.0 * (x * x + z * z);
    const double m12 = 2.0 * (y * z - w * x);
    const double m20 = 2.0 * (x * z - w * y);
    const double m22 = 1.0 - 2.0 * (x * x + y * y);

    // Row 1 is (cos X sin Z, cos X cos Z, -sin X): atan2 stays accurate near +-90 where asin
    // would not.
    const double cosX = std::sqrt(m10 * m10 + m11 * m11);
    const double angleX = std::atan2(-m12, cosX);
    double angleY = 0.0;
    double angleZ = 0.0;
    constexpr double kGimbalCos = 1e-6;
    if (cosX > kGimbalCos) {
        angleY = std::atan2(m02, m22);
        angleZ = std::atan2(m10, m11);
    } else {
        // With Z fixed at 0, row 0 is (cos Y, ..) and row 2 is (-sin Y, ..).
        angleY = std::atan2(-m20, m00);
    }

    constexpr double kToDegrees = 180.0 / 3.14159265358979323846;
    return {wrapDegrees(static_cast<float>(angleX * kToDegrees)),
            wrapDegrees(static_cast<float>(angleY * kToDegrees)),
            wrapDegrees(static_cast<float>(angleZ * kToDegrees))};
}

// True when a and b lie on one line (either way round) to within float noise, or either is
// zero. Relative, so it does not depend on the lengths.
inline bool nearlyParallel(glm::vec3 a, glm::vec3 b) {
    constexpr float kSineSquared = 1e-8f;  // about 0.006 degrees
    const glm::vec3 c = glm::cross(a, b);
    return glm::dot(c, c) <= kSineSquared * glm::dot(a, a) * glm::dot(b, b);
}

// Rotation whose forward is `forward` and whose up leans as close to `up` as possible.
// A zero forward gives identity. If `up` is parallel to `forward` (or zero), world up is tried,
// and for a vertical forward the up that a straight pitch from facing +Z would leave.
inline glm::quat lookRotation(glm::vec3 forward, glm::vec3 up = kWorldUp) {
    constexpr float kMinLengthSquared = 1e-12f;
    if (glm::dot(forward, forward) < kMinLengthSquared) {
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    const glm::vec3 f = glm::normalize(forward);
    if (nearlyParallel(up, f)) {
        up = nearlyParallel(kWorldUp, f) ? glm::vec3(0.0f, 0.0f, f.y > 0.0f ? -1.0f : 1.0f)
                                         : kWorldUp;
    }
    const glm::vec3 right = glm::normalize(glm::cross(up, f));
    const glm::vec3 trueUp = glm::cross(f, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

// Shortest rotation that turns direction `from` into direction `to` (both non-zero).
inline glm::quat fromToRotation(glm::vec3 from, glm::vec3 to) {
    const glm::vec3 a = glm::normalize(from);
    const glm::vec3 b = glm::normalize(to);
    const float cosine = glm::dot(a, b);
    if (cosine < -1.0f + 1e-6f) {
        // Opposite directions: any perpendicular axis works; pick one that is not parallel to a.
        glm::vec3 axis = glm::cross(kWorldRight, a);
        if (glm::dot(axis, axis) < 1e-6f) {
            axis = glm::cross(kWorldUp, a);
        }
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    const glm::vec3 axis = glm::cross(a, b);
    return glm::normalize(glm::quat(1.0f + cosine, axis.x, axis.y, axis.z));
}

inline bool approxEqual(float a, float b, float tolerance = 1e-4f) {
    return std::fabs(a - b) <= tolerance;
}

inline bool approxEqual(glm::vec3 a, glm::vec3 b, float tolerance = 1e-4f) {
    return approxEqual(a.x, b.x, tolerance) && approxEqual(a.y, b.y, tolerance) &&
           approxEqual(a.z, b.z, tolerance);
}

// True when both quaternions describe the same rotation; q and -q are the same turn.
// Compares components, which differ by about half the angle between the two rotations.
inline bool approxEqual(glm::quat a, glm::quat b, float tolerance = 1e-4f) {
    a = glm::normalize(a);
    b = glm::normalize(b);
    if (glm::dot(a, b) < 0.0f) {
        b = -b;
    }
    return approxEqual(a.w, b.w, tolerance) && approxEqual(a.x, b.x, tolerance) &&
           approxEqual(a.y, b.y, tolerance) && approxEqual(a.z, b.z, tolerance);
}

// Angles in degrees compared around the circle, so 359.99 and 0 are close.
inline bool approxEqualDegrees(float a, float b, float tolerance = 1e-3f) {
    const float difference = wrapDegrees(a - b);
    return difference <= tolerance || 360.0f - difference <= tolerance;
}

}  // namespace engine
