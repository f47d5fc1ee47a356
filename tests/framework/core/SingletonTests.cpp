// Managers: found or created once, kept across scene loads, protected against duplicates.

#include <stdexcept>
#include <thread>

#include "engine/core/DataError.h"
#include "engine/core/Files.h"
#include "engine/scene/SceneManager.h"
#include "framework/core/CoreManager.h"
#include "framework/core/FrameworkTypes.h"
#include "framework/core/GameVersionData.h"
#include "support/EngineTest.h"

namespace Test {

// Puts singleton managers through scene loads and direct Instance() calls, and checks which object
// holds the role afterwards. Two test managers note in their creation hooks what they saw, and the
// first asks for the second from inside its own hook, so the result depends on how a half-finished
// load answers that call. The fixture registers the framework's types and both managers before a
// test body runs. Further tests cover a duplicate, a single-mode load, a throwing hook and the
// version record read from the resources folder.
class SecondManager : public BrumelGameEngine::Utility::Singleton<SecondManager> {
    ENGINE_TYPE("Test::SecondManager", BrumelGameEngine::Utility::Singleton<SecondManager>)
public:
    int setting = 1;
    int creations = 0;
    // Only setting is described, so scene data can give it a value; creations is a plain counter
    // that the hook alone changes.
    static void describe(engine::TypeInfo<SecondManager>& t) {
        t.field("setting", &SecondManager::setting);
    }
    // Counts after the base hook has run. A hook that ran twice on one object would show as
    // creations == 2.
    void onCreate() override {
        Singleton<SecondManager>::onCreate();
        ++creations;
        engine::log("Awake Second");
    }
};

class FirstManager : public BrumelGameEngine::Utility::Singleton<FirstManager> {
    ENGINE_TYPE("Test::FirstManager", BrumelGameEngine::Utility::Singleton<FirstManager>)
public:
    int seenSetting = 0;
    // Logs before it asks for SecondManager, so "Awake First" comes before "Awake Second" even
    // when this call is what brings the other manager up. seenSetting keeps the value of that
    // moment: 42 if the scene's data was already applied, 1 if a manager with default settings
    // answered.
    void onCreate() override {
        Singleton<FirstManager>::onCreate();
        engine::log("Awake First");
        seenSetting = SecondManager::Instance()->setting;
    }
};

// Its creation hook fails, as a broken manager would.
class FailingManager : public BrumelGameEngine::Utility::Singleton<FailingManager> {
    ENGINE_TYPE("Test::FailingManager", BrumelGameEngine::Utility::Singleton<FailingManager>)
public:
    // Throws after the base hook, so the failure comes when the base class has already done its
    // part of the creation.
    void onCreate() override {
        Singleton<FailingManager>::onCreate();
        throw std::runtime_error("cannot start");
    }
};

}  // namespace Test

namespace {

using BrumelGameEngine::CoreManager;

class Managers : public engine::tests::EngineTest {
protected:
    // FailingManager is not registered here: its test makes it through Instance() alone, with no
    // scene that names the type.
    Managers() {
        BrumelGameEngine::registerFrameworkTypes();
        engine::registerType<::Test::FirstManager>();
        engine::registerType<::Test::SecondManager>();
    }
};

TEST_F(Managers, InstanceOfAMissingManagerCreatesOneNamedAfterItsType) {
    world().createScene("Level");
    ::Test::SecondManager* manager = ::Test::SecondManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->sceneObject().name(), "Test::SecondManager");
    EXPECT_EQ(manager->setting, 1) << "default settings";
    EXPECT_EQ(manager->creations, 1);
    EXPECT_EQ(::Test::SecondManager::Instance(), manager);
    EXPECT_EQ(world().findObjectsOfType<::Test::SecondManager>().size(), 1u);
    // The manager's object lands in the kept scene and not in "Level", so it does not go away with
    // the level.
    EXPECT_EQ(manager->sceneObject().scene(), &world().keptScene());
}

TEST_F(Managers, AManagerReachedBeforeItsCreationIsTakenFromTheScene) {
    loop.scenes().loadSceneNow("Boot");
    auto seconds = world().findObjectsOfType<::Test::SecondManager>();
    ASSERT_EQ(seconds.size(), 1u) << "not created twice";
    EXPECT_EQ(seconds[0]->sceneObject().name(), "Second");
    EXPECT_EQ(seconds[0]->creations, 1);
    EXPECT_EQ(::Test::FirstManager::Instance()->seenSetting, 42)
        << "the scene's settings, not defaults";
    EXPECT_TRUE(log.inOrder({"Awake Core Manager", "Awake First", "Awake Second"}));
    EXPECT_EQ(engine::Time::targetFrameRate(), 30);
    EXPECT_EQ(engine::Time::vSyncCount(), 1);
    EXPECT_EQ(engine::Time::sleepTimeout(), engine::Time::kSleepSystemSetting);
}

