/*
 * Keeps one process-wide cache of assets under "kind:name" keys and fills it through the
 * registered loaders. A load that misses the cache marks its key as in progress, runs the loader,
 * and stores the result only if it is non-null and no new errors were noted. The other cache
 * methods work on the same map without running a loader. No lock guards these maps.
 */
#include "engine/core/Asset.h"

#include "engine/core/DataErrorCollector.h"

namespace engine {

AssetLibrary& AssetLibrary::instance() {
    static AssetLibrary library;
    return library;
}

// Registering a kind again replaces its loader; assets already cached stay.
void AssetLibrary::registerLoader(std::string kind, Loader loader) {
    loaders_[std::move(kind)] = std::move(loader);
}

bool AssetLibrary::hasLoader(std::string_view kind) const {
    return loaders_.find(kind) != loaders_.end();
}

std::shared_ptr<Asset> AssetLibrary::load(std::string_view kind, std::string_view name) {
    std::string key = std::string(kind) + ":" + std::string(name);
    if (auto it = cache_.find(key); it != cache_.end())
        return it->second;
    auto loader = loaders_.find(kind);
    if (loader == loaders_.end())
        throw AssetError("no loader for assets of kind '" + std::string(kind) + "'");
    // A template that contains itself would otherwise load forever.
    if (loading_[key])
        throw AssetError(key + " refers to itself while loading");
    loading_[key] = true;
    const DataErrorCollector* collector = DataErrorCollector::active();
    // Taken before the loader runs, so errors noted earlier do not count against this asset.
    const std::size_t notedBefore = collector ? collector->noted() : 0;
    std::shared_ptr<Asset> asset;
    try {
        asset = loader->second(std::string(name));
    } catch (...) {
        // Without this, a retry after a failed load would be reported as a self-reference.
        loading_.erase(key);
        throw;
    }
    loading_.erase(key);
    // A check went on past errors in the file: what came back is half built.
    if (collector && collector->noted() != notedBefore)
        throw AssetError(key + " has errors (listed with its file)");
    if (!asset)
        throw AssetError(key + " was not found");
    asset->setAssetName(std::string(name));
    cache_[key] = asset;
    return asset;
}

// Replaces any asset cached under the same key. The asset must not be null.
void AssetLibrary::add(std::string_view kind, std::string_view name, std::shared_ptr<Asset> asset) {
    asset->setAssetName(std::string(name));
    cache_[std::string(kind) + ":" + std::string(name)] = std::move(asset);
}

std::shared_ptr<Asset> AssetLibrary::cached(std::string_view kind, std::string_view name) const {
    const auto it = cache_.find(std::string(kind) + ":" + std::string(name));
    return it == cache_.end() ? nullptr : it->second;
}

bool AssetLibrary::remove(std::string_view kind, std::string_view name) {
    auto it = cache_.find(std::string(kind) + ":" + std::string(name));
    if (it == cache_.end())
        return false;
    cache_.erase(it);
    return true;
}

int AssetLibrary::unloadUnusedAssets() {
    int dropped = 0;
    for (auto it = cache_.begin(); it != cache_.end();) {
        // A count of 1 means the cache holds the last reference. An asset held by one later in the
        // map survives this pass, even if its holder is dropped.
        if (it->second.use_count() == 1) {
            it = cache_.erase(it);
            ++dropped;
        } else {
            ++it;
        }
    }
    return dropped;
}

void AssetLibrary::clearCache() {
    cache_.clear();
}

}  // namespace engine
