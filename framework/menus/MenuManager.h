#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "framework/core/Callbacks.h"
#include "framework/core/Singleton.h"

namespace BrumelGameEngine {

class Menu;
class Popup;

// The one owner of what is on screen: the registry of menus by name ID, the page, header,
// footer, popup and notification slots, the popup stack, the screen lock, the back key,
// the loading indicator, the cameras menus render with and the scenes menus depend on.
// Every screen change runs through OpenPanelDeleyed.
class MenuManager : public Utility::Singleton<MenuManager> {
    ENGINE_TYPE("BrumelGameEngine::MenuManager", Utility::Singleton<MenuManager>)
public:
    static void describe(engine::TypeInfo<MenuManager>& t);

    // ---- slots and settings ----
    engine::Ref<Menu> CurrentMenu;
    engine::Ref<Menu> CurrentHeader;
    engine::Ref<Menu> CurrentFooter;
    engine::Ref<Menu> CurrentPopup;
    engine::Ref<Menu> CurrentNotification;
    engine::Ref<engine::SceneObject> loadingNode;
    engine::Ref<engine::SceneObject> loadingSprite;
    std::vector<engine::Ref<engine::Camera>> cameras;
    std::string LastMenu;
    std::map<std::string, int, std::less<>> menuDependencies;
    Callback_OperationDone callbackUpdateContent;
    std::vector<engine::Ref<Menu>> register_;
    std::vector<engine::Ref<Popup>> StackPopup;
    int counterScene = 0;
    std::array<bool, 4> isUnlocked{};
    std::vector<std::string> sceneLoaded;
    std::vector<std::string> menuSceneToLoad;
    std::map<std::string, std::string, std::less<>> menuSceneMapping;
    bool isInMenuTransition = false;
    bool stopRoutine = false;

    // ---- life cycle ----
    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;

    // ---- registry ----
    void RegisterMenu(Menu* menu);
    void UnRegisterMenu(Menu* menu);
    void UnRegisterMenu();
    Menu* GetMenu(std::string_view nameID) const;

    // ---- pages ----
    void ShowMenu(std::string_view menuName, Action onFinished = {});
    void ShowLastMenu();

    // ---- header and footer ----
    void ShowHeader(Menu* header, Action onFinished = {});
    void ShowHeader(std::string_view menuName, Action onFinished = {});
    void HideHeader();
    void ShowFooter(Menu* footer, Action onFinished = {});
    void ShowFooter(std::string_view menuName, Action onFinished = {});
    void HideFooter();

    // ---- locking ----
    void LockMenu(bool _preserveState);
    void UnlockMenu();

    // ---- activation of registered menus ----
    void SetAllMenuActive();
    void SetAllMenuInactive(bool forceAll);
    void ReactiveAlwaysActive();
    void InactiveAlwaysActive();

    // ---- cameras and loading indicator ----
    void RegisterCamera(engine::Camera* camera);
    engine::Camera* GetCamera(std::string_view cameraName) const;
    void SetLoading(engine::SceneObject* node, engine::SceneObject* sprite);
    void ShowLoadingSprite();
    void HideLoadingSprite();

    // ---- popups and notifications ----
    void ShowPopup(std::string_view menuName, bool replaceAll, Action cbk = {});
    void ShowPopup(Popup* popup, bool replaceAll, Action cbk = {});
    void HidePopup(Popup* popup, bool all, Action callback = {});
    void ShowNotification(std::string_view menuName);
    void ShowNotification(Menu* popup);
    void HideNotification();

    // ---- menu scenes and dependencies ----
    engine::Routine LoadSceneAndShowMenu(std::string sceneName, Callback cbk);
    engine::Routine UnloadMenuScene(engine::Ref<Menu> menu);
    void PreloadMenu(std::string_view menuName, std::function<void(Menu*)> cbk);
    void AddDependencies(std::string_view menuName);
    void RemoveDependencies(std::string_view menuName);

