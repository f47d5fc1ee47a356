#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/Routine.h"
#include "engine/platform/packages/PackageAssets.h"

namespace BrumelGameEngine {

// Every asset package the game has loaded, by location and version, so a package is fetched
// once and then found again for template look-ups, loaded checks and unloading. Loading goes
// through the engine's package request, which answers from the package cache when it holds
// that version and otherwise fetches the location. Main thread only; run at most one load of
// a package at a time (two at once would both fetch it).
class AssetPackageManager {
public:
    class AssetPackageRef {
    public:
        AssetPackageRef(std::string strUrlIn, int intVersionIn)
            : version(intVersionIn), url(std::move(strUrlIn)) {}

        std::shared_ptr<engine::platform::PackageAssets> assetPackage;
        int version = 0;
        std::string url;
    };

    AssetPackageManager() = delete;

    // Makes sure the package is loaded. Already there: ends a frame later, nothing fetched.
    // Errors that mention "time" are logged as "Time out Asset Bundles"; any other error ends
    // the routine with "WWW download:" + error + " " + location. Nothing is kept either way.
    static engine::Routine downloadAssetPackage(std::string url, int version);
    // The loaded package, or nullptr.
    static engine::platform::PackageAssets* getAssetPackage(const std::string& url, int version);
    // With allObjects, the objects cloned from the package are destroyed too.
    static void Unload(const std::string& url, int version, bool allObjects);
    static void UnloadAll();

    // The location immediately followed by the version in decimal: ".../weapons.hd" at
    // version 1 is ".../weapons.hd1".
    static std::string Key(const std::string& url, int version);
    static std::map<std::string, AssetPackageRef>& dictAssetPackageRefs();
};

}  // namespace BrumelGameEngine
