#pragma once

#include <string>

namespace BrumelGameEngine {

// What names a remote asset package: its name, the version to fetch, whether the name takes
// the quality suffix, and whether the location carries the version.
struct MyAssetPackageDescriptor {
    std::string BundleName;
    int version = 0;
    bool variant = false;
    bool useVersionSuffix = false;
};

}  // namespace BrumelGameEngine
