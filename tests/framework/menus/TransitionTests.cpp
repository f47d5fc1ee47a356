// The panel transition routine: the order of the hooks on the closing and the opening menu,
// real-time waits at time scale 0, and the give-ups when a menu or its controller never
// gets where it should.
#include <gtest/gtest.h>

#include "MenuTestSupport.h"

namespace BrumelGameEngine::tests {
namespace {

using Hooks = std::vector<std::string>;

class TransitionTest : public MenuTest {};

TEST_F(TransitionTest, ClosesTheOldPageThenOpensTheNewOneThenRunsTheCompletionAtTimeScaleZero) {
    auto& first = makeMenu("First");
    auto& second = makeMenu("Second");
    showPage("First");
    hookLog().clear();
    engine::Time::setTimeScale(0.0f);

    bool finished = false;
    manager().ShowMenu("Second", [&] {
        hookLog().push_back("completion");
        finished = true;
    });
    // The screen is locked for the whole page change and the old page stays current.
    EXPECT_TRUE(first.isLocked());
    ASSERT_TRUE(runUntil([&] {
        if (!finished) {
            EXPECT_EQ(manager().CurrentMenu.get(), &first);
        }
        return finished;
    }));

    const Hooks expected = {"First ClosedStarted", "First ClosedEnded", "First ActiveButtons",
                            "First Leave",         "Second Enter",      "Second OpenStarted",
                            "Second OpenEnded",    "completion"};
    EXPECT_EQ(hookLog(), expected);
    EXPECT_EQ(manager().CurrentMenu.get(), &second);
    EXPECT_FALSE(manager().isInMenuTransition);
    EXPECT_TRUE(second.IsOpen());
    EXPECT_TRUE(second.isReady);
    EXPECT_FALSE(second.IsClosed);
    EXPECT_FALSE(second.isLocked());
    EXPECT_EQ(second.animator()->currentStateName(), "OPEN_0");
    EXPECT_TRUE(second.animator()->getBool("Shown"));
    // The old page is put away: inactive, its canvas off, closed.
    EXPECT_FALSE(first.sceneObject().activeSelf());
    EXPECT_FALSE(first._canvas()->enabled());
    EXPECT_TRUE(first.IsClosed);
    EXPECT_EQ(first.animator()->currentStateName(), "CLOSED_0");
    EXPECT_TRUE(log.inOrder({"Show Menu Second", "Enter Second", "AnimationStarted Second",
                             "Animation Open ended Second", "Assign CurrentMenu to Second"}));
}

TEST_F(TransitionTest, OpeningWithNothingToCloseFinishesAfterTheOpenEndedHookAndSomeFrames) {
    auto& page = makeMenu("Only");
    ASSERT_FALSE(page.sceneObject().activeSelf());
    bool finished = false;
    manager().ShowMenu("Only", [&] { finished = true; });
    frames(3);
    EXPECT_FALSE(finished);
    EXPECT_TRUE(page.sceneObject().activeSelf());
    EXPECT_TRUE(page._canvas()->enabled());
    ASSERT_TRUE(runUntil([&] { return finished; }));
    EXPECT_EQ(hooksOf("Only"), (Hooks{"Enter", "OpenStarted", "OpenEnded"}));
}

TEST_F(TransitionTest, ClosingWithNothingToOpenDeactivatesUnlessAlwaysActiveAndKeepsTheCanvas) {
    struct Case {
        bool alwaysActive;
        bool activeAfter;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.alwaysActive ? "always active" : "not always active");
        const std::string name = c.alwaysActive ? "KeptHeader" : "Header";
        auto& header = makeMenu(name, {.alwaysActive = c.alwaysActive});
        bool shown = false;
        manager().ShowHeader(&header, [&] { shown = true; });
        ASSERT_TRUE(runUntil([&] { return shown; }));
        EXPECT_EQ(manager().CurrentHeader.get(), &header);

        manager().HideHeader();
        EXPECT_FALSE(manager().CurrentHeader) << "the slot empties at once";
        ASSERT_TRUE(runUntil([&] {
            return header.IsClosed && !hooksOf(name).empty() && hooksOf(name).back() == "Leave";
        }));
        frames(1);
        EXPECT_EQ(header.sceneObject().activeSelf(), c.activeAfter);
        EXPECT_TRUE(header._canvas()->enabled());
        EXPECT_EQ(hooksOf(name), (Hooks{"Enter", "OpenStarted", "OpenEnded", "ClosedStarted",
                                        "ClosedEnded", "ActiveButtons", "Leave"}));
    }
}

// The animation waits give up after ten seconds of checks when the controller never reaches
// the state it should: here opening asks for transition index 3, which the menu controller
// does not have, and closing falls into a state that never leads to "CLOSED_0".
TEST_F(TransitionTest, AnAnimationThatNeverReachesItsStateIsGivenUpAfterTenSeconds) {
    struct Case {
        const char* name;
        MenuSetup setup;
        bool closing;
    };
    const Case cases[] = {
        {"NeverOpens", {.transitionIndex = 3}, false},
        {"NeverCloses", {.controller = "Jammed"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hookLog().clear();
        auto& menu = makeMenu(c.name, c.setup);
        bool shown = false;
        manager().ShowHeader(&menu, [&] { shown = true; });
        const char* started = c.closing ? "ClosedStarted" : "OpenStarted";
        const char* ended = c.closing ? "ClosedEnded" : "OpenEnded";
        if (c.closing) {
            ASSERT_TRUE(runUntil([&] { return shown; }));
            manager().HideHeader();
        }
        ASSERT_TRUE(runUntil([&] { return hookIndex(std::string(c.name) + " " + started) >= 0; }));
        const double start = engine::Time::realtimeSinceStartup();
        ASSERT_TRUE(
            runUntil([&] { return hookIndex(std::string(c.name) + " " + ended) >= 0; }, 2000));
        const double waited = engine::Time::realtimeSinceStartup() - start;
        EXPECT_GT(waited, 10.0);
        EXPECT_LT(waited, 11.0);
        if (!c.closing) {
            EXPECT_TRUE(menu.isReady) << "treated as open";
            EXPECT_EQ(menu.animator()->currentStateName(), "CLOSED_0");
        } else {
            EXPECT_TRUE(menu.IsClosed) << "treated as closed";
        }
        manager().HideHeader();
        frames(1);
    }
}

}  // namespace
}  // namespace BrumelGameEngine::tests
