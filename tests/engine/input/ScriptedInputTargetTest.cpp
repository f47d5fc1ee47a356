// Scripted actions aimed at objects: the path is kept as data, turned into a point by the
// resolver at the action's first frame, and a path that does not resolve is an error that
// names the action.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/ScriptedInput.h"

namespace engine::input {
namespace {

// Answers from a table that the test changes between frames, and counts the questions.
class TableResolver final : public TargetResolver {
public:
    // The transparent std::less<> lets find take the string_view as it is, without building a
    // std::string for each question.
    std::map<std::string, TargetPoint, std::less<>> points;
    int asked = 0;

    TargetPoint resolve(std::string_view path) override {
        ++asked;
        const auto it = points.find(path);
        // A path that is not in the table reads as Missing, so a test gets that status by leaving
        // the entry out.
        return it != points.end() ? it->second : TargetPoint{TargetPoint::Status::Missing};
    }
};

// Polls into a fresh RawInput, so the answer comes from this poll alone. Each call moves the
// script on; frames must be asked for in rising order unless a replay is wanted.
std::optional<glm::vec2> fingerAt(ScriptedInput& script, long frame, int finger) {
    RawInput raw;
    script.poll(frame, raw);
    const RawFinger* found = raw.findFinger(finger);
    return found != nullptr ? std::optional(found->position) : std::nullopt;
}

TEST(ScriptedInputTargets, TapAimsAtThePointTheResolverGivesAtThatFrame) {
    ScriptedInput script;
    script.loadText(R"({ "actions": [ { "frame": 2, "tap": "/UI/MainMenu/Play" } ] })", "t.json");
    TableResolver resolver;
    resolver.points["/UI/MainMenu/Play"] = {TargetPoint::Status::Found, {10, 20}};
    script.setTargetResolver(&resolver);

    EXPECT_EQ(fingerAt(script, 1, 0), std::nullopt);
    EXPECT_EQ(resolver.asked, 0) << "resolved before its frame";
    // Moved after it was resolved: the tap stays where the button was at its frame.
    EXPECT_EQ(fingerAt(script, 2, 0), glm::vec2(10, 20));
    resolver.points["/UI/MainMenu/Play"] = {TargetPoint::Status::Found, {99, 99}};
    // A tap is down for one frame only, so frame 3 is its lift: no finger, and no second question
    // to the resolver.
    EXPECT_EQ(fingerAt(script, 3, 0), std::nullopt);
    EXPECT_EQ(resolver.asked, 1);
    // The lift counts as part of the action, so a tap at frame 2 ends at 3.
    EXPECT_EQ(script.lastFrame(), 3);
}

TEST(ScriptedInputTargets, DragFromAnObjectMovesFromItsPointToTheTarget) {
    ScriptedInput script;
    script.loadText(R"({ "actions": [
        { "frame": 5, "drag": { "finger": 1, "from": "/Level/Player", "to": [300, 200],
                                "frames": 4 } } ] })",
                    "d.json");
    TableResolver resolver;
    resolver.points["/Level/Player"] = {TargetPoint::Status::Found, {100, 100}};
    script.setTargetResolver(&resolver);

    // Four frames split the way from (100, 100) to (300, 200) into steps of (50, 25). The target
    // is reached at 5 + 4 = 9 and the finger lifts one frame later.
    const std::pair<long, std::optional<glm::vec2>> expected[] = {
        {5, glm::vec2(100, 100)}, {6, glm::vec2(150, 125)}, {7, glm::vec2(200, 150)},
        {8, glm::vec2(250, 175)}, {9, glm::vec2(300, 200)}, {10, std::nullopt},
    };
    for (const auto& [frame, position] : expected)
        EXPECT_EQ(fingerAt(script, frame, 1), position) << "frame " << frame;
}

