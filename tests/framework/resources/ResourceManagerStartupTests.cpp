// Start-up: the quality chosen for the device, the start-up packages, readiness after the
// splash wait, and the templates of "prefabs".
#include <gtest/gtest.h>

#include "engine/core/TypeInfo.h"
#include "engine/scene/Instantiate.h"
#include "framework/resources/ResourceTestSupport.h"
#include "framework/resources/TestPackages.h"

namespace BrumelGameEngine::tests {
namespace {

using engine::DeviceFigures;

// Sizes are in pixels and memory in megabytes. Figures not listed here, such as the maximum
// texture size, keep their defaults.
DeviceFigures device(int width, int height, int videoMB, int systemMB, bool etc2 = true) {
    DeviceFigures figures;
    figures.screenWidth = width;
    figures.screenHeight = height;
    figures.videoMemoryMB = videoMB;
    figures.systemMemoryMB = systemMB;
    figures.supportsEtc2Rgba8 = etc2;
    return figures;
}

// One device with the expected outcome. The quality string is also the expected ending of the
// platform version, and forcedAfter is the value forceQuality should have once the choice is made.
struct QualityCase {
    const char* what;
    DeviceFigures device;
    const char* quality;
    bool forcedAfter;
};

class QualityTest : public ResourceTest, public ::testing::WithParamInterface<QualityCase> {};

TEST_P(QualityTest, PicksHDOnlyForABigScreenWithEnoughMemory) {
    const QualityCase& c = GetParam();
    // The choice is only made with forceQuality off. "XX" is neither of the two results, so an
    // untouched setting cannot pass as a chosen one.
    ResourceManager& manager = makeManager([](ResourceManager& m) {
        m.forceQuality = false;
        m.assetQuality = "XX";
    });
    manager.ChooseQuality(c.device);
    EXPECT_EQ(manager.assetQuality, c.quality);
    EXPECT_EQ(manager.plateformeQualityVersion, std::string("_Android_") + c.quality);
    EXPECT_EQ(manager.forceQuality, c.forcedAfter);
    EXPECT_TRUE(log.contains(std::string("Set quality ") + c.quality));
}

// The cases sit on either side of each limit: a width above 1136, at least 98 MB of video memory
// and at least 196 MB of system memory. Without ETC2 the memory limits become 3 * 98 = 294 and 3 *
// 196 = 588. Too little system memory also turns forceQuality on, while too little video memory or
// too small a screen leaves it off.
INSTANTIATE_TEST_SUITE_P(
    Devices, QualityTest,
    ::testing::Values(QualityCase{"1136x640 is not enough however much memory",
                                  device(1136, 640, 4096, 8192), "SD", false},
                      QualityCase{"one pixel more with just enough memory",
                                  device(1137, 640, 98, 196), "HD", false},
                      QualityCase{"video memory one short", device(1137, 640, 97, 4096), "SD",
                                  false},
                      QualityCase{"system memory one short: kept from then on",
                                  device(1137, 640, 98, 195), "SD", true},
                      QualityCase{"without ETC2 the minimum is tripled",
                                  device(1137, 640, 294, 588, false), "HD", false},
                      QualityCase{"without ETC2, 98/196 is not enough",
                                  device(1137, 640, 293, 588, false), "SD", false},
                      QualityCase{"without ETC2 the system memory is short",
                                  device(1137, 640, 294, 587, false), "SD", true}));

TEST_F(ResourceTest, ForcedQualityKeepsTheSettingAndTheFiguresAreLogged) {
    ResourceManager& manager = makeManager([](ResourceManager& m) { m.assetQuality = "SD"; });
    // The screen and both memory sizes would be enough for HD even with the tripled limits, so
    // only the forced setting can explain the SD result.
    DeviceFigures figures = device(2000, 1000, 4096, 8192, false);
    figures.maxTextureSize = 2048;
    manager.ChooseQuality(figures);
    EXPECT_EQ(manager.assetQuality, "SD");
    // The limit is still adjusted for the missing ETC2 support, 3 * 98 = 294, although the forced
    // quality does not depend on it.
    EXPECT_EQ(manager.vRamMinForHD, 294);
    EXPECT_TRUE(log.inOrder(
        {"VRAM available: 4096", "RAM available 8192", "Max texture size 2048", "Set quality SD"}));
}

// A listener for callbackReady.
class ReadyProbe : public engine::Behaviour {
    ENGINE_TYPE("Test::ReadyProbe", engine::Behaviour)
public:
    // Makes the method known by name, as callbackReady is given the text "Ready" and not a
    // function pointer.
    static void describe(engine::TypeInfo<ReadyProbe>& t) { t.method("Ready", &ReadyProbe::Ready); }
    // A count and not a flag, so that a second signal would show.
    int ready = 0;
    void Ready() { ++ready; }
};

class StartupTest : public ResourceTest {
protected:
    StartupTest() {
        engine::registerType<ReadyProbe>();
        // A plain package is stored under its bare name, while a variant carries the quality as a
        // suffix. Only the "sd" variant of media is written, so these tests depend on SD being
        // chosen.
        engine::files::writeAtomically(packaged / "prefabs", prefabsPackage());
        engine::files::writeAtomically(packaged / "media.sd", prefabsPackage("media"));
        probe = &engine::createObject("Listener").addComponent<ReadyProbe>();
        // Start-up reads the device figures by itself, so they are set before a manager is made.
        // 640 x 960 leads to SD whatever the memory.
        engine::DeviceInfo::setOverride(device(640, 960, 512, 2048));
    }

