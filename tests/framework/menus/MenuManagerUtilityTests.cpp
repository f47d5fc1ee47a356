// The manager's smaller duties: the spinning loading indicator, preloading, the button
// routines and the menus' own button switching, switching registered menus on and off,
// content refreshes, the particle effects that follow a menu, and the panels preset in the
// editor that the manager shows at its first frame.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "MenuTestSupport.h"
#include "engine/render/effects/ParticleEffect.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"

namespace BrumelGameEngine::tests {
namespace {

using Hooks = std::vector<std::string>;

// Tests the manager away from plain page changes: the tests fill its public slots and lists by
// hand, call one operation or run some frames, and read back what changed. Routines, the loading
// indicator and scene preloading need frames to move on, while button switching, activation and
// content refreshes take effect within the call. Menu hooks write "name hook" lines to a shared
// log, from which order and absence are read, so it is cleared wherever older lines would disturb
// a check. The manager's first frame matters too, as preset panels are handled there.
class ContentMenu : public Recording<Menu> {
    ENGINE_TYPE("Test::ContentMenu", Menu)
public:
    static void describe(engine::TypeInfo<ContentMenu>&) {}
    void UpdateContent() override { record("UpdateContent"); }
};

class MenuUtilityTest : public MenuTest {
protected:
    // The button hangs below the menu's object, where the menu gathers its buttons from, and is
    // shown or hidden by its own object's active state.
    static engine::ui::Button& addButton(Menu& menu, const std::string& name, bool shown) {
        engine::SceneObject& object = engine::createObject(name, &menu.sceneObject().transform());
        object.setActive(shown);
        return object.addComponent<engine::ui::Button>();
    }

    static engine::ParticleEffect& addEffect(engine::SceneObject& parent, const std::string& name) {
        engine::SceneObject& object = engine::createObject(name, &parent.transform());
        auto& effect = object.addComponent<engine::ParticleEffect>();
        // At 60 frames a second this makes about 10 particles a frame.
        effect.rateOverTime = 600.0f;  // several particles every frame
        return effect;
    }

