/*
 * Turns timed finger, key and app actions into the input of single frames and checks the result,
 * with the actions built by chained calls or loaded from JSON. The tests poll a ScriptedInput with
 * a frame number and read the fingers, held keys and app events it leaves in a RawInput. Polling
 * ahead catches up on skipped frames and polling an earlier frame replays from the start, so the
 * order of the polls matters. Rejected calls and broken files must leave the script as it was. The
 * last test plays a script through the shared Input object, which outlives it.
 */
#include "engine/input/ScriptedInput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>

#include "engine/input/Input.h"

namespace engine::input {
namespace {

// An empty result means that the finger is not in the list. A finger in the frame of its cancel is
// still listed and still gives a position.
std::optional<glm::vec2> fingerAt(const RawInput& raw, int finger) {
    const RawFinger* found = raw.findFinger(finger);
    return found != nullptr ? std::optional(found->position) : std::nullopt;
}

TEST(ScriptedInput, DragMovesInAStraightLineThenLifts) {
    ScriptedInput script;
    script.drag(5, 2, {100, 100}, {300, 200}, 4);
    // The drag starts at 5 and takes 4 frames, so the finger is at the target on frame 9 and goes
    // up on 10.
    EXPECT_EQ(script.lastFrame(), 10);

    const std::pair<long, std::optional<glm::vec2>> expected[] = {
        {4, std::nullopt},        {5, glm::vec2(100, 100)}, {6, glm::vec2(150, 125)},
        {7, glm::vec2(200, 150)}, {8, glm::vec2(250, 175)}, {9, glm::vec2(300, 200)},
        {10, std::nullopt},
    };
    RawInput raw;
    for (const auto& [frame, position] : expected) {
        raw.clear();
        script.poll(frame, raw);
        EXPECT_EQ(fingerAt(raw, 2), position) << "frame " << frame;
        EXPECT_LE(raw.fingers().size(), 1u) << "frame " << frame;
    }
}

TEST(ScriptedInput, TapsPressesAndAppEventsLandOnTheirFrames) {
    ScriptedInput script;
    script.tap(3, {1, 2})
        .press(2, Key::P, 3)
        .press(3, Key::P, 1)  // ends inside the longer press, which keeps P held
        .appEvent(6, AppEvent::Quit)
        .appEvent(6, AppEvent::Paused);
    EXPECT_EQ(script.lastFrame(), 6);

    struct Expect {
        bool fingerDown;
        bool pHeld;
        std::size_t events;
    };
    // The row number is the frame. The press at 2 for 3 frames holds P on 2, 3 and 4. The press at
    // 3 for 1 frame would release P at 4, so row 4 is the one that shows the longer press winning.
    const Expect expected[] = {
        {false, false, 0}, {false, false, 0}, {false, true, 0},  {true, true, 0},
        {false, true, 0},  {false, false, 0}, {false, false, 2}, {false, false, 0},
    };
    RawInput raw;
    for (long frame = 0; frame < long(std::size(expected)); ++frame) {
        raw.clear();
        script.poll(frame, raw);
        EXPECT_EQ(fingerAt(raw, 0).has_value(), expected[frame].fingerDown) << "frame " << frame;
        EXPECT_EQ(raw.keyHeld(Key::P), expected[frame].pHeld) << "frame " << frame;
        EXPECT_EQ(raw.appEvents().size(), expected[frame].events) << "frame " << frame;
    }
    // The loop ended on frame 7, so this poll already goes back. Nothing clears raw between the
    // three polls: exactly two events at the end mean that a poll replaces the events of the one
    // before instead of adding to them.
    script.poll(6, raw);
    script.poll(5, raw);
    script.poll(6, raw);
    ASSERT_EQ(raw.appEvents().size(), 2u) << "polling back replays from the start";
    EXPECT_EQ(raw.appEvents()[0], AppEvent::Quit);
    EXPECT_EQ(raw.appEvents()[1], AppEvent::Paused);
}

TEST(ScriptedInput, CancelIsReportedOnceAndLaterMovesAreIgnored) {
    ScriptedInput script;
    // The cancel and the first move share frame 3, with the move added later. The finger must keep
    // (10, 10) in that frame, and the move at 4 must not bring it back.
    script.down(1, 4, {10, 10}).cancel(3, 4).move(3, 4, {50, 50}).move(4, 4, {60, 60});
    RawInput raw;
    script.poll(1, raw);
    script.poll(2, raw);
    script.poll(3, raw);
    ASSERT_EQ(raw.fingers().size(), 1u);
    EXPECT_TRUE(raw.fingers()[0].cancelled);
    EXPECT_EQ(raw.fingers()[0].position, glm::vec2(10, 10));
    script.poll(4, raw);
    EXPECT_TRUE(raw.fingers().empty());
}

TEST(ScriptedInput, BackToBackTapsChainWhateverOrderTheyWereAdded) {
    ScriptedInput script;
    // Both taps use finger 0 and meet at frame 11, where the first lifts and the second goes down.
    // They are added in reverse: played in the order of the calls, the lift would come last and
    // leave no finger on frame 11.
    script.tap(11, {5, 5}).tap(10, {1, 1});
    RawInput raw;
    for (long frame : {10, 11}) {
        script.poll(frame, raw);
        EXPECT_TRUE(fingerAt(raw, 0).has_value()) << "frame " << frame;
    }
    // raw still holds frame 11, so this position belongs to the second tap.
    EXPECT_EQ(fingerAt(raw, 0), glm::vec2(5, 5));
    script.poll(12, raw);
    EXPECT_FALSE(fingerAt(raw, 0).has_value());
}

TEST(ScriptedInput, SkippedFramesAreCaughtUpByTheNextPoll) {
    ScriptedInput script;
    script.tap(5, {1, 1}).down(8, 1, {2, 2}).appEvent(7, AppEvent::FocusLost);
    RawInput raw;
    script.poll(0, raw);
    // Jumps over every action at once. The tap's down at 5 and lift at 6 cancel out, finger 1 has
    // no lift and stays down, and the event of frame 7 is delivered late instead of being lost.
    script.poll(20, raw);
    EXPECT_FALSE(fingerAt(raw, 0).has_value());
    EXPECT_EQ(fingerAt(raw, 1), glm::vec2(2, 2));
    ASSERT_EQ(raw.appEvents().size(), 1u);
}

TEST(ScriptedInput, BuildersRejectBadArguments) {
    // Each entry has one bad argument. Wrapping the calls in functions delays the throw until
    // EXPECT_THROW runs them.
    const std::function<void(ScriptedInput&)> calls[] = {
        [](ScriptedInput& s) { s.down(-1, 0, {}); },
        [](ScriptedInput& s) { s.move(ScriptedInput::kMaxFrame + 1, 0, {}); },
        [](ScriptedInput& s) { s.up(0, -1); },
        [](ScriptedInput& s) { s.tap(-5, {}); },
        [](ScriptedInput& s) { s.drag(0, 0, {}, {}, 0); },
        [](ScriptedInput& s) { s.drag(0, 0, {}, {}, ScriptedInput::kMaxDragFrames + 1); },
        [](ScriptedInput& s) { s.press(0, Key::P, 0); },
        [](ScriptedInput& s) { s.press(0, static_cast<Key>(kKeyCount), 1); },
    };
    for (std::size_t i = 0; i < std::size(calls); ++i) {
        // A new script for each call, so that -1 below shows that this call added nothing before
        // it threw.
        ScriptedInput script;
        EXPECT_THROW(calls[i](script), std::invalid_argument) << "call " << i;
        EXPECT_EQ(script.lastFrame(), -1) << "call " << i;
    }
}

// Holds both kinds of comment, which standard JSON does not allow, so the loader has to accept
// them. "Escape" has no "hold" and lasts one frame; "P" with a hold of 5 covers frames 60 to 64.
constexpr const char* kExampleScript = R"({ "actions": [
    { "frame": 10, "tap": [270, 480] },
    { "frame": 20, "drag": { "finger": 0, "from": [100, 100], "to": [300, 100], "frames": 15 } },
    { "frame": 40, "down": { "finger": 1, "pos": [50, 60] } },
    { "frame": 41, "move": { "finger": 1, "pos": [55, 60] } },
    { "frame": 43, "cancel": { "finger": 1 } },
    /* the up finds the finger already gone */
    { "frame": 45, "up": { "finger": 1 } },
    { "frame": 50, "key": "Escape" },
    { "frame": 60, "key": "P", "hold": 5 },
    { "frame": 70, "app": "pause" }  // the end
] })";