    // Lists one plain package and one variant package, and leaves bootstrapLoading alone so that
    // start-up has to switch it on itself. The settings are applied through the callback given to
    // makeManager.
    ResourceManager& startManager() {
        return makeManager([this](ResourceManager& m) {
            m.forceQuality = false;
            m.assetPackagesToLoad = {"prefabs"};
            m.assetPackagesVariantToLoad = {"media"};
            m.splashscreenDisplayTime = 0.5f;
            m.callbackReady.add(*probe, "Ready");
        });
    }
    // The full path under which a loaded package is looked up. basePath already ends in a slash,
    // so the name is simply appended.
    std::string location(const ResourceManager& m, const std::string& name) const {
        return m.basePath + name;
    }

    ReadyProbe* probe = nullptr;
};

TEST_F(StartupTest, CreationReadsTheVersionDataAndThePackagedDataFolder) {
    ResourceManager& manager = startManager();
    // No frame has run, so the version and the base path are already set by creation and do not
    // wait for start-up.
    EXPECT_EQ(manager.StreamingAssetsVersion, kStreamingVersion);
    EXPECT_EQ(manager.basePath, packaged.string() + "/");
    EXPECT_TRUE(
        log.inOrder({"Awake ResourceManager", "asset streaming path: " + manager.basePath}));
    EXPECT_EQ(ResourceManager::Instance(), &manager);
}

TEST_F(StartupTest, LoadsTheListedPackagesThenSignalsReadyAfterTheSplashWait) {
    ResourceManager& manager = startManager();
    // The start-up routine begins in this first frame; its opening log lines and the chosen
    // quality can be checked after it.
    frames(1);
    EXPECT_TRUE(log.containsError("You forgot to set bootstraploading, doing for you!"));
    EXPECT_TRUE(manager.bootstrapLoading);
    EXPECT_EQ(manager.assetQuality, "SD");  // 640 x 960 is too small for HD
    const std::string prefabs = location(manager, "prefabs");
    // The variant was listed as plain "media"; the manager adds the suffix that goes with SD.
    const std::string media = location(manager, "media.sd");
    EXPECT_TRUE(log.inOrder({"Start Resources manager", "Set quality SD", "Current Asset Version 3",
                             "Load " + prefabs}));

    // Packages one after the other, then 0.5 s of game time, then the signal.
    int readyAt = -1;
    // Stops at the first frame with a signal, or after 120 frames, in which case readyAt stays at
    // -1 and the assertion below fails.
    for (int frame = 1; frame <= 120 && readyAt < 0; ++frame) {
        frames(1);
        if (probe->ready)
            readyAt = frame;
    }
    ASSERT_GT(readyAt, 0);
    EXPECT_EQ(probe->ready, 1);
    // The splash wait of 0.5 s alone takes 30 frames at 1/60 s each, so an earlier signal would
    // mean the wait was cut short.
    EXPECT_GE(readyAt, 30);
    EXPECT_TRUE(log.inOrder({"Load " + prefabs, "Load " + media}));
    EXPECT_NE(AssetPackageManager::getAssetPackage(prefabs, kStreamingVersion), nullptr);
    EXPECT_NE(AssetPackageManager::getAssetPackage(media, kStreamingVersion), nullptr);
    // Runs on for a while to show that readiness is signalled once and not repeated.
    frames(60);
    EXPECT_EQ(probe->ready, 1);
}

TEST_F(StartupTest, AMissingPackageStillEndsInReadiness) {
    // The missing package comes first in the list, so the second one loads only if start-up
    // carries on after a failure. bootstrapLoading is set beforehand, which keeps the error
    // message away.
    ResourceManager& manager = makeManager([this](ResourceManager& m) {
        m.bootstrapLoading = true;
        m.assetPackagesToLoad = {"nowhere", "prefabs"};
        // Without a splash wait, ten frames are enough for both packages and the signal.
        m.splashscreenDisplayTime = 0.0f;
        m.callbackReady.add(*probe, "Ready");
    });
    frames(10);
    EXPECT_FALSE(log.containsError("You forgot to set bootstraploading, doing for you!"));
    EXPECT_EQ(probe->ready, 1);
    EXPECT_NE(AssetPackageManager::getAssetPackage(location(manager, "prefabs"), 3), nullptr);
    EXPECT_EQ(AssetPackageManager::getAssetPackage(location(manager, "nowhere"), 3), nullptr);
}

TEST_F(StartupTest, TemplatesComeFromThePrefabsPackageWhenLoadingFromPackages) {
    ResourceManager& manager = startManager();
    EXPECT_EQ(manager.GetTemplate("Coin"), nullptr);  // not loaded yet
    // Leaves time for the listed packages to load; until then the lookup above gives null.
    frames(60);
    const auto coin = manager.GetTemplate("Coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(manager.GetTemplate("Nothing"), nullptr);

    // A template of the same name made elsewhere: the packaged one is cloned.
    auto holder = std::make_unique<engine::Scene>("template:Coin");
    // This local Coin has no children, while the packaged one has a child called "first". The
    // child tells which of the two was cloned.
    holder->createObject("Coin");
    const auto local = std::make_shared<engine::Template>(std::move(holder));
    // Only the name of the given template matters here: while loading from packages, the manager
    // clones the packaged template of that name.
    engine::SceneObject* clone = manager.InstantiateTemplate(local);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->name(), "Coin");
    EXPECT_NE(engine::World::current().findObject("/Coin/first"), nullptr);

    // Without packages the template itself is cloned.
    manager.bootstrapLoading = false;
    engine::SceneObject* plain = manager.InstantiateTemplate(local);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->transform().childCount(), 0);

