// The full-screen effect: its grade and switching it off.

#include <gtest/gtest.h>

#include "RenderTest.h"
#include "engine/core/World.h"
#include "engine/render/PostProcessVolume.h"

namespace engine::tests {
namespace {

using render::PostProcessVolume;

// Checks the colour arithmetic of the full-screen effect and which volume is in force. The fixture
// puts one volume in the world before each test body. The first test calls the grade directly with
// a colour and a screen position, changing settings step by step, so each check builds on the
// values left by the one before. The second adds and disables volumes and watches the static
// current volume.
class RenderPostProcess : public RenderTest {
protected:
    PostProcessVolume& volume = createObject("Volume").addComponent<PostProcessVolume>();

    static void expectColor(Color actual, Color expected) {
        EXPECT_NEAR(actual.r, expected.r, 1e-5f);
        EXPECT_NEAR(actual.g, expected.g, 1e-5f);
        EXPECT_NEAR(actual.b, expected.b, 1e-5f);
        EXPECT_NEAR(actual.a, expected.a, 1e-5f);
    }
};

TEST_F(RenderPostProcess, TheGradeFollowsItsSettings) {
    const Color c{0.2f, 0.4f, 0.6f, 0.5f};
    // Defaults: the centre is untouched, the corners get the whole vignette.
    expectColor(volume.grade(c, {0.5f, 0.5f}), c);
    // At the corner the default vignette keeps 0.7 of each channel, 0.2 becoming 0.14, and leaves
    // alpha alone.
    expectColor(volume.grade(c, {1.0f, 0.0f}), {0.14f, 0.28f, 0.42f, 0.5f});

    volume.vignetteIntensity = 0.0f;
    volume.saturation = 0.0f;
    const float luma = 0.2126f * 0.2f + 0.7152f * 0.4f + 0.0722f * 0.6f;
    expectColor(volume.grade(c, {0.0f, 1.0f}), {luma, luma, luma, 0.5f});

    volume.saturation = 1.0f;
    volume.exposure = 1.0f;
    volume.contrast = 2.0f;
    // Doubled to (0.4, 0.8, 1.2), then pushed twice as far from 0.5.
    expectColor(volume.grade(c, {0.5f, 0.5f}), {0.3f, 1.1f, 1.9f, 0.5f});

    // Contrast and exposure are still set here, so only the zero weight can return the colour
    // unchanged.
    volume.weight = 0.0f;
    expectColor(volume.grade(c, {1.0f, 1.0f}), c);
}

TEST_F(RenderPostProcess, ADisabledVolumeIsNoLongerInForce) {
    EXPECT_EQ(PostProcessVolume::current(), &volume);
    auto& later = createObject("Later").addComponent<PostProcessVolume>();
    EXPECT_EQ(PostProcessVolume::current(), &later);
    // Disabling the newest volume hands control back to the earlier one, which is still enabled.
    later.setEnabled(false);
    EXPECT_EQ(PostProcessVolume::current(), &volume);
    volume.setEnabled(false);
    frames(3);
    EXPECT_EQ(PostProcessVolume::current(), nullptr);
}

}  // namespace
}  // namespace engine::tests
