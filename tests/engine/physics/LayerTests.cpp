// The project's physics layers: names, masks, the collision matrix and the layers file.

#include <fstream>

#include "PhysicsTestSupport.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/scene/FileReadContext.h"

namespace engine::tests {
namespace {

using PhysicsLayers = PhysicsTest;

// Checks how layer names, bit masks and the collision matrix behave, first as plain lookups and
// then through falling boxes and mask fields read from data. The lookups are free functions over
// one shared table, so loading a layers file changes what later calls see. The broken-file test
// therefore ends by reloading the project's own file. The falling-box test ties the table to the
// simulation: a pair of layers marked as not colliding lets a box drop through the floor, and
// changes to the matrix or to an object's layer show up in the frames that follow.
TEST_F(PhysicsLayers, NamesAndMasksComeFromTheProjectFile) {
    EXPECT_EQ(physics::nameToLayer("Default"), 0);
    EXPECT_EQ(physics::nameToLayer("FloorObstacle"), 8);
    EXPECT_EQ(physics::nameToLayer("Ground"), 11);
    EXPECT_EQ(physics::nameToLayer("NoSuchLayer"), -1);
    EXPECT_EQ(physics::nameToLayer(""), -1);
    EXPECT_EQ(physics::layerToName(11), "Ground");
    // Layer 31 is the highest one and merely unnamed, while 32 is out of range; both give an empty
    // name rather than an error.
    EXPECT_EQ(physics::layerToName(31), "");
    EXPECT_EQ(physics::layerToName(32), "");
    EXPECT_EQ(physics::layerMask({"Ground"}), 2048u);
    // An unknown name adds no bit and leaves the others intact: 256 + 2048 = 2304.
    EXPECT_EQ(physics::layerMask({"FloorObstacle", "Ground", "NoSuchLayer"}),
              (1u << 8) | (1u << 11));
    EXPECT_FALSE(physics::layersCollide(10, 10));  // bullets pass each other
    EXPECT_TRUE(physics::layersCollide(10, 9));
    EXPECT_TRUE(physics::layersCollide(0, 0));
}

// Each row overwrites the same file with one mistake and loads it. A rejected file must leave a
// usable default state, with only layer 0 named and no ignored pairs, and nothing kept from the
// table loaded before it.
TEST_F(PhysicsLayers, BrokenFilesAreReportedAndReadAsNone) {
    struct Row {
        const char* text;
        // Matched as a substring, so it holds only the part of the message that names the field
        // and the cause.
        const char* error;
    };
    const Row rows[] = {
        {R"({ "layers": { "Ground": 32 } })", "field 'layers.Ground': expected a layer number"},
        {R"({ "layers": { "Floor": 0 } })", "field 'layers.Floor': layer 0 is \"Default\""},
        {R"({ "layers": { "A": 3, "B": 3 } })", "field 'layers.B': layer 3 is already named \"A\""},
        {R"({ "layer": {} })", "field 'layer': unknown field"},
        {R"({ "layers": { "A": 3 }, "ignoreCollisions": [["A", "Z"]] })",
         "field 'ignoreCollisions[0]': no layer is named \"Z\""},
        {R"({ "ignoreCollisions": [["Default"]] })", "field 'ignoreCollisions[0]': expected two"},
        {R"({ "layers": )", "not valid JSON"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const auto file = dataDir.path() / "PhysicsLayers.json";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the load below.
        std::ofstream(file) << row.text;
        // Drops the previous row's error, so that the count of one below belongs to this row
        // alone.
        log.clear();
        EXPECT_FALSE(physics::loadLayersFile(file));
        // Fatal on purpose: the next checks call front(), which is undefined on an empty list.
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_NE(log.errors().front().find(file.string()), std::string::npos);
        EXPECT_NE(log.errors().front().find(row.error), std::string::npos) << log.errors().front();
        EXPECT_EQ(physics::nameToLayer("Ground"), -1);
        EXPECT_EQ(physics::nameToLayer("Default"), 0);
        // The project file makes this pair ignore each other, so a true result shows that the old
        // matrix is gone too.
        EXPECT_TRUE(physics::layersCollide(10, 10));
    }
    physics::reloadLayers();
    EXPECT_EQ(physics::nameToLayer("Ground"), 11);
}

TEST_F(PhysicsLayers, IgnoredLayerPairsPassThroughEachOtherUntilTheMatrixChanges) {
    SceneObject& floor = box("Floor", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f});
    // The floor takes the Bullet layer, so one floor can test both an ignored pair (Bullet with
    // Bullet) and a colliding one (Default with Bullet).
    floor.setLayer(physics::nameToLayer("Bullet"));
    auto& floorLog = floor.addComponent<PhysicsRecorder>();
    struct Row {
        const char* layer;
        bool falls;
    };
    std::vector<SceneObject*> boxes;
    for (const Row& row : {Row{"Bullet", true}, Row{"Default", false}}) {
        // The box is named after its layer, which is what makes the recorder write "began:Bullet"
        // or "began:Default". The two stand 6 m apart so they never touch, and start with their
        // undersides exactly on the floor's top at y = 0.
        SceneObject& b = box(row.layer, {row.falls ? -3.0f : 3.0f, 0.5f, 0.0f}, {1, 1, 1});
        b.setLayer(physics::nameToLayer(row.layer));
        addBody(b);
        boxes.push_back(&b);
    }
    frames(30);
    EXPECT_LT(boxes[0]->transform().position().y, -1.0f);
    EXPECT_NEAR(boxes[1]->transform().position().y, 0.5f, 0.02f);
    EXPECT_EQ(floorLog.count("began:Bullet"), 0);
    EXPECT_EQ(floorLog.count("began:Default"), 1);

    // Changing the matrix at run time re-filters touching pairs at the next step.
    physics::setLayersCollide(0, 10, false);
    frames(20);
    // A centre below 0 is at least half a metre under the resting height of 0.5, so the box has
    // really sunk into the floor.
    EXPECT_LT(boxes[1]->transform().position().y, 0.0f);
    // A collider moved to another layer is filtered by its new layer.
    boxes[0]->transform().setPosition({-3.0f, 0.5f, 0.0f});
    // The box has been falling since the start; without this it would keep that speed after being
    // put back on the floor.
    boxes[0]->getComponent<Body>()->setVelocity(glm::vec3(0.0f));
    boxes[0]->setLayer(physics::nameToLayer("Ground"));
    frames(20);
    EXPECT_NEAR(boxes[0]->transform().position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsLayers, LayerMaskFieldsReadNamesOrNumbers) {
    struct Row {
        const char* json;
        std::uint32_t bits;
        // When set, reading must throw a DataError containing this text, and bits is not looked
        // at.
        const char* error;
    };
    const Row rows[] = {
        {R"(["FloorObstacle", "Ground"])", (1u << 8) | (1u << 11), nullptr},
        {"2048", 2048u, nullptr},
        {"-1", physics::kAllLayers, nullptr},
        {"[]", 0u, nullptr},
        {R"(["Sky"])", 0u, "no layer is named \"Sky\""},
        {R"("Ground")", 0u, "expected a list of layer names or a number"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.json);
        const DataDocument doc = parseData(row.json, "mask.json");
        FileReadContext ctx("mask.json");
        physics::LayerMask mask;
        if (row.error) {
            try {
                codecOf<physics::LayerMask>().read(&mask, doc, ctx);
                // Reached only when the read did not throw; without it a missing error would pass
                // unnoticed.
                ADD_FAILURE() << "no error";
            } catch (const DataError& e) {
                EXPECT_NE(std::string(e.what()).find(row.error), std::string::npos) << e.what();
            }
            continue;
        }
        codecOf<physics::LayerMask>().read(&mask, doc, ctx);
        EXPECT_EQ(mask.bits, row.bits);
    }
}

}  // namespace
}  // namespace engine::tests
