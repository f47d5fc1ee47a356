#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// Shared, immutable-by-convention data loaded by name: templates, materials, sprites,
// sound clips, animation controllers, data records. Each asset type names its kind, the
// prefix used in files ("template:Runner_CPU").
class Asset {
public:
    virtual ~Asset() = default;
    const std::string& assetName() const { return assetName_; }
    void setAssetName(std::string name) { assetName_ = std::move(name); }

private:
    std::string assetName_;
};

template <typename T>
using AssetRef = std::shared_ptr<T>;

class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Loads assets by kind and name through loaders that each module registers, and keeps
// what it loaded until cleared (scene data refers to the same asset many times).
class AssetLibrary {
public:
    using Loader = std::function<std::shared_ptr<Asset>(const std::string& name)>;

    static AssetLibrary& instance();

    void registerLoader(std::string kind, Loader loader);
    bool hasLoader(std::string_view kind) const;

    // The asset, loading it on first use. Throws AssetError (no loader, missing, broken).
    // While a DataErrorCollector gathers errors, an asset whose file had any is not kept and
    // the load throws AssetError too.
    std::shared_ptr<Asset> load(std::string_view kind, std::string_view name);

    template <typename T>
    std::shared_ptr<T> load(std::string_view name) {
        auto asset = std::dynamic_pointer_cast<T>(load(T::kAssetKind, name));
        if (!asset)
            throw AssetError(std::string(T::kAssetKind) + ":" + std::string(name) +
                             " is not of the expected type");
        return asset;
    }

    // Puts an asset made in code under a name (tests, generated content).
    void add(std::string_view kind, std::string_view name, std::shared_ptr<Asset> asset);
    // The cached asset, without loading it; nullptr when it is not cached.
    std::shared_ptr<Asset> cached(std::string_view kind, std::string_view name) const;
    // Forgets one cached asset; holders of it keep their copy. False when it was not cached.
    bool remove(std::string_view kind, std::string_view name);
    // Drops every cached asset that nothing outside the library holds any more, so the next
    // use loads it again. Returns how many were dropped.
    int unloadUnusedAssets();
    void clearCache();

private:
    std::map<std::string, Loader, std::less<>> loaders_;
    std::map<std::string, std::shared_ptr<Asset>, std::less<>> cache_;
    std::map<std::string, bool, std::less<>> loading_;
};

}  // namespace engine