    // Keeps the menu names of the refresh lines in log order: "Page UpdateContent" gives "Page".
    // The name is cut at the first space, so it only works for names of one word.
    static Hooks contentCalls() {
        Hooks out;
        for (const std::string& line : hookLog())
            if (line.ends_with(" UpdateContent"))
                out.push_back(line.substr(0, line.find(' ')));
        return out;
    }
};

// Half a second of frames: the indicator turns by -50 degrees about the world z axis through
// its own position. The sprite is tilted so that its own z axis is not the world's.
TEST_F(MenuUtilityTest, TheLoadingIndicatorSpinsAboutTheWorldZAxisOnlyWhileItsRootIsShown) {
    struct Case {
        const char* name;
        // withRoot and withSprite say what is handed to the manager; both objects exist in each
        // case.
        bool withRoot;
        bool rootShown;
        bool withSprite;
        float degrees;
    };
    const Case cases[] = {
        {"shown", true, true, true, -50.0f},
        {"hidden", true, false, true, 0.0f},
        {"no root", false, false, true, 0.0f},
        {"no sprite", true, true, false, 0.0f},
    };
    const glm::vec3 where{3.0f, 4.0f, 5.0f};
    // A quarter turn about x points the sprite's own z axis along the world's -y, so a spin about
    // the wrong axis gives a clearly different rotation.
    const glm::quat tilted = glm::angleAxis(glm::radians(90.0f), glm::vec3{1.0f, 0.0f, 0.0f});
    frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SceneObject& root = engine::createObject("Loading");
        engine::SceneObject& sprite = engine::createObject("Spinner");
        engine::Transform& spin = sprite.transform();
        spin.setPosition(where);
        spin.setRotation(tilted);
        manager().SetLoading(c.withRoot ? &root : nullptr, c.withSprite ? &sprite : nullptr);
        // Starts in the opposite of the wanted state, so that showing or hiding has to change it.
        // In the "no root" case the manager does not know this object, and it stays active.
        root.setActive(!c.rootShown);
        if (c.rootShown)
            manager().ShowLoadingSprite();
        else
            manager().HideLoadingSprite();
        EXPECT_EQ(root.activeSelf(), c.withRoot ? c.rootShown : true);
        // Thirty frames are half a second, so -50 degrees means a speed of -100 degrees a second.
        frames(30);

        // The turn stands on the left of the product, which makes it a turn about the world's
        // axis; on the right it would be about the sprite's own.
        const glm::quat expected =
            glm::angleAxis(glm::radians(c.degrees), glm::vec3{0.0f, 0.0f, 1.0f}) * tilted;
        // Compares two rotated axes instead of the quaternions, because q and -q are the same
        // rotation. Two axes also fix the third.
        for (const glm::vec3 axis : {glm::vec3{1.0f, 0.0f, 0.0f}, glm::vec3{0.0f, 1.0f, 0.0f}})
            EXPECT_LT(glm::distance(spin.rotation() * axis, expected * axis), 1e-3f);
        EXPECT_LT(glm::distance(spin.position(), where), 1e-4f);
    }
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(MenuUtilityTest, PreloadingHandsOverTheMenuWithoutShowingIt) {
    // Set before the manager's first frame; it is what makes "ShopMenu" a mapped menu, in contrast
    // to "Bag".
    manager().menuSceneToLoad = {"ShopMenu"};
    auto& home = makeMenu("Home");
    frames(1);
    showPage("Home");
    // Drops the lines from showing "Home", so that the empty log at the end speaks of the
    // preloading alone.
    hookLog().clear();

    // Not mapped: handed over at once, or none for an unknown name.
    auto& bag = makeMenu("Bag");
    std::vector<Menu*> got;
    // Collects each hand-over instead of keeping the last, so a callback made twice shows as a
    // second entry. An unknown name also gets its callback, with null.
    const auto keep = [&](Menu* menu) { got.push_back(menu); };
    manager().PreloadMenu("Bag", keep);
    manager().PreloadMenu("Nowhere", keep);
    EXPECT_EQ(got, (std::vector<Menu*>{&bag, nullptr}));

    // Mapped: handed over once its scene is in.
    got.clear();
    manager().PreloadMenu("ShopMenu", keep);
    EXPECT_TRUE(got.empty());
    ASSERT_TRUE(runUntil([&] { return !got.empty(); }));
    ASSERT_NE(got[0], nullptr);
    EXPECT_EQ(got[0], manager().GetMenu("ShopMenu"));
    EXPECT_TRUE(engine::SceneManager::current().findScene("ShopMenu"));
    // Time for a second hand-over or a late opening to show itself, if there were one.
    frames(30);
    EXPECT_EQ(got.size(), 1u);
    EXPECT_TRUE(got[0]->IsClosed);
    EXPECT_FALSE(got[0]->IsOpen());
    EXPECT_EQ(manager().CurrentMenu.get(), &home);
    EXPECT_TRUE(hookLog().empty()) << "nothing shown";
}

// The buttons switch one frame after the routine finds the menu active (or told to stop
// waiting), never in the frame it finds it so.
TEST_F(MenuUtilityTest, TheButtonRoutinesSwitchTheFrameAfterTheMenusObjectIsActive) {
    struct Case {
        const char* name;
        bool interactable;  // ActiveButtonsRoutine, else InactiveButtonsRoutine
        bool stopWaiting;
    };
    const Case cases[] = {
        {"Enable", true, false},
        {"Disable", false, false},
        {"DisableNow", false, true},
    };
    frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& menu = makeMenu(c.name);
        ASSERT_FALSE(menu.sceneObject().activeSelf());
        auto& shown = addButton(menu, "Play", true);
        auto& hidden = addButton(menu, "Hidden", false);
        // Both buttons start in the opposite of the wanted state, so that the switch can be seen.
        shown.interactable = hidden.interactable = !c.interactable;
        // With this flag the routine goes on although the menu's object is still inactive.
        manager().stopRoutine = c.stopWaiting;
        manager().startRoutine(c.interactable ? manager().ActiveButtonsRoutine(&menu)
                                              : manager().InactiveButtonsRoutine(&menu));
        if (!c.stopWaiting) {
            frames(5);
            EXPECT_EQ(shown.interactable, !c.interactable) << "still waiting";
            menu.sceneObject().setActive(true);
            // In this frame the routine only finds the object active. With stopWaiting no such
            // frame is needed, as the first check is already made when the routine is started.
            frames(1);
        }
        EXPECT_EQ(shown.interactable, !c.interactable) << "found ready, switched next frame";
        frames(1);
        EXPECT_EQ(shown.interactable, c.interactable);
        EXPECT_EQ(hidden.interactable, c.interactable);
        EXPECT_FALSE(hidden.sceneObject().activeSelf()) << "hidden buttons stay hidden";
        // The flag belongs to the manager, so left on it would also apply to the routines started
        // later.
        manager().stopRoutine = false;
    }

