#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/platform/packages/AssetPackage.h"

namespace engine::platform {

// Where package requests keep their copies and how long a download may take.
struct PackageRequestSettings {
    // Empty: "PackageCache" in the persistent data folder.
    std::filesystem::path cacheFolder;
    // A download that has not finished after this long fails with an error that says it
    // timed out.
    double timeoutSeconds = 30.0;
    // Bigger downloads are refused, so a wrong address cannot fill the memory.
    std::size_t maxDownloadBytes = 256u << 20;

    static PackageRequestSettings& current();
};

// A request for one asset package at one version, answered from the package cache when it
// holds a good copy of that version, and otherwise fetched from the location and then kept
// in the cache:
//  - a path: absolute, or relative to the packaged data folder;
//  - a "file://" address;
//  - an "http://" or "https://" address, fetched on a worker thread (redirects stay on
//    http and https; the response headers are kept).
// Poll `isDone()` from the main thread once per frame; the results are read after that.
// Failures (missing file, HTTP error, damaged package, time-out) end the request with an
// error text; time-outs always contain the word "timed out".
class PackageRequest {
public:
    static std::unique_ptr<PackageRequest> start(std::string location, int version);
    ~PackageRequest();
    PackageRequest(const PackageRequest&) = delete;
    PackageRequest& operator=(const PackageRequest&) = delete;

    const std::string& location() const { return location_; }
    int version() const { return version_; }

    bool isDone();
    // Valid once done: the package, or nullptr with an error.
    std::shared_ptr<const AssetPackage> package() const { return package_; }
    const std::string& error() const { return error_; }
    bool failed() const { return !error_.empty(); }
    bool fromCache() const { return fromCache_; }
    const std::vector<std::pair<std::string, std::string>>& responseHeaders() const {
        return headers_;
    }

    // What the worker thread fills in (defined with the worker).
    struct Download;

private:
    PackageRequest(std::string location, int version);
    void finish(std::vector<std::uint8_t> bytes, bool keepInCache);

    std::string location_;
    int version_ = 0;
    bool done_ = false;
    bool fromCache_ = false;
    std::shared_ptr<const AssetPackage> package_;
    std::string error_;
    std::vector<std::pair<std::string, std::string>> headers_;
    std::shared_ptr<Download> download_;
    std::thread worker_;
};

// The file a location and version are cached under.
std::filesystem::path packageCachePath(std::string_view location, int version);
// Removes every cached package.
void clearPackageCache();

}  // namespace engine::platform
