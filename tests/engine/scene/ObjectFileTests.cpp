// Scene objects written back as file entries, template overrides of a child's own settings,
// and template references that check what the template's root carries.

#include <cmath>
#include <string>

#include "engine/core/DataError.h"
#include "engine/core/FieldIO.h"
#include "engine/core/MathUtil.h"
#include "engine/scene/ObjectWriter.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateRef.h"
#include "support/EngineTest.h"
#include "support/TestComponents.h"

namespace ObjectFileTest {

// Checks three paths through the object files: writing live objects out and reading them back,
// overriding parts of a template, and tying template references to a component type. Spawner gives
// the last path two typed references, one for a component that the Runner template carries and one
// for a component it lacks. The tests either load small scene texts or take objects from the Main
// scene, and then compare objects, written text or the field named by a DataError.
class Spawner : public engine::Component {
    ENGINE_TYPE("ObjectFileTest::Spawner", engine::Component)
public:
    engine::TemplateRef<::Test::Probe> probeTemplate;
    engine::TemplateRef<::Test::Marker> markerTemplate;
    static void describe(engine::TypeInfo<Spawner>& t) {
        t.field("probeTemplate", &Spawner::probeTemplate)
            .field("markerTemplate", &Spawner::markerTemplate);
    }
};

}  // namespace ObjectFileTest

