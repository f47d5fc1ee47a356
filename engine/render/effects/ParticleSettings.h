#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "engine/core/TypeInfo.h"
#include "engine/core/TypeMacros.h"

namespace engine {

// A value drawn uniformly between min and max for each new particle; min == max gives that
// value. In files: {"min": 1, "max": 3}.
struct ParticleRange {
    ENGINE_ROOT_TYPE("engine::ParticleRange")
    static void describe(TypeInfo<ParticleRange>& t) {
        t.field("min", &ParticleRange::min).field("max", &ParticleRange::max);
    }

    float min = 0.0f;
    float max = 0.0f;
};

// `count` particles at once, `time` seconds into each cycle of the effect, repeated `cycles`
// times (0: for the rest of the cycle) every `interval` seconds.
struct ParticleBurst {
    ENGINE_ROOT_TYPE("engine::ParticleBurst")
    static void describe(TypeInfo<ParticleBurst>& t) {
        t.field("time", &ParticleBurst::time)
            .field("count", &ParticleBurst::count)
            .field("cycles", &ParticleBurst::cycles)
            .field("interval", &ParticleBurst::interval);
    }

    float time = 0.0f;
    int count = 30;
    int cycles = 1;
    float interval = 0.01f;  // seconds; values below 0.001 are read as 0.001
};

// The frame new particles live in: Local moves them with the effect's object, World leaves
// them where they were emitted.
enum class ParticleSpace { Local = 0, World = 1 };

// Where new particles start and which way they fly, in the effect's own frame (+Z forward):
// - Sphere: anywhere inside `shapeRadius`, outwards in every direction;
// - Hemisphere: the same, forward half only;
// - Cone: from a disc of `shapeRadius` across +Z, forward and spreading up to `coneAngle`
//   degrees at the disc's rim.
enum class ParticleShape { Sphere = 0, Hemisphere = 1, Cone = 2 };

enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

template <typename E>
struct EnumTraits;
template <>
struct EnumTraits<ParticleSpace> {
    static constexpr std::array<std::pair<std::string_view, ParticleSpace>, 2> entries{{
        {"Local", ParticleSpace::Local},
        {"World", ParticleSpace::World},
    }};
};
template <>
struct EnumTraits<ParticleShape> {
    static constexpr std::array<std::pair<std::string_view, ParticleShape>, 3> entries{{
        {"Sphere", ParticleShape::Sphere},
        {"Hemisphere", ParticleShape::Hemisphere},
        {"Cone", ParticleShape::Cone},
    }};
};

}  // namespace engine
