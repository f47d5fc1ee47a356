// The popup stack: popups above popups, hiding one or all, replacing all, showing the current
// popup again, the requests that are refused, and the loading indicator that popups never use.
#include <gtest/gtest.h>

#include "MenuTestSupport.h"

namespace BrumelGameEngine::tests {
namespace {

using Hooks = std::vector<std::string>;

// Drives the popup stack through the menu manager over a page and a header that are already open,
// and checks stack order, focus, touch locks and the order of hooks. The constructor leaves both
// panels focused, so a popup's effect on what lies beneath it can be seen. Tests show and hide
// popups, pump frames with runUntil until a condition holds, then compare the shared hook log with
// an expected sequence. That log collects hooks across steps, so a test that compares it clears it
// just before the step it measures.
class PopupTest : public MenuTest {
protected:
    PopupTest() {
        page = &makeMenu("Page");
        header = &makeMenu("Header");
        a = &makeMenu<RecordingPopup>("PopupA");
        b = &makeMenu<RecordingPopup>("PopupB");
        c = &makeMenu<RecordingPopup>("PopupC");
        showPage("Page");
        bool shown = false;
        manager().ShowHeader(header, [&] { shown = true; });
        // EXPECT rather than ASSERT: the fatal macros return from the function, which a
        // constructor does not allow.
        EXPECT_TRUE(runUntil([&] { return shown; }));
        // Focus is set by hand so that later checks for lost focus start from panels known to have
        // had it.
        page->Focus(true);
        header->Focus(true);
        // Drops the hooks the page and header logged while opening, so a test starts with an empty
        // log.
        hookLog().clear();
    }

    // Copies the stack as plain pointers, bottom first, so that one comparison covers membership,
    // order and duplicates.
    std::vector<Popup*> stack() {
        std::vector<Popup*> out;
        for (const auto& entry : manager().StackPopup)
            out.push_back(entry.get());
        return out;
    }

