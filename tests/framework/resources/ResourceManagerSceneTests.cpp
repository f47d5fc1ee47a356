// Scene loads and unloads by name, as the menus run them.
#include <gtest/gtest.h>

#include "engine/scene/SceneManager.h"
#include "framework/resources/ResourceTestSupport.h"

namespace BrumelGameEngine::tests {
namespace {

// Runs a routine on a behaviour of its own and says when it has ended.
class RoutineRunner : public engine::Behaviour {
    ENGINE_TYPE("Test::RoutineRunner", engine::Behaviour)
public:
    // Stays true once set, so a test clears it before running another routine on the same runner.
    bool finished = false;
    // Takes over the inner routine and sets the flag as soon as it ends. If the inner one has
    // nothing to wait for, the flag is already set when startRoutine returns.
    engine::Routine Run(engine::Routine inner) {
        co_await std::move(inner);
        finished = true;
    }
};

class SceneRoutineTest : public ResourceTest {
protected:
    SceneRoutineTest() {
        // Puts a scene on disk that can be loaded by name; its single object shows later that the
        // content arrived.
        write("scenes/MainMenu.scene.json", R"({ "objects": [ { "name": "MenuRoot" } ] })");
        runner = &engine::createObject("Runner").addComponent<RoutineRunner>();
    }
    engine::SceneManager& scenes() { return engine::SceneManager::current(); }

    RoutineRunner* runner = nullptr;
};

TEST_F(SceneRoutineTest, LoadSceneEndsInTheFrameTheSceneIsLoadedAndUnloadSceneLikewise) {
    ResourceManager& manager = makeManager();
    // Drops the messages from creating the manager, leaving only those of the load.
    log.clear();
    runner->startRoutine(runner->Run(manager.LoadScene("MainMenu", engine::LoadMode::Additive)));
    // No frame has run yet, so the routine logs before its first wait.
    EXPECT_TRUE(log.contains("Load scene: MainMenu"));
    // The scene goes live at the end of a frame; the routine notices in the next one.
    int loadedAt = -1, finishedAt = -1;
    // The limit of ten frames turns a load that never ends into a failed check instead of an
    // endless loop.
    for (int frame = 1; frame <= 10 && finishedAt < 0; ++frame) {
        frames(1);
        if (loadedAt < 0 && scenes().findScene("MainMenu"))
            loadedAt = frame;
        if (runner->finished)
            finishedAt = frame;
    }
    // Being above 1 rules out both the start value of -1 and a scene that appears in the very
    // first frame.
    ASSERT_GT(loadedAt, 1);
    ASSERT_GE(finishedAt, loadedAt);
    EXPECT_LE(finishedAt, loadedAt + 1);
    EXPECT_NE(engine::World::current().findObject("MenuRoot"), nullptr);

    runner->finished = false;
    runner->startRoutine(runner->Run(manager.UnloadScene("MainMenu")));
    // Unlike the cases with nothing to do, a real unload does not end within the call that starts
    // it.
    EXPECT_FALSE(runner->finished);
    for (int frame = 0; frame < 10 && !runner->finished; ++frame)
        frames(1);
    ASSERT_TRUE(runner->finished);
    EXPECT_EQ(scenes().findScene("MainMenu"), nullptr);
}

TEST_F(SceneRoutineTest, NothingToDoEndsInTheSameFrameWithoutLogging) {
    ResourceManager& manager = makeManager();
    // Loads without waiting, so the routine below finds the scene already there.
    scenes().loadSceneNow("MainMenu", engine::LoadMode::Additive);
    log.clear();

    runner->startRoutine(runner->Run(manager.LoadScene("MainMenu", engine::LoadMode::Additive)));
    EXPECT_TRUE(runner->finished);  // already loaded
    EXPECT_FALSE(log.contains("Load scene: MainMenu"));

    runner->finished = false;
    runner->startRoutine(runner->Run(manager.LoadScene("NoSuchMenu", engine::LoadMode::Additive)));
    EXPECT_TRUE(runner->finished);  // no scene of that name: logged, nothing to wait for
    EXPECT_TRUE(log.contains("Load scene: NoSuchMenu"));
    EXPECT_FALSE(scenes().busy());

    runner->finished = false;
    runner->startRoutine(runner->Run(manager.UnloadScene("NotLoaded")));
    EXPECT_TRUE(runner->finished);
}

TEST_F(SceneRoutineTest, LoadLevelStartsTheLoadOnTheManagerWithoutWaiting) {
    ResourceManager::LoadLevel("MainMenu", engine::LoadMode::Additive);
    ASSERT_NE(engine::findObjectOfType<ResourceManager>(), nullptr);
    // The load is under way when the static call returns, and the frames below finish it.
    EXPECT_TRUE(scenes().busy());
    frames(5);
    EXPECT_NE(scenes().findScene("MainMenu"), nullptr);
}

}  // namespace
}  // namespace BrumelGameEngine::tests
