// The asset package cache: packages from a file and over HTTP, kept by location and
// version, unloaded and loaded again; response headers, time-outs and other errors; and
// what a loaded package holds.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/LoopbackHttpServer.h"
#include "engine/platform/packages/PackageRequest.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Template.h"
#include "framework/resources/ResourceTestSupport.h"
#include "framework/resources/TestPackages.h"

namespace BrumelGameEngine::tests {
namespace {

// Runs a routine on a behaviour of its own and says when it has ended.
class Loader : public engine::Behaviour {
    ENGINE_TYPE("Test::PackageLoader", engine::Behaviour)
public:
    bool finished = false;
    // The url is taken by value so that it lives in the coroutine's frame; a reference could
    // dangle once the routine is suspended. An exception from the download skips the line that
    // sets finished, so the flag means success and failures have to be found in the log.
    engine::Routine Run(std::string url, int version) {
        co_await AssetPackageManager::downloadAssetPackage(std::move(url), version);
        finished = true;
    }
};

// Fixture for the cache tests. Loads go through a routine on a scene object, as in the game, and
// the outcome is read from the log and from the manager's table. The request settings are shared
// by the process, so they are reset on the way in and out; otherwise the 0.3 second time-out of
// one test would reach the next.
class PackageCacheTest : public ResourceTest {
protected:
    PackageCacheTest() {
        engine::platform::PackageRequestSettings::current() = {};
        engine::platform::PackageRequestSettings::current().timeoutSeconds = 30.0;
        loaderObject = &engine::createObject("Loader");
    }
    ~PackageCacheTest() override { engine::platform::PackageRequestSettings::current() = {}; }

