/*
 * Loads asset packages and keeps them in one map keyed by location and version, which the load,
 * look-up and unload calls share. A load waits for its request frame by frame, turns the received
 * package into assets and stores them only on success. A failure therefore leaves no entry, and a
 * later call for the same package requests it again.
 */
#include "framework/resources/AssetPackageManager.h"

#include <stdexcept>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/platform/packages/PackageRequest.h"

namespace BrumelGameEngine {

std::map<std::string, AssetPackageManager::AssetPackageRef>&
AssetPackageManager::dictAssetPackageRefs() {
    static std::map<std::string, AssetPackageRef> refs;
    return refs;
}

namespace {

// A failed request counts as timed out when its text says "time". The text may name the
// package's location, which must not count: a package under ".../runtime/" that is simply
// missing is an error, not a time-out.
bool saysTimedOut(std::string text, const std::string& location) {
    std::string_view place = location;
    if (place.starts_with("file://"))
        place.remove_prefix(7);
    for (const std::string_view named : {std::string_view(location), place}) {
        // Searching for an empty string succeeds at position 0 and erasing nothing changes
        // nothing, so without this skip the loop below would never end.
        if (named.empty())
            continue;
        for (std::size_t at = text.find(named); at != std::string::npos; at = text.find(named))
            text.erase(at, named.size());
    }
    return text.find("time") != std::string::npos;
}

}  // namespace

std::string AssetPackageManager::Key(const std::string& url, int version) {
    return url + std::to_string(version);
}

// The arguments are taken by value because the routine outlives the call: it still uses them after
// frames of waiting.
engine::Routine AssetPackageManager::downloadAssetPackage(std::string url, int version) {
    const std::string key = Key(url, version);
    if (dictAssetPackageRefs().count(key)) {
        co_await engine::nextFrame();
        co_return;
    }
    std::unique_ptr<engine::platform::PackageRequest> request =
        engine::platform::PackageRequest::start(url, version);
    while (!request->isDone())
        co_await engine::nextFrame();
    for (const auto& [name, value] : request->responseHeaders())
        engine::log(name + "=" + value);

    // Starts as the request's own text and is replaced by the exception's when the package arrives
    // but fails to load.
    std::string error = request->error();
    std::shared_ptr<engine::platform::PackageAssets> assets;
    if (!request->failed()) {
        try {
            assets = engine::platform::PackageAssets::load(request->package());
        } catch (const std::exception& e) {
            error = e.what();
        }
    }
    // Empty both when the request failed and when loading threw, so the two failures are told
    // apart by asking the request again.
    if (!assets) {
        // Only the request itself can time out; a package that arrived but cannot be used
        // is an error whatever its text says.
        if (request->failed() && saysTimedOut(error, request->location())) {
            engine::log("Time out Asset Bundles");
            co_return;
        }
        throw std::runtime_error("WWW download:" + error + " " + request->location());
    }
    AssetPackageRef ref(url, version);
    ref.assetPackage = std::move(assets);
    dictAssetPackageRefs().insert_or_assign(key, std::move(ref));
}

engine::platform::PackageAssets* AssetPackageManager::getAssetPackage(const std::string& url,
                                                                      int version) {
    // The map keeps its share of the ownership; callers get a plain pointer and should not hold it
    // across an unload.
    const auto found = dictAssetPackageRefs().find(Key(url, version));
    return found == dictAssetPackageRefs().end() ? nullptr : found->second.assetPackage.get();
}

void AssetPackageManager::Unload(const std::string& url, int version, bool allObjects) {
    auto& refs = dictAssetPackageRefs();
    const auto found = refs.find(Key(url, version));
    if (found == refs.end())
        return;
    // Unloading is an explicit call because dropping the pointer could not pass on allObjects.
    if (found->second.assetPackage)
        found->second.assetPackage->unload(allObjects);
    found->second.assetPackage = nullptr;
    refs.erase(found);
}

void AssetPackageManager::UnloadAll() {
    auto& refs = dictAssetPackageRefs();
    // Unlike Unload, this gives no choice: objects cloned from the packages go too.
    for (auto& [key, ref] : refs) {
        if (ref.assetPackage)
            ref.assetPackage->unload(true);
        ref.assetPackage = nullptr;
    }
    refs.clear();
}

}  // namespace BrumelGameEngine
