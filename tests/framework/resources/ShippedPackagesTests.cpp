// The packages the build makes from assets/packages: found in the packaged data folder the
// game runs from, and their templates clone with their packaged material and sprite.
#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/resources/ResourceTestSupport.h"

namespace BrumelGameEngine::tests {
namespace {

class ShippedPackagesTest : public ResourceTest {
protected:
    // The build's own packaged data folder, not the test's.
    ShippedPackagesTest() { engine::paths::setPackagedDataPath({}); }
};

TEST_F(ShippedPackagesTest, StartUpLoadsPrefabsAndMediaAndTheDemoTemplatesClone) {
    ResourceManager& manager = makeManager([](ResourceManager& m) {
        m.bootstrapLoading = true;
        m.assetPackagesToLoad = {"media", "prefabs"};
        m.splashscreenDisplayTime = 0.0f;
    });
    frames(10);
    ASSERT_TRUE(log.errors().empty()) << log.errors().front();
    const auto* media = AssetPackageManager::getAssetPackage(manager.basePath + "media",
                                                             manager.StreamingAssetsVersion);
    ASSERT_NE(media, nullptr);
    EXPECT_NE(media->findClip("Coin_Pickup"), nullptr);
    EXPECT_NE(media->findSprite("Coin_Icon"), nullptr);

    const auto coin = manager.GetTemplate("Coin");
    const auto badge = manager.GetTemplate("Badge");
    ASSERT_NE(coin, nullptr);
    ASSERT_NE(badge, nullptr);
    engine::SceneObject* coinClone = manager.InstantiateTemplate(coin);
    ASSERT_NE(coinClone, nullptr);
    EXPECT_EQ(coinClone->getComponent<engine::MeshRenderer>()->sharedMaterials.at(0)->assetName(),
              "Coin_Gold");
    engine::SceneObject* badgeClone = manager.InstantiateTemplate(badge);
    ASSERT_NE(badgeClone, nullptr);
    EXPECT_EQ(badgeClone->getComponent<engine::SpriteRenderer>()->sprite->assetName(),
              "Badge_Star");
}

}  // namespace
}  // namespace BrumelGameEngine::tests