namespace {

using ::Test::Probe;

class ObjectFiles : public engine::tests::EngineTest {
protected:
    // Types are registered before the test body loads anything, because the scene texts name their
    // components by type.
    ObjectFiles() {
        ::Test::registerTestTypes();
        engine::registerType<ObjectFileTest::Spawner>();
    }
    // Wraps the given object entries in a minimal scene, so a test writes only the part it is
    // about. Errors from the loader pass through to the caller.
    static std::unique_ptr<engine::Scene> load(const std::string& objects) {
        return engine::SceneLoader::loadText(R"({ "objects": [ )" + objects + " ] }",
                                             "objects.scene.json", "Objects");
    }
};

TEST_F(ObjectFiles, ACopiedObjectReadsBackAsTheSameObjectWithDefaultsLeftOut) {
    ASSERT_NE(loop.scenes().loadSceneNow("Main"), nullptr);
    engine::SceneObject& runner = *world().findObject("CPU 1");
    runner.setLayer(4);
    runner.transform().setLocalRotation(engine::eulerToQuat({0, 45, 0}));
    // The layer, rotation and child's activity are changed from what the scene loaded, so the
    // written text must come from the live object and not from its file.
    runner.findChild("Body")->setActive(false);

    const std::string text = engine::objectFileText(runner);
    auto copy = engine::Template::fromText(text, "copy.template.json", "Copy");
    const engine::SceneObject& back = copy->root();
    // Writing the copy again must give the same text. A value dropped by the first writing would
    // be absent both times and go unnoticed here, so the checks below look at the values
    // themselves.
    EXPECT_EQ(engine::objectFileText(back), text) << "nothing is lost or added on the way";
    EXPECT_EQ(back.name(), "CPU 1");
    EXPECT_EQ(back.tag(), "Player");
    EXPECT_EQ(back.layer(), 4);
    EXPECT_NEAR(back.transform().localPosition().x, 3.0f, 1e-6f);
    // Turning +Z by 45 degrees about Y gives x = sin 45, the square root of one half, about 0.707.
    EXPECT_NEAR((back.transform().localRotation() * glm::vec3(0, 0, 1)).x, std::sqrt(0.5f), 1e-5f);
    EXPECT_FALSE(back.findChild("Body")->activeSelf());
    EXPECT_EQ(back.getComponent<Probe>()->count, 6);
    EXPECT_EQ(back.getComponent<Probe>()->target.get(), back.findChild("Body"))
        << "a reference into the copied tree points into the copy";

    EXPECT_EQ(text.find("\"speed\""), std::string::npos) << "defaults are left out:\n" << text;
    EXPECT_EQ(text.find("\"enabled\""), std::string::npos) << text;
    // The object is written out in full, with no link back to a template.
    EXPECT_EQ(text.find("\"template\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"/CPU 1/Body\""), std::string::npos) << text;
}

TEST_F(ObjectFiles, ReferencesOutsideTheCopiedTreeKeepTheirScenePaths) {
    ASSERT_NE(loop.scenes().loadSceneNow("Main"), nullptr);
    // Enemy becomes the root of the written tree, so a path to itself loses the /Level part, while
    // paths to objects outside keep it. A reference to a component adds # and the type name after
    // the object's path.
    const std::string text = engine::objectFileText(*world().findObject("/Level/Enemy"));
    EXPECT_NE(text.find("\"/Level/Gun\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"/Camera#Test::Probe\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"/Enemy#Test::Probe\""), std::string::npos)
        << "its own component, from the copy's root\n"
        << text;
}

TEST_F(ObjectFiles, OverridesSetAChildsNameActivityAndPlacement) {
    // A plain key sets the child object's own settings, and a key with # and a type sets fields of
    // that component. The second key still says Body although the first renames the child to
    // Torso.
    auto scene = load(R"({ "template": "Runner", "name": "CPU 2", "override": {
        "Body": { "name": "Torso", "active": false, "tag": "Armour", "layer": 3,
                  "transform": { "position": [0, 2, 0], "scale": [2, 2, 2] } },
        "Body#Test::Probe": { "label": "torso" } } })");
    engine::SceneObject& runner = *scene->rootObjects().front();
    EXPECT_EQ(runner.findChild("Body"), nullptr);
    engine::SceneObject* torso = runner.findChild("Torso");
    // The checks below use this pointer, so a missing child has to end the test here.
    ASSERT_NE(torso, nullptr);
    EXPECT_FALSE(torso->activeSelf());
    EXPECT_EQ(torso->tag(), "Armour");
    EXPECT_EQ(torso->layer(), 3);
    EXPECT_EQ(torso->transform().localPosition(), glm::vec3(0, 2, 0));
    EXPECT_EQ(torso->transform().localScale(), glm::vec3(2, 2, 2));
    EXPECT_EQ(torso->getComponent<Probe>()->label, "torso")
        << "keys name the children as the template has them";
}

TEST_F(ObjectFiles, BrokenOverridesAndTemplatesOfTheWrongKindNameTheField) {
    struct Case {
        const char* objects;
        const char* field;
        const char* problem;
    };
    // The cases cover an unknown child, an unknown setting, a layer outside its range, a template
    // without the wanted component and a reference with the wrong prefix. Each expects the full
    // path to the faulty field, down to the deepest key that can be blamed.
    const Case cases[] = {
        {R"({ "template": "Runner", "override": { "Legs": { "active": false } } })",
         "override.Legs", "no child \"Legs\""},
        {R"({ "template": "Runner", "override": { "Body": { "colour": 1 } } })",
         "override.Body.colour", "sets name, tag, layer, active or transform"},
        {R"({ "template": "Runner", "override": { "Body": { "layer": 99 } } })",
         "override.Body.layer", "0 to 31"},
        {R"({ "name": "S", "components": [ { "type": "ObjectFileTest::Spawner",
                                              "markerTemplate": "template:Runner" } ] })",
         "ObjectFileTest::Spawner.markerTemplate",
         "template \"Runner\" has no Test::Marker on its root object"},
        {R"({ "name": "S", "components": [ { "type": "ObjectFileTest::Spawner",
                                              "probeTemplate": "material:Runner" } ] })",
         "ObjectFileTest::Spawner.probeTemplate", "template:NAME"},
    };
    for (const Case& c : cases) {
        // Adds the case's text to any failure in this round, since all cases share the same
        // checks.
        SCOPED_TRACE(c.objects);
        try {
            load(c.objects);
            // Reached only when the load did not throw, which means that the bad text was
            // accepted.
            ADD_FAILURE() << "accepted";
        } catch (const engine::DataError& e) {
            // The field must match exactly, while the message only has to contain the given words.
            EXPECT_EQ(e.field(), c.field) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
        }
    }
}

TEST_F(ObjectFiles, ATemplateReferenceOfTheRightKindLoads) {
    auto scene = load(R"({ "name": "S", "components": [ { "type": "ObjectFileTest::Spawner",
                                                           "probeTemplate": "template:Runner" } ] })");
    const auto& spawner = *scene->rootObjects().front()->getComponent<ObjectFileTest::Spawner>();
    // Stops the test before an empty reference is followed on the next line.
    ASSERT_TRUE(spawner.probeTemplate);
    EXPECT_EQ(spawner.probeTemplate->name(), "Runner");
    // A field absent from the file stays empty and is not an error.
    EXPECT_FALSE(spawner.markerTemplate);
    // The same check holds when a reference is built in code: Runner's root has a Probe but no
    // Marker, so the constructor throws. Here it is std::invalid_argument, where a file gives a
    // DataError with the field's name.
    EXPECT_THROW(engine::TemplateRef<::Test::Marker>(spawner.probeTemplate.asset()),
                 std::invalid_argument);
}

}  // namespace
