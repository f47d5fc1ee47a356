// Creation, the start-up routine, the quality choice and the app's memory and quit events.
#include <exception>

#include "engine/core/Asset.h"
#include "engine/core/DeviceInfo.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/platform/packages/PackageRequest.h"
#include "framework/resources/AssetPackageManager.h"
#include "framework/resources/ResourceManager.h"

namespace BrumelGameEngine {
namespace {

// More pixels than a 1136 x 640 screen are needed for HD.
constexpr long long kMinPixelsForHD = 1136LL * 640LL + 1;

// There is no editor: every run counts as a device build, which loads from packages.
constexpr bool kRunningInEditor = false;

}  // namespace

// The strings are the names under which type data knows the members, so renaming one also affects
// the data that uses it. The fields tagged Runtime are filled in by the manager's own code.
void ResourceManager::describe(engine::TypeInfo<ResourceManager>& t) {
    t.field("assetQuality", &ResourceManager::assetQuality)
        .field("CleanAssetPackagesCache", &ResourceManager::CleanAssetPackagesCache)
        .field("forceQuality", &ResourceManager::forceQuality)
        .field("bootstrapLoading", &ResourceManager::bootstrapLoading)
        .field("assetPackagesToLoad", &ResourceManager::assetPackagesToLoad)
        .field("assetPackagesVariantToLoad", &ResourceManager::assetPackagesVariantToLoad)
        .field("refSpriteManagerLight", &ResourceManager::refSpriteManagerLight)
        .field("splashscreenDisplayTime", &ResourceManager::splashscreenDisplayTime)
        .field("callbackReady", &ResourceManager::callbackReady)
        .field("vRamMinForHD", &ResourceManager::vRamMinForHD)
        .field("plateformeQualityVersion", &ResourceManager::plateformeQualityVersion,
               engine::Usage::Runtime)
        .field("StreamingAssetsVersion", &ResourceManager::StreamingAssetsVersion,
               engine::Usage::Runtime)
        .field("basePath", &ResourceManager::basePath, engine::Usage::Runtime)
        .field("refSpriteManagerInstantiate", &ResourceManager::refSpriteManagerInstantiate,
               engine::Usage::Runtime)
        .field("refSpriteManagerInstance", &ResourceManager::refSpriteManagerInstance,
               engine::Usage::Runtime)
        .method("SetQuality", &ResourceManager::SetQuality)
        .method("iOSMemoryWarningReceiver", &ResourceManager::iOSMemoryWarningReceiver);
}

// Sets basePath and StreamingAssetsVersion, which the package loads of StartUpRoutine depend on.
void ResourceManager::onCreate() {
    engine::log("Awake ResourceManager");
    Singleton<ResourceManager>::onCreate();
    assetPackages.clear();
    functionQueue.clear();
    // The closing slash is needed because PackageLocation appends the package name directly.
    basePath = engine::paths::packagedDataPath().string() + "/";
    engine::log("asset streaming path: " + basePath);
    // A failed load is logged and not passed on, so start-up continues. If configIni is then
    // empty, StreamingAssetsVersion keeps the value it already had.
    try {
        configIni = GameVersionData::Load();
    } catch (const std::exception& e) {
        engine::logError(e.what());
    }
    if (configIni)
        StreamingAssetsVersion = configIni->streamingAssetsVersion;
    else
        engine::logError(std::string(GameVersionData::kResourceName) +
                         " is missing from the resources folder; asset packages use version " +
                         std::to_string(StreamingAssetsVersion));
}

void ResourceManager::onFirstFrame() {
    startRoutine(StartUpRoutine());
}

// The order matters: quality, cache cleaning, packages, splash wait, ready callback. Listeners of
// callbackReady can therefore count on the load routines having ended.
engine::Routine ResourceManager::StartUpRoutine() {
    engine::log("Start Resources manager");
    // Must come before the variant loads, since their location ends in the quality chosen here.
    ChooseQuality(engine::DeviceInfo::current());
    // Done before the downloads, or it would clear the packages just fetched.
    if (CleanAssetPackagesCache)
        engine::platform::clearPackageCache();
    engine::log("Current Asset Version " + std::to_string(StreamingAssetsVersion));

    // kRunningInEditor is false, so this block runs whatever the setting of bootstrapLoading.
    if (!kRunningInEditor || bootstrapLoading) {
        if (!bootstrapLoading)
            engine::logError("You forgot to set bootstraploading, doing for you!");
        // Must be set before the loops: LoadAssetPackages downloads only while this flag is on.
        bootstrapLoading = true;
        // Copies: a listener of a finished load may change the lists.
        const std::vector<std::string> plain = assetPackagesToLoad;
        for (const std::string& name : plain)
            co_await LoadAssetPackages(name, false);
        const std::vector<std::string> variants = assetPackagesVariantToLoad;
        for (const std::string& name : variants)
            co_await LoadAssetPackages(name, true);
    }
    // The wait starts after the last load, so the splash time is added to the loading time.
    co_await engine::seconds(splashscreenDisplayTime);
    callbackReady.invoke();
}

// HD needs a big enough screen, enough video memory and enough system memory. With vRamMinForHD at
// 512, that is 512 MB of video and 1024 MB of system memory; without ETC2 support the minimum
// becomes 1536, so 1536 MB and 3072 MB.
void ResourceManager::ChooseQuality(const engine::DeviceFigures& device) {
    // Changes the field itself, so the raised minimum stays in force after this call.
    if (!device.supportsEtc2Rgba8)
        vRamMinForHD *= 3;
    engine::log("VRAM available: " + std::to_string(device.videoMemoryMB));
    engine::log("RAM available " + std::to_string(device.systemMemoryMB));
    engine::log("Max texture size " + std::to_string(device.maxTextureSize));

    std::string suffix = assetQuality;
    // A forced quality skips the tests below and keeps the assetQuality already set.
    if (!forceQuality) {
        // Widened before multiplying, so a large screen cannot overflow int. A 1136 x 640 screen
        // gives 727040, one below the limit, and counts as small; 1920 x 1080 gives 2073600 and
        // passes.
        const long long pixels = static_cast<long long>(device.screenWidth) *
                                 static_cast<long long>(device.screenHeight);
        const bool bigScreen = pixels >= kMinPixelsForHD;
        const bool enoughVideoMemory = device.videoMemoryMB >= vRamMinForHD;
        // Half the system memory must cover the minimum.
        const bool enoughSystemMemory =
            static_cast<long long>(device.systemMemoryMB) >= 2LL * vRamMinForHD;
        suffix = bigScreen && enoughVideoMemory && enoughSystemMemory ? "HD" : "SD";
        // When system memory alone rules out HD, SD is also locked in: a later ChooseQuality would
        // keep it without testing again.
        if (bigScreen && enoughVideoMemory && !enoughSystemMemory)
            forceQuality = true;
    }
    SetQuality(suffix);
}

// "HD" gives plateformeQualityVersion "_Android_HD". That string is built first because the move
// below leaves suffix unspecified. PackageLocation reads assetQuality, so a change here redirects
// later variant loads and unloads.
void ResourceManager::SetQuality(std::string suffix) {
    engine::log("Set quality " + suffix);
    plateformeQualityVersion = "_Android_" + suffix;
    assetQuality = std::move(suffix);
}

// The message is ignored: a warning of any text drops the unused assets. Asset packages are not
// unloaded here.
void ResourceManager::iOSMemoryWarningReceiver(std::string /*msg*/) {
    engine::log("Free Memory");
    engine::AssetLibrary::instance().unloadUnusedAssets();
}

// Unloads the packages of the whole AssetPackageManager, not just those this manager asked for.
void ResourceManager::onAppQuit() {
    engine::log("Resource Manager on Application Quit");
    AssetPackageManager::UnloadAll();
}

}  // namespace BrumelGameEngine
