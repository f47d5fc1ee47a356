/*
 * Gets the package at a location from the cache, a local file or an HTTP server through libcurl,
 * checks it by opening it, and keeps a copy for the next start. start() settles cached and local
 * packages before it returns. For HTTP it starts a worker thread, and the caller polls isDone(),
 * which joins the thread and hands the bytes to finish(). Worker and request share one Download,
 * which must outlive the thread. A failed fetch still counts as done, with the reason in error_.
 */
#include "engine/platform/packages/PackageRequest.h"

#include <chrono>
#include <cstdio>
#include <system_error>

#include <curl/curl.h>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace engine::platform {
namespace fs = std::filesystem;

// What the worker thread hands back; guarded by `mutex` until `finished` is set.
struct PackageRequest::Download {
    std::mutex mutex;
    bool finished = false;
    // The curl callbacks fill the bytes and headers without taking the mutex, so the other thread
    // must not touch them before it has seen `finished`.
    std::vector<std::uint8_t> bytes;
    std::string error;
    std::vector<std::pair<std::string, std::string>> headers;
    // Atomic because the destructor sets it while the worker may be reading it without the mutex.
    std::atomic<bool> cancelled{false};
    std::size_t limit = 0;
};

namespace {

bool startsWith(std::string_view text, std::string_view prefix) {
    // substr() stops at the end of the text, so a text shorter than the prefix compares unequal
    // instead of throwing.
    return text.substr(0, prefix.size()) == prefix;
}

bool isHttp(std::string_view location) {
    return startsWith(location, "http://") || startsWith(location, "https://");
}

std::string trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' '))
        text.remove_suffix(1);
    return std::string(text);
}

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& download = *static_cast<PackageRequest::Download*>(user);
    const std::size_t bytes = size * count;
    // Tested before the append, so the buffer never grows past the limit; a package of exactly
    // `limit` bytes still passes.
    if (download.bytes.size() + bytes > download.limit)
        return 0;  // aborts the transfer; reported as too big below
    download.bytes.insert(download.bytes.end(), data, data + bytes);
    return bytes;
}

std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& download = *static_cast<PackageRequest::Download*>(user);
    // The data has no terminating zero, hence the explicit length. "ETag: a:b" is split at the
    // first colon into "ETag" and "a:b"; the blank line that ends the headers has no colon and is
    // passed over.
    const std::string_view line(data, size * count);
    if (startsWith(line, "HTTP/"))
        download.headers.clear();  // a redirect or a 100-continue: keep the final response's
    else if (const auto colon = line.find(':'); colon != std::string_view::npos)
        download.headers.emplace_back(trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
    return size * count;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A nonzero result makes curl abort the transfer, which lets the destructor's join return
    // early.
    return static_cast<PackageRequest::Download*>(user)->cancelled.load() ? 1 : 0;
}

void fetchOverHttp(std::string location, double timeoutSeconds,
                   PackageRequest::Download& download) {
    std::string error;
    CURL* curl = curl_easy_init();
    if (!curl) {
        error = "the HTTP client could not start";
    } else {
        // curl writes its message here during the transfer, so the buffer has to live until the
        // handle is cleaned up.
        char curlError[CURL_ERROR_SIZE] = {};
        curl_easy_setopt(curl, CURLOPT_URL, location.c_str());
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, curlError);
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
        // Keeps curl from using signals for timeouts, which are unsuitable in a program with
        // several threads.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        // Covers the whole transfer, redirects included: 2.5 s becomes 2500. curl takes 0 as no
        // time limit.
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutSeconds * 1000.0));
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &download);
        curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
        curl_easy_setopt(curl, CURLOPT_HEADERDATA, &download);
        // Progress calls are off by default in curl; without this onProgress() would never run and
        // a cancel would go unnoticed.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &download);
        const CURLcode result = curl_easy_perform(curl);
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        if (result == CURLE_OPERATION_TIMEDOUT) {
            char seconds[32];
            std::snprintf(seconds, sizeof seconds, "%g", timeoutSeconds);
            error = std::string("the request timed out after ") + seconds + " s";
        } else if (result == CURLE_WRITE_ERROR && download.bytes.size() <= download.limit) {
            error = "the package is bigger than " + std::to_string(download.limit) + " bytes";
        } else if (result != CURLE_OK) {
            // Not every failure fills the buffer, so the general text for the code stands in.
            error = curlError[0] ? curlError : curl_easy_strerror(result);
        } else if (status >= 400) {
            // curl counts an HTTP error page as a successful transfer; without this test the page
            // would be opened as a package.
            error = "the server answered HTTP " + std::to_string(status);
        }
        curl_easy_cleanup(curl);
    }
    // The last thing the worker does with the download. Setting `finished` under the mutex makes
    // all earlier writes visible to isDone() once it reads the flag.
    std::lock_guard lock(download.mutex);
    download.error = std::move(error);
    download.finished = true;
}

fs::path localPath(std::string_view location) {
    if (startsWith(location, "file://"))
        return fs::path(std::string(location.substr(7)));
    fs::path path{std::string(location)};
    return path.is_absolute() ? path : paths::packagedDataPath() / path;
}

