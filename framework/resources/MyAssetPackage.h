#pragma once

#include <string>
#include <utility>

#include "framework/resources/MyAssetPackageDescriptor.h"

namespace BrumelGameEngine {

// A remote asset package known by name, and where it is fetched from.
class MyAssetPackage {
public:
    MyAssetPackage() = default;
    explicit MyAssetPackage(MyAssetPackageDescriptor descriptor)
        : assetPackageDescriptor(std::move(descriptor)) {}

    MyAssetPackageDescriptor assetPackageDescriptor;
    std::string url;

    void assignAssetPackage(std::string result) { url = std::move(result); }
};

}  // namespace BrumelGameEngine
