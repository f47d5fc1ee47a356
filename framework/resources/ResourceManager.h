#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WiredEvent.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "framework/core/Callbacks.h"
#include "framework/core/GameVersionData.h"
#include "framework/core/Singleton.h"
#include "framework/resources/Callback_load.h"
#include "framework/resources/MyAssetPackage.h"

namespace engine {
struct DeviceFigures;
}
namespace engine::platform {
class PackageAssets;
}  // namespace engine::platform

namespace BrumelGameEngine {

// Content that does not live in the level scenes: the texture quality for this device, the
// asset packages loaded at start-up from the packaged data folder, scenes loaded and
// unloaded by name for the menus, templates cloned from the package "prefabs", and a queue
// of load steps that run one after the other with progress and failure reports.
// `callbackReady` fires once the start-up packages are in and the splash time has passed.
class ResourceManager : public Utility::Singleton<ResourceManager> {
    ENGINE_TYPE("BrumelGameEngine::ResourceManager", Utility::Singleton<ResourceManager>)
public:
    static void describe(engine::TypeInfo<ResourceManager>& t);

    std::string assetQuality = "HD";
    std::string plateformeQualityVersion = "_Android_HD";
    Callback cbkProgressOneStep;
    int StreamingAssetsVersion = 1;
    bool CleanAssetPackagesCache = false;
    bool forceQuality = true;
    bool bootstrapLoading = false;
    std::vector<std::string> assetPackagesToLoad;
    std::vector<std::string> assetPackagesVariantToLoad;
    std::string basePath;
    bool refSpriteManagerInstantiate = false;
    engine::Ref<engine::SceneObject> refSpriteManagerInstance;
    engine::AssetRef<engine::Template> refSpriteManagerLight;
    float splashscreenDisplayTime = 0.5f;
    engine::WiredEvent callbackReady;
    std::shared_ptr<GameVersionData> configIni;
    std::vector<MyAssetPackage> assetPackages;
    int vRamMinForHD = 98;

    // Start-up and quality (ResourceManagerStartup.cpp).
    void onCreate() override;
    void onFirstFrame() override;
    void onAppQuit() override;
    // Logs the device figures and picks "HD" or "SD" for them (unless forceQuality).
    void ChooseQuality(const engine::DeviceFigures& device);
    void SetQuality(std::string suffix);
    void iOSMemoryWarningReceiver(std::string msg);

    // Packages and templates (ResourceManagerPackages.cpp).
    engine::Routine LoadAssetPackages(std::string name, bool withVariant);
    void UnloadAssetPackages(std::string name, bool withVariant, bool allObjects);
    engine::Routine LoadAssetPackagesServer(std::string name);
    void UnloadAssetPackagesServer(std::string name, bool allObjects);
    void loadFirstAssetPackages(Callback_OperationDone cbk);
    bool checkAssetPackageIsLoaded(const std::string& name) const;
    bool checkAllAssetPackagesIsLoaded(int& nbLoaded, int& nbTotal) const;
    // The template of that name in the loaded package "prefabs", or none.
    engine::AssetRef<engine::Template> GetTemplate(const std::string& templateName) const;
    // A clone of the packaged template of the same name when loading from packages, else of
    // `original` itself. Null when there is nothing to clone.
    engine::SceneObject* InstantiateTemplate(const engine::AssetRef<engine::Template>& original);
    void InstantiateRefSpriteManager();
    // Where the package `name` is looked for: basePath + name, plus "." and the quality in
    // lower case for a variant ("weapons.hd").
    std::string PackageLocation(const std::string& name, bool withVariant) const;

    // The load-function queue (ResourceManagerLoadQueue.cpp).
    void AddLoadFunctionToQueue(Callback_load func);
    int StartLoadFunctionQueue(Callback_OperationDone _checkServerFilesCbk);
    void StopLoadFunctionQueue();
    bool LoadFunctionQueueIsStarted() const { return functionQueueLoadIsStarted; }
    std::size_t QueuedLoadFunctions() const { return functionQueue.size(); }

    // Scenes (ResourceManagerScenes.cpp). Both end at once when there is nothing to do (the
    // scene is already loaded, or not loaded, or no scene of that name exists); otherwise
    // they end in the frame the load or unload is done. They do not touch the manager once
    // started, so any behaviour may run them.
    engine::Routine LoadScene(std::string id, engine::LoadMode sceneMode);
    engine::Routine UnloadScene(std::string id);
    // Starts LoadScene on the manager without waiting for it.
    static void LoadLevel(std::string id, engine::LoadMode sceneMode);

private:
    engine::Routine StartUpRoutine();
    engine::Routine DownloadScheduleRoutine();
    // The first entry of assetPackages with that BundleName, or null.
    const MyAssetPackage* FindAssetPackage(const std::string& name) const;
    // The loaded package "prefabs" at the current version, or null.
    engine::platform::PackageAssets* TemplatesPackage() const;

    void NextLoadStep(bool isDone);
    void ShowLoadingIndicator();
    void HideLoadingIndicatorAndUnlockMenus();
    void HideLoadingIndicator();

    Callback_OperationDone checkServerFilesCbk;
    int stepCheckServerFiles = 0;
    std::deque<Callback_load> functionQueue;
    bool functionQueueLoadIsStarted = false;
    // Which run of the queue a step's completion belongs to: a step that reports after its
    // run was stopped is ignored.
    unsigned queueRun = 0;
};

}  // namespace BrumelGameEngine