std::uint64_t fnv1a64(std::string_view text) {
    // Cache file names come from this value, so changing a constant or the order of the two steps
    // would orphan all cached packages.
    std::uint64_t hash = 1469598103934665603ull;
    for (const char c : text) {
        // The cast matters where char is signed: a byte such as 0xE9 would otherwise be
        // sign-extended and flip the upper bits too.
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

void initCurlOnce() {
    // A function-local static runs its initializer once, even with several callers. start() calls
    // this before it creates the worker.
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)ready;
}

}  // namespace

PackageRequestSettings& PackageRequestSettings::current() {
    // Shared and not locked; the worker gets its limit and timeout as copies and does not read it.
    static PackageRequestSettings settings;
    return settings;
}

fs::path packageCachePath(std::string_view location, int version) {
    const auto& settings = PackageRequestSettings::current();
    const fs::path folder = settings.cacheFolder.empty()
                                ? paths::persistentDataPath() / "PackageCache"
                                : settings.cacheFolder;
    // At most 16 + 2 + 11 + 5 characters and the final zero, 35 in all. The hash stands for a
    // location whose slashes could not be in a file name, and the version keeps releases apart.
    char name[48];
    std::snprintf(name, sizeof name, "%016llx-v%d.pack",
                  static_cast<unsigned long long>(fnv1a64(location)), version);
    return folder / name;
}

void clearPackageCache() {
    const auto& settings = PackageRequestSettings::current();
    // Must choose the same folder as packageCachePath(). Everything in it is deleted, so a custom
    // cache folder should hold nothing else.
    const fs::path folder = settings.cacheFolder.empty()
                                ? paths::persistentDataPath() / "PackageCache"
                                : settings.cacheFolder;
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

PackageRequest::PackageRequest(std::string location, int version)
    : location_(std::move(location)), version_(version) {}

PackageRequest::~PackageRequest() {
    // Only HTTP requests have a download. The flag goes first so that the join does not wait for
    // the full transfer, and the join is needed because the worker holds a plain reference to the
    // download.
    if (download_)
        download_->cancelled = true;
    if (worker_.joinable())
        worker_.join();
}

std::unique_ptr<PackageRequest> PackageRequest::start(std::string location, int version) {
    std::unique_ptr<PackageRequest> request(new PackageRequest(std::move(location), version));
    const fs::path cached = packageCachePath(request->location_, version);
    // The cache comes first for local files too, so a changed file at the same location and
    // version is not noticed while its copy is kept.
    if (auto bytes = files::readAll(cached)) {
        try {
            request->package_ = std::make_shared<AssetPackage>(
                AssetPackage::open(std::move(*bytes), cached.string()));
            request->fromCache_ = true;
            request->done_ = true;
            return request;
        } catch (const AssetPackageError& e) {
            // A damaged copy is thrown away and fetched again.
            logError("Package cache: dropping " + cached.string() + ": " + e.what());
            files::removeFile(cached);
        }
    }
    if (isHttp(request->location_)) {
        initCurlOnce();
        const auto& settings = PackageRequestSettings::current();
        request->download_ = std::make_shared<Download>();
        // Set before the thread starts, because the worker reads it without a lock.
        request->download_->limit = settings.maxDownloadBytes;
        request->worker_ = std::thread(fetchOverHttp, request->location_, settings.timeoutSeconds,
                                       std::ref(*request->download_));
        return request;
    }
    const fs::path path = localPath(request->location_);
    auto bytes = files::readAll(path);
    if (!bytes)
        request->error_ = "no package at " + path.string();
    else
        request->finish(std::move(*bytes), true);
    request->done_ = true;
    return request;
}

bool PackageRequest::isDone() {
    if (done_)
        return true;
    {
        // The inner block releases the mutex before the download that contains it is reset below.
        std::lock_guard lock(download_->mutex);
        if (!download_->finished)
            return false;
    }
    // `finished` is set while the worker still holds the lock; joining makes sure it has left the
    // mutex before that is destroyed.
    worker_.join();
    headers_ = std::move(download_->headers);
    if (!download_->error.empty())
        error_ = std::move(download_->error);
    else
        finish(std::move(download_->bytes), true);
    download_.reset();
    done_ = true;
    return true;
}

void PackageRequest::finish(std::vector<std::uint8_t> bytes, bool keepInCache) {
    try {
        // Opens a copy, as the original bytes are still needed for the cache file. Damaged bytes
        // throw here, so they are never cached.
        auto package = std::make_shared<AssetPackage>(AssetPackage::open(bytes, location_));
        if (keepInCache) {
            try {
                const fs::path cached = packageCachePath(location_, version_);
                std::error_code ignored;
                fs::create_directories(cached.parent_path(), ignored);
                files::writeAtomically(cached, bytes);
            } catch (const files::FileError& e) {
                // The package is good; only the copy is lost, so the next start fetches again.
                logError("Package cache: cannot keep a copy of " + location_ + ": " + e.what());
            }
        }
        package_ = std::move(package);
    } catch (const AssetPackageError& e) {
        error_ = e.what();
    }
}

}  // namespace engine::platform