TEST(ScriptedInputFile, LoadsEveryKindOfAction) {
    ScriptedInput script;
    script.loadText(kExampleScript, "example.json");
    EXPECT_EQ(script.lastFrame(), 70);

    // Frame 26 is 6 of the drag's 15 frames in: 100 + 200 * 6 / 15 = 180. Frame 42 has no action
    // of its own and shows that a moved finger stays where it was put.
    const std::tuple<long, int, glm::vec2> positions[] = {
        {10, 0, {270, 480}}, {20, 0, {100, 100}}, {26, 0, {180, 100}},
        {35, 0, {300, 100}}, {40, 1, {50, 60}},   {42, 1, {55, 60}},
    };
    RawInput raw;
    // Goes one frame past the last action, to see that the pause event is not reported again.
    for (long frame = 0; frame <= 71; ++frame) {
        raw.clear();
        script.poll(frame, raw);
        for (const auto& [at, finger, position] : positions) {
            if (at == frame) {
                EXPECT_EQ(fingerAt(raw, finger), position) << "frame " << frame;
            }
        }
        const auto finger0 = fingerAt(raw, 0);
        const RawFinger* finger1 = raw.findFinger(1);
        if (finger1 != nullptr) {
            EXPECT_EQ(finger1->cancelled, frame == 43) << "frame " << frame;
        }
        if (frame == 70) {
            ASSERT_EQ(raw.appEvents().size(), 1u);
            EXPECT_EQ(raw.appEvents()[0], AppEvent::Paused);
        }
        // The drag reaches its target on frame 20 + 15 = 35 and the finger is still down there; it
        // is gone from 36 on.
        const bool fingerZeroDown = frame == 10 || (frame >= 20 && frame <= 35);
        EXPECT_EQ(finger0.has_value(), fingerZeroDown) << "frame " << frame;
        // The cancelled finger is listed for frame 43 alone, so the "up" at 45 has nothing to lift
        // and must pass without effect.
        EXPECT_EQ(finger1 != nullptr, frame >= 40 && frame <= 43) << "frame " << frame;
        EXPECT_EQ(raw.keyHeld(Key::Escape), frame == 50) << "frame " << frame;
        EXPECT_EQ(raw.keyHeld(Key::P), frame >= 60 && frame < 65) << "frame " << frame;
        EXPECT_EQ(raw.appEvents().empty(), frame != 70) << "frame " << frame;
    }
}

