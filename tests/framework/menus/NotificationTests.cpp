// The notification slot: a banner shown by name or by menu, replaced and hidden, the lock it
// keeps until the manager next unlocks the screen, and the way the back key and the on-screen
// back button pick the banner before the popup and the page.
#include <gtest/gtest.h>

#include "MenuTestSupport.h"
#include "engine/input/ScriptedInput.h"
#include "engine/scene/SceneManager.h"

namespace BrumelGameEngine::tests {
namespace {

using Hooks = std::vector<std::string>;

// Records the back action instead of running it: only who gets it is under test here.
template <typename Base>
class BackRecording : public Recording<Base> {
public:
    void BackTrigger() override { this->record("BackTrigger"); }
};

class BackMenu : public BackRecording<Menu> {
    ENGINE_TYPE("Test::BackMenu", Menu)
public:
    static void describe(engine::TypeInfo<BackMenu>&) {}
};

class BackPage : public BackRecording<Page> {
    ENGINE_TYPE("Test::BackPage", Page)
public:
    static void describe(engine::TypeInfo<BackPage>&) {}
};

class BackPopup : public BackRecording<Popup> {
    ENGINE_TYPE("Test::BackPopup", Popup)
public:
    static void describe(engine::TypeInfo<BackPopup>&) {}
};

class NotificationTest : public MenuTest {
protected:
    NotificationTest() {
        loop.setInputSource(&script);
        manager().menuSceneToLoad = {"ShopMenu"};  // mapped at the manager's first frame
        page = &makeMenu<BackPage>("Page");
        window = &makeMenu<BackPopup>("Window");
        banner = &makeMenu<BackMenu>("Banner");
        other = &makeMenu<BackMenu>("Other");
        showPage("Page");
        hookLog().clear();
    }
    ~NotificationTest() override { loop.setInputSource(nullptr); }

    void showBanner(const std::string& name) {
        manager().ShowNotification(name);
        Menu* menu = manager().GetMenu(name);
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(runUntil([&] { return menu->isReady; })) << "banner " << name;
    }

    // Holds the back key for `count` frames, then lets it go for one.
    void holdBack(int count) {
        script.press(engine::Time::frameCount() + 1, engine::input::Key::Escape, count);
        frames(count + 1);
    }

    static Hooks backCalls() {
        Hooks out;
        for (const std::string& line : hookLog())
            if (line.ends_with(" BackTrigger"))
                out.push_back(line.substr(0, line.size() - 12));
        return out;
    }

