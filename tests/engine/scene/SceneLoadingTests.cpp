// Scene files, templates, loading and unloading over frames.

#include <string>
#include <vector>

#include "engine/core/DataError.h"
#include "engine/core/Files.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "support/EngineTest.h"
#include "support/TestComponents.h"

namespace {

using engine::tests::trace;
using ::Test::Probe;

// Fixture whose constructor registers the test component types before any scene text is read,
// because scene data names components by strings such as "Test::Probe" and an unregistered name is
// an error.
class SceneLoading : public engine::tests::EngineTest {
protected:
    SceneLoading() {
        ::Test::registerTestTypes();
        // The trace is reached through a free function rather than held by the fixture, so it is
        // emptied here. Otherwise the searches and counts of trace entries could pick up entries
        // this test did not make.
        trace().clear();
    }
    engine::SceneManager& scenes() { return loop.scenes(); }

    // Runs frames until the operation is done, recording the progress seen after each.
    std::vector<float> runUntilDone(const engine::AsyncOperation& op) {
        std::vector<float> seen;
        // The cap of 20 frames ends the loop for an operation that never finishes, so the test
        // fails on its expectations and does not hang. An operation that is already done gives an
        // empty list.
        for (int i = 0; i < 20 && !op.isDone(); ++i) {
            frames(1);
            // Read after the frame has run, so the last entry belongs to the frame that finished
            // the work. That is why a completed load ends the list with 1.
            seen.push_back(op.progress());
        }
        return seen;
    }
};

TEST_F(SceneLoading, ASceneFileBuildsObjectsFieldsAndReferences) {
    ASSERT_NE(scenes().loadSceneNow("Main"), nullptr);
    engine::SceneObject* enemy = world().findObject("/Level/Enemy");
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->layer(), 11);
    EXPECT_NEAR(enemy->transform().position().x, 1.0f, 1e-5f);
    // A quarter turn about Y takes +Z to +X, so the forward vector's x becomes 1. The tolerance
    // absorbs the rounding of the rotation.
    EXPECT_NEAR(enemy->transform().forward().x, 1.0f, 1e-5f) << "90 degrees about Y faces right";
    Probe* probe = enemy->getComponent<Probe>();
    EXPECT_EQ(probe->target->name(), "Gun") << "references may point at inactive objects";
    EXPECT_EQ(probe->peer->label, "camera");

    // Starting from 5 makes the later 0 meaningful: only the event can have reset it. The peer's 2
    // shows that the same invoke also reaches a component on another object.
    probe->hits = 5;
    probe->onHit.invoke();
    EXPECT_EQ(probe->peer->hits, 2);
    EXPECT_EQ(probe->hits, 0);

    engine::SceneObject* runner = world().findObject("CPU 1");
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(runner->getComponent<Probe>()->count, 6);
    EXPECT_EQ(runner->findChild("Body")->getComponent<Probe>()->label, "body1");
    // Pointers are compared, not names, because the template's own Body carries the same name and
    // would pass a comparison by name.
    EXPECT_EQ(runner->getComponent<Probe>()->target.get(), runner->findChild("Body"))
        << "a template's own references point into the instance";
}

TEST_F(SceneLoading, AdditiveLoadAndUnloadProgressOverSeveralFrames) {
    scenes().loadSceneNow("Main");
    engine::AsyncOperation load = scenes().loadSceneAsync("Extra", engine::LoadMode::Additive);
    ASSERT_TRUE(load.valid());
    // Starting the operation does no countable work by itself; progress moves only once frames
    // run.
    EXPECT_EQ(load.progress(), 0.0f);
    const std::vector<float> progress = runUntilDone(load);
    // At least three readings prove that the load is spread over frames. The check also guards the
    // calls to back() and the indexing below against an empty list.
    ASSERT_GE(progress.size(), 3u);
    // Each frame must advance the progress strictly, so a frame that stalls or steps back fails
    // here.
    for (std::size_t i = 1; i < progress.size(); ++i)
        EXPECT_GT(progress[i], progress[i - 1]);
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_NE(world().findObject("ExtraObject"), nullptr);
    EXPECT_NE(world().findObject("Camera"), nullptr) << "additive keeps what was loaded";
    // An additive load leaves the active scene as it was; being loaded last does not make Extra
    // active.
    EXPECT_EQ(scenes().activeScene()->name(), "Main");

    engine::AsyncOperation unload = scenes().unloadSceneAsync("Extra");
    ASSERT_TRUE(unload.valid());
    EXPECT_GE(runUntilDone(unload).size(), 2u);
    EXPECT_EQ(world().findObject("ExtraObject"), nullptr);
    EXPECT_EQ(scenes().findScene("Extra"), nullptr);
    // The lookups above show only that the object can no longer be found. This trace entry shows
    // that its component really went through destruction.
    EXPECT_NE(std::find(trace().begin(), trace().end(), "destroyed:extra"), trace().end());
}

