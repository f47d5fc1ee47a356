/*
 * Checks the layer through which overlay widgets list, read and write a component's fields. A
 * field is found by name in the type description and paired with an owner, which says whose memory
 * it is in. readField() turns it into a FieldValue, a copy that can be changed freely, and the
 * component changes only when writeField() accepts that copy. A refused write returns false, gives
 * a reason and leaves the component alone. Records inside a component go through the same two
 * calls, with nestedRecord() supplying the owner.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/app/overlay/FieldModel.h"
#include "engine/core/MathUtil.h"
#include "engine/overlay/OverlayTestComponents.h"
#include "support/EngineTest.h"

namespace engine::overlay {
namespace {

using OverlayTest::Gauge;
using OverlayTest::Mode;

class FieldModelTest : public tests::EngineTest {
protected:
    // holder is declared before gauge and so is initialised first, which the second initialiser
    // relies on. The world owns both objects; the fixture keeps only references.
    FieldModelTest()
        : holder(world().createScene("Level").createObject("Holder")),
          gauge(holder.addComponent<Gauge>()) {}

    const FieldDesc& field(const std::string& name) {
        const FieldDesc* found = gauge.typeDesc().findField(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    // Each call reads the component again, so a test can compare a value from before a change with
    // one from after it.
    FieldValue read(const std::string& name) { return readField(field(name), fieldOwnerOf(gauge)); }

    SceneObject& holder;
    Gauge& gauge;
};

TEST_F(FieldModelTest, ListsEveryFieldWithStateAndShownSettingsReadOnly) {
    std::vector<std::string> names;
    std::vector<std::string> readOnly;
    for (const InspectedField& f : inspectedFields(gauge.typeDesc())) {
        names.push_back(f.desc->name);
        if (!f.editable)
            readOnly.push_back(f.desc->name);
    }
    // The order is part of the check, as the vectors are compared element by element.
    EXPECT_EQ(names,
              (std::vector<std::string>{"enabled", "speed", "count", "small", "armed", "mode",
                                        "offset", "tint", "turn", "label", "limits", "values",
                                        "target", "bar", "shownHits", "runtimeTicks"}));
    // limits is read-only as a whole, though the fields inside it can be edited through
    // nestedRecord().
    EXPECT_EQ(readOnly, (std::vector<std::string>{"limits", "values", "target", "shownHits",
                                                  "runtimeTicks"}));
}

// edit changes the part of the FieldValue that a widget for this field would change; check then
// looks at the component itself, not at a second read.
struct EditCase {
    const char* field;
    std::function<void(FieldValue&)> edit;
    std::function<void(const Gauge&)> check;
};

TEST_F(FieldModelTest, EditsWrittenBackReachTheComponent) {
    const std::vector<EditCase> cases = {
        {"speed", [](FieldValue& v) { v.number = 7.25; },
         [](const Gauge& g) { EXPECT_FLOAT_EQ(g.speed, 7.25f); }},
        {"armed", [](FieldValue& v) { v.boolean = true; },
         [](const Gauge& g) { EXPECT_TRUE(g.armed); }},
        {"mode", [](FieldValue& v) { v.text = "HIGH"; },
         [](const Gauge& g) { EXPECT_EQ(g.mode, Mode::HIGH); }},
        {"offset",
         [](FieldValue& v) {
             // A FieldValue has four floats for every vector kind. offset takes the first three,
             // while tint below uses all four.
             v.floats = {1.0f, -2.0f, 3.5f, 0.0f};
         },
         [](const Gauge& g) { EXPECT_EQ(g.offset, glm::vec3(1.0f, -2.0f, 3.5f)); }},
        {"count", [](FieldValue& v) { v.integer = -42; },
         [](const Gauge& g) { EXPECT_EQ(g.count, -42); }},
        {"label", [](FieldValue& v) { v.text = "edited"; },
         [](const Gauge& g) { EXPECT_EQ(g.label, "edited"); }},
        {"tint",
         [](FieldValue& v) {
             v.floats = {0.25f, 0.5f, 0.75f, 0.5f};
         },
         [](const Gauge& g) {
             EXPECT_EQ(g.tint, (Color{0.25f, 0.5f, 0.75f, 0.5f}));
         }},
        {"bar",
         [](FieldValue& v) {
             v.gradient = Gradient({{Color{1, 0, 0, 1}, 0.0f}, {Color{0, 0, 1, 1}, 1.0f}}, {});
         },
         [](const Gauge& g) {
             // Halfway between red at 0 and blue at 1, each of the two channels is at 0.5.
             EXPECT_EQ(g.bar.evaluate(0.5f), (Color{0.5f, 0.0f, 0.5f, 1.0f}));
         }},
        {"enabled", [](FieldValue& v) { v.boolean = false; },
         [](const Gauge& g) {
             EXPECT_FALSE(g.enabled());
             EXPECT_EQ(g.disabledCalls, 1) << "through setEnabled, so the hooks ran";
         }},
        {"turn",
         [](FieldValue& v) {
             // Rotations are edited as Euler angles in degrees. A quarter turn about y must bring
             // the forward axis onto +x.
             v.floats = {0.0f, 90.0f, 0.0f, 0.0f};
         },
         [](const Gauge& g) {
             const glm::vec3 forward = g.turn * kWorldForward;
             EXPECT_NEAR(forward.x, 1.0f, 1e-5f);
             EXPECT_NEAR(forward.z, 0.0f, 1e-5f);
         }},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.field);
        // Starting from a read fills in the kind, size and other parts, so the edit only has to
        // set what changes. The cases share one gauge, and the edits after "enabled" show that a
        // disabled component can still be written.
        FieldValue value = read(c.field);
        c.edit(value);
        std::string problem;
        EXPECT_TRUE(writeField(field(c.field), fieldOwnerOf(gauge), value, &problem)) << problem;
        c.check(gauge);
    }
}

TEST_F(FieldModelTest, ReadsCurrentValuesInTheShapeWidgetsEdit) {
    SceneObject& child = world().findScene("Level")->createObject("Child", &holder.transform());
    gauge.mode = Mode::LOW;
    gauge.turn = eulerToQuat({30.0f, 0.0f, 0.0f});
    gauge.values = {4, 5, 6};
    gauge.target = Ref<SceneObject>(child);

    EXPECT_DOUBLE_EQ(read("speed").number, 2.5);
    const FieldValue mode = read("mode");
    EXPECT_EQ(mode.text, "LOW");
    std::vector<std::string> entries;
    // The entries keep the enum's own values, which may be negative and have gaps, so a value
    // cannot serve as an index into the list.
    for (const EnumEntry& entry : mode.enumEntries)
        entries.push_back(entry.name + "=" + std::to_string(entry.value));
    EXPECT_EQ(entries, (std::vector<std::string>{"LOW=-2", "MID=5", "HIGH=40"}));
    const FieldValue turn = read("turn");
    // size tells how many of the four floats count: three angles here, although the field itself
    // is a quaternion.
    EXPECT_EQ(turn.size, 3);
    EXPECT_NEAR(turn.floats[0], 30.0f, 1e-3f);
    EXPECT_EQ(read("offset").size, 3);
    EXPECT_EQ(read("target").text, "/Holder/Child");
    EXPECT_EQ(read("values").text, "3 items [4,5,6]");

    // The gauge still holds its Ref, but once the object is gone the field must read as empty
    // instead of giving the old path.
    destroyImmediate(child);
    EXPECT_EQ(read("target").text, "None");
}

TEST_F(FieldModelTest, RefusedEditsLeaveTheFieldAsItWas) {
    struct Refusal {
        const char* field;
        std::function<void(FieldValue&)> edit;
    };
    // The cases cover values out of range, fields that cannot be edited, an unknown enum name, and
    // a FieldValue whose size or kind does not fit the field.
    const std::vector<Refusal> cases = {
        {"small", [](FieldValue& v) { v.integer = 300; }},       // beyond an 8-bit integer
        {"speed", [](FieldValue& v) { v.number = 10.5; }},       // beyond the field's range
        {"runtimeTicks", [](FieldValue& v) { v.integer = 9; }},  // state
        {"mode", [](FieldValue& v) { v.text = "NOPE"; }},
        {"offset", [](FieldValue& v) { v.size = 2; }},
        {"shownHits", [](FieldValue& v) { v.integer = 9; }},  // shown only
        {"values", [](FieldValue& v) { v.text = "[1]"; }},    // lists are read-only
        {"armed", [](FieldValue& v) { v.kind = ValueKind::Float; }},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.field);
        const FieldValue before = read(c.field);
        // The edit works on a copy, so before keeps the state to compare with.
        FieldValue value = before;
        c.edit(value);
        std::string problem;
        EXPECT_FALSE(writeField(field(c.field), fieldOwnerOf(gauge), value, &problem));
        EXPECT_FALSE(problem.empty());
        const FieldValue after = read(c.field);
        EXPECT_EQ(after.integer, before.integer);
        EXPECT_EQ(after.text, before.text);
        EXPECT_EQ(after.floats, before.floats);
        EXPECT_EQ(after.boolean, before.boolean);
    }
}

TEST_F(FieldModelTest, NestedRecordFieldsAreEditedInPlace) {
    // The returned owner refers to the record inside the gauge, not to a copy of it, so the write
    // below shows up in gauge.limits.
    const FieldOwner limits = nestedRecord(field("limits"), fieldOwnerOf(gauge));
    ASSERT_NE(limits.type, nullptr);
    const FieldDesc* high = limits.type->findField("high");
    ASSERT_NE(high, nullptr);
    FieldValue value = readField(*high, limits);
    EXPECT_DOUBLE_EQ(value.number, 1.0);
    value.number = 5.0;
    // The reason for a refusal is optional and is left out here.
    EXPECT_TRUE(writeField(*high, limits, value));
    EXPECT_FLOAT_EQ(gauge.limits.high, 5.0f);

    // A field that is not a record gives an owner with a null type, so callers must test type
    // before using the owner.
    EXPECT_EQ(nestedRecord(field("speed"), fieldOwnerOf(gauge)).type, nullptr);
}

}  // namespace
}  // namespace engine::overlay
