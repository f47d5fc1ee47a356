/*
 * Checks that editing the files behind the active scene swaps in a rebuilt scene, and that a
 * broken edit leaves the running one in place. The fixture writes a scene and a template, loads
 * the scene and polls once to give the reloader a baseline. Tests then write files, move a clock
 * held in the fixture and poll again, reading the outcome, the error list and the world. Clock and
 * file times are both set by hand, so no test waits for real time to pass.
 */
#include <chrono>
#include <filesystem>
#include <string>

#include "engine/core/Files.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/SceneReloader.h"
#include "support/EngineTest.h"
#include "support/TestComponents.h"

namespace engine::tests {
namespace {

namespace fs = std::filesystem;

// Tests edit this text by searching for fragments of it, so "count": 1 must keep this exact
// spelling and spacing.
constexpr const char* kScene = R"({ "objects": [
    { "name": "Spinner", "components": [ { "type": "Test::Probe", "label": "first", "count": 1 } ] },
    { "template": "Crate", "name": "Crate 1" } ] })";
// The template test replaces the first 5 in this text, so no other 5 may come before the count.
constexpr const char* kCrate = R"({ "name": "Crate",
    "components": [ { "type": "Test::Probe", "label": "crate", "count": 5 } ] })";

// A data folder of one scene and one template, loaded, and a reloader on a clock the test
// moves.
class SceneReloaderTest : public EngineTest {
protected:
    // The clock function reads now through this, so moving now is enough to move the reloader's
    // time. The 1.0 is the interval in seconds between checks.
    SceneReloaderTest() : reloader([this] { return now; }, 1.0) {
        ::Test::registerTestTypes();
        fs::create_directories(assets / "scenes");
        fs::create_directories(assets / "templates");
        write("scenes/Hot.scene.json", kScene);
        write("templates/Crate.template.json", kCrate);
        paths::setPackagedDataPath(assets);
        loop.scenes().loadSceneNow("Hot");
        // This poll must follow the load, since it records the files as they are now. Edits made
        // before it would belong to the baseline and not show as changes.
        EXPECT_EQ(reloader.poll(world()), SceneReloader::Outcome::Nothing);  // starts watching
    }

    // New content with a later time, so the change shows whatever the time resolution.
    void write(const std::string& file, const std::string& text) {
        const bool existed = fs::exists(assets / file);
        // Taken before the write, because replacing the file changes its time. The new time is
        // then two seconds after the old one, even when both writes fall within one tick of the
        // file system.
        const auto before = existed ? fs::last_write_time(assets / file) : fs::file_time_type{};
        files::writeAtomically(assets / file, text);
        if (existed)
            fs::last_write_time(assets / file, before + std::chrono::seconds(2));
    }

    SceneReloader::Outcome secondLater() {
        now += 1.0;
        return reloader.poll(world());
    }

    ::Test::Probe* probe(const std::string& path) {
        // Looks only in the active scene, so after a reload it finds the new objects and not those
        // of the scene being replaced. A missing object gives null.
        SceneObject* object = world().activeScene()->findByPath(path);
        return object ? object->getComponent<::Test::Probe>() : nullptr;
    }

    fs::path assets = dataDir / "assets";
    double now = 0.0;
    SceneReloader reloader;
};

TEST_F(SceneReloaderTest, AnEditedSceneReplacesTheOldOne) {
    Ref<::Test::Probe> old(probe("/Spinner"));
    // The replaced length of 10 is exactly the length of "count": 1. If the fragment were missing,
    // find would give npos and replace would throw.
    write(
        "scenes/Hot.scene.json",
        std::string(kScene).replace(std::string(kScene).find("\"count\": 1"), 10, "\"count\": 7"));
    // The baseline poll was at 0.0, so at 0.5 the interval has not passed although the file has
    // changed. The next poll comes at 1.5 and picks the change up.
    now += 0.5;
    EXPECT_EQ(reloader.poll(world()), SceneReloader::Outcome::Nothing);  // not yet a second
    EXPECT_EQ(secondLater(), SceneReloader::Outcome::Reloaded);
    frames(1);
    EXPECT_FALSE(old) << "the old scene is gone";
    ASSERT_NE(probe("/Spinner"), nullptr);
    EXPECT_EQ(probe("/Spinner")->count, 7);
    EXPECT_EQ(world().activeScene()->name(), "Hot");
    EXPECT_EQ(world().loadedScenes().size(), 1u);
    EXPECT_TRUE(reloader.errors().empty());
    EXPECT_EQ(reloader.status(), "Scene Hot reloaded");
    EXPECT_EQ(secondLater(), SceneReloader::Outcome::Nothing);  // seen: no second reload
}

