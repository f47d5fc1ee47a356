// Controller files: loading by name, the component's fields in scene data, and errors that
// name the file and the field.

#include "AnimTestSupport.h"
#include "engine/core/DataError.h"
#include "engine/core/FieldIO.h"
#include "engine/scene/FileReadContext.h"

namespace engine::tests {
namespace {

using AnimFiles = AnimTest;

// The component is filled by readFields straight from parsed text, with no scene file involved.
// The name after "anim:" becomes the loaded asset, and the state can be read before a frame has
// run.
TEST_F(AnimFiles, AComponentReadsItsControllerAndUpdateModeFromSceneData) {
    SceneObject& object = createObject("Menu");
    auto& c = object.addComponent<AnimationController>();
    FileReadContext ctx("inline.scene.json");
    const DataDocument data =
        parseData(R"({"controller": "anim:Mover", "updateMode": "RealTime"})", "inline.scene.json");
    readFields(typeOf<AnimationController>(), static_cast<Object*>(&c), data, ctx);
    // This has to be an ASSERT, because the next line dereferences the controller.
    ASSERT_TRUE(c.controller);
    EXPECT_EQ(c.controller->assetName(), "Mover");
    EXPECT_EQ(c.effectiveUpdateMode(), AnimationUpdateMode::RealTime);
    EXPECT_EQ(c.currentStateName(), "Rest");
}

// The error is caught by hand because both its text and its field are checked. The load is given a
// bare name, yet the message must hold the full file name with its extension. Another kind of
// exception is not caught by this handler and fails the test.
TEST_F(AnimFiles, ABrokenFileNamesTheFileAndTheField) {
    try {
        AssetLibrary::instance().load<AnimationControllerAsset>("BrokenLength");
        FAIL() << "loaded a broken file";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("BrokenLength.anim.json"), std::string::npos)
            << e.what();
        // Indexes in a field path count from zero, so states[0] is the first state in the file.
        EXPECT_EQ(e.field(), "states[0].length");
    }
}

// Any exception passes, so the test does not tie callers to one error type for a file that is not
// there.
TEST_F(AnimFiles, AMissingFileIsAnError) {
    EXPECT_ANY_THROW(AssetLibrary::instance().load<AnimationControllerAsset>("NoSuchController"));
}

// One row: the text of a definition and the exact field path its error must carry. The pointers
// refer to string literals, so the rows own nothing.
struct BrokenCase {
    const char* json;
    const char* field;
};

TEST_F(AnimFiles, EachMistakeNamesItsField) {
    // A fault is reported at the narrowest place that holds it. A repeated name is blamed on the
    // second entry, as in parameters[1].name, and keys out of order on the later key, as in
    // keys[1].time. Where something is absent and no single field is to blame, the path stops at
    // the parent: a transition with neither conditions nor exitTime gives transitions[0]. The
    // "wobble" row also has empty keys, and its expected field shows that the kind is reported
    // ahead of them.
    const BrokenCase cases[] = {
        {R"({"states": []})", "states"},
        {R"({"updateMode": "Sometimes", "states": [{"name": "A"}]})", "updateMode"},
        {R"({"parameters": [{"name": "P", "type": "colour"}], "states": [{"name": "A"}]})",
         "parameters[0].type"},
        {R"({"parameters": [{"name": "P", "type": "int"}, {"name": "P", "type": "bool"}],
             "states": [{"name": "A"}]})",
         "parameters[1].name"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "states[1].name"},
        {R"({"states": [{"name": "A", "loop": 1}]})", "states[0].loop"},
        {R"({"states": [{"name": "A"}], "defaultState": "B"})", "defaultState"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "Z", "exitTime": 1}]})",
         "transitions[0].to"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "Q", "to": "A", "exitTime": 1}]})",
         "transitions[0].from"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "any", "to": "A"}]})",
         "transitions[0]"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A",
             "conditions": [{"parameter": "Nope"}]}]})",
         "transitions[0].conditions[0].parameter"},
        {R"({"parameters": [{"name": "B", "type": "bool"}], "states": [{"name": "A"}],
             "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "B"}]}]})",
         "transitions[0].conditions[0].is"},
        {R"({"parameters": [{"name": "N", "type": "int"}], "states": [{"name": "A"}],
             "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "N"}]}]})",
         "transitions[0].conditions[0]"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "exitTime": -1}]})",
         "transitions[0].exitTime"},
        {R"({"states": [{"name": "A", "tracks": [{"kind": "wobble", "keys": []}]}]})",
         "states[0].tracks[0].kind"},
        {R"({"states": [{"name": "A", "tracks": [{"kind": "localScale", "keys": []}]}]})",
         "states[0].tracks[0].keys"},
        {R"({"states": [{"name": "A", "tracks": [{"kind": "localScale",
             "keys": [{"time": 0, "value": [1, 1]}]}]}]})",
         "states[0].tracks[0].keys[0].value"},
        {R"({"states": [{"name": "A", "tracks": [{"kind": "active",
             "keys": [{"time": 1, "value": true}, {"time": 0, "value": false}]}]}]})",
         "states[0].tracks[0].keys[1].time"},
    };
    for (const BrokenCase& k : cases) {
        // The trace prints the row's text with a failure, since the rows share the same checks.
        SCOPED_TRACE(k.json);
        try {
            define(k.json);
            // ADD_FAILURE lets the loop go on to the remaining rows, where FAIL would leave the
            // test at once.
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            // This is the file name that define() passes to the reader.
            EXPECT_EQ(e.file(), "inline.anim.json");
            EXPECT_EQ(e.field(), k.field) << e.what();
        }
    }
}

}  // namespace
}  // namespace engine::tests
