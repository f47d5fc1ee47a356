// What a type description records beyond its members: properties that go through their
// setters, defaults that writers leave out, one-sided ranges, enumeration entries, and state
// that files may not set.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/DataError.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Scene.h"
#include "engine/physics/BodyConstraints.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneLoader.h"
#include "support/EngineTest.h"
#include "support/TestComponents.h"

namespace DescriptionTest {

// A nested value with two separate defaults, so that a file or a writer can give one member and
// leave the other at its initial value.
struct Tuning {
    ENGINE_ROOT_TYPE("DescriptionTest::Tuning")
    float low = -1.0f;
    float high = 4.0f;
    static void describe(engine::TypeInfo<Tuning>& t) {
        t.field("low", &Tuning::low).field("high", &Tuning::high);
    }
};

// Has one member for each kind of description: a property behind a getter and setter, a reference
// property, plain fields, a nested value and a read-only value.
class Dial : public engine::Behaviour {
    ENGINE_TYPE("DescriptionTest::Dial", engine::Behaviour)
public:
    // Counts calls of setLevel only. The initial level_ of 1 does not pass through the setter, so
    // a fresh Dial starts at 0.
    int setterCalls = 0;
    std::string aimedAt;  // what the aim setter last saw
    int count = 3;
    float ratio = 0.5f;
    Tuning tuning;

    float level() const { return level_; }
    void setLevel(float level) {
        level_ = level;
        ++setterCalls;
    }
    engine::Ref<engine::SceneObject> aim() const { return aim_; }
    // Takes the name at the moment of the call. Were the setter called with a reference not yet
    // bound, aimedAt would stay empty even if aim_ were bound later.
    void setAim(const engine::Ref<engine::SceneObject>& aim) {
        aim_ = aim;
        aimedAt = aim ? aim->name() : "";
    }
    int clicks() const { return setterCalls * 10; }

    static void describe(engine::TypeInfo<Dial>& t) {
        // The bounds are given on one side only; the other side keeps no value at all, rather than
        // some very large number.
        t.property("level", &Dial::level, &Dial::setLevel,
                   engine::FieldHints{.min = 0, .unit = "m"})
            .property("aim", &Dial::aim, &Dial::setAim)
            .field("count", &Dial::count, engine::FieldHints{.min = 1})
            .field("ratio", &Dial::ratio, engine::FieldHints{.max = 1})
            .field("tuning", &Dial::tuning)
            .readOnly("clicks", &Dial::clicks);
    }

private:
    float level_ = 1.0f;
    engine::Ref<engine::SceneObject> aim_;
};

}  // namespace DescriptionTest

namespace {

using DescriptionTest::Dial;

class NamePaths : public engine::WriteContext {
public:
    // Writes a reference as the bare object name. A null target and an object that is not a
    // SceneObject both fail the cast and give "?".
    std::string pathOf(const engine::Object* target) const override {
        auto* object = dynamic_cast<const engine::SceneObject*>(target);
        return object ? object->name() : "?";
    }
};

class TypeDescription : public engine::tests::EngineTest {
protected:
    // The scene text names Dial by its type string, so the type has to be registered before a test
    // calls load.
    TypeDescription() {
        world().createScene("Main");
        engine::registerType<Dial>();
        ::Test::registerTestTypes();
    }

