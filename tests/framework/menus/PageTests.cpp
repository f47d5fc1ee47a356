// Page changes by name: the way back between pages, the back key, and the requests that end
// early (the current page again, a second request in the same frame, an unknown name).
#include <gtest/gtest.h>

#include <algorithm>

#include "MenuTestSupport.h"
#include "engine/input/ScriptedInput.h"

namespace BrumelGameEngine::tests {
namespace {

class PageTest : public MenuTest {};

TEST_F(PageTest, GoingBackFromAPageReturnsToThePageItCameFrom) {
    auto& a = makeMenu("A");
    auto& b = makeMenu("B");
    showPage("A");
    showPage("B");
    // The way back is held twice: in the menu itself and in the manager, and both name the page
    // just left. The steps below tell the two apart.
    EXPECT_EQ(b.lastMenu(), "A");
    EXPECT_EQ(manager().LastMenu, "A");

    b.BackTrigger();
    EXPECT_EQ(manager().LastMenu, "B") << "set when the change starts";
    EXPECT_EQ(manager().CurrentMenu.get(), &b) << "changes only when it ends";
    // The end of the transition is awaited too, because the next BackTrigger asks for a new page
    // change, which needs the previous one to be over.
    ASSERT_TRUE(runUntil(
        [&] { return manager().CurrentMenu.get() == &a && !manager().isInMenuTransition; }));
    EXPECT_EQ(a.lastMenu(), "") << "B's way back already named A";
    EXPECT_EQ(b.lastMenu(), "A");

    // A page with no way back of its own goes to the manager's LastMenu.
    a.BackTrigger();
    // With its own lastMenu empty, A falls back on LastMenu, which has been "B" since the first
    // way back started.
    ASSERT_TRUE(runUntil(
        [&] { return manager().CurrentMenu.get() == &b && !manager().isInMenuTransition; }));
}

// Page B is made but not shown by the test itself, so a "Show Menu B" line can only come from the
// header's back action. The way back is set by hand since the header did not replace a page.
TEST_F(PageTest, BackTriggerWorksOnlyOnAReadyUnlockedMenu) {
    makeMenu("A");
    makeMenu("B");
    auto& header = makeMenu("Top");
    header.setLastMenu("B");
    showPage("A");
    bool shown = false;
    manager().ShowHeader(&header, [&] { shown = true; });
    // Stops in the middle of the opening: OpenStarted is recorded, but the header is not ready
    // yet.
    ASSERT_TRUE(runUntil([&] { return hookIndex("Top OpenStarted") >= 0; }));
    header.BackTrigger();  // still opening
    EXPECT_FALSE(log.contains("Show Menu B"));
    ASSERT_TRUE(runUntil([&] { return shown; }));

    // The header is ready by now, so the lock alone is what holds the action back.
    header.Lock();
    header.BackTrigger();
    EXPECT_FALSE(log.contains("Show Menu B"));
    header.Unlock();
    header.BackTrigger();
    EXPECT_TRUE(log.contains("Show Menu B"));
}

TEST_F(PageTest, TheBackKeyHeldOverSeveralFramesGoesBackOnce) {
    engine::input::ScriptedInput script;
    loop.setInputSource(&script);
    auto& a = makeMenu("A");
    makeMenu("B");
    showPage("A");
    showPage("B");
    log.clear();

    // The press begins with the next frame to be stepped and lasts six, exactly the frames run
    // below, so the key is down throughout.
    script.press(engine::Time::frameCount() + 1, engine::input::Key::Escape, 6);
    frames(6);
    EXPECT_TRUE(manager().isInMenuTransition);
    ASSERT_TRUE(runUntil([&] { return !manager().isInMenuTransition; }));
    // Leaves time for a late second change: from A, another back action would lead to B again,
    // through the manager's LastMenu.
    frames(30);
    EXPECT_EQ(manager().CurrentMenu.get(), &a);
    const auto& plain = log.plain();
    EXPECT_EQ(std::count(plain.begin(), plain.end(), "Show Menu A"), 1);
    // Counts page requests of whatever name, so a bounce back to B would show up here though not
    // in the count above.
    EXPECT_EQ(
        std::count_if(plain.begin(), plain.end(),
                      [](const std::string& line) { return line.rfind("Show Menu", 0) == 0; }),
        1);
    // The script is a local of this test, so the loop must let go of it before it is destroyed.
    loop.setInputSource(nullptr);
}

TEST_F(PageTest, TheBackKeyOnTheFirstPageHasNowhereToGoAndSaysNothing) {
    engine::input::ScriptedInput script;
    loop.setInputSource(&script);
    auto& a = makeMenu("A");
    showPage("A");
    // Showing A wrote its own "Show Menu" line, which would fail the last check if it stayed.
    log.clear();
    script.press(engine::Time::frameCount() + 1, engine::input::Key::Escape, 6);
    frames(8);
    EXPECT_EQ(manager().CurrentMenu.get(), &a);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
    EXPECT_FALSE(log.contains("Show Menu"));
    loop.setInputSource(nullptr);
}

// Requests that end at once: the completion runs, the screen is unlocked and a new page
// change may start.
TEST_F(PageTest, ARequestThatEndsEarlyRunsItsCompletionAndUnlocksTheScreen) {
    struct Case {
        const char* request;
        const char* line;
        bool isError;
    };
    // The first request names the page already shown, the other two name menus that do not exist.
    // isError picks the list in which the line is looked up.
    const Case cases[] = {
        {"A", "not show twice menu", false},
        {"Nowhere", "Menu not found Nowhere", true},
        {"", "Menu not found ", true},  // an empty name is a name, not an absent one
    };
    auto& a = makeMenu("A");
    auto& header = makeMenu("Top");
    showPage("A");
    bool headerShown = false;
    // The header is on screen so that the checks below cover its lock as well as the page's.
    manager().ShowHeader(&header, [&] { headerShown = true; });
    ASSERT_TRUE(runUntil([&] { return headerShown; }));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        log.clear();
        bool finished = false;
        manager().ShowMenu(c.request, [&] { finished = true; });
        // No frame has been stepped since the request, so the completion must have run inside
        // ShowMenu itself.
        EXPECT_TRUE(finished);
        EXPECT_EQ(c.isError ? log.containsError(c.line) : log.contains(c.line), true);
        EXPECT_FALSE(manager().isInMenuTransition);
        EXPECT_FALSE(a.isLocked());
        EXPECT_FALSE(header.isLocked());
    }
}

TEST_F(PageTest, ASecondRequestInTheSameFrameIsDroppedAndItsCompletionNeverRuns) {
    auto& b = makeMenu("B");
    makeMenu("C");
    showPage(b.nameID);
    int firstDone = 0, secondDone = 0;
    makeMenu("D");
    // Both requests are made without a frame between them, so the second meets a change that has
    // only just started.
    manager().ShowMenu("C", [&] { ++firstDone; });
    manager().ShowMenu("D", [&] { ++secondDone; });
    ASSERT_TRUE(runUntil([&] { return firstDone == 1; }));
    // If D had been queued instead of dropped, it would have these frames to open, run its
    // completion and leave hooks in the log.
    frames(60);
    EXPECT_EQ(secondDone, 0);
    EXPECT_EQ(manager().CurrentMenu->nameID, "C");
    EXPECT_TRUE(hooksOf("D").empty());
}

TEST_F(PageTest, ADuplicateNameIDReplacesTheEarlierMenuAndADuplicateSceneMappingIsKeptOnce) {
    makeMenu("Same");
    auto& later = makeMenu<RecordingPage>("Same");
    EXPECT_TRUE(log.containsError("Two menu with same name ID Same"));
    EXPECT_EQ(manager().GetMenu("Same"), &later);
    // The later menu takes over the entry of the earlier one, so the two objects leave one entry
    // under "Same".
    EXPECT_EQ(manager().register_.size(), 1u);

    manager().menuSceneToLoad = {"Shop", "Bag", "Shop"};
    frames(1);  // the mapping is built before the manager's first frame
    // Three names give two entries: the second "Shop" is reported once and skipped, and "Shop" and
    // "Bag" are logged in list order.
    EXPECT_EQ(manager().menuSceneMapping.size(), 2u);
    const auto& errors = log.errors();
    EXPECT_EQ(std::count(errors.begin(), errors.end(), "menu Mapping Already in Shop"), 1);
    EXPECT_TRUE(log.inOrder({"Class Shop", "Class Bag"}));
}

}  // namespace
}  // namespace BrumelGameEngine::tests
