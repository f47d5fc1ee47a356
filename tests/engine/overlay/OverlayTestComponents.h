/*
 * Supplies a component whose fields span the kinds of value that reflection-driven inspector code
 * has to read, show and write. Its describe function registers members by name, and the enum and
 * nested struct bring their own descriptions for that code to follow. Defaults are mostly distinct
 * and non-zero, so a test can tell an untouched field from a cleared one.
 */
#pragma once

// A component with a field of every kind the inspector handles, and each usage.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"

namespace OverlayTest {

// Gaps and a negative value, so listing the entries cannot rely on 0, 1, 2...
enum class Mode { LOW = -2, MID = 5, HIGH = 40 };

}  // namespace OverlayTest

// The specialization must be visible before anything uses the traits for Mode, so it stands ahead
// of Gauge, and it has to leave the OverlayTest namespace to be declared.
template <>
struct engine::EnumTraits<OverlayTest::Mode> {
    static constexpr std::array<std::pair<std::string_view, OverlayTest::Mode>, 3> entries{
        {{"LOW", OverlayTest::Mode::LOW},
         {"MID", OverlayTest::Mode::MID},
         {"HIGH", OverlayTest::Mode::HIGH}}};
};

namespace OverlayTest {

// A plain described struct with no component base, used as a nested field whose own members are
// registered separately.
struct Limits {
    ENGINE_ROOT_TYPE("OverlayTest::Limits")
    float low = 0.0f;
    float high = 1.0f;
    static void describe(engine::TypeInfo<Limits>& t) {
        t.field("low", &Limits::low).field("high", &Limits::high);
    }
};

class Gauge : public engine::Behaviour {
    ENGINE_TYPE("OverlayTest::Gauge", engine::Behaviour)
public:
    float speed = 2.5f;
    int count = 3;
    std::int8_t small = 1;
    bool armed = false;
    Mode mode = Mode::MID;
    glm::vec3 offset{0.0f};
    engine::Color tint;
    // The glm constructor takes w first, so this is the identity rotation.
    glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    std::string label = "gauge";
    Limits limits;
    std::vector<int> values;
    engine::Ref<engine::SceneObject> target;
    engine::Gradient bar;
    int shownHits = 0;
    int runtimeTicks = 0;
    // Left out of describe, so it is reachable from code but not by field name. It counts the
    // onDisabled calls.
    int disabledCalls = 0;

    void onDisabled() override { ++disabledCalls; }

    static void describe(engine::TypeInfo<Gauge>& t) {
        // The optional third argument carries either hints, here a range of 0 to 10, or a usage.
        // The names are lookup keys, so renaming one breaks searches by that name.
        t.field("speed", &Gauge::speed, engine::FieldHints{.min = 0, .max = 10})
            .field("count", &Gauge::count)
            .field("small", &Gauge::small)
            .field("armed", &Gauge::armed)
            .field("mode", &Gauge::mode)
            .field("offset", &Gauge::offset)
            .field("tint", &Gauge::tint)
            .field("turn", &Gauge::turn)
            .field("label", &Gauge::label)
            .field("limits", &Gauge::limits)
            .field("values", &Gauge::values)
            .field("target", &Gauge::target)
            .field("bar", &Gauge::bar)
            .field("shownHits", &Gauge::shownHits, engine::Usage::Shown)
            .field("runtimeTicks", &Gauge::runtimeTicks, engine::Usage::Runtime);
    }
};

}  // namespace OverlayTest
