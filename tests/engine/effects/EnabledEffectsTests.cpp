// The lists of effects that drawing walks: only active and enabled effects are in them, and a
// destroyed one never lingers.

#include <algorithm>
#include <span>

#include "engine/core/World.h"
#include "engine/render/effects/LineRenderer.h"
#include "engine/render/effects/ParticleEffect.h"
#include "engine/render/effects/TrailRenderer.h"
#include "support/EngineTest.h"

namespace engine::tests {
namespace {

// Compares addresses, so only this very component counts, not another one with equal settings.
template <typename T>
bool listed(std::span<T* const> list, const T& item) {
    return std::find(list.begin(), list.end(), &item) != list.end();
}

class EnabledEffects : public EngineTest {
protected:
    EnabledEffects() { world().createScene("Main"); }
};

TEST_F(EnabledEffects, OnlyActiveEnabledEffectsAreListedForDrawing) {
    SceneObject& parent = createObject("Parent");
    // The effects sit on a child so that switching the parent off tests inherited activity.
    SceneObject& o = createObject("Effects", &parent.transform());
    auto& effect = o.addComponent<ParticleEffect>();
    auto& line = o.addComponent<LineRenderer>();
    auto& trail = o.addComponent<TrailRenderer>();
    // Adds up three yes-or-no answers and reads the lists anew on each call: 3 means all are
    // listed, 0 that none is.
    auto allListed = [&] {
        return listed(ParticleEffect::enabledEffects(), effect) +
               listed(LineRenderer::enabledLines(), line) +
               listed(TrailRenderer::enabledTrails(), trail);
    };
    EXPECT_EQ(allListed(), 3);

    effect.setEnabled(false);
    line.setEnabled(false);
    trail.setEnabled(false);
    EXPECT_EQ(allListed(), 0);
    effect.setEnabled(true);
    line.setEnabled(true);
    trail.setEnabled(true);
    EXPECT_EQ(allListed(), 3);

    parent.setActive(false);
    EXPECT_EQ(allListed(), 0) << "an inactive parent hides its children's effects";
    // The components stayed enabled all along, so activating the parent is enough to list them
    // again.
    parent.setActive(true);
    EXPECT_EQ(allListed(), 3);

    // Sizes are compared because the three references are no longer valid after the destruction,
    // so listed() cannot be asked. Destroying the parent takes the child and its three effects
    // along, hence 3 fewer.
    const std::size_t before = ParticleEffect::enabledEffects().size() +
                               LineRenderer::enabledLines().size() +
                               TrailRenderer::enabledTrails().size();
    destroyImmediate(parent);
    EXPECT_EQ(ParticleEffect::enabledEffects().size() + LineRenderer::enabledLines().size() +
                  TrailRenderer::enabledTrails().size(),
              before - 3);
}

}  // namespace
}  // namespace engine::tests