struct BrokenScript {
    const char* text;
    const char* message;  // expected after "broken.json: "
    // GoogleTest finds this by argument-dependent lookup when it prints a parameter, and so shows
    // the expected message instead of the bytes of the struct.
    friend void PrintTo(const BrokenScript& c, std::ostream* out) { *out << c.message; }
};

class ScriptedInputBrokenFile : public ::testing::TestWithParam<BrokenScript> {};

TEST_P(ScriptedInputBrokenFile, ThrowsNamingFileActionAndField) {
    ScriptedInput script;
    // Gives the script something to lose: the load that fails below must leave this tap in place.
    script.tap(100, {0, 0});
    try {
        script.loadText(GetParam().text, "broken.json");
        FAIL() << "no error for " << GetParam().text;
    } catch (const ScriptError& error) {
        const std::string what = error.what();
        // With a start of 0, rfind can match only at the very beginning, so this is a test for the
        // prefix.
        EXPECT_EQ(what.rfind("broken.json: ", 0), 0u) << what;
        EXPECT_NE(what.find(GetParam().message), std::string::npos) << what;
    }
    // The tap at 100 lifts at 101. The valid tap that most rows put before the broken action would
    // not show here, being earlier, but a cleared script would.
    EXPECT_EQ(script.lastFrame(), 101) << "a broken file adds nothing";
}