    // ---- content and buttons ----
    void UpdateContent();
    void UpdateContentCbk(bool isOk);
    engine::Routine InactiveButtonsRoutine(engine::Ref<Menu> menu);
    engine::Routine ActiveButtonsRoutine(engine::Ref<Menu> menu);
    void BackTrigger();

    // The name ID a game screen gives itself: its class name without the namespace.
    template <typename T>
    static std::string_view HelperGetMenuName() {
        const std::string_view full = T::kTypeName;
        const std::size_t colon = full.rfind(':');
        return colon == std::string_view::npos ? full : full.substr(colon + 1);
    }

private:
    enum Slot { PageSlot = 0, HeaderSlot = 1, FooterSlot = 2, PopupSlot = 3 };

    // Waits until the menu's object is active (or stopRoutine is set), then switches its
    // buttons with `switchButtons`. Ends without switching when the menu is destroyed.
    engine::Routine SwitchButtonsWhenActive(engine::Ref<Menu> menu,
                                            void (Menu::*switchButtons)(bool));

    // Closes `waitClosed`, then opens `toOpen` (either may be empty, both may be the same
    // menu), each by playing its animation to its "CLOSED_n" or "OPEN_n" state, then runs
    // `onFinished`. All waits are whole frames or real time: it completes at time scale 0.
    engine::Routine OpenPanelDeleyed(engine::Ref<Menu> toOpen, engine::Ref<Menu> waitClosed,
                                     Action onFinished);

    // The completion steps of the slot changes run in these routines after the transition,
    // so the caller's completion action stays in the routine's pooled frame instead of in a
    // capture too large for std::function's inline storage.
    void ShowPage(Menu* menu, Action onFinished);
    engine::Routine ChangePage(engine::Ref<Menu> menu, engine::Ref<Menu> closing,
                               Action onFinished);
    engine::Routine ShowMappedPage(std::string menuName, std::string sceneName, Action onFinished);
    engine::Routine ChangeHeaderOrFooter(Slot slot, engine::Ref<Menu> menu,
                                         engine::Ref<Menu> closing, Action onFinished);
    engine::Routine ShowMappedHeaderOrFooter(Slot slot, std::string menuName, std::string sceneName,
                                             Action onFinished);
    engine::Routine OpenPopup(engine::Ref<Popup> popup, bool closeItFirst, bool replaceAll,
                              Action cbk);
    engine::Routine ShowMappedPopup(std::string menuName, std::string sceneName, bool replaceAll,
                                    Action cbk);
    engine::Routine ClosePopup(engine::Ref<Popup> popup, Action callback);
    engine::Routine HideAllPopup(Action callback);
    engine::Routine ShowMappedNotification(std::string menuName, std::string sceneName);
    void OnOpenPopup(Popup* popup, const Action& cbk);

    // The slots whose lock state LockMenu saves and UnlockMenu gives back.
    static constexpr Slot kSavedSlots[] = {PageSlot, HeaderSlot, FooterSlot, PopupSlot};

    // Sets the menu's object active exactly when it is AlwaysActive (a closed menu's state),
    // touching the flag only when it has to change.
    static void matchAlwaysActive(Menu& menu);

    engine::Ref<Menu>& slot(Slot which);
    // Focus then unlock, or unfocus then lock, the page, header and footer that are filled.
    void focusPanels(bool focus);
    const std::string* mappedScene(std::string_view menuName) const;
    void showHeaderOrFooter(Slot which, Menu* menu, Action onFinished);
    void showHeaderOrFooter(Slot which, std::string_view menuName, Action onFinished);
    void hideHeaderOrFooter(Slot which);

    // Takes the popup stack's buffer during a hide-all, so that emptying and refilling the
    // stack does not reach the heap.
    std::vector<engine::Ref<Popup>> spareStackBuffer_;
};

}  // namespace BrumelGameEngine
