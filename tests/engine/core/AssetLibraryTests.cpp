/*
 * Checks how the asset cache shares, drops and reloads assets, by counting the calls of a loader
 * that makes an empty asset for any path. The library is one shared instance, so each test ends by
 * clearing its cache.
 */
#include <gtest/gtest.h>

#include "engine/core/Asset.h"

namespace {

struct Note : engine::Asset {
    static constexpr const char* kAssetKind = "note";
};

class AssetLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        library().registerLoader("note", [this](const std::string&) {
            ++loads;
            return std::make_shared<Note>();
        });
    }
    void TearDown() override { library().clearCache(); }
    static engine::AssetLibrary& library() { return engine::AssetLibrary::instance(); }
    int loads = 0;
};

TEST_F(AssetLibraryTest, UnloadingUnusedAssetsKeepsOnlyThoseStillHeld) {
    auto held = library().load<Note>("held");
    // The returned pointer is dropped at once, so this asset has no holder outside the library,
    // while `held` keeps the other one in use.
    library().load<Note>("dropped");
    ASSERT_EQ(loads, 2);

    EXPECT_EQ(library().unloadUnusedAssets(), 1);
    EXPECT_EQ(library().load<Note>("held"), held);  // still cached: no new load
    EXPECT_EQ(loads, 2);
    library().load<Note>("dropped");
    EXPECT_EQ(loads, 3);
}

TEST_F(AssetLibraryTest, RemovingAnAssetMakesTheNextUseLoadItAgain) {
    auto first = library().load<Note>("n");
    EXPECT_TRUE(library().remove("note", "n"));
    EXPECT_FALSE(library().remove("note", "n"));
    // `first` is still alive here, so a newly made asset cannot have the same address.
    EXPECT_NE(library().load<Note>("n"), first);
    EXPECT_EQ(loads, 2);
}

}  // namespace
