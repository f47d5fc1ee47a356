// The shipped controllers: the menu opens and closes in real time while the game is paused.

#include "AnimTestSupport.h"
#include "engine/core/Paths.h"

namespace engine::tests {
namespace {

class AnimShippedControllers : public AnimTest {
protected:
    AnimShippedControllers() { paths::setPackagedDataPath(BRUMEL_TEST_DATA_DIR "/../../assets"); }
};

TEST_F(AnimShippedControllers, TheMenuOpensAndClosesInRealTimeWhileTheGameIsPaused) {
    AnimationController& menu = controllerNamed("Menu");
    EXPECT_EQ(menu.effectiveUpdateMode(), AnimationUpdateMode::RealTime);
    Time::setTimeScale(0.0f);
    EXPECT_EQ(menu.currentStateName(), "CLOSED_0");

    menu.setBool("IsOpen", true);
    frames(1);
    EXPECT_EQ(menu.currentStateName(), "OPENING_0");
    EXPECT_FLOAT_EQ(menu.currentStateLength(), 0.25f);
    frames(20);  // a third of a second
    EXPECT_EQ(menu.currentStateName(), "OPEN_0");

    menu.setBool("IsOpen", false);
    frames(1);
    EXPECT_EQ(menu.currentStateName(), "CLOSING_0");
    frames(20);
    EXPECT_EQ(menu.currentStateName(), "CLOSED_0");
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(AnimShippedControllers, TheMenuOnGameTimeStandsStillWhileTheGameIsPaused) {
    AnimationController& menu = controllerNamed("Menu");
    menu.updateMode = AnimationUpdateMode::GameTime;
    Time::setTimeScale(0.0f);
    menu.setBool("IsOpen", true);
    frames(30);
    EXPECT_EQ(menu.currentStateName(), "CLOSED_0");
    Time::setTimeScale(1.0f);
    frames(30);
    EXPECT_EQ(menu.currentStateName(), "OPEN_0");
}

TEST_F(AnimShippedControllers, TheMenuOpensOnlyForItsTransitionIndex) {
    AnimationController& menu = controllerNamed("Menu");
    menu.setInteger("TransitionIndex", 1);
    menu.setBool("IsOpen", true);
    frames(30);
    EXPECT_EQ(menu.currentStateName(), "CLOSED_0");
}

TEST_F(AnimShippedControllers, TheGameControllersDeclareTheirParameters) {
    AnimationController& runner = controllerNamed("Runner");
    runner.setBool("RUN", true);
    runner.setBool("SHOOT", false);
    frames(30);
    EXPECT_EQ(runner.currentStateName(), "Run");
    runner.setTrigger("DIE");
    frames(1);
    EXPECT_EQ(runner.currentStateName(), "Die");

    AnimationController& badge = controllerNamed("Badge");
    badge.setTrigger("SHOW");
    frames(1);
    EXPECT_EQ(badge.currentStateName(), "Showing");

    AnimationController& prop = controllerNamed("Prop");
    prop.setTrigger("TouchedOK");
    frames(1);
    EXPECT_EQ(prop.currentStateName(), "Touched");
    EXPECT_TRUE(log.errors().empty());
}

}  // namespace
}  // namespace engine::tests
