// A pooled particle effect switches itself off, and so goes back to the pool, once its
// effect has finished.
#include <gtest/gtest.h>

#include "engine/render/effects/ParticleEffect.h"
#include "framework/resources/ParticleAutoDisable.h"
#include "framework/resources/PoolObjectManager.h"
#include "framework/resources/ResourceTestSupport.h"

namespace BrumelGameEngine::tests {
namespace {

class ParticleAutoDisableTest : public ResourceTest {
protected:
    // "Sparks": a one-shot burst of particles that live 0.1 s, on a clone that returns itself.
    static engine::AssetRef<engine::Template> sparksTemplate() {
        auto holder = std::make_unique<engine::Scene>("template:Sparks");
        auto& root = holder->createObject("Sparks");
        auto& effect = root.addComponent<engine::ParticleEffect>();
        effect.looping = false;
        effect.duration = 0.05f;
        effect.rateOverTime = 0.0f;
        effect.startLifetime = {0.1f, 0.1f};
        effect.bursts.push_back({});
        root.addComponent<ParticleAutoDisable>();
        root.addComponent<PoolObject>().autoPool = true;
        return std::make_shared<engine::Template>(std::move(holder));
    }
};

TEST_F(ParticleAutoDisableTest, AnEffectCloneIsSwitchedOffInTheFirstFrameItIsNoLongerAlive) {
    auto& object = engine::createObject("Pool");
    object.setActive(false);
    auto& pool = object.addComponent<PoolObjectManager>();
    pool.objectTemplates = {sparksTemplate()};
    pool.amountToBuffer = {0};
    object.setActive(true);

    engine::SceneObject* clone = pool.GetObjectForType("Sparks", false);
    ASSERT_NE(clone, nullptr);
    auto* effect = clone->getComponent<engine::ParticleEffect>();
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(clone->getComponent<ParticleAutoDisable>()->ps.get(), nullptr);

    bool wasAlive = false;
    int frame = 0;
    for (; frame < 60 && clone->activeSelf(); ++frame) {
        // Alive at the end of the last frame means still on at the end of this one.
        const bool aliveBefore = effect->isAlive(true);
        wasAlive = wasAlive || aliveBefore;
        frames(1);
        if (aliveBefore)
            EXPECT_TRUE(clone->activeSelf()) << "switched off while alive, frame " << frame;
        else
            EXPECT_FALSE(clone->activeSelf()) << "still on after it finished, frame " << frame;
    }
    EXPECT_TRUE(wasAlive);
    EXPECT_FALSE(clone->activeSelf());
    EXPECT_GT(frame, 2);

    frames(1);  // back in the pool a frame later
    EXPECT_TRUE(clone->getComponent<PoolObject>()->isPooled);
    EXPECT_EQ(pool.GetObjectForType("Sparks", false), clone);
}

TEST_F(ParticleAutoDisableTest, WithoutAnEffectNothingHappens) {
    auto& object = engine::createObject("Plain");
    object.addComponent<ParticleAutoDisable>();
    frames(3);
    EXPECT_TRUE(object.activeSelf());
}

}  // namespace
}  // namespace BrumelGameEngine::tests