    RecordingPage* page = nullptr;
    RecordingPage* header = nullptr;
    RecordingPopup* a = nullptr;
    RecordingPopup* b = nullptr;
    RecordingPopup* c = nullptr;
};

TEST_F(PopupTest, ASecondPopupCoversTheFirstAndHidingItGivesTheFirstBack) {
    showPopup("PopupA");
    EXPECT_EQ(manager().CurrentPopup.get(), a);
    EXPECT_FALSE(a->isLocked());
    EXPECT_FALSE(a->IsClosed);
    EXPECT_TRUE(page->isLocked());
    EXPECT_FALSE(page->haveFocus);
    EXPECT_TRUE(header->isLocked());
    EXPECT_FALSE(header->haveFocus);

    // Focus is given here so that its loss when PopupB opens can be seen.
    a->Focus(true);
    // Without this, PopupA's own opening hooks would still be in the log and the check that it
    // logged nothing would fail.
    hookLog().clear();
    showPopup("PopupB");
    EXPECT_EQ(stack(), (std::vector<Popup*>{a, b}));
    EXPECT_EQ(manager().CurrentPopup.get(), b);
    EXPECT_FALSE(a->haveFocus);
    EXPECT_FALSE(a->isLocked()) << "a covered popup keeps its touch";
    EXPECT_TRUE(hooksOf("PopupA").empty()) << "nothing closed below";

    // One popup is still left after this, so focus goes back to PopupA and not to the page, which
    // stays locked.
    hidePopup(b);
    EXPECT_EQ(stack(), (std::vector<Popup*>{a}));
    EXPECT_EQ(manager().CurrentPopup.get(), a);
    EXPECT_TRUE(a->haveFocus);
    EXPECT_FALSE(a->isLocked());
    EXPECT_TRUE(page->isLocked());
    EXPECT_FALSE(page->haveFocus);
    EXPECT_FALSE(b->sceneObject().activeSelf());

    // This removes the last popup, and only now do the page and header get focus and touch back.
    hidePopup(nullptr);  // the top one
    EXPECT_TRUE(stack().empty());
    EXPECT_FALSE(manager().CurrentPopup);
    for (Menu* panel : {static_cast<Menu*>(page), static_cast<Menu*>(header)}) {
        EXPECT_TRUE(panel->haveFocus) << panel->nameID;
        EXPECT_FALSE(panel->isLocked()) << panel->nameID;
    }
}

TEST_F(PopupTest, HidingAllClosesTopFirstOneAfterTheOtherAndCallsBackAfterTheBottomOne) {
    showPopup("PopupA");
    showPopup("PopupB");
    hookLog().clear();
    bool done = false;
    manager().HidePopup(nullptr, true, [&] {
        // The callback writes into the same log as the hooks, so its place after the last Leave is
        // checked along with them.
        hookLog().push_back("callback");
        done = true;
    });
    // Checked before any frame is pumped: the entries are gone when the call returns, while the
    // closings still have to play.
    EXPECT_TRUE(stack().empty()) << "the stack empties at once";
    ASSERT_TRUE(runUntil([&] { return done; }));
    // PopupB logs Leave before PopupA logs ClosedStarted, so the closings run in sequence and do
    // not overlap.
    const Hooks expected = {"PopupB ClosedStarted", "PopupB ClosedEnded",   "PopupB ActiveButtons",
                            "PopupB Leave",         "PopupA ClosedStarted", "PopupA ClosedEnded",
                            "PopupA ActiveButtons", "PopupA Leave",         "callback"};
    EXPECT_EQ(hookLog(), expected);
    EXPECT_FALSE(page->isLocked());
    EXPECT_TRUE(page->haveFocus);
}

TEST_F(PopupTest, ReplacingAllClosesEveryPopupThenOpensTheNewOneAlone) {
    showPopup("PopupA");
    showPopup("PopupB");
    hookLog().clear();
    showPopup("PopupC", true);
    // PopupC logs Enter only after PopupA, the bottom popup, has logged Leave.
    const Hooks expected = {"PopupB ClosedStarted", "PopupB ClosedEnded",   "PopupB ActiveButtons",
                            "PopupB Leave",         "PopupA ClosedStarted", "PopupA ClosedEnded",
                            "PopupA ActiveButtons", "PopupA Leave",         "PopupC Enter",
                            "PopupC OpenStarted",   "PopupC OpenEnded"};
    EXPECT_EQ(hookLog(), expected);
    EXPECT_EQ(stack(), (std::vector<Popup*>{c}));
    EXPECT_EQ(manager().CurrentPopup.get(), c);
    EXPECT_TRUE(page->isLocked()) << "the page stays under a popup";
}

TEST_F(PopupTest, ShowingTheCurrentPopupAgainClosesAndOpensItInPlace) {
    showPopup("PopupA");
    hookLog().clear();
    // Cleared so that the search for the give-up error below covers this request alone.
    log.clear();
    bool sawInactive = false, sawCanvasOff = false;
    bool done = false;
    manager().ShowPopup("PopupA", false, [&] { done = true; });
    // Both flags are sampled inside the predicate and kept with |=, because an object switched off
    // and on again would look untouched by the time the callback runs.
    ASSERT_TRUE(runUntil([&] {
        sawInactive |= !a->sceneObject().activeSelf();
        sawCanvasOff |= !a->_canvas()->enabled();
        return done;
    }));
    // The same object goes through a full closing and then a full opening, without being
    // deactivated in between.
    EXPECT_EQ(hooksOf("PopupA"), (Hooks{"ClosedStarted", "ClosedEnded", "ActiveButtons", "Leave",
                                        "Enter", "OpenStarted", "OpenEnded"}));
    EXPECT_FALSE(sawInactive);
    EXPECT_FALSE(sawCanvasOff);
    EXPECT_FALSE(log.containsError(" POPUP SHOULD BE ALREADY OPEN "));
    EXPECT_EQ(stack(), (std::vector<Popup*>{a}));
}

TEST_F(PopupTest, ShowingAPopupWhileItIsClosingIsRefusedAndItsCallbackNeverRuns) {
    showPopup("PopupA");
    manager().HidePopup(a, false);
    // HidePopup only starts the closing. Waiting for the hook and then two more frames places the
    // next request inside the closing, where it must be refused.
    ASSERT_TRUE(runUntil([&] { return hookIndex("PopupA ClosedStarted") >= 0; }));
    frames(2);
    bool ran = false;
    manager().ShowPopup("PopupA", false, [&] { ran = true; });
    EXPECT_TRUE(log.contains("Wait to closed popup"));
    // The refused request does not disturb the closing, which still runs to its end.
    ASSERT_TRUE(runUntil([&] { return a->IsClosed && !a->sceneObject().activeSelf(); }));
    // The extra frames give a late callback time to show up before its absence is checked.
    frames(60);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(stack().empty());
}

// A popup that is open but not on top is waited for to be closed, which never happens: after
// five seconds the run gives up and the popup becomes current without any animation.
TEST_F(PopupTest, ShowingAnOpenPopupThatIsNotOnTopGivesUpAfterFiveSeconds) {
    showPopup("PopupA");
    showPopup("PopupB");
    hookLog().clear();
    bool done = false;
    manager().ShowPopup("PopupA", false, [&] { done = true; });
    const double start = engine::Time::realtimeSinceStartup();
    // Samples the wait just short of the limit, at 4.9 of the five seconds, so giving up too early
    // fails the next check.
    ASSERT_TRUE(runUntil([&] { return engine::Time::realtimeSinceStartup() - start > 4.9; }));
    EXPECT_FALSE(done) << "still waiting before five seconds";
    ASSERT_TRUE(runUntil([&] { return done; }, 12));
    EXPECT_TRUE(log.containsError(" POPUP SHOULD BE ALREADY OPEN "));
    EXPECT_TRUE(hookLog().empty()) << "neither popup was animated";
    // After the give-up the current popup is not the top of the stack: PopupA is current while the
    // order stays PopupA, PopupB.
    EXPECT_EQ(manager().CurrentPopup.get(), a);
    EXPECT_EQ(stack(), (std::vector<Popup*>{a, b})) << "pushed once only";
    EXPECT_FALSE(b->haveFocus);
}

TEST_F(PopupTest, HidingWhatIsNotThereIsReported) {
    // Nothing in the stack: reported, but the panels get focus and touch back and the
    // callback runs (the game does this at every level end).
    page->Lock();
    // Puts the page in the state a popup would leave it in, so that the restored touch and focus
    // come from the call below.
    page->Focus(false);
    bool ran = false;
    manager().HidePopup(nullptr, false, [&] { ran = true; });
    EXPECT_TRUE(log.containsError("NO POPUP IN STACK TO HIDE"));
    EXPECT_TRUE(ran);
    EXPECT_FALSE(page->isLocked());
    EXPECT_TRUE(page->haveFocus);

    // A popup that is not in the stack: reported, and no callback.
    showPopup("PopupA");
    // Reset because the first half set it; otherwise the final check would see the old value.
    ran = false;
    // PopupB was created but never shown. Unlike the empty stack above, this case drops the
    // callback.
    manager().HidePopup(b, false, [&] { ran = true; });
    EXPECT_TRUE(log.containsError("POPUP NOT FOUND IN STACK PopupB"));
    frames(60);
    EXPECT_FALSE(ran);
    EXPECT_EQ(stack(), (std::vector<Popup*>{a}));
}

TEST_F(PopupTest, AnUnknownOrEmptyPopupNameIsReportedAndTheCallbackStillRuns) {
    for (const char* name : {"Nowhere", ""}) {
        SCOPED_TRACE(name);
        // Without this, the report for the first name could satisfy the search made for the
        // second.
        log.clear();
        bool ran = false;
        manager().ShowPopup(name, false, [&] { ran = true; });
        EXPECT_TRUE(log.containsError(std::string("Menu missing ") + name));
        EXPECT_TRUE(ran);
    }
}

TEST_F(PopupTest, APopupNeverShowsTheLoadingIndicatorWhileAPageDoes) {
    engine::SceneObject& loading = engine::createObject("Loading");
    engine::SceneObject& spinner = engine::createObject("Spinner");
    // Starts hidden, so an active reading later means that the manager switched it on.
    loading.setActive(false);
    manager().SetLoading(&loading, &spinner);
    auto& asked =
        makeMenu<RecordingPopup>("AskedToLoad", {.beforeCreation = [](engine::SceneObject& object) {
                                     // The flag is set before the popup's own creation code runs,
                                     // and the check below finds it cleared again: a popup cannot
                                     // opt in to the indicator this way.
                                     object.getComponent<RecordingPopup>()->showHideLoading = true;
                                 }});
    EXPECT_FALSE(asked.showHideLoading);

    bool done = false, sawLoading = false;
    manager().ShowPopup("AskedToLoad", false, [&] { done = true; });
    ASSERT_TRUE(runUntil([&] {
        // Sampled on each check, because the indicator could be shown and hidden again before the
        // callback runs.
        sawLoading |= loading.activeSelf();
        return done;
    }));
    EXPECT_FALSE(sawLoading);

    // A page shows it while it animates and hides it when open.
    makeMenu("Other");
    done = false;
    manager().ShowMenu("Other", [&] { done = true; });
    ASSERT_TRUE(runUntil([&] {
        // The flag is still false from the popup part, so a true value here can only come from the
        // page change.
        sawLoading |= loading.activeSelf();
        return done;
    }));
    EXPECT_TRUE(sawLoading);
    EXPECT_FALSE(loading.activeSelf());
}

}  // namespace
}  // namespace BrumelGameEngine::tests