// Two CoreManagers exist for a moment. The one from "Boot" keeps the role, while the one on "Core
// Again" still writes its values over it: the frame rate goes from 30 to -1 and the sync count
// from 1 to 2.
TEST_F(Managers, ADuplicateDestroysItselfButStillAppliesItsSettings) {
    loop.scenes().loadSceneNow("Boot");
    CoreManager* original = CoreManager::Instance();
    engine::AsyncOperation op = loop.scenes().loadSceneAsync("Later", engine::LoadMode::Additive);
    while (!op.isDone())
        frames(1);
    EXPECT_EQ(engine::Time::targetFrameRate(), -1) << "platform default rate";
    EXPECT_EQ(engine::Time::vSyncCount(), 2);
    EXPECT_NE(world().findObject("Core Again"), nullptr)
        << "destruction waits for the frame to end";
    frames(1);
    EXPECT_EQ(world().findObject("Core Again"), nullptr) << "the whole object goes";
    EXPECT_EQ(world().findObjectsOfType<CoreManager>().size(), 1u);
    EXPECT_EQ(CoreManager::Instance(), original);
    const auto plain = log.plain();
    EXPECT_EQ(std::count(plain.begin(), plain.end(), "Awake Core Manager"), 2)
        << "the duplicate logs its creation too";
}

// The value 99 is set after the load, so reading 99 later proves that the same object lived on:
// one rebuilt from the "Boot" scene would hold 42, a newly created one 1.
TEST_F(Managers, ManagersSurviveASingleModeSceneChangeWithTheirState) {
    loop.scenes().loadSceneNow("Boot");
    ::Test::SecondManager::Instance()->setting = 99;
    engine::AsyncOperation op = loop.scenes().loadSceneAsync("Later", engine::LoadMode::Single);
    while (!op.isDone())
        frames(1);
    frames(1);
    EXPECT_NE(world().findObject("First"), nullptr);
    ASSERT_NE(world().findObject("Second"), nullptr);
    EXPECT_EQ(::Test::SecondManager::Instance()->setting, 99);
    EXPECT_EQ(::Test::SecondManager::Instance()->creations, 1);
    EXPECT_NE(world().findObject("Core"), nullptr);
    // An object of the new scene is present, so the managers did live through a real change of
    // scene.
    EXPECT_EQ(world().findObject("Level Object")->scene()->name(), "Later");
}

// The engine contains a creation hook's exception (it is logged with the hook and the
// object), so Instance still hands out the manager and the lock is free again.
TEST_F(Managers, AFailingCreationHookIsLoggedAndReleasesTheLock) {
    world().createScene("Level");
    ::Test::FailingManager* manager = nullptr;
    EXPECT_NO_THROW(manager = ::Test::FailingManager::Instance());
    EXPECT_NE(manager, nullptr);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(log.errors()[0],
              "Exception in onCreate of Test::FailingManager on /Test::FailingManager: "
              "cannot start");
    bool locked = false;
    // The lock is tried from a second thread, because a try on the thread that may still hold it
    // could succeed with a recursive mutex and is undefined with a plain one. join() comes before
    // locked is read, so the flag needs no guard of its own.
    std::thread other([&] {
        std::unique_lock lock(BrumelGameEngine::Utility::BehaviourUtility::syncRoot(),
                              std::try_to_lock);
        locked = lock.owns_lock();
    });
    other.join();
    EXPECT_TRUE(locked);
}

TEST_F(Managers, VersionDataComesFromTheResourcesFolder) {
    auto data = BrumelGameEngine::GameVersionData::Load();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->gameVersion, "2.3.4");
    EXPECT_EQ(data->streamingAssetsVersion, 7);
    EXPECT_EQ(data->androidBundleVersion, 1) << "fields the file leaves out keep their defaults";
    EXPECT_EQ(BrumelGameEngine::GameVersionData::version_code, 64);

    // A fresh, empty resources folder takes the place of the test data: with no record there, Load
    // returns null and does not throw.
    const auto folder = dataDir / "assets";
    std::filesystem::create_directories(folder / "resources");
    engine::paths::setPackagedDataPath(folder);
    EXPECT_EQ(BrumelGameEngine::GameVersionData::Load(), nullptr) << "missing";
    // The number 3 stands where a string is wanted. The file exists but is wrong, so this case
    // must end in a DataError and not in the null of a missing file.
    engine::files::writeAtomically(folder / "resources" / "GameVersionData.json",
                                   std::string_view(R"({ "gameVersion": 3 })"));
    // Caught by hand, since the test also reads which field the error names.
    try {
        BrumelGameEngine::GameVersionData::Load();
        ADD_FAILURE() << "a broken record must not load";
    } catch (const engine::DataError& e) {
        EXPECT_EQ(e.field(), "gameVersion");
    }
}

}  // namespace
