// One description per type: reading every kind of field, writing it back, wired events.

#include <nlohmann/json.hpp>

#include "engine/core/DataValue.h"
#include "engine/core/FieldIO.h"
#include "engine/scene/FileReadContext.h"
#include "support/EngineTest.h"
#include "support/TestComponents.h"

namespace {

using ::Test::Probe;

// Supplies the path lookup that writeFields needs: a scene object gives its own path, while other
// targets, null among them, give "?" because the dynamic_cast yields null.
class NoPaths : public engine::WriteContext {
public:
    std::string pathOf(const engine::Object* target) const override {
        auto* object = dynamic_cast<const engine::SceneObject*>(target);
        return object ? object->path() : "?";
    }
};

class Reflection : public engine::tests::EngineTest {
protected:
    // Runs again for each test, since GoogleTest builds a new fixture object per test, so
    // registering the same types repeatedly has to work.
    Reflection() { ::Test::registerTestTypes(); }

    // Goes through text and parseData instead of handing the JSON over directly, so the reader
    // gets its data the way a file would supply it. A new object is made per call, so probes from
    // two calls are independent.
    Probe& probeFrom(const nlohmann::json& fields) {
        engine::SceneObject& object = engine::createObject("probe");
        Probe& probe = object.addComponent<Probe>();
        engine::FileReadContext ctx("inline.json");
        const engine::DataDocument data = engine::parseData(fields.dump(), "inline.json");
        engine::readFields(engine::typeOf<Probe>(), static_cast<engine::Object*>(&probe), data,
                           ctx);
        return probe;
    }
};

TEST_F(Reflection, EveryKindOfFieldReadsAndWritesBack) {
    // In these lists nlohmann makes an object where the elements are pairs starting with a string,
    // and an array otherwise: range becomes an object, values an array, and ranges an array
    // holding one object.
    const nlohmann::json fields = {
        {"label", "x"},
        {"count", -4},
        {"speed", 0.5},
        {"flag", true},
        {"shade", "BLUE"},
        {"tint", "#FF000080"},
        {"offset", {1, 2, 3}},
        {"values", {3, 1, 2}},
        {"range", {{"min", -1}, {"max", 4}}},
        {"ranges", {{{"min", 2}}}},
        {"prefab", "template:Runner"},
    };
    Probe& probe = probeFrom(fields);
    EXPECT_EQ(probe.count, -4);
    EXPECT_EQ(probe.shade, ::Test::Shade::BLUE);
    // The last two hex digits are alpha: 0x80 is 128, so 128 / 255, about 0.502.
    EXPECT_NEAR(probe.tint.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(probe.values, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(probe.range.min, -1.0f);
    ASSERT_EQ(probe.ranges.size(), 1u);
    EXPECT_EQ(probe.ranges[0].max, 1.0f) << "a record's fields not in the file keep their defaults";
    ASSERT_TRUE(probe.prefab);
    EXPECT_EQ(probe.prefab->name(), "Runner");

    nlohmann::json written = nlohmann::json::object();
    engine::writeFields(engine::typeOf<Probe>(), static_cast<engine::Object*>(&probe), written,
                        NoPaths());
    // ranges is left out of the comparison: its input names just min, while the record read from
    // it has a max as well.
    for (const char* key :
         {"label", "count", "flag", "shade", "offset", "values", "range", "prefab"}) {
        // JSON numbers compare by value, so an integer 1 in the input equals a 1.0 written from a
        // float. A key that was not written would be inserted here as null and fail the
        // comparison.
        EXPECT_EQ(written[key], fields[key]) << key;
    }
    EXPECT_FALSE(written.contains("hits")) << "runtime state is never written";
    EXPECT_TRUE(written.contains("enabled")) << "fields of the base type are included";
}

TEST_F(Reflection, RotationsReadAsEulerDegreesOrQuaternions) {
    Probe& euler = probeFrom({{"turn", {0, 90, 0}}});
    // A quarter turn about Y carries +Z onto +X.
    EXPECT_NEAR((euler.turn * glm::vec3(0, 0, 1)).x, 1.0f, 1e-5f);
    Probe& quat = probeFrom({{"turn", {{"x", 0}, {"y", 0}, {"z", 0}, {"w", 2}}}});
    EXPECT_NEAR(quat.turn.w, 1.0f, 1e-6f) << "normalised";
}

TEST_F(Reflection, NumbersOutOfRangeAreErrors) {
    // 3000000000 is above the int maximum of 2147483647. The next two fail on their shape: an
    // offset needs three numbers, and five hex digits do not make a colour.
    EXPECT_THROW(probeFrom({{"count", 3000000000LL}}), engine::DataError);
    EXPECT_THROW(probeFrom({{"offset", {1, 2}}}), engine::DataError);
    EXPECT_THROW(probeFrom({{"tint", "#12345"}}), engine::DataError);
}

TEST_F(Reflection, WiredEventsCallInOrderAndSkipTargetsThatAreGone) {
    Probe& a = engine::createObject("a").addComponent<Probe>();
    engine::SceneObject& bObject = engine::createObject("b");
    Probe& b = bObject.addComponent<Probe>();
    engine::WiredEvent event;
    event.add(a, "Hit", 3);
    event.add(b, "Hit", 1);
    event.add(a, "Hit", 2);
    event.add(bObject, "SetActive", false);
    event.invoke();
    // a gets 3 + 2. b is hit before SetActive turns its object off, so its count does not depend
    // on how inactive targets are treated.
    EXPECT_EQ(a.hits, 5);
    EXPECT_EQ(b.hits, 1);
    EXPECT_FALSE(bObject.activeSelf());

    // Gone at once, without a frame in between, so the next invoke meets two dead targets, b and
    // its object. It runs just a's calls, 5 + 5, and logs no error.
    engine::destroyImmediate(bObject);
    event.invoke();
    EXPECT_EQ(a.hits, 10);
    EXPECT_TRUE(log.errors().empty());

    engine::WiredEvent wrong;
    // add accepts a name that the type lacks; the mistake shows at invoke, as a single logged
    // error naming the method.
    wrong.add(a, "Explode");
    wrong.invoke();
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("Explode"), std::string::npos);
    engine::WiredEvent().invoke();  // absent: nothing happens
}

TEST_F(Reflection, TypesAreFoundByFullNameWithTheirBases) {
    const engine::TypeDesc* probe = engine::TypeRegistry::instance().find("Test::Probe");
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(probe->isA(engine::typeOf<engine::Behaviour>()));
    // enabled comes from a base type, so findField has to search the bases as well.
    EXPECT_NE(probe->findField("enabled"), nullptr);
    EXPECT_NE(probe->findMethod("Reset"), nullptr);
    EXPECT_EQ(probe->hooks(), 0u) << "Probe has no per-frame hook";
    EXPECT_EQ(engine::TypeRegistry::instance().find("Test::Nothing"), nullptr);
}

}  // namespace