TEST_F(SceneReloaderTest, AnEditedTemplateReloadsTheScene) {
    // The scene file and the one template it uses are both watched.
    ASSERT_EQ(reloader.watchedFiles().size(), 2u);
    write("templates/Crate.template.json",
          std::string(kCrate).replace(std::string(kCrate).find("5"), 1, "9"));
    EXPECT_EQ(secondLater(), SceneReloader::Outcome::Reloaded);
    ASSERT_NE(probe("/Crate 1"), nullptr);
    EXPECT_EQ(probe("/Crate 1")->count, 9);
}

TEST_F(SceneReloaderTest, ABrokenEditKeepsTheOldSceneAndListsEveryError) {
    // Kept to compare identity: a failed reload must leave this very scene active, not an equal
    // copy.
    Scene* before = world().activeScene();
    Ref<::Test::Probe> old(probe("/Spinner"));
    write("scenes/Hot.scene.json", R"({ "objects": [
        { "name": "Spinner", "components": [ { "type": "Test::Probe", "count": "many" } ] },
        { "name": "Box", "components": [ { "type": "Test::Nope" } ] } ] })");
    EXPECT_EQ(secondLater(), SceneReloader::Outcome::Failed);
    frames(1);
    EXPECT_EQ(world().activeScene(), before);
    EXPECT_TRUE(old);
    // Both faults sit in different objects of one file, so checking has to go on past the first
    // error.
    ASSERT_EQ(reloader.errors().size(), 2u);
    EXPECT_NE(
        reloader.errors()[0].find("Hot.scene.json: object /Spinner, field 'Test::Probe.count'"),
        std::string::npos)
        << reloader.errors()[0];
    EXPECT_NE(reloader.errors()[1].find("object /Box: unknown component type \"Test::Nope\""),
              std::string::npos)
        << reloader.errors()[1];
    EXPECT_TRUE(log.contains("Scene Hot not reloaded: 2 errors, the old one goes on"));
    EXPECT_TRUE(log.contains(reloader.errors()[1]));
    EXPECT_EQ(secondLater(), SceneReloader::Outcome::Nothing) << "tried once per change";

    // Fixed: the next change loads.
    write("scenes/Hot.scene.json", kScene);
    EXPECT_EQ(secondLater(), SceneReloader::Outcome::Reloaded);
    EXPECT_TRUE(reloader.errors().empty());
}

TEST_F(SceneReloaderTest, ABrokenTemplateKeepsTheOldTemplateToo) {
    write("templates/Crate.template.json", R"({ "name": "Crate", "layer": 99 })");
    EXPECT_EQ(secondLater(), SceneReloader::Outcome::Failed);
    // A fault in a template is reported first under the template's own file name, ahead of the
    // other error.
    ASSERT_EQ(reloader.errors().size(), 2u);
    EXPECT_NE(reloader.errors()[0].find("Crate.template.json: object /Crate, field 'layer'"),
              std::string::npos)
        << reloader.errors()[0];
    // Clones made from now on still come from the template that loaded.
    auto crate = AssetLibrary::instance().load<Template>("Crate");
    // The count is still 5, so the failed attempt did not put the broken template into the
    // library.
    EXPECT_EQ(crate->root().getComponent<::Test::Probe>()->count, 5);
}

TEST_F(SceneReloaderTest, FollowsTheActiveSceneWhenTheGameLoadsAnother) {
    write("scenes/Other.scene.json", R"({ "objects": [ { "name": "Lonely" } ] })");
    loop.scenes().loadSceneNow("Other");
    // A newly active scene is taken as a fresh baseline, not as an edit. The watch list drops from
    // two files to one because Other uses no template.
    EXPECT_EQ(secondLater(), SceneReloader::Outcome::Nothing);
    ASSERT_EQ(reloader.watchedFiles().size(), 1u);
    EXPECT_EQ(reloader.watchedFiles()[0].filename(), "Other.scene.json");
}

}  // namespace
}  // namespace engine::tests