TEST_F(SceneLoading, SingleModeLoadKeepsOnlyTheKeptObjects) {
    scenes().loadSceneNow("Main");
    // A Ref is used instead of a raw pointer because it can be tested after the scene change,
    // whether or not the component survived.
    engine::Ref<Probe> keeper(world().findObject("Keeper")->getComponent<Probe>());
    // A value set at run time tells the surviving component apart from one rebuilt from the file.
    keeper->hits = 3;
    engine::AsyncOperation op = scenes().loadSceneAsync("Extra", engine::LoadMode::Single);
    runUntilDone(op);
    EXPECT_EQ(world().findObject("Camera"), nullptr);
    ASSERT_TRUE(keeper);
    EXPECT_EQ(keeper->hits, 3);
    EXPECT_EQ(scenes().activeScene()->name(), "Extra");
    // The kept object outlives Main without leaving Main counted among the loaded scenes.
    EXPECT_EQ(world().loadedScenes().size(), 1u);
}

TEST_F(SceneLoading, ANameWithoutASceneFileGivesNoOperation) {
    EXPECT_FALSE(scenes().loadSceneAsync("NoSuchScene").valid());
    // Joined to the scenes folder, this name would lead back to Main's own file. It is refused all
    // the same, so a name has to be a plain scene name and not a path.
    EXPECT_FALSE(scenes().loadSceneAsync("../scenes/Main").valid());
    EXPECT_FALSE(scenes().unloadSceneAsync("NotLoaded").valid());
}

TEST_F(SceneLoading, ACloneRemapsReferencesInsideItAndKeepsOnesOutside) {
    scenes().loadSceneNow("Main");
    auto runner = engine::AssetLibrary::instance().load<engine::Template>("Runner");
    // Two instances of one template are needed to show that references do not cross. The root of a
    // must point at its own Body, and the Body of b back at its own root component.
    engine::SceneObject& a = engine::instantiate(*runner);
    engine::SceneObject& b = engine::instantiate(*runner);
    EXPECT_EQ(a.getComponent<Probe>()->target.get(), a.findChild("Body"));
    EXPECT_EQ(b.findChild("Body")->getComponent<Probe>()->peer.get(), b.getComponent<Probe>());
    EXPECT_EQ(a.tag(), "Player");

    // A live object pointing outside its tree keeps pointing there.
    engine::SceneObject& enemy = *world().findObject("/Level/Enemy");
    // Set on the original before cloning, so that a clone which copied runtime fields would show 9
    // instead of 0.
    enemy.getComponent<Probe>()->hits = 9;
    engine::SceneObject& copy = engine::instantiate(enemy);
    Probe* copied = copy.getComponent<Probe>();
    EXPECT_EQ(copied->peer.get(), enemy.getComponent<Probe>()->peer.get());
    EXPECT_EQ(copied->hits, 0) << "runtime state is not copied";
    // One entry comes from the scene's enemy and one from the clone, so creation ran once for
    // each.
    EXPECT_EQ(std::count(trace().begin(), trace().end(), "create:enemy"), 2);
}

// One malformed file and the error it must give. An empty objectPath or field means that the error
// names none, and problem is only a part of the message.
struct BrokenFile {
    const char* name;
    const char* text;
    const char* objectPath;
    const char* field;
    const char* problem;
};

