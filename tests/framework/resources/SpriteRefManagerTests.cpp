// The sprite list looked up by name, and the request checklist.
#include <gtest/gtest.h>

#include <optional>

#include "engine/render/Sprite.h"
#include "framework/resources/RequestBools.h"
#include "framework/resources/ResourceTestSupport.h"
#include "framework/resources/SpriteRefManager.h"

namespace BrumelGameEngine::tests {
namespace {

// Checks a by-name lookup over a list that may hold null entries and repeated names, and a
// checklist that reports whether every recorded request has finished. Sprites are made in memory
// with nothing set but a name, so comparing shared pointers tells two sprites of the same name
// apart.
engine::AssetRef<engine::Sprite> sprite(const std::string& name) {
    auto made = std::make_shared<engine::Sprite>();
    made->setAssetName(name);
    return made;
}

TEST_F(ResourceTest, SpriteRefManagerFindsTheFirstSpriteOfANameAndSkipsEmptyEntries) {
    SpriteRefManager* sprites = SpriteRefManager::Instance();
    EXPECT_TRUE(log.contains("Awake RefSprite Manager"));
    EXPECT_EQ(sprites->GetSprite("Coin"), nullptr);  // no list

    const auto first = sprite("Coin");
    // The null comes first, so a lookup that read a name without checking its entry would fail
    // before it reached Gem. The two Coins are separate objects, so the comparison with first
    // shows that list order decides.
    sprites->spriteRef = {nullptr, sprite("Gem"), first, sprite("Coin")};
    EXPECT_EQ(sprites->GetSprite("Coin"), first);
    EXPECT_EQ(sprites->GetSprite("Gem")->assetName(), "Gem");
    EXPECT_EQ(sprites->GetSprite("coin"), nullptr);
    EXPECT_EQ(sprites->GetSprite(""), nullptr);
}

TEST(RequestBoolsTest, AllRequestsMustHaveFinishedAndTheCallbackIsToldSo) {
    RequestBools requests;
    std::optional<bool> told;
    requests.callback = [&](bool all) { told = all; };
    // An empty checklist counts as finished and still runs the callback: told goes from no value
    // to true.
    EXPECT_TRUE(requests.RequestsCheck());  // none
    EXPECT_EQ(told, true);

    requests.SetRequestState("shop", false);
    requests.SetRequestState("levels", true);
    EXPECT_FALSE(requests.RequestsCheck());
    EXPECT_EQ(told, false);

    requests.SetRequestState("shop", true);  // overwritten, not added
    EXPECT_EQ(requests.requestFinished.size(), 2u);
    EXPECT_TRUE(requests.RequestsCheck());
    EXPECT_EQ(told, true);
}

}  // namespace
}  // namespace BrumelGameEngine::tests