// Puts a valid tap first, so the broken action is number 1 in the messages. It takes string
// literals only, because the pieces are joined by the compiler as adjacent literals.
#define ACTIONS(...) "{ \"actions\": [ { \"frame\": 1, \"tap\": [0, 0] }, " __VA_ARGS__ " ] }"

// Messages are matched as a part of the error text, so the "invalid JSON: " row leaves the
// parser's own wording open. The frame 2000000000 still fits a 32-bit int, which makes its row a
// test of the limit and not of number overflow.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptedInputBrokenFile,
    ::testing::Values(
        BrokenScript{R"({ "actions": [ { "frame": 1, "tap": [1, 2] } )", "invalid JSON: "},
        BrokenScript{"[]", "must be a JSON object"}, BrokenScript{"{}", "\"actions\" is missing"},
        BrokenScript{R"({ "actions": {} })", "\"actions\" must be an array"},
        BrokenScript{R"({ "actions": [], "action": [] })", "unknown field \"action\""},
        BrokenScript{ACTIONS("5"), "action 1: must be an object"},
        BrokenScript{ACTIONS(R"({ "tap": [1, 2] })"), "action 1: \"frame\" is missing"},
        BrokenScript{ACTIONS(R"({ "frame": -1, "tap": [1, 2] })"),
                     "action 1: \"frame\" must be a non-negative integer"},
        BrokenScript{ACTIONS(R"({ "frame": 1.5, "tap": [1, 2] })"),
                     "action 1: \"frame\" must be a non-negative integer"},
        BrokenScript{ACTIONS(R"({ "frame": "3", "tap": [1, 2] })"),
                     "action 1: \"frame\" must be a non-negative integer"},
        BrokenScript{ACTIONS(R"({ "frame": 2000000000, "tap": [1, 2] })"),
                     "action 1: \"frame\" must be at most 1000000000"},
        BrokenScript{ACTIONS(R"({ "frame": 1, "jump": {} })"), "action 1: unknown action \"jump\""},
        BrokenScript{ACTIONS(R"({ "frame": 1 })"), "action 1: no action"},
        BrokenScript{ACTIONS(R"({ "frame": 1, "tap": [1, 2], "key": "P" })"),
                     "action 1: more than one action"},
        BrokenScript{ACTIONS(R"({ "frame": 1, "tap": [1] })"),
                     "action 1: \"tap\" must be [x, y], two numbers"},
        BrokenScript{ACTIONS(R"({ "frame": 1, "tap": [1, "2"] })"),
                     "action 1: \"tap\" must be [x, y], two numbers"},
        BrokenScript{ACTIONS(R"({ "frame": 1, "drag": { "finger": 0, "from": [0, 0], "to": [1, 1],
                         "frames": 0 } })"),
                     "action 1: \"frames\" must be a positive integer"},
        BrokenScript{ACTIONS(R"({ "frame": 1, "drag": { "finger": 0, "from": [0, 0], "to": [1, 1],
                         "frames": 5000 } })"),
                     "action 1: \"frames\" must be at most 3600"},
        BrokenScript{ACTIONS(R"({ "frame": 1, "drag": { "finger": 0, "from": [0, 0],
                                  "frames": 3 } })"),
                     "action 1: \"to\" is missing"},
        BrokenScript{ACTIONS(R"({ "frame": 1, "drag": { "fingers": 0 } })"),
                     "action 1: \"drag\": unknown field \"fingers\""},
        BrokenScript{ACTIONS(R"({ "frame": 1, "down": 1 })"),
                     "action 1: \"down\" must be an object"},
        BrokenScript{ACTIONS(R"({ "frame": 1, "down": { "finger": -1, "pos": [0, 0] } })"),
                     "action 1: \"finger\" must be a non-negative integer"},
        BrokenScript{ACTIONS(R"({ "frame": 1, "move": { "finger": 1 } })"),
                     "action 1: \"pos\" is missing"},
        BrokenScript{ACTIONS(R"({ "frame": 1, "up": {} })"), "action 1: \"finger\" is missing"},
        BrokenScript{ACTIONS(R"({ "frame": 1, "key": "Esc" })"),
                     "action 1: \"key\": unknown key name \"Esc\""},
        BrokenScript{ACTIONS(R"({ "frame": 1, "key": 5 })"),
                     "action 1: \"key\" must be a key name string"},
        BrokenScript{ACTIONS(R"({ "frame": 1, "key": "P", "hold": 0 })"),
                     "action 1: \"hold\" must be a positive integer"},
        BrokenScript{ACTIONS(R"({ "frame": 1, "tap": [0, 0], "hold": 2 })"),
                     "action 1: \"hold\" only goes with \"key\""},
        BrokenScript{ACTIONS(R"({ "frame": 1, "app": "sleep" })"),
                     "action 1: \"app\": unknown app event \"sleep\""}));

