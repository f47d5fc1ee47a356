// Asset packages (local and remote), the loaded checks and the templates of "prefabs".
#include <algorithm>
#include <array>
#include <cctype>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/Instantiate.h"
#include "framework/resources/AssetPackageManager.h"
#include "framework/resources/ResourceManager.h"

namespace BrumelGameEngine {
namespace {

// The packages walked, in this order, when content comes straight from the app.
constexpr std::array<const char*, 13> kScheduledPackages = {
    "characters",        "characters_icon",  "characters_cut", "characters_2",
    "characters_2_icon", "characters_2_cut", "weapons",        "weapons_icon",
    "weapons_2_icon",    "weapons_2",        "characters_3",   "characters_3_icon",
    "characters_3_cut"};
// The first eight of them make up the loaded check.
constexpr std::size_t kCheckedPackages = 8;

// Looked up without a quality suffix, under the same location that LoadAssetPackages("prefabs",
// false) downloads to.
constexpr const char* kTemplatesPackage = "prefabs";

// Whether the package of a remote entry is in the package cache.
bool isCached(const MyAssetPackage& entry) {
    // The pointer turns into a bool: null means not cached. Both the url and the version take part
    // in the lookup.
    return AssetPackageManager::getAssetPackage(entry.url, entry.assetPackageDescriptor.version);
}

// The lambda takes an unsigned char because std::tolower is undefined for negative char values,
// which bytes above 127 can be.
std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

// With basePath "/data/", name "weapons" and assetQuality "HD", the variant is "/data/weapons.hd"
// and the plain package "/data/weapons". The quality is read at the time of the call, so a variant
// must be unloaded under the same assetQuality it was loaded with.
std::string ResourceManager::PackageLocation(const std::string& name, bool withVariant) const {
    std::string location = basePath + name;
    if (withVariant)
        location += "." + lowerCase(assetQuality);
    return location;
}

// The name is taken by value because a coroutine can outlive its caller's string. With
// bootstrapLoading off, the routine only logs the location and ends.
engine::Routine ResourceManager::LoadAssetPackages(std::string name, bool withVariant) {
    const std::string location = PackageLocation(name, withVariant);
    engine::log("Load " + location);
    if (bootstrapLoading)
        co_await AssetPackageManager::downloadAssetPackage(location, StreamingAssetsVersion);
}

// Builds the location and version just as LoadAssetPackages does, so withVariant must have the
// same value as in the load.
void ResourceManager::UnloadAssetPackages(std::string name, bool withVariant, bool allObjects) {
    AssetPackageManager::Unload(PackageLocation(name, withVariant), StreamingAssetsVersion,
                                allObjects);
}

// Linear search in list order: with duplicate names the first entry wins, and an unknown name
// gives nullptr. The pointer leads into assetPackages, so it must not be kept across a change of
// that list or a co_await.
const MyAssetPackage* ResourceManager::FindAssetPackage(const std::string& name) const {
    for (const MyAssetPackage& entry : assetPackages)
        if (entry.assetPackageDescriptor.BundleName == name)
            return &entry;
    return nullptr;
}

// Remote counterpart of LoadAssetPackages: url and version come from the entry in the list, not
// from basePath and StreamingAssetsVersion. A name without an entry ends the routine with no log.
engine::Routine ResourceManager::LoadAssetPackagesServer(std::string name) {
    const MyAssetPackage* entry = FindAssetPackage(name);
    if (!entry)
        co_return;
    // Copies: the list may change while the download runs.
    std::string url = entry->url;
    const int version = entry->assetPackageDescriptor.version;
    co_await AssetPackageManager::downloadAssetPackage(std::move(url), version);
}

void ResourceManager::UnloadAssetPackagesServer(std::string name, bool allObjects) {
    if (const MyAssetPackage* entry = FindAssetPackage(name))
        AssetPackageManager::Unload(entry->url, entry->assetPackageDescriptor.version, allObjects);
}

// The callback runs right after the routine is started, without waiting for the downloads to
// finish. Its true means "started"; checkAllAssetPackagesIsLoaded tells how far the packages have
// come.
void ResourceManager::loadFirstAssetPackages(Callback_OperationDone cbk) {
    startRoutine(DownloadScheduleRoutine());
    if (cbk)
        cbk(true);
}

// Downloads one package at a time, each awaited before the next. The schedule holds copies of the
// entries, so assetPackages may change during the waits without breaking the loop.
engine::Routine ResourceManager::DownloadScheduleRoutine() {
    std::vector<MyAssetPackage> schedule;
    if (bootstrapLoading) {
        schedule = assetPackages;
    } else {
        // Only this fixed list is walked, in its own order rather than that of assetPackages.
        // Names without an entry are skipped.
        for (const char* name : kScheduledPackages)
            if (const MyAssetPackage* entry = FindAssetPackage(name))
                schedule.push_back(*entry);
    }
    for (const MyAssetPackage& entry : schedule) {
        engine::log("Start Download " + entry.assetPackageDescriptor.BundleName);
        co_await AssetPackageManager::downloadAssetPackage(entry.url,
                                                           entry.assetPackageDescriptor.version);
    }
}

// False both for a name that has no entry and for an entry that is not in the cache.
bool ResourceManager::checkAssetPackageIsLoaded(const std::string& name) const {
    const MyAssetPackage* entry = FindAssetPackage(name);
    return entry && isCached(*entry);
}

// The two modes count differently. With bootstrapLoading on, each entry is checked, so nbLoaded is
// the full number of cached packages, and an empty list gives 0 of 0 and true.
bool ResourceManager::checkAllAssetPackagesIsLoaded(int& nbLoaded, int& nbTotal) const {
    nbLoaded = 0;
    if (bootstrapLoading) {
        nbTotal = static_cast<int>(assetPackages.size());
        bool all = true;
        for (const MyAssetPackage& entry : assetPackages) {
            if (isCached(entry))
                ++nbLoaded;
            else
                all = false;
        }
        return all;
    }
    nbTotal = static_cast<int>(kCheckedPackages);
    // Stops at the first package not loaded, so nbLoaded is the length of the loaded run at the
    // start. If "characters_cut", the third name, is absent, the result is false with 2 of 8, even
    // if later ones are cached.
    for (std::size_t i = 0; i < kCheckedPackages; ++i) {
        if (!checkAssetPackageIsLoaded(kScheduledPackages[i]))
            return false;
        ++nbLoaded;
    }
    return true;
}

engine::platform::PackageAssets* ResourceManager::TemplatesPackage() const {
    return AssetPackageManager::getAssetPackage(basePath + kTemplatesPackage,
                                                StreamingAssetsVersion);
}

// Gives null when the templates package is not in the cache, so callers must check the result
// before using it.
engine::AssetRef<engine::Template> ResourceManager::GetTemplate(
    const std::string& templateName) const {
    const engine::platform::PackageAssets* prefabs = TemplatesPackage();
    return prefabs ? prefabs->findTemplate(templateName) : nullptr;
}

// With bootstrapLoading on, the given template serves only for its name: the clone is made from
// the template of that name in the package. With it off, the given template is cloned directly.
// Null comes back for an empty reference or a failed lookup.
engine::SceneObject* ResourceManager::InstantiateTemplate(
    const engine::AssetRef<engine::Template>& original) {
    if (!bootstrapLoading)
        return original ? &engine::instantiate(*original) : nullptr;
    if (!original)
        return nullptr;
    engine::platform::PackageAssets* prefabs = TemplatesPackage();
    const engine::AssetRef<engine::Template> packaged =
        prefabs ? prefabs->findTemplate(original->name()) : nullptr;
    if (!packaged) {
        engine::logError("Template " + original->name() + " is not in the package " +
                         kTemplatesPackage);
        return nullptr;
    }
    // Cloned through the package, so that unloading it with allObjects destroys the clone.
    return &prefabs->instantiate(*packaged);
}

// Can be called again: the former instance is destroyed first. The reference is then cleared, so a
// failure below leaves it empty instead of pointing to a destroyed object.
void ResourceManager::InstantiateRefSpriteManager() {
    if (refSpriteManagerInstance)
        engine::destroy(*refSpriteManagerInstance);
    refSpriteManagerInstance = {};
    if (bootstrapLoading) {
        if (engine::SceneObject* clone = InstantiateTemplate(refSpriteManagerLight))
            refSpriteManagerInstance = clone;
    } else {
        engine::AssetRef<engine::Template> found;
        // Without packages, the template is read from its file in the app's data. An unreadable
        // file and a parse error both leave `found` empty and end in the error below; a parse
        // error also logs its own message.
        const auto file = engine::paths::packagedDataPath() / "resources" / "Prefabs" /
                          "RefSpriteManager.template.json";
        if (const auto text = engine::files::readText(file)) {
            try {
                found = engine::Template::fromText(*text, file.string(), "RefSpriteManager");
            } catch (const std::exception& e) {
                engine::logError(e.what());
            }
        }
        if (found)
            refSpriteManagerInstance = &engine::instantiate(*found, transform().parent());
        else
            engine::logError("Cannot instantiate RefSpriteManager");
    }
    // Set on both paths, even when no clone was made. Test refSpriteManagerInstance to know
    // whether there is one.
    refSpriteManagerInstantiate = true;
}

}  // namespace BrumelGameEngine