TEST_F(SceneLoading, DataFileErrorsNameTheFileTheObjectAndTheField) {
    // The expected places follow the nesting. B inside A gives "/A/B", the second list element
    // gives "values[1]", and a key inside a record gives "range.mid". The object made from the
    // Ghost template has no name of its own, so its path falls back to the template's name.
    const BrokenFile cases[] = {
        {"bad json", R"({ "objects": [ )", "", "", "not valid JSON"},
        {"no objects", R"({ "things": [] })", "", "", "\"objects\""},
        {"unknown type",
         R"({ "objects": [ { "name": "A", "components": [ { "type": "Nope::Thing" } ] } ] })", "/A",
         "", "unknown component type \"Nope::Thing\""},
        {"unknown field",
         R"({ "objects": [ { "name": "A", "children": [ { "name": "B", "components": [ { "type": "Test::Probe", "speeed": 2 } ] } ] } ] })",
         "/A/B", "Test::Probe.speeed", "no field"},
        {"wrong kind",
         R"({ "objects": [ { "name": "A", "components": [ { "type": "Test::Probe", "count": "six" } ] } ] })",
         "/A", "Test::Probe.count", "expected an integer"},
        {"list element",
         R"({ "objects": [ { "name": "A", "components": [ { "type": "Test::Probe", "values": [1, true] } ] } ] })",
         "/A", "Test::Probe.values[1]", "expected an integer"},
        {"nested record",
         R"({ "objects": [ { "name": "A", "components": [ { "type": "Test::Probe", "range": { "mid": 1 } } ] } ] })",
         "/A", "Test::Probe.range.mid", "no field"},
        {"bad enum",
         R"({ "objects": [ { "name": "A", "components": [ { "type": "Test::Probe", "shade": "PINK" } ] } ] })",
         "/A", "Test::Probe.shade", "PINK"},
        {"runtime field",
         R"({ "objects": [ { "name": "A", "components": [ { "type": "Test::Probe", "hits": 1 } ] } ] })",
         "/A", "Test::Probe.hits", "runtime"},
        {"broken reference",
         R"({ "objects": [ { "name": "A", "components": [ { "type": "Test::Probe", "target": "/Nowhere" } ] } ] })",
         "/A", "Test::Probe.target", "/Nowhere"},
        {"reference of the wrong type",
         R"({ "objects": [ { "name": "A", "components": [ { "type": "Test::Probe", "peer": "/B" } ] }, { "name": "B" } ] })",
         "/A", "Test::Probe.peer", "not a Test::Probe"},
        {"missing template", R"({ "objects": [ { "template": "Ghost" } ] })", "/Ghost", "template",
         "Ghost"},
        {"layer out of range", R"({ "objects": [ { "name": "A", "layer": 40 } ] })", "/A", "layer",
         "0 to 31"},
        {"unknown object key", R"({ "objects": [ { "name": "A", "colour": 1 } ] })", "/A", "colour",
         "unknown key"},
        {"wired event to a missing method",
         R"({ "objects": [ { "name": "A", "components": [ { "type": "Test::Probe", "onHit": [ { "target": "#Test::Probe", "method": "Explode" } ] } ] } ] })",
         "/A", "Test::Probe.onHit[0]", "Explode"},
    };
    for (const BrokenFile& c : cases) {
        try {
            // The text is passed in directly; the path is there so that errors can name it, and
            // must come back unchanged from e.file().
            engine::SceneLoader::loadText(c.text, "levels/broken.scene.json", "Broken");
            // Without this line a malformed text that loads without complaint would pass
            // unnoticed.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const engine::DataError& e) {
            const std::string message = e.what();
            EXPECT_EQ(e.file(), "levels/broken.scene.json") << c.name;
            EXPECT_EQ(e.objectPath(), c.objectPath) << c.name << ": " << message;
            EXPECT_EQ(e.field(), c.field) << c.name << ": " << message;
            EXPECT_NE(message.find(c.problem), std::string::npos) << c.name << ": " << message;
        }
    }
}

TEST_F(SceneLoading, ABrokenSceneLoadedAsynchronouslyIsLoggedAndFailsTheOperation) {
    // Built on the fly so the test data folder holds only good scenes.
    const auto folder = dataDir / "assets";
    std::filesystem::create_directories(folder / "scenes");
    engine::files::writeAtomically(
        folder / "scenes" / "Bad.scene.json",
        std::string_view(R"({ "objects": [ { "name": "X", "layer": "top" } ] })"));
    // The load below gives only a scene name, so the data folder has to be switched before it.
    engine::paths::setPackagedDataPath(folder);
    engine::AsyncOperation op = scenes().loadSceneAsync("Bad");
    runUntilDone(op);
    EXPECT_TRUE(op.failed());
    // Exactly one entry means that the failure is logged once, not again on each frame. The
    // assertion also makes the indexing below valid.
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("Bad.scene.json: object /X, field 'layer'"), std::string::npos)
        << log.errors()[0];
}

}  // namespace