    // Already active when started: still the next frame.
    auto& active = makeMenu("Active", {.alwaysActive = true});
    auto& play = addButton(active, "Play", true);
    manager().startRoutine(manager().InactiveButtonsRoutine(&active));
    EXPECT_TRUE(play.interactable);
    frames(1);
    EXPECT_FALSE(play.interactable);
}

TEST_F(MenuUtilityTest, AButtonRoutineEndsWhenItsMenuIsDestroyedWhileItWaits) {
    frames(1);
    auto& menu = makeMenu("Gone");
    ASSERT_FALSE(menu.sceneObject().activeSelf());
    const engine::RoutineHandle waiting =
        manager().startRoutine(manager().ActiveButtonsRoutine(&menu));
    frames(2);
    // Shown to be waiting first, so that the later false means it ended and not that it never
    // started.
    ASSERT_TRUE(waiting.isRunning());
    engine::destroy(menu.sceneObject());
    // Two frames, since the object goes at the end of the first and the routine can notice it only
    // after that.
    frames(2);
    EXPECT_FALSE(waiting.isRunning()) << "nothing is left to wait for";
}

TEST_F(MenuUtilityTest, ButtonsAreGatheredOnceAndForcingShowsHiddenOnes) {
    auto& menu = makeMenu("Shop", {.alwaysActive = true});
    auto& play = addButton(menu, "Play", true);
    auto& hidden = addButton(menu, "Hidden", false);
    // This first call fills menu.buttons from the menu's children. Later calls work on that list,
    // which is why "Late", added afterwards, is not reached.
    menu.InactiveButtons(false);
    EXPECT_EQ(menu.buttons.size(), 2u) << "hidden buttons are gathered too";
    EXPECT_FALSE(play.interactable);
    EXPECT_FALSE(hidden.interactable);
    EXPECT_FALSE(hidden.sceneObject().activeSelf());

    auto& late = addButton(menu, "Late", true);
    late.interactable = false;
    engine::destroyImmediate(play.sceneObject());  // a gone button is skipped
    menu.ActiveButtons(true);
    EXPECT_TRUE(hidden.interactable);
    EXPECT_TRUE(hidden.sceneObject().activeSelf());
    EXPECT_FALSE(late.interactable) << "not gathered again";
    // The destroyed button's entry stays in the list: two entries, of which one still has a
    // button.
    EXPECT_EQ(menu.buttons.size(), 2u);

    // A list set in the editor is used as it is.
    auto& bag = makeMenu("Bag", {.alwaysActive = true});
    auto& listed = addButton(bag, "Listed", false);
    auto& unlisted = addButton(bag, "Unlisted", true);
    // A list that is not empty is not filled from the children, so "Unlisted" keeps its state.
    bag.buttons = {&listed};
    // Forcing shows hidden buttons when disabling as well as when enabling.
    bag.InactiveButtons(true);
    EXPECT_FALSE(listed.interactable);
    EXPECT_TRUE(listed.sceneObject().activeSelf());
    EXPECT_TRUE(unlisted.interactable);
}

// Only registered menus are switched, and the panels on screen survive the plain switch-off.
TEST_F(MenuUtilityTest, SwitchingTheRegisteredMenusOnAndOff) {
    auto& page = makeMenu("Page");
    auto& header = makeMenu("Header");
    auto& footer = makeMenu("Footer");
    auto& window = makeMenu("Window");
    auto& kept = makeMenu("Kept", {.alwaysActive = true});
    auto& gone = makeMenu("Gone");
    manager().UnRegisterMenu(&gone);
    // The slots are filled by hand and nothing is shown; the manager learns from them which panels
    // count as on screen.
    manager().CurrentMenu = &page;
    manager().CurrentHeader = &header;
    manager().CurrentFooter = &footer;
    manager().CurrentPopup = &window;
    Menu* const menus[] = {&page, &header, &footer, &window, &kept};

    struct Case {
        const char* name;
        // Chosen as the opposite of what the operation does, so that its effect shows. All menus
        // are put back to it before each case, and no case builds on the one before.
        bool activeBefore;
        void (*op)(MenuManager&);
        const char* activeAfter;
    };
    // The plain switch-off spares the page, header and footer, but not the popup slot nor the
    // always active menu: "Window" and "Kept" go off. The last two operations touch "Kept" alone.
    const Case cases[] = {
        {"SetAllMenuActive", false, [](MenuManager& m) { m.SetAllMenuActive(); },
         "Page Header Footer Window Kept"},
        {"SetAllMenuInactive", true, [](MenuManager& m) { m.SetAllMenuInactive(false); },
         "Page Header Footer"},
        {"SetAllMenuInactive forced", true, [](MenuManager& m) { m.SetAllMenuInactive(true); }, ""},
        {"ReactiveAlwaysActive", false, [](MenuManager& m) { m.ReactiveAlwaysActive(); }, "Kept"},
        {"InactiveAlwaysActive", true, [](MenuManager& m) { m.InactiveAlwaysActive(); },
         "Page Header Footer Window"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (Menu* menu : menus)
            menu->sceneObject().setActive(c.activeBefore);
        gone.sceneObject().setActive(c.activeBefore);
        c.op(manager());
        // Joined in the fixed order of menus, so one string compare covers all five.
        std::string active;
        for (const Menu* menu : menus)
            if (menu->sceneObject().activeSelf())
                active += (active.empty() ? "" : " ") + menu->nameID;
        EXPECT_EQ(active, c.activeAfter);
        EXPECT_EQ(gone.sceneObject().activeSelf(), c.activeBefore) << "not registered";
    }
}

TEST_F(MenuUtilityTest, ContentIsRefreshedInSlotOrderAndNeverOnTheBanner) {
    auto& page = makeMenu<ContentMenu>("Page");
    auto& header = makeMenu<ContentMenu>("Header");
    auto& footer = makeMenu<ContentMenu>("Footer");
    auto& window = makeMenu<ContentMenu>("Window");
    auto& banner = makeMenu<ContentMenu>("Banner");
    frames(1);  // the completion callback is made at the manager's first frame
    // Filled out of slot order, so that the order comes from the slots.
    manager().CurrentNotification = &banner;
    manager().CurrentPopup = &window;
    manager().CurrentFooter = &footer;
    manager().CurrentHeader = &header;
    manager().CurrentMenu = &page;
    manager().UpdateContent();
    EXPECT_EQ(contentCalls(), (Hooks{"Page", "Header", "Footer", "Window"}));

    hookLog().clear();
    // An empty slot is skipped and the others keep their order.
    manager().CurrentHeader.reset();
    // A false result refreshes nothing. The callback tried next takes the same flag, and with true
    // it goes through the slots.
    manager().UpdateContentCbk(false);
    EXPECT_TRUE(contentCalls().empty());
    ASSERT_TRUE(manager().callbackUpdateContent);
    manager().callbackUpdateContent(true);
    EXPECT_EQ(contentCalls(), (Hooks{"Page", "Footer", "Window"}));

    // Other code may keep the callback longer than the manager lives.
    const Callback_OperationDone kept = manager().callbackUpdateContent;
    engine::destroyImmediate(manager().sceneObject());
    hookLog().clear();
    kept(true);
    EXPECT_TRUE(contentCalls().empty());
}

// Effects under a menu are stopped and cleared before its first frame and when its closing
// starts, and played when its opening ends, including effects added since.
TEST_F(MenuUtilityTest, ParticleEffectsFollowTheMenuUnlessItLetsThemBe) {
    for (const bool follow : {true, false}) {
        SCOPED_TRACE(follow ? "following" : "left alone");
        const std::string name = follow ? "Following" : "LeftAlone";
        // Filled in by the lambda while makeMenu runs, so the effect is already below the menu
        // when the menu is created.
        engine::ParticleEffect* effect = nullptr;
        auto& menu = makeMenu(
            name, {.alwaysActive = true, .beforeCreation = [&](engine::SceneObject& object) {
                       effect = &addEffect(object, "Sparks");
                   }});
        // Set after creation and still in time, because the effects are first stopped at the
        // menu's first frame.
        menu.AutoActiveParticules = follow;
        ASSERT_TRUE(effect->isPlaying());
        // Particles made by hand, so that a count of 0 after the frame can only come from
        // clearing.
        effect->emit(5);
        frames(1);
        EXPECT_EQ(effect->isPlaying(), !follow);
        EXPECT_EQ(effect->particleCount() == 0, follow);

        // Both effects are stopped and emptied here, so the opening starts from the same state
        // whether or not the menu controls them.
        effect->stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
        auto& late = addEffect(menu.sceneObject(), "LateSparks");
        late.stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
        bool shown = false;
        manager().ShowHeader(&menu, [&] { shown = true; });
        ASSERT_TRUE(runUntil([&] { return hookIndex(name + " OpenStarted") >= 0; }));
        EXPECT_FALSE(effect->isPlaying()) << "not before the opening has ended";
        ASSERT_TRUE(runUntil([&] { return shown; }));
        EXPECT_EQ(effect->isPlaying(), follow);
        // This effect was added after the first frame and still plays: unlike the buttons, effects
        // are looked up again at the opening.
        EXPECT_EQ(late.isPlaying(), follow);

        // Needed for the menu that leaves its effects alone, where the opening did not start it;
        // both passes then close with particles in the air.
        effect->play();
        frames(2);
        ASSERT_GT(effect->particleCount(), 0);
        manager().HideHeader();
        ASSERT_GE(hookIndex(name + " ClosedStarted"), 0) << "closing starts at once";
        EXPECT_EQ(effect->isPlaying(), !follow);
        EXPECT_EQ(effect->particleCount() == 0, follow);
        // Lets the closing run to its end, so the next pass does not begin with this header still
        // on its way out.
        ASSERT_TRUE(runUntil([&] { return menu.IsClosed && hooksOf(name).back() == "Leave"; }));
    }
}

// What the manager does at its first frame with panels set in the editor: the page is only
// given its touch, the header and footer are left as they are, a popup is shown, and a menu
// that is not a popup in the popup slot is ignored.
enum class PresetPopup { None, Popup, NotAPopup };

// The parameter says what sits in the popup slot before the manager's first frame.
class PresetPanelsTest : public MenuTest, public ::testing::WithParamInterface<PresetPopup> {};

TEST_P(PresetPanelsTest, ThePanelsSetInTheEditorAreShownAtTheManagersFirstFrame) {
    auto& page = makeMenu("Page");
    auto& header = makeMenu("Header");
    auto& footer = makeMenu("Footer");
    auto& window = makeMenu<RecordingPopup>("Window");
    auto& plain = makeMenu("Plain");
    manager().CurrentMenu = &page;
    manager().CurrentHeader = &header;
    manager().CurrentFooter = &footer;
    if (GetParam() == PresetPopup::Popup)
        manager().CurrentPopup = &window;
    else if (GetParam() == PresetPopup::NotAPopup)
        manager().CurrentPopup = &plain;
    frames(1);
    ASSERT_TRUE(log.contains("Start Menu Manager"));
    // Expected for each parameter, as the page slot is filled in each. No transition may be left
    // running after it.
    EXPECT_TRUE(log.contains("not show twice menu"));
    EXPECT_FALSE(manager().isInMenuTransition);

    if (GetParam() == PresetPopup::Popup) {
        ASSERT_TRUE(runUntil([&] { return window.isReady; }));
        EXPECT_EQ(manager().CurrentPopup.get(), &window);
        ASSERT_EQ(manager().StackPopup.size(), 1u);
        EXPECT_EQ(manager().StackPopup[0].get(), &window);
        EXPECT_FALSE(window.isLocked());
        EXPECT_TRUE(page.isLocked()) << "covered by the popup";
        EXPECT_FALSE(page.haveFocus);
    } else {
        // No event marks that nothing happens, so a full second of frames has to pass before the
        // checks.
        frames(60);
        EXPECT_FALSE(page.isLocked());
        EXPECT_TRUE(manager().StackPopup.empty());
        EXPECT_TRUE(hooksOf("Window").empty());
    }
    if (GetParam() == PresetPopup::NotAPopup) {
        // Ignored but not taken out: the menu stays in the slot while the popup stack is empty.
        EXPECT_EQ(manager().CurrentPopup.get(), &plain);
    }
    // "Window" is missing from this list because it does run its hooks when it is the preset
    // popup.
    for (const char* panel : {"Page", "Header", "Footer", "Plain"})
        EXPECT_TRUE(hooksOf(panel).empty()) << panel << " is not animated";
    // Header and footer stay locked in each case, unlike the page, which is unlocked when no popup
    // covers it.
    EXPECT_TRUE(header.isLocked());
    EXPECT_TRUE(footer.isLocked());
}

// Runs the test once for each content of the slot and names each run after it, where the default
// would be a bare index.
INSTANTIATE_TEST_SUITE_P(PopupSlot, PresetPanelsTest,
                         ::testing::Values(PresetPopup::None, PresetPopup::Popup,
                                           PresetPopup::NotAPopup),
                         [](const ::testing::TestParamInfo<PresetPopup>& info) {
                             switch (info.param) {
                                 case PresetPopup::Popup:
                                     return "Popup";
                                 case PresetPopup::NotAPopup:
                                     return "NotAPopup";
                                 case PresetPopup::None:
                                     // Leaves the switch for the return below it, so each path
                                     // returns a name, even for a value outside the enumerators.
                                     break;
                             }
                             return "None";
                         });

}  // namespace
}  // namespace BrumelGameEngine::tests
