/*
 * Gives the engine tests two component types that data files can name and fill. Each type lists
 * its members in describe(), which ties the names used in data to C++ members, and
 * registerTestTypes() hands both types to the engine, so it has to run before such data is loaded.
 * Probe also writes its creation and its end to the shared trace() list, which lets a test read
 * the order of hooks across several objects.
 */
#pragma once

// Component types used by the engine tests' data files (tests/data).

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/WiredEvent.h"
#include "engine/scene/Template.h"
#include "support/EngineTest.h"

namespace Test {

enum class Shade { YELLOW = 0, RED = 1, BLUE = 2 };

struct Range {
    ENGINE_ROOT_TYPE("Test::Range")
    float min = 0.0f;
    float max = 1.0f;
    static void describe(engine::TypeInfo<Range>& t) {
        t.field("min", &Range::min).field("max", &Range::max);
    }
};

// One field of every kind files can hold, and a couple of methods for wired events.
class Probe : public engine::Behaviour {
    ENGINE_TYPE("Test::Probe", engine::Behaviour)
public:
    std::string label = "probe";
    int count = 1;
    float speed = 2.5f;
    bool flag = false;
    Shade shade = Shade::YELLOW;
    engine::Color tint;
    glm::vec3 offset{0.0f};
    // GLM's constructor takes w first, so this is the identity rotation.
    glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    std::vector<int> values;
    Range range;
    std::vector<Range> ranges;
    engine::Ref<engine::SceneObject> target;
    engine::Ref<Probe> peer;
    engine::WiredEvent onHit;
    engine::AssetRef<engine::Template> prefab;
    int hits = 0;  // runtime state

    static void describe(engine::TypeInfo<Probe>& t) {
        t.field("label", &Probe::label)
            .field("count", &Probe::count)
            .field("speed", &Probe::speed)
            .field("flag", &Probe::flag)
            .field("shade", &Probe::shade)
            .field("tint", &Probe::tint)
            .field("offset", &Probe::offset)
            .field("turn", &Probe::turn)
            .field("values", &Probe::values)
            .field("range", &Probe::range)
            .field("ranges", &Probe::ranges)
            .field("target", &Probe::target)
            .field("peer", &Probe::peer)
            .field("onHit", &Probe::onHit)
            .field("prefab", &Probe::prefab)
            .field("hits", &Probe::hits, engine::Usage::Runtime)
            .method("Hit", &Probe::Hit)
            .method("Reset", &Probe::Reset);
    }

    // Amounts add up until Reset(): Hit(2) and then Hit(3) leave 5.
    void Hit(int amount) { hits += amount; }
    void Reset() { hits = 0; }

    // trace() is one static list for the whole process and the EngineTest fixture does not empty
    // it, so a test that compares the whole list has to clear it first.
    void onCreate() override { engine::tests::trace().push_back("create:" + label); }
    void onDestroyed() override { engine::tests::trace().push_back("destroyed:" + label); }
};

// A plain data component (no hooks).
class Marker : public engine::Component {
    ENGINE_TYPE("Test::Marker", engine::Component)
public:
    std::string note;
    static void describe(engine::TypeInfo<Marker>& t) { t.field("note", &Marker::note); }
};

inline void registerTestTypes() {
    engine::registerType<Probe>();
    engine::registerType<Marker>();
}

}  // namespace Test

// Stands outside namespace Test because a specialisation of an engine template has to be declared
// in a namespace that encloses engine.
template <>
struct engine::EnumTraits<Test::Shade> {
    // The count has to follow Shade: with a size above the number of pairs, the rest would be
    // filled with an empty name and the value 0, which is YELLOW.
    static constexpr std::array<std::pair<std::string_view, Test::Shade>, 3> entries{
        {{"YELLOW", Test::Shade::YELLOW}, {"RED", Test::Shade::RED}, {"BLUE", Test::Shade::BLUE}}};
};