#undef ACTIONS

TEST(ScriptedInputFile, LoadFileReadsTheFileAndNamesItInErrors) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("input-script-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         ".json");
    { std::ofstream(path) << R"({ "actions": [ { "frame": 3, "key": "Space", "hold": 4 } ] })"; }
    ScriptedInput script;
    script.loadFile(path);
    // Removed as soon as it is loaded; the same path then serves as the missing file below.
    std::filesystem::remove(path);
    // Pressed at 3 and held for 4 frames, the key is released at 7.
    EXPECT_EQ(script.lastFrame(), 7);

    try {
        script.loadFile(path);
        FAIL() << "no error for a missing file";
    } catch (const ScriptError& error) {
        EXPECT_EQ(std::string(error.what()), path.string() + ": cannot open file");
    }
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    // On some systems a folder can be opened like a file and fails only when it is read, so this
    // is a different case from the missing file.
    EXPECT_THROW(script.loadFile(folder), ScriptError);
    // Neither failed load removed the actions that the first one brought in.
    EXPECT_EQ(script.lastFrame(), 7);
}

TEST(ScriptedInputPlayback, DrivesTheFrameInput) {
    Input& input = Input::instance();
    // The singleton is shared by all tests in the process, so state left by an earlier one could
    // show up as a false press or release.
    input.reset();
    ScriptedInput script;
    script.tap(2, {30, 40}).press(2, Key::Escape);
    // The source is a pointer to a local, so script has to live through every beginFrame that
    // reads from it.
    input.setSource(&script);

    // Frame 3 has no new action. It is the lift of the tap and the release of the key, and each
    // edge must be seen in one frame only.
    for (long frame = 0; frame <= 3; ++frame) {
        input.beginFrame(frame);
        EXPECT_EQ(pointerWentDown(), frame == 2) << "frame " << frame;
        EXPECT_EQ(pointerWentUp(), frame == 3) << "frame " << frame;
        EXPECT_EQ(keyDown(Key::Escape), frame == 2) << "frame " << frame;
        EXPECT_EQ(keyUp(Key::Escape), frame == 3) << "frame " << frame;
    }
    // Read after the lift: the pointer keeps its last position when no finger is down.
    EXPECT_EQ(pointerPosition(), glm::vec2(30, 40));
    input.reset();
}

}  // namespace
}  // namespace engine::input