TEST(ScriptedInputTargets, UnresolvedPathsLogAnErrorNamingTheActionAndDoNothing) {
    struct Case {
        TargetPoint::Status status;
        const char* error;
    };
    // Actions are numbered from 0 in the messages, so the tap, second in the script, is action 1.
    const Case cases[] = {
        {TargetPoint::Status::Missing,
         "s.json: action 1: \"/UI/Gone\" is missing: no object at that path in the loaded "
         "scenes"},
        {TargetPoint::Status::Inactive, "s.json: action 1: \"/UI/Gone\" is inactive"},
        {TargetPoint::Status::OffScreen, "s.json: action 1: \"/UI/Gone\" is not on the screen"},
    };
    for (const Case& c : cases) {
        ScriptedInput script;
        // Finger 0 is held by action 0; the failed tap must neither move nor lift it.
        script.loadText(R"({ "actions": [
            { "frame": 0, "down": { "finger": 0, "pos": [1, 2] } },
            { "frame": 3, "tap": "/UI/Gone" } ] })",
                        "s.json");
        TableResolver resolver;
        // Missing is produced by having no entry; the other two statuses need one, and its point
        // is left at the default because it must not be used.
        if (c.status != TargetPoint::Status::Missing)
            resolver.points["/UI/Gone"] = {c.status};
        script.setTargetResolver(&resolver);
        // Must exist before the polling starts, since the error is logged when frame 3 is reached
        // and not when the script is loaded.
        LogCapture log;
        // Runs past frame 4, where a tap that had worked would lift finger 0. The finger must
        // still be at (1, 2) there.
        for (long frame = 0; frame <= 5; ++frame)
            EXPECT_EQ(fingerAt(script, frame, 0), glm::vec2(1, 2)) << c.error << " frame " << frame;
        // Comparing the whole list also shows that the error is logged once, although frames 4 and
        // 5 are polled after the failure.
        EXPECT_EQ(log.errors(), std::vector<std::string>{c.error});
    }
}

TEST(ScriptedInputTargets, WithoutAResolverAnAimedTapIsAnError) {
    ScriptedInput script;
    // Added by a call and not from a file, so the message starts with "input script" where a
    // file's name would stand.
    script.tapObject(0, "/A");
    LogCapture log;
    EXPECT_EQ(fingerAt(script, 0, 0), std::nullopt);
    EXPECT_TRUE(log.containsError(
        "input script: action 0: \"/A\" cannot be aimed at: this run resolves no object paths"));
}

TEST(ScriptedInputTargets, AReplayResolvesAgain) {
    ScriptedInput script;
    script.tapObject(1, "/A");
    TableResolver resolver;
    resolver.points["/A"] = {TargetPoint::Status::Found, {1, 1}};
    script.setTargetResolver(&resolver);
    EXPECT_EQ(fingerAt(script, 1, 0), glm::vec2(1, 1));
    // A point remembered from the first pass would still give (1, 1) after the replay, so the
    // table is changed before going back.
    resolver.points["/A"] = {TargetPoint::Status::Found, {7, 7}};
    EXPECT_EQ(fingerAt(script, 0, 0), std::nullopt);  // an earlier frame replays from the start
    EXPECT_EQ(fingerAt(script, 1, 0), glm::vec2(7, 7));
}

TEST(ScriptedInputTargets, BrokenPathsAreScriptErrorsNamingTheAction) {
    // The row with "to" as "/B" fixes a difference between the two ends of a drag: the start may
    // be an object's path, the end must be two numbers.
    const std::pair<const char*, const char*> cases[] = {
        {R"({ "frame": 1, "tap": "" })",
         "p.json: action 1: \"tap\": an object's path must name an object, not be \"\""},
        {R"({ "frame": 1, "tap": "/" })",
         "p.json: action 1: \"tap\": an object's path must name an object, not be \"/\""},
        {R"({ "frame": 1, "tap": "/UI//Play" })",
         "p.json: action 1: \"tap\": \"/UI//Play\" has an empty object name"},
        {R"({ "frame": 1, "tap": 5 })",
         "p.json: action 1: \"tap\" must be [x, y], two numbers, or an object's path such as "
         "\"/UI/MainMenu/Play\""},
        {R"({ "frame": 1, "drag": { "finger": 0, "from": "/UI/", "to": [1, 1], "frames": 2 } })",
         "p.json: action 1: \"from\": \"/UI/\" has an empty object name"},
        {R"({ "frame": 1, "drag": { "finger": 0, "from": "/A", "to": "/B", "frames": 2 } })",
         "p.json: action 1: \"to\" must be [x, y], two numbers"},
        {R"({ "frame": 1, "drag": { "finger": 0, "from": "/A", "to": [1, 1], "frames": 0 } })",
         "p.json: action 1: \"frames\" must be a positive integer"},
    };
    for (const auto& [action, message] : cases) {
        ScriptedInput script;
        // A valid tap goes in front of the broken action. It makes the broken one action 1, and it
        // gives the loader something it could wrongly keep.
        const std::string text =
            std::string(R"({ "actions": [ { "frame": 0, "tap": [1, 1] }, )") + action + "] }";
        try {
            script.loadText(text, "p.json");
            // ADD_FAILURE does not leave the function, so the check below and the remaining rows
            // still run.
            ADD_FAILURE() << "accepted " << action;
        } catch (const ScriptError& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
        // -1 is what a script without actions reports, so even the valid first tap must have been
        // dropped.
        EXPECT_EQ(script.lastFrame(), -1) << "a broken file left actions behind: " << action;
    }
}

}  // namespace
}  // namespace engine::input
