// Package requests: from the packaged data folder, a file address and a loopback HTTP
// server; the cache by location and version; errors and time-outs.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/TempDir.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/platform/LoopbackHttpServer.h"
#include "engine/platform/packages/PackageRequest.h"

namespace engine::platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Each package holds the same single entry, so its text alone tells a test which copy it was
// given.
Bytes packageWith(std::string_view text) {
    return writeAssetPackage({{"templates/Coin.template.json", Bytes(text.begin(), text.end())}});
}

class PackageRequestTest : public ::testing::Test {
protected:
    // The paths and settings are process-wide. The folders are members and so exist by the time
    // this body runs; the settings are reset first so that no earlier test's values carry over.
    PackageRequestTest() {
        paths::setPackagedDataPath(packaged.path());
        paths::setPersistentDataPath(persistent.path());
        PackageRequestSettings::current() = {};
        PackageRequestSettings::current().timeoutSeconds = 5.0;
    }
    ~PackageRequestTest() override {
        PackageRequestSettings::current() = {};
        paths::setPackagedDataPath({});
        paths::setPersistentDataPath({});
    }

    // Polls as the frame loop would, with a generous bound so a broken request fails the test.
    static void waitFor(PackageRequest& request) {
        // 2000 waits of 5 ms allow about 10 seconds, twice the fixture's default time limit of 5
        // seconds.
        for (int i = 0; i < 2000 && !request.isDone(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_TRUE(request.isDone());
    }

    static std::string coinText(const PackageRequest& request) {
        return std::string(
            request.package()->readText("templates/Coin.template.json").value_or("<none>"));
    }

    tests::TempDir packaged;
    tests::TempDir persistent;
    LogCapture log;
};

TEST_F(PackageRequestTest, LocalPackagesAreOpenedAndCachedByLocationAndVersion) {
    files::writeAtomically(packaged / "prefabs", packageWith("first"));
    // Three spellings of one file: relative to the packaged data folder, an absolute path, and a
    // file address.
    const std::string locations[] = {"prefabs", (packaged / "prefabs").string(),
                                     "file://" + (packaged / "prefabs").string()};
    for (const std::string& location : locations) {
        auto request = PackageRequest::start(location, 1);
        // Local packages are finished when start() returns, so no waiting is needed here.
        ASSERT_TRUE(request->isDone()) << location;
        ASSERT_FALSE(request->failed()) << request->error();
        EXPECT_EQ(coinText(*request), "first");
        // All three use version 1 and yet none hits the cache: the entry belongs to the location
        // as it was written, not to the file it leads to.
        EXPECT_FALSE(request->fromCache());
    }

    // The cached copy answers even when the original changes; another version fetches again.
    files::writeAtomically(packaged / "prefabs", packageWith("second"));
    auto cached = PackageRequest::start("prefabs", 1);
    EXPECT_TRUE(cached->fromCache());
    EXPECT_EQ(coinText(*cached), "first");
    // There is no entry for version 2, so the changed original is read. Callers must raise the
    // version to see new content.
    auto newer = PackageRequest::start("prefabs", 2);
    EXPECT_FALSE(newer->fromCache());
    EXPECT_EQ(coinText(*newer), "second");

    clearPackageCache();
    // Version 1 gave "first" a moment ago; with the cache cleared it reads the original again.
    EXPECT_EQ(coinText(*PackageRequest::start("prefabs", 1)), "second");
}

TEST_F(PackageRequestTest, ADamagedCachedCopyIsDroppedAndFetchedAgain) {
    files::writeAtomically(packaged / "prefabs", packageWith("good"));
    // Run only to fill the cache; the request itself is discarded at once.
    PackageRequest::start("prefabs", 1);
    files::writeAtomically(packageCachePath("prefabs", 1), std::string_view("garbage"));

    auto request = PackageRequest::start("prefabs", 1);
    EXPECT_FALSE(request->fromCache());
    EXPECT_EQ(coinText(*request), "good");
    // The request succeeds, but the damage must not pass silently: exactly one error names the
    // dropped cache file.
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("dropping " + packageCachePath("prefabs", 1).string()),
              std::string::npos);
}

TEST_F(PackageRequestTest, MissingAndBrokenLocalPackagesFailWithTheReason) {
    auto missing = PackageRequest::start("nothing_here", 1);
    ASSERT_TRUE(missing->isDone());
    EXPECT_EQ(missing->package(), nullptr);
    EXPECT_NE(missing->error().find("no package at"), std::string::npos) << missing->error();

    // Four bytes are too few for a whole header, so reading fails before any entry is looked at.
    files::writeAtomically(packaged / "broken", std::string_view("BRPK"));
    auto broken = PackageRequest::start("broken", 1);
    EXPECT_NE(broken->error().find("broken: the file ends inside the header"), std::string::npos)
        << broken->error();
    // A package that could not be opened must not enter the cache, or later requests would be
    // served the broken copy.
    EXPECT_FALSE(files::exists(packageCachePath("broken", 1)));
}

TEST_F(PackageRequestTest, HttpDownloadsKeepTheHeadersAndAreCached) {
    tests::LoopbackHttpServer server({{"/weapons.hd", packageWith("remote")}});
    const std::string url = server.url("/weapons.hd");

    auto request = PackageRequest::start(url, 3);
    // Unlike a local package, a download finishes later on a worker, so the result may be read
    // only after waiting.
    waitFor(*request);
    ASSERT_FALSE(request->failed()) << request->error();
    EXPECT_EQ(coinText(*request), "remote");
    // The 7 comes from the server's fixed answer and has nothing to do with version 3, which just
    // selects the cache entry.
    const auto& headers = request->responseHeaders();
    EXPECT_NE(std::find(headers.begin(), headers.end(),
                        std::pair<std::string, std::string>{"X-Package-Version", "7"}),
              headers.end());

    auto again = PackageRequest::start(url, 3);
    EXPECT_TRUE(again->isDone());
    EXPECT_TRUE(again->fromCache());
    // The count is still 1, which shows that the second request never reached the server.
    EXPECT_EQ(server.requestsServed(), 1);
}

TEST_F(PackageRequestTest, HttpErrorsAndTimeOutsFail) {
    // "/not_a_package" is answered with status 200 and twelve bytes of 'x', so the download
    // succeeds and only the opening of the package fails.
    tests::LoopbackHttpServer server({{"/not_a_package", Bytes(12, 'x')}}, {"/stalled"});
    // Answers come at once; only the stalled request waits out its time limit.
    PackageRequestSettings::current().timeoutSeconds = 30.0;

    auto missing = PackageRequest::start(server.url("/missing"), 1);
    waitFor(*missing);
    EXPECT_NE(missing->error().find("HTTP 404"), std::string::npos) << missing->error();

    auto notPackage = PackageRequest::start(server.url("/not_a_package"), 1);
    waitFor(*notPackage);
    EXPECT_NE(notPackage->error().find("not an asset package"), std::string::npos)
        << notPackage->error();

    // The short limit is set just before the request it is meant for, and long after the other two
    // have finished.
    PackageRequestSettings::current().timeoutSeconds = 0.3;
    auto stalled = PackageRequest::start(server.url("/stalled"), 1);
    waitFor(*stalled);
    EXPECT_NE(stalled->error().find("time"), std::string::npos) << stalled->error();
    EXPECT_EQ(stalled->package(), nullptr);
}

TEST_F(PackageRequestTest, OnlyHttpAndHttpsGoOverTheNetwork) {
    // An unsupported scheme fails within start() itself, so there is nothing to wait for.
    auto request = PackageRequest::start("ftp://127.0.0.1/x", 1);
    ASSERT_TRUE(request->isDone());
    EXPECT_TRUE(request->failed());
}

TEST_F(PackageRequestTest, ARequestDroppedMidDownloadStopsItsWorker) {
    tests::LoopbackHttpServer server({}, {"/stalled"});
    // Far longer than the test program's time limit: if dropping the request waited for the
    // time-out instead of cancelling, the program would be stopped and the test fail.
    PackageRequestSettings::current().timeoutSeconds = 3600.0;
    // Declared after the server, so it is destroyed first even if the test leaves early. The
    // server's thread sits in recv on the stalled connection until the client closes it.
    auto request = PackageRequest::start(server.url("/stalled"), 1);
    // Gives the worker time to get its download under way, so that the reset below interrupts a
    // running request and not one that has yet to begin.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(request->isDone());
    request.reset();
}

}  // namespace
}  // namespace engine::platform
