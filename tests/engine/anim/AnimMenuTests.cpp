// The shipped controllers: the menu opens and closes in real time while the game is paused.

#include "AnimTestSupport.h"
#include "engine/core/Paths.h"

namespace engine::tests {
namespace {

// Points the packaged data folder at the real assets, so that controllerNamed() loads the shipped
// controllers by name. Base constructors run first, so the path set in this constructor is the one
// in force when a test body starts. The folder is found relative to the test data, two levels up,
// and the macro must expand to a string literal for the two parts to join.
class AnimShippedControllers : public AnimTest {
protected:
    AnimShippedControllers() { paths::setPackagedDataPath(BRUMEL_TEST_DATA_DIR "/../../assets"); }
};

// With the time scale at zero, game time stands still, so each state change below has to come from
// real time. Opening and closing both pass through a timed state in between.
TEST_F(AnimShippedControllers, TheMenuOpensAndClosesInRealTimeWhileTheGameIsPaused) {
    AnimationController& menu = controllerNamed("Menu");
    EXPECT_EQ(menu.effectiveUpdateMode(), AnimationUpdateMode::RealTime);
    Time::setTimeScale(0.0f);
    EXPECT_EQ(menu.currentStateName(), "CLOSED_0");

    menu.setBool("IsOpen", true);
    // One frame is enough to take the transition but not to finish the 0.25 s state, so the state
    // in between can be seen. At sixty frames a second it lasts 15 frames, and the 20 run
    // afterwards go past its end.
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
    for (const std::string& error : log.errors()) {
        // Only the UI implements the fade; without it the track is reported and skipped.
        EXPECT_NE(error.find("\"canvasGroupAlpha\""), std::string::npos) << error;
    }
}

// Samples the tracks in the asset itself, so no object, frame or implementation of the fade is
// needed. The row at 0.125 s is halfway through the opening and expects alpha 0.5, which linear
// and smooth keys would both give.
TEST_F(AnimShippedControllers, TheMenuFadesItsCanvasGroupInAndOutOverAQuarterSecond) {
    const auto menu = AssetLibrary::instance().load<AnimationControllerAsset>("Menu");
    struct Row {
        const char* state;
        float time;
        float alpha;
    };
    const Row rows[] = {
        {"CLOSED_0", 0.0f, 0.0f},    {"OPENING_0", 0.0f, 0.0f}, {"OPENING_0", 0.25f, 1.0f},
        {"OPENING_0", 0.125f, 0.5f}, {"OPEN_0", 0.0f, 1.0f},    {"CLOSING_0", 0.0f, 1.0f},
        {"CLOSING_0", 0.25f, 0.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.state << " at " << row.time);
        const int index = menu->findState(row.state);
        // A negative index must be ruled out before the cast below, which would turn it into a
        // huge unsigned one.
        ASSERT_GE(index, 0);
        const AnimationStateDef& state = menu->states[static_cast<std::size_t>(index)];
        ASSERT_EQ(state.trackCount, 1);
        // The tracks of all states sit in one list in the asset; a state marks its own by a first
        // index and a count.
        const AnimationTrack& track = menu->tracks[static_cast<std::size_t>(state.firstTrack)];
        EXPECT_EQ(track.kindName, "canvasGroupAlpha");
        EXPECT_TRUE(track.path.empty()) << "the menu's own canvas group";
        EXPECT_NEAR(track.sample(row.time).x, row.alpha, 1e-4f);
    }
}

// The mode set on the component wins over the real time that the asset asks for. While paused,
// even the first transition is not taken, but IsOpen keeps its value, so the menu opens without
// being told again once time runs.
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

// IsOpen alone is not enough: with TransitionIndex at 1 the menu is still closed after 30 frames,
// twice the length of the opening state.
TEST_F(AnimShippedControllers, TheMenuOpensOnlyForItsTransitionIndex) {
    AnimationController& menu = controllerNamed("Menu");
    menu.setInteger("TransitionIndex", 1);
    menu.setBool("IsOpen", true);
    frames(30);
    EXPECT_EQ(menu.currentStateName(), "CLOSED_0");
}

// Setting an undeclared or mistyped parameter logs an error, so the empty log at the end shows
// that the names used on all three controllers exist with the right types.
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
    // The default state's track has to be applied once before the scale can be read as zero.
    frames(1);
    EXPECT_FLOAT_EQ(badge.transform().localScale().x, 0.0f) << "hidden until shown";
    badge.setTrigger("SHOW");
    frames(1);
    EXPECT_EQ(badge.currentStateName(), "Showing");
    frames(60);
    EXPECT_EQ(badge.currentStateName(), "Shown");
    EXPECT_FLOAT_EQ(badge.transform().localScale().x, 1.0f) << "and it stays up";

    AnimationController& prop = controllerNamed("Prop");
    prop.setTrigger("TouchedOK");
    frames(1);
    EXPECT_EQ(prop.currentStateName(), "Touched");
    EXPECT_TRUE(log.errors().empty());
}

}  // namespace
}  // namespace engine::tests