    // Unloading the package with its objects takes the packaged clone only.
    manager.UnloadAssetPackages("prefabs", false, true);
    frames(1);
    EXPECT_EQ(manager.GetTemplate("Coin"), nullptr);
    EXPECT_EQ(engine::World::current().findObject("/Coin/first"), nullptr);
    EXPECT_NE(engine::World::current().findObject("Coin"), nullptr);
}

TEST_F(StartupTest, QuitUnloadsEveryPackage) {
    ResourceManager& manager = startManager();
    frames(60);
    // Makes sure there is something to unload; with an empty registry the final check would prove
    // nothing.
    ASSERT_FALSE(AssetPackageManager::dictAssetPackageRefs().empty());
    // The quit hook is called directly, so its effect can be checked while the test is still
    // running.
    manager.onAppQuit();
    EXPECT_TRUE(log.contains("Resource Manager on Application Quit"));
    EXPECT_TRUE(AssetPackageManager::dictAssetPackageRefs().empty());
}

TEST_F(ResourceTest, LoadedChecksOverTheRemoteList) {
    ResourceManager& manager = makeManager();
    // Starting at -1 shows that the check writes both counts, even when they are zero.
    int loaded = -1, total = -1;
    // With this on, the check walks the manager's own list of remote packages. That list is empty
    // here, so zero of zero counts as all loaded.
    manager.bootstrapLoading = true;
    EXPECT_TRUE(manager.checkAllAssetPackagesIsLoaded(loaded, total));
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(total, 0);

    // With this off, the check goes by a fixed set of eight names instead, none of which is loaded
    // yet.
    manager.bootstrapLoading = false;
    EXPECT_FALSE(manager.checkAllAssetPackagesIsLoaded(loaded, total));
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(total, 8);
    EXPECT_FALSE(manager.checkAssetPackageIsLoaded("characters"));
}

}  // namespace
}  // namespace BrumelGameEngine::tests