    // Starts a load and steps frames (giving the download thread time) until the routine
    // ends, either way. Returns the frames it took.
    int load(const std::string& url, int version) {
        // A new component for each load, so that finished starts out false.
        Loader& loader = loaderObject->addComponent<Loader>();
        loader.startRoutine(loader.Run(url, version));
        int count = 0;
        // Ends when the routine finishes, when its component is no longer active, or when the log
        // shows that it threw. The limit of 2000 frames, with at least a millisecond each, keeps a
        // stuck load from hanging the suite.
        while (count < 2000 && loader.isActiveAndEnabled() && !loader.finished &&
               !routineStopped()) {
            frames(1);
            ++count;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        engine::destroy(loader);
        // This frame comes after the destroy and is not in the returned count, so a load answered
        // from the cache returns 1.
        frames(1);
        return count;
    }
    // Looks through the whole log, not just the lines of the current load. An error left from an
    // earlier load therefore ends the wait before its first frame, so a test that goes on after a
    // failure must clear the log first.
    bool routineStopped() const {
        for (const auto& line : log.errors())
            if (line.starts_with("Exception in a routine of "))
                return true;
        return false;
    }
    // The oldest error in the log, or an empty string when there is none; the tests also print it
    // to explain a package that did not load.
    std::string firstError() const {
        const auto errors = log.errors();
        return errors.empty() ? std::string() : errors.front();
    }

    // Name of the first child of the template's root, or an empty string without one. Test
    // packages are built with different child names, so this tells which copy of a package a
    // template came from.
    static std::string childName(const engine::Template& original) {
        const engine::Transform* child = original.root().transform().child(0);
        return child ? child->sceneObject()->name() : std::string();
    }

    engine::SceneObject* loaderObject = nullptr;
};

TEST_F(PackageCacheTest,
       APackageFileIsLoadedOnceCachedByLocationAndVersionAndLoadedAgainAfterUnload) {
    engine::files::writeAtomically(packaged / "prefabs", prefabsPackage());
    const std::string url = (packaged / "prefabs").string();

    load(url, 1);
    ASSERT_NE(AssetPackageManager::getAssetPackage(url, 1), nullptr) << firstError();
    // The key is the location with the version appended directly, so version 1 is stored under url
    // + "1".
    EXPECT_EQ(AssetPackageManager::dictAssetPackageRefs().count(url + "1"), 1u);
    EXPECT_EQ(AssetPackageManager::getAssetPackage(url, 2), nullptr);
    // Version 11 begins with the same digit as the loaded version 1; the lookup must match the
    // whole key and not a prefix.
    EXPECT_EQ(AssetPackageManager::getAssetPackage(url, 11), nullptr);

    // Cached: one frame, nothing read again (the file now holds another copy).
    engine::files::writeAtomically(packaged / "prefabs", prefabsPackage("second"));
    // Kept to show that the second load returns the very same object and not an equal one.
    engine::platform::PackageAssets* first = AssetPackageManager::getAssetPackage(url, 1);
    EXPECT_EQ(load(url, 1), 1);
    EXPECT_EQ(AssetPackageManager::getAssetPackage(url, 1), first);

    // Version 2 is its own entry, fetched from the file as it is now.
    load(url, 2);
    auto* second = AssetPackageManager::getAssetPackage(url, 2);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    // The file was rewritten between the two loads: version 2 shows the new child name, while
    // version 1 still holds what it read before.
    EXPECT_EQ(childName(*second->findTemplate("Coin")), "second");
    EXPECT_EQ(childName(*first->findTemplate("Coin")), "first");

    // Removes one version and must leave the other, though both share a location.
    AssetPackageManager::Unload(url, 1, false);
    EXPECT_EQ(AssetPackageManager::getAssetPackage(url, 1), nullptr);
    EXPECT_NE(AssetPackageManager::getAssetPackage(url, 2), nullptr);
    load(url, 1);
    EXPECT_NE(AssetPackageManager::getAssetPackage(url, 1), nullptr);
}

TEST_F(PackageCacheTest, OverHttpTheHeadersAreLoggedAndAnUnloadedPackageIsRequestedAgain) {
    engine::tests::LoopbackHttpServer server({{"/prefabs.hd", prefabsPackage()}});
    const std::string url = server.url("/prefabs.hd");

    load(url, 1);
    ASSERT_NE(AssetPackageManager::getAssetPackage(url, 1), nullptr) << firstError();
    EXPECT_TRUE(log.contains("X-Package-Version=7"));
    EXPECT_TRUE(log.contains("Content-Type=application/octet-stream"));
    EXPECT_EQ(server.requestsServed(), 1);

    load(url, 1);
    // Still one request: the manager holds the package, so neither the server nor the download
    // cache is asked.
    EXPECT_EQ(server.requestsServed(), 1);

    // After an unload a new request is made; it is answered from the download cache...
    AssetPackageManager::Unload(url, 1, false);
    EXPECT_EQ(AssetPackageManager::getAssetPackage(url, 1), nullptr);
    load(url, 1);
    EXPECT_NE(AssetPackageManager::getAssetPackage(url, 1), nullptr);
    // There are two caches in a row. Unload empties the manager's entry but not the download
    // cache, so the package comes back while the server's count stays at 1.
    EXPECT_EQ(server.requestsServed(), 1);
    // ...unless that was cleared, and then it goes to the server again.
    AssetPackageManager::Unload(url, 1, false);
    engine::platform::clearPackageCache();
    load(url, 1);
    EXPECT_NE(AssetPackageManager::getAssetPackage(url, 1), nullptr);
    EXPECT_EQ(server.requestsServed(), 2);
}

TEST_F(PackageCacheTest, ATimeOutIsLoggedAndAnyOtherErrorEndsTheLoadWithTheDownloadError) {
    // "/broken" is served normally, but its 20 bytes are not a package; "/stalled" is there to run
    // into the time-out; any other path gets a 404.
    engine::tests::LoopbackHttpServer server({{"/broken", Bytes(20, 'x')}}, {"/stalled"});

    engine::platform::PackageRequestSettings::current().timeoutSeconds = 0.3;
    load(server.url("/stalled"), 1);
    EXPECT_TRUE(log.contains("Time out Asset Bundles"));
    // A time-out is logged but not as an error, unlike the failures below, and it leaves no entry
    // in the table.
    EXPECT_TRUE(log.errors().empty()) << firstError();
    EXPECT_TRUE(AssetPackageManager::dictAssetPackageRefs().empty());

    // Back to a long limit, so that the next two loads fail for their own reasons and not for lack
    // of time.
    engine::platform::PackageRequestSettings::current().timeoutSeconds = 30.0;
    const std::string missing = server.url("/missing");
    load(missing, 1);
    EXPECT_EQ(firstError(),
              "Exception in a routine of Test::PackageLoader on /Loader: WWW download:the server "
              "answered HTTP 404 " +
                  missing);
    EXPECT_TRUE(AssetPackageManager::dictAssetPackageRefs().empty());

    // Without this, the 404 above would make load() stop at once, and firstError() would return
    // the old message.
    log.clear();
    load(server.url("/broken"), 1);
    // The download itself succeeds here and the content is at fault, yet the error carries the
    // same prefix and the location.
    EXPECT_NE(firstError().find("WWW download:"), std::string::npos);
    EXPECT_NE(firstError().find(server.url("/broken")), std::string::npos) << firstError();
    EXPECT_TRUE(AssetPackageManager::dictAssetPackageRefs().empty());
}

TEST_F(PackageCacheTest, APackagedTemplateUsesThePackagesMaterialSpriteClipAndTemplates) {
    engine::files::writeAtomically(packaged / "prefabs", prefabsPackage());
    // A bare name instead of a path: it finds the file in the packaged folder, and the package is
    // then looked up under that same name.
    load("prefabs", 1);
    engine::platform::PackageAssets* assets = AssetPackageManager::getAssetPackage("prefabs", 1);
    ASSERT_NE(assets, nullptr) << firstError();
    EXPECT_EQ(assets->templateNames(), (std::vector<std::string>{"Badge", "Coin"}));

    const auto coin = assets->findTemplate("Coin");
    ASSERT_NE(coin, nullptr);
    auto& clone = assets->instantiate(*coin);
    const auto* mesh = clone.getComponent<engine::MeshRenderer>();
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->sharedMaterials.size(), 1u);
    // Compares pointers: the clone must share the package's material and not hold a copy. The
    // sprite and the clip are checked in the same way.
    EXPECT_EQ(mesh->sharedMaterials[0], assets->findMaterial("Gold"));
    EXPECT_FLOAT_EQ(mesh->sharedMaterials[0]->color.g, 0.8f);
    const auto star = assets->findSprite("Star");
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(clone.getComponent<engine::SpriteRenderer>()->sprite, star);
    EXPECT_EQ(star->size(), glm::vec2(4.0f, 2.0f));
    // Counted from zero, (3, 1) is the far corner of a 4 by 2 area, so a wrong row length or a
    // lost row would be noticed.
    EXPECT_EQ(star->texture->pixel(3, 1).r, 1.0f);
    const auto ping = assets->findClip("Ping");
    ASSERT_NE(ping, nullptr);
    EXPECT_EQ(ping->samples(), 800);
    EXPECT_EQ(clone.getComponent<engine::AudioSource>()->clip(), ping);