    engine::input::ScriptedInput script;
    BackPage* page = nullptr;
    BackPopup* window = nullptr;
    BackMenu* banner = nullptr;
    BackMenu* other = nullptr;
};

TEST_F(NotificationTest, ABannerTakesItsSlotAtOnceAndStaysLockedUntilTheNextUnlock) {
    manager().ShowNotification("Banner");
    EXPECT_EQ(manager().CurrentNotification.get(), banner) << "before it has opened";
    ASSERT_TRUE(runUntil([&] { return banner->isReady; }));
    EXPECT_EQ(hooksOf("Banner"), (Hooks{"Enter", "OpenStarted", "OpenEnded"}));
    EXPECT_TRUE(banner->IsOpen());
    frames(10);
    EXPECT_TRUE(banner->isLocked()) << "touches pass through a new banner";
    EXPECT_FALSE(page->isLocked()) << "the page keeps its touch";

    // The saved lock states are the panels' own; the banner is unlocked whatever it was.
    manager().LockMenu(true);
    EXPECT_TRUE(page->isLocked());
    manager().UnlockMenu();
    EXPECT_FALSE(banner->isLocked());
    EXPECT_FALSE(page->isLocked());
    manager().LockMenu(false);
    EXPECT_TRUE(banner->isLocked()) << "locking the screen locks the banner too";
    manager().UnlockMenu();
    EXPECT_FALSE(banner->isLocked());

    // Shown again while it is the banner: not animated, only given its touch back.
    banner->Lock();
    hookLog().clear();
    manager().ShowNotification("Banner");
    EXPECT_FALSE(banner->isLocked());
    frames(30);
    EXPECT_TRUE(hookLog().empty());
    EXPECT_EQ(manager().CurrentNotification.get(), banner);
}

TEST_F(NotificationTest, ANewBannerClosesTheShownOneFirstAndPutsItAway) {
    showBanner("Banner");
    hookLog().clear();
    manager().ShowNotification(other);
    EXPECT_EQ(manager().CurrentNotification.get(), other);
    ASSERT_TRUE(runUntil([&] { return other->isReady; }));
    const Hooks expected = {"Banner ClosedStarted", "Banner ClosedEnded", "Banner ActiveButtons",
                            "Banner Leave",         "Other Enter",        "Other OpenStarted",
                            "Other OpenEnded"};
    EXPECT_EQ(hookLog(), expected);
    EXPECT_FALSE(banner->sceneObject().activeSelf());
    EXPECT_FALSE(banner->_canvas()->enabled());
    EXPECT_TRUE(other->isLocked());
}

TEST_F(NotificationTest, HidingLocksTheBannerEmptiesTheSlotAtOnceAndClosesIt) {
    showBanner("Banner");
    manager().UnlockMenu();
    hookLog().clear();
    manager().HideNotification();
    EXPECT_FALSE(manager().CurrentNotification);
    EXPECT_TRUE(banner->isLocked());
    ASSERT_TRUE(runUntil([&] { return banner->IsClosed && !banner->sceneObject().activeSelf(); }));
    EXPECT_EQ(hooksOf("Banner"), (Hooks{"ClosedStarted", "ClosedEnded", "ActiveButtons", "Leave"}));
    EXPECT_FALSE(page->isLocked()) << "the page keeps its touch";

    hookLog().clear();
    manager().HideNotification();  // nothing shown
    frames(30);
    EXPECT_TRUE(hookLog().empty());
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(NotificationTest, ShowingNoMenuEmptiesTheSlotAndLeavesTheBannerOnScreen) {
    showBanner("Banner");
    hookLog().clear();
    manager().ShowNotification(static_cast<Menu*>(nullptr));
    EXPECT_FALSE(manager().CurrentNotification);
    frames(30);
    EXPECT_TRUE(hookLog().empty());
    EXPECT_TRUE(banner->IsOpen());

    // The next banner has nothing to close.
    showBanner("Other");
    EXPECT_TRUE(hooksOf("Banner").empty());
    EXPECT_TRUE(banner->IsOpen());
}

TEST_F(NotificationTest, AMissingOrEmptyNameShowsNothingAndIsReported) {
    for (const char* name : {"Nowhere", ""}) {
        SCOPED_TRACE(name);
        log.clear();
        manager().ShowNotification(name);
        frames(30);
        EXPECT_FALSE(manager().CurrentNotification);
        EXPECT_TRUE(hookLog().empty());
        EXPECT_TRUE(log.containsError(std::string("Menu missing ") + name));
        EXPECT_EQ(log.errors().size(), 1u);
    }
}

TEST_F(NotificationTest, ABannerInASceneOfItsOwnIsLoadedThenShown) {
    manager().ShowNotification("ShopMenu");
    EXPECT_FALSE(manager().CurrentNotification) << "nothing to show before its scene is in";
    ASSERT_TRUE(runUntil([&] {
        const Menu* shown = manager().CurrentNotification.get();
        return shown && shown->isReady;
    }));
    EXPECT_TRUE(engine::SceneManager::current().findScene("ShopMenu"));
    EXPECT_EQ(manager().CurrentNotification.get(), manager().GetMenu("ShopMenu"));
    EXPECT_EQ(manager().CurrentMenu.get(), page) << "shown as the banner, not as the page";
    EXPECT_TRUE(manager().CurrentNotification->isLocked());
}

// Who gets the back action. The slots are filled directly: only the choice is under test.
// The key takes the first filled slot and stops there unless that menu is open and unlocked;
// the on-screen button skips slots whose menu is inactive and leaves the rest to the menu.
TEST_F(NotificationTest, TheBackActionGoesToTheBannerThenThePopupThenThePage) {
    enum class In { Empty, Open, Locked, Closed, Inactive };
    struct Case {
        const char* name;
        In banner, popup, page;
        const char* byKey;  // or none
        const char* byButton;
    };
    const Case cases[] = {
        {"all open", In::Open, In::Open, In::Open, "Banner", "Banner"},
        {"banner locked", In::Locked, In::Open, In::Open, nullptr, "Banner"},
        {"banner closed", In::Closed, In::Open, In::Open, nullptr, "Banner"},
        {"banner inactive", In::Inactive, In::Open, In::Open, nullptr, "Window"},
        {"no banner", In::Empty, In::Open, In::Open, "Window", "Window"},
        {"popup locked", In::Empty, In::Locked, In::Open, nullptr, "Window"},
        {"popup closed", In::Empty, In::Closed, In::Open, nullptr, "Window"},
        {"popup inactive", In::Empty, In::Inactive, In::Open, nullptr, "Page"},
        {"page only", In::Empty, In::Empty, In::Open, "Page", "Page"},
        {"page locked", In::Empty, In::Empty, In::Locked, nullptr, "Page"},
        {"page inactive", In::Empty, In::Empty, In::Inactive, nullptr, nullptr},
        {"nothing", In::Empty, In::Empty, In::Empty, nullptr, nullptr},
    };
    const auto put = [](engine::Ref<Menu>& slot, Menu& menu, In state) {
        if (state == In::Empty) {
            slot.reset();
            return;
        }
        slot = &menu;
        menu.sceneObject().setActive(state != In::Inactive);
        menu.setIsOpen(state != In::Closed);
        if (state == In::Locked)
            menu.Lock();
        else
            menu.Unlock();
    };
    const auto expected = [](const char* name, int times) {
        return name ? Hooks(times, name) : Hooks{};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put(manager().CurrentNotification, *banner, c.banner);
        put(manager().CurrentPopup, *window, c.popup);
        put(manager().CurrentMenu, *page, c.page);
        hookLog().clear();
        holdBack(2);
        EXPECT_EQ(backCalls(), expected(c.byKey, 2)) << "once per frame while held";

        hookLog().clear();
        manager().BackTrigger();
        EXPECT_EQ(backCalls(), expected(c.byButton, 1));
    }
}

}  // namespace
}  // namespace BrumelGameEngine::tests
