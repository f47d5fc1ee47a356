// The UI tweens: fading loops, spinning and rocking, and time that runs while the game is
// paused.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Image.h"
#include "framework/ui/FrameworkUiTypes.h"
#include "framework/ui/TweenAlpha.h"
#include "framework/ui/TweenPosition.h"
#include "framework/ui/TweenRotate.h"
#include "support/EngineTest.h"

namespace BrumelGameEngine {
namespace {

// An eighth of a second: alpha and angle steps add up exactly in binary.
constexpr float kFrame = 0.125f;

// Tweens are added to live objects, set up through their public fields, moved on in frames of
// fixed length and then read back from the image or transform they drive. No test calls an update
// by hand: step() runs whole engine frames, so the expected values also fix the frame in which a
// turn, a count or a stop happens. Settings go in before the first step, because a tween takes its
// starting value from its target and its own limits.
class Tweens : public engine::tests::EngineTest {
protected:
    Tweens() { registerFrameworkUiTypes(); }
    // One test sets the time scale to 0 through a static call that is not tied to this object's
    // lifetime. Putting 1 back here keeps that pause from reaching a later test.
    ~Tweens() override { engine::Time::setTimeScale(1.0f); }

    // A fade from 1 down to 0 and back at 1 alpha per second: 8 frames each way.
    TweenAlpha& fade(int loop, engine::Color start = engine::Color::white()) {
        engine::SceneObject& o = engine::createObject("Fade");
        auto& image = o.addComponent<engine::ui::Image>();
        image.color = start;
        // The limits and the speed keep their defaults, so a frame changes alpha by 1 * 0.125.
        auto& tween = o.addComponent<TweenAlpha>();
        tween.image = &image;
        tween.loop = loop;
        return tween;
    }
    void step(int count) { frames(count, kFrame); }
};

// Both fades run through the same 38 frames, so the endless one shows what the counted one would
// have done without its limit.
TEST_F(Tweens, AFadeWithoutLoopsRunsForEverAndOneWithLoopsStopsAtItsLastTop) {
    TweenAlpha& endless = fade(0);
    TweenAlpha& twice = fade(2);
    const engine::ui::Image& image = *twice.image;

    step(8);
    EXPECT_EQ(image.color.a, 0.0f);
    // The direction flips in the same frame that reaches 0. Were it to flip a frame later, the
    // next 8 frames would not end exactly at 1.
    EXPECT_TRUE(twice.alphaUp);
    step(8);
    EXPECT_EQ(image.color.a, 1.0f);
    EXPECT_EQ(twice.currentLoop, 1) << "a cycle counts at the top";
    // A cycle is 16 frames, so the second top falls on frame 32. The count is 2 by then, but the
    // tween is still on.
    step(16);
    EXPECT_EQ(twice.currentLoop, 2);
    EXPECT_TRUE(twice.isOn) << "it stops on the frame after the last top";
    // Frame 33 finds the count at its limit and switches off without moving alpha, which is why
    // the value below is still 1 and not 0.875.
    step(1);
    EXPECT_FALSE(twice.isOn);
    step(5);
    EXPECT_EQ(image.color.a, 1.0f) << "stopped at maxAlpha";

    EXPECT_TRUE(endless.isOn);
    EXPECT_EQ(endless.currentLoop, 0) << "loop 0 counts nothing";
    EXPECT_EQ(endless.image->color.a, 0.25f) << "38 frames: 2 cycles and 6 frames down";

    // The stopped tween starts again with its count at the limit. Still being on after a frame
    // shows that the old count of 2 no longer stops it, and alpha moves down from 1 by one step.
    twice.Launch();
    step(1);
    EXPECT_TRUE(twice.isOn);
    EXPECT_EQ(image.color.a, 0.875f);
}

TEST_F(Tweens, TheFadeStartsFromItsTargetsAndWritesTheirOwnColour) {
    // An image's whole colour, its alpha included, is where the fade starts.
    TweenAlpha& onImage = fade(0, {0.2f, 0.4f, 0.6f, 0.5f});
    // A graphic keeps its r, g, b and starts at maxAlpha.
    engine::SceneObject& label = engine::createObject("Label");
    // This object takes the other route, through graphic with no image set. Its own alpha of 0.1
    // must have no effect on the fade.
    auto& graphic = label.addComponent<engine::ui::Image>();
    graphic.color = {1.0f, 0.0f, 0.0f, 0.1f};
    auto& onGraphic = label.addComponent<TweenAlpha>();
    onGraphic.graphic = &graphic;
    onGraphic.maxAlpha = 0.75f;

    // Two frames take off 0.25: the image goes from 0.5 to 0.25, the graphic from its maxAlpha of
    // 0.75 to 0.5.
    step(2);
    EXPECT_EQ(onImage.image->color, (engine::Color{0.2f, 0.4f, 0.6f, 0.25f}));
    EXPECT_EQ(graphic.color, (engine::Color{1.0f, 0.0f, 0.0f, 0.5f}));

    // Reset writes maxAlpha at once, with no frame in between. The image therefore ends at 1, the
    // default maximum, and not at the 0.5 it began with, while r, g and b stay as they were.
    onGraphic.Reset();
    EXPECT_EQ(graphic.color, (engine::Color{1.0f, 0.0f, 0.0f, 0.75f}));
    onImage.Reset();
    EXPECT_EQ(onImage.image->color, (engine::Color{0.2f, 0.4f, 0.6f, 1.0f}));
}

// The stop rule belongs to TweenBase, so the base is used directly here, with no fade or turn that
// could change the count.
TEST_F(Tweens, TheBaseStopsAtItsLoopCountOnlyWhenItHasATarget) {
    struct Case {
        bool withTarget;
        int loop, currentLoop;
        bool stillOn;
    };
    // A count of 2 out of 2 stops and 1 out of 2 does not. In the third row the numbers are equal
    // too, but a loop of 0 means no limit. The last row has reached its count yet stays on,
    // because it has no target.
    const Case cases[] = {
        {true, 2, 2, false},
        {true, 2, 1, true},
        {true, 0, 0, true},
        {false, 2, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.withTarget << " " << c.loop << " " << c.currentLoop);
        engine::SceneObject& o = engine::createObject("Tween");
        auto& tween = o.addComponent<TweenBase>();
        if (c.withTarget)
            tween.tweenObj = &o;
        tween.loop = c.loop;
        tween.currentLoop = c.currentLoop;
        step(1);
        EXPECT_EQ(tween.isOn, c.stillOn);
        // Each object goes before the next row, so a step runs the tween of one case.
        engine::destroyImmediate(o);
    }
}

TEST_F(Tweens, SettingsLoadFromAFile) {
    world().addLoadedScene(engine::SceneLoader::loadFile(
        std::filesystem::path(BRUMEL_TEST_DATA_DIR) / "ui_framework" / "Tweens.scene.json",
        "Tweens"));
    engine::SceneObject& glow = *world().findObject("/Glow");
    const auto& alpha = *glow.getComponent<TweenAlpha>();
    // The reference in the file must resolve to the very component on the same object, hence the
    // comparison of addresses.
    EXPECT_EQ(alpha.image.get(), glow.getComponent<engine::ui::Image>());
    EXPECT_EQ(alpha.minAlpha, 0.25f);
    EXPECT_EQ(alpha.maxAlpha, 0.75f);
    EXPECT_EQ(alpha.speed, 2.0f);
    EXPECT_TRUE(alpha.alphaUp);
    EXPECT_EQ(alpha.loop, 3);
    EXPECT_TRUE(alpha.useUnscaledTime);

    engine::SceneObject& wheel = *world().findObject("/Wheel");
    const auto& rotate = *wheel.getComponent<TweenRotate>();
    EXPECT_EQ(rotate.tweenObj.get(), &wheel);
    EXPECT_EQ(rotate.minRotZ, 20.0f);
    EXPECT_EQ(rotate.maxRotZ, 70.0f);
    EXPECT_FALSE(rotate.loopValue);
    EXPECT_TRUE(rotate.rotUp);
    EXPECT_FALSE(rotate.isOn);

    const auto& slide = *world().findObject("/Panel")->getComponent<TweenPosition>();
    EXPECT_EQ(slide.openTime, 0.4f);
    EXPECT_EQ(slide.closeEndPosition, glm::vec3(0.0f, 900.0f, 0.0f));
    EXPECT_EQ(slide.state, 1);
    struct Sample {
        float time, value;
    };
    // The outer times, -1 and 2, give 0 and 1. In between, the value may pass its end: 1.1 at 0.75
    // shows that the result is not limited to 1.
    for (const Sample& s :
         {Sample{-1.0f, 0.0f}, Sample{0.25f, 0.6f}, Sample{0.75f, 1.1f}, Sample{2.0f, 1.0f}}) {
        EXPECT_NEAR(slide.openCurve.Evaluate(s.time), s.value, 1e-6f) << s.time;
    }
    EXPECT_NEAR(slide.closeCurve.Evaluate(0.25f), 0.75f, 1e-6f);
    // A curve built with no data answers 0 instead of failing.
    EXPECT_EQ(AnimationCurve{}.Evaluate(0.5f), 0.0f);
}

class Rotations : public Tweens {
protected:
    // The turned object sits under a parent turned by 10 degrees, so its world angle is 10
    // degrees above its local one.
    TweenRotate& turner(float localZ) {
        engine::SceneObject& parent = engine::createObject("Parent");
        parent.transform().setLocalEulerAngles({0.0f, 0.0f, 10.0f});
        engine::SceneObject& turned = engine::createObject("Turned", &parent.transform());
        turned.transform().setLocalEulerAngles({0.0f, 0.0f, localZ});
        // The tween lives on an object of its own and reaches the turned one through tweenObj, so
        // it must not turn its own transform.
        auto& tween = engine::createObject("Tween").addComponent<TweenRotate>();
        tween.tweenObj = &turned;
        tween.speed = 80.0f;  // 10 degrees a frame
        return tween;
    }
    static float worldZ(const TweenRotate& tween) {
        return tween.tweenObj->transform().eulerAngles().z;
    }
};

TEST_F(Rotations, RockingTurnsAtTheWorldAngleBoundsAndCountsTheUpperTurns) {
    TweenRotate& tween = turner(20.0f);  // world 30
    tween.loopValue = false;
    tween.rotUp = true;
    tween.minRotZ = 15.0f;
    tween.maxRotZ = 45.0f;
    tween.loop = 2;
    // From 30 the angle passes 45 at 50 and turns, passes 15 at 10 and turns again. The step is
    // made in full before the turn, so it overshoots both bounds. At world 50 the local angle is
    // 40, so a check on local angles would have gone on for another frame. The second upper turn
    // makes the count 2, and the angle then rests at 50.
    const float expected[] = {40, 50, 40, 30, 20, 10, 20, 30, 40, 50, 50, 50};
    for (float angle : expected) {
        step(1);
        EXPECT_NEAR(worldZ(tween), angle, 1e-3f);
    }
    EXPECT_EQ(tween.currentLoop, 2);
    EXPECT_FALSE(tween.isOn);
}

TEST_F(Rotations, SpinningGoesOnForEverAndCountsNoCycles) {
    TweenRotate& tween = turner(0.0f);
    // A limit of 1 would soon stop a rocking tween. Spinning has no turning point to count, so the
    // limit is never reached.
    tween.loop = 1;
    step(3);
    EXPECT_NEAR(worldZ(tween), 40.0f, 1e-3f);
    // 63 frames of 10 degrees from world 10 make 640, which reads back as 280. The tolerance is
    // wider than above because rounding adds up over the extra frames.
    step(60);  // past 360 twice
    EXPECT_NEAR(worldZ(tween), 40.0f + 600.0f - 360.0f, 1e-2f);
    EXPECT_TRUE(tween.isOn);
    EXPECT_EQ(tween.currentLoop, 0);
}

TEST_F(Rotations, UnscaledTweensKeepGoingWhileTheGameIsPaused) {
    TweenAlpha& scaledFade = fade(0);
    TweenAlpha& realFade = fade(0);
    realFade.useUnscaledTime = true;
    TweenRotate& scaledTurn = turner(0.0f);
    TweenRotate& realTurn = turner(0.0f);
    realTurn.useUnscaledTime = true;

    // At scale 0 the frames still take real time. Four of them move the unscaled fade by 0.5 and
    // the unscaled turn by 40 degrees, from 10 to 50, while the scaled pair stays at its start.
    engine::Time::setTimeScale(0.0f);
    step(4);
    EXPECT_EQ(scaledFade.image->color.a, 1.0f);
    EXPECT_EQ(realFade.image->color.a, 0.5f);
    EXPECT_NEAR(worldZ(scaledTurn), 10.0f, 1e-3f);
    EXPECT_NEAR(worldZ(realTurn), 50.0f, 1e-3f);
}

}  // namespace
}  // namespace BrumelGameEngine