namespace BrumelGameEngine::tests {
namespace {

// Remote packages by name: the download schedule and the loaded checks.
class RemotePackagesTest : public ResourceTest {
protected:
    // Writes two real packages. There is deliberately no file for "missing.pack", which a test
    // below uses as a failing entry.
    RemotePackagesTest() {
        engine::files::writeAtomically(packaged / "characters.pack", prefabsPackage("c"));
        engine::files::writeAtomically(packaged / "weapons.pack", prefabsPackage("w"));
    }
    // Makes a remote entry whose address is just a file name in the packaged folder, so a download
    // needs no network.
    static MyAssetPackage remote(const std::string& name, const std::string& url) {
        MyAssetPackage entry(MyAssetPackageDescriptor{name, 2, false, false});
        entry.assignAssetPackage(url);
        return entry;
    }
};

TEST_F(RemotePackagesTest, TheScheduleLoadsEveryEntryInOrderAndTheChecksCountThem) {
    ResourceManager& manager = makeManager();
    manager.bootstrapLoading = true;
    manager.assetPackages = {remote("weapons", "weapons.pack"),
                             remote("characters", "characters.pack"),
                             remote("missing", "missing.pack")};
    // Empty until the callback runs, which keeps "not called" apart from "called with false".
    std::optional<bool> told;
    manager.loadFirstAssetPackages([&](bool isDone) { told = isDone; });
    // The callback answers for the schedule and not for the packages: it says true before any of
    // them has loaded, and although one of them will fail.
    EXPECT_EQ(told, true);  // at once, without waiting
    frames(20);
    EXPECT_TRUE(log.inOrder(
        {"Start Download weapons", "Start Download characters", "Start Download missing"}));
    // Asked by entry name, not by file name. A failed entry and a name that is not in the list
    // both give false.
    EXPECT_TRUE(manager.checkAssetPackageIsLoaded("weapons"));
    EXPECT_FALSE(manager.checkAssetPackageIsLoaded("missing"));
    EXPECT_FALSE(manager.checkAssetPackageIsLoaded("unknown"));
    int loaded = 0, total = 0;
    EXPECT_FALSE(manager.checkAllAssetPackagesIsLoaded(loaded, total));
    EXPECT_EQ(loaded, 2);  // the walk goes on past the missing one
    EXPECT_EQ(total, 3);

    // After the unload the entry is still listed, but its check turns false again.
    manager.UnloadAssetPackagesServer("weapons", false);
    EXPECT_FALSE(manager.checkAssetPackageIsLoaded("weapons"));
}

TEST_F(RemotePackagesTest, StraightFromTheAppOnlyTheKnownNamesAreScheduledInTheirOrder) {
    ResourceManager& manager = makeManager();
    manager.bootstrapLoading = false;
    // "other" points to a file that exists, so it can only be left out because of its name.
    // Characters is listed last but has to start first, which shows that the list order is not
    // used.
    manager.assetPackages = {remote("weapons", "weapons.pack"), remote("other", "weapons.pack"),
                             remote("characters", "characters.pack")};
    // An empty callback is accepted when nobody needs the answer.
    manager.loadFirstAssetPackages({});
    frames(20);
    EXPECT_TRUE(log.inOrder({"Start Download characters", "Start Download weapons"}));
    EXPECT_FALSE(log.contains("Start Download other"));
    // The check stops at the first of its eight names that is missing. (The start-up routine
    // has switched to packages meanwhile.)
    manager.bootstrapLoading = false;
    int loaded = 0, total = 0;
    EXPECT_FALSE(manager.checkAllAssetPackagesIsLoaded(loaded, total));
    // Two packages were scheduled, yet the count is 1 because the walk ends at the first gap.
    // Walking the manager's own list, as in the test above, would have gone on past it.
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(total, 8);
}

}  // namespace
}  // namespace BrumelGameEngine::tests