    // Badge refers to Coin, which comes after it in the package.
    auto& badge = assets->instantiate(*assets->findTemplate("Badge"));
    EXPECT_EQ(&badge, engine::World::current().findObject("Badge"));
    // The child called "first" comes from the Coin template, so finding it under Badge shows that
    // the reference to Coin was resolved.
    EXPECT_NE(engine::World::current().findObject("/Badge/Face/first"), nullptr);

    // While loaded, the names answer in the asset library too.
    EXPECT_EQ(engine::AssetLibrary::instance().load<engine::Material>("Gold"),
              assets->findMaterial("Gold"));

    // Unloading with allObjects destroys what was cloned from it and forgets the names.
    AssetPackageManager::Unload("prefabs", 1, true);
    // Destroyed objects are looked for after a frame has passed, here and in the next test, so
    // that the destruction has taken effect.
    frames(1);
    EXPECT_EQ(engine::World::current().findObject("Coin"), nullptr);
    EXPECT_EQ(engine::World::current().findObject("Badge"), nullptr);
    EXPECT_THROW(engine::AssetLibrary::instance().load<engine::Material>("Gold"), std::exception);
}

TEST_F(PackageCacheTest, UnloadWithoutAllObjectsLeavesTheClonesAndUnloadAllEmptiesTheCache) {
    engine::files::writeAtomically(packaged / "prefabs", prefabsPackage());
    engine::files::writeAtomically(packaged / "media", prefabsPackage("media"));
    load("prefabs", 1);
    load("media", 1);
    auto* prefabs = AssetPackageManager::getAssetPackage("prefabs", 1);
    ASSERT_NE(prefabs, nullptr) << firstError();
    prefabs->instantiate(*prefabs->findTemplate("Coin"));
    // With false the clone stays in the scene, and the package is out of the table before
    // UnloadAll runs below.
    AssetPackageManager::Unload("prefabs", 1, false);
    frames(1);
    EXPECT_NE(engine::World::current().findObject("Coin"), nullptr);

    auto* media = AssetPackageManager::getAssetPackage("media", 1);
    ASSERT_NE(media, nullptr);
    media->instantiate(*media->findTemplate("Badge"));
    AssetPackageManager::UnloadAll();
    frames(1);
    EXPECT_TRUE(AssetPackageManager::dictAssetPackageRefs().empty());
    // UnloadAll destroys the clone of the package that was still loaded. The Coin survives because
    // its package had already been unloaded without its objects, so nothing links it to this call.
    EXPECT_EQ(engine::World::current().findObject("Badge"), nullptr);
    EXPECT_NE(engine::World::current().findObject("Coin"), nullptr);
}

// Gold is valid but the template asks for a material that does not exist. The whole package must
// be refused: no entry in the table, and Gold not left behind in the asset library although
// nothing is wrong with it.
TEST_F(PackageCacheTest, APackageWithABrokenTemplateIsNotKeptAndNamesTheFile) {
    engine::files::writeAtomically(
        packaged / "broken",
        engine::platform::writeAssetPackage(
            {{"materials/Gold.material.json", bytesOf(R"({ "shader": "Lit" })")},
             {"templates/Bad.template.json", bytesOf(R"({ "name": "Bad", "components": [
                 { "type": "engine::MeshRenderer", "materials": ["material:Nowhere"] } ] })")}}));
    load("broken", 1);
    EXPECT_TRUE(AssetPackageManager::dictAssetPackageRefs().empty());
    EXPECT_NE(firstError().find("templates/Bad.template.json"), std::string::npos) << firstError();
    EXPECT_THROW(engine::AssetLibrary::instance().load<engine::Material>("Gold"), std::exception);
}

TEST_F(PackageCacheTest, PackagedSpritesAreCheckedLikeSpritesFromTheDataFolder) {
    // A zero width with a height is no sprite, from a package as from the data folder.
    engine::files::writeAtomically(
        packaged / "thin",
        engine::platform::writeAssetPackage(
            {{"sprites/Bar.png", pngOf(0xffffffffu)},
             {"sprites/Bar.sprite.json", bytesOf(R"({ "rect": [0, 0, 0, 2] })")}}));
    load("thin", 1);
    EXPECT_TRUE(AssetPackageManager::dictAssetPackageRefs().empty());
    // The message has to name the file inside the package and the field, here a rect of width 0
    // and height 2.
    EXPECT_NE(firstError().find("sprites/Bar.sprite.json: rect: the rectangle"), std::string::npos)
        << firstError();
}

TEST_F(PackageCacheTest, ALocationThatSaysTimeDoesNotTurnOtherErrorsIntoTimeOuts) {
    // The folder name "runtime" contains "time" and the location is part of the error text, so
    // recognising a time-out by searching the message for that word would mistake this missing
    // file for one.
    const std::string missing = (packaged / "runtime" / "prefabs").string();
    load(missing, 1);
    EXPECT_FALSE(log.contains("Time out Asset Bundles"));
    EXPECT_NE(firstError().find("WWW download:"), std::string::npos) << firstError();
    load("file://" + missing, 1);
    EXPECT_FALSE(log.contains("Time out Asset Bundles"));
    EXPECT_TRUE(AssetPackageManager::dictAssetPackageRefs().empty());
}

}  // namespace
}  // namespace BrumelGameEngine::tests