    // A scene file with one object "Dial" (a child "Target") whose Dial has `fields`.
    static std::unique_ptr<engine::Scene> load(const std::string& fields) {
        // The comma is added only when there are fields: "level": 3 follows the type after a
        // comma, while an empty string leaves the type as the only entry.
        const std::string text = R"({ "objects": [ { "name": "Dial", "components": [
            { "type": "DescriptionTest::Dial" )" +
                                 (fields.empty() ? "" : ", " + fields) +
                                 R"( } ], "children": [ { "name": "Target" } ] } ] })";
        return engine::SceneLoader::loadText(text, "dial.scene.json", "Dial");
    }
    static Dial& dialOf(engine::Scene& scene) {
        // The Dial belongs to the scene, so the caller must keep the scene alive as long as it
        // uses the reference.
        return *scene.rootObjects().front()->getComponent<Dial>();
    }
};

TEST_F(TypeDescription, FilesAndClonesSetPropertiesThroughTheirSetters) {
    // Target comes after the component in the text, so its path cannot be resolved yet when the
    // component's fields are read.
    auto scene = load(R"("level": 2.5, "aim": "/Dial/Target")");
    Dial& dial = dialOf(*scene);
    EXPECT_EQ(dial.level(), 2.5f);
    EXPECT_EQ(dial.setterCalls, 1);
    // A reference binds once the file is built, and the setter sees the bound value.
    EXPECT_EQ(dial.aimedAt, "Target");
    EXPECT_EQ(dial.aim().get(), dial.sceneObject().findChild("Target"));

    engine::SceneObject& clone = engine::instantiate(dial.sceneObject());
    Dial& copy = *clone.getComponent<Dial>();
    EXPECT_EQ(copy.level(), 2.5f);
    EXPECT_EQ(copy.setterCalls, 1) << "the clone's value came through the setter";
    // A plain copy of the reference would still point at the Target under the original object.
    EXPECT_EQ(copy.aim().get(), clone.findChild("Target")) << "remapped into the clone";
    EXPECT_EQ(copy.aimedAt, "Target");
}

TEST_F(TypeDescription, WritersCanLeaveDefaultsOut) {
    // Only level (1 to 3) and tuning.high (4 to 5) leave their defaults; count, ratio, tuning.low
    // and aim keep theirs.
    auto scene = load(R"("level": 3, "tuning": { "high": 5 })");
    const Dial& dial = dialOf(*scene);
    const engine::TypeDesc& type = engine::typeOf<Dial>();

    nlohmann::json changed = nlohmann::json::object();
    engine::writeFields(type, static_cast<const engine::Object*>(&dial), changed, NamePaths(),
                        engine::Defaults::LeftOut);
    // The whole object is compared, so an extra key would fail too. Leaving out works inside
    // nested values as well: tuning keeps high and drops low.
    EXPECT_EQ(changed, nlohmann::json({{"level", 3.0}, {"tuning", {{"high", 5.0}}}}))
        << changed.dump();

    nlohmann::json full = nlohmann::json::object();
    // Without the last argument, members at their defaults are written too.
    engine::writeFields(type, static_cast<const engine::Object*>(&dial), full, NamePaths());
    EXPECT_EQ(full["count"], 3);
    // Dial describes no such field itself; it comes with the base type.
    EXPECT_EQ(full["enabled"], true);
    EXPECT_FALSE(full.contains("clicks")) << "state is never written";

    nlohmann::json fallback;
    // Gives the value of a fresh Tuning, with high at 4, and not the 5 that the loaded dial holds.
    engine::writeDefault(type, *type.findField("tuning"), fallback, NamePaths());
    EXPECT_EQ(fallback, nlohmann::json({{"low", -1.0}, {"high", 4.0}}));
}

TEST_F(TypeDescription, RangesMayBeOpenAtEitherEnd) {
    struct Case {
        const char* fields;
        const char* problem;  // nullptr: accepted
    };
    // Each bounded member gets one value past its bound and one that must pass. A count of 1 shows
    // that the bound itself is allowed, and a ratio of -100 that no lower bound is assumed.
    const Case cases[] = {
        {R"("level": -0.5)", "at least 0"},  {R"("level": 1000)", nullptr},
        {R"("count": 0)", "at least 1"},     {R"("count": 1)", nullptr},
        {R"("ratio": 1.5)", "at most 1"},    {R"("ratio": -100)", nullptr},
        {R"("clicks": 3)", "runtime state"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        try {
            load(c.fields);
            // Reached only if load did not throw, so a case that names a problem fails here.
            EXPECT_EQ(c.problem, nullptr) << "accepted";
        } catch (const engine::DataError& e) {
            // Has to end the test on a null problem, because the search below cannot take a null
            // pointer.
            ASSERT_NE(c.problem, nullptr) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
            // The error names the scene object that holds the component.
            EXPECT_EQ(e.objectPath(), "/Dial");
        }
    }
    const engine::FieldHints& level = engine::typeOf<Dial>().findField("level")->hints;
    EXPECT_EQ(level.unit, "m");
    EXPECT_FALSE(level.max.has_value());
}

TEST_F(TypeDescription, EnumerationCodecsListTheirEntries) {
    const auto shades = engine::codecOf<::Test::Shade>().enumEntries();
    ASSERT_EQ(shades.size(), 3u);
    // Entries come in the order of their values here, so index and value agree.
    EXPECT_EQ(shades[2].name, "BLUE");
    EXPECT_EQ(shades[2].value, 2);

    const auto constraints = engine::codecOf<engine::BodyConstraints>().enumEntries();
    ASSERT_FALSE(constraints.empty());
    EXPECT_EQ(constraints[1].name, "FreezeAll");
    EXPECT_EQ(constraints[1].value, static_cast<std::int64_t>(engine::BodyConstraints::FreezeAll));

    // A codec for a type that is no enumeration answers with an empty list instead of failing.
    EXPECT_TRUE(engine::codecOf<int>().enumEntries().empty());
}

}  // namespace
