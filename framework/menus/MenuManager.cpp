// The manager's life cycle, the registry of menus and the back key.
#include "framework/menus/MenuManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "framework/menus/Menu.h"
#include "framework/menus/MenuLog.h"
#include "framework/menus/Popup.h"

namespace BrumelGameEngine {

namespace {
// Degrees per second of the loading indicator, clockwise seen from the camera.
constexpr float kLoadingSpinSpeed = -100.0f;
// Room enough for the game's screens and popups: registering and stacking stay off the heap.
constexpr std::size_t kExpectedMenus = 32;
constexpr std::size_t kExpectedPopups = 8;
}  // namespace

// register_ is described as "register", a C++ keyword that no member could be called.
void MenuManager::describe(engine::TypeInfo<MenuManager>& t) {
    t.field("CurrentMenu", &MenuManager::CurrentMenu)
        .field("CurrentHeader", &MenuManager::CurrentHeader)
        .field("CurrentFooter", &MenuManager::CurrentFooter)
        .field("CurrentPopup", &MenuManager::CurrentPopup)
        .field("CurrentNotification", &MenuManager::CurrentNotification, engine::Usage::Runtime)
        .field("loadingNode", &MenuManager::loadingNode)
        .field("loadingSprite", &MenuManager::loadingSprite)
        .field("cameras", &MenuManager::cameras)
        .field("LastMenu", &MenuManager::LastMenu, engine::Usage::Runtime)
        .field("register", &MenuManager::register_, engine::Usage::Runtime)
        .field("StackPopup", &MenuManager::StackPopup, engine::Usage::Runtime)
        .field("counterScene", &MenuManager::counterScene, engine::Usage::Runtime)
        .field("sceneLoaded", &MenuManager::sceneLoaded, engine::Usage::Runtime)
        .field("menuSceneToLoad", &MenuManager::menuSceneToLoad)
        .field("isInMenuTransition", &MenuManager::isInMenuTransition, engine::Usage::Runtime)
        .field("stopRoutine", &MenuManager::stopRoutine, engine::Usage::Runtime)
        .method("ShowLastMenu", &MenuManager::ShowLastMenu)
        .method("BackTrigger", &MenuManager::BackTrigger)
        .method("HideHeader", &MenuManager::HideHeader)
        .method("HideFooter", &MenuManager::HideFooter)
        .method("HideNotification", &MenuManager::HideNotification)
        .method("ShowLoadingSprite", &MenuManager::ShowLoadingSprite)
        .method("HideLoadingSprite", &MenuManager::HideLoadingSprite)
        .method("UnlockMenu", &MenuManager::UnlockMenu)
        .method("UpdateContent", &MenuManager::UpdateContent);
}

void MenuManager::onCreate() {
    engine::log("Awake Menu Manager");
    Utility::Singleton<MenuManager>::onCreate();
    StackPopup.clear();
    StackPopup.reserve(kExpectedPopups);
    spareStackBuffer_.reserve(kExpectedPopups);
    register_.reserve(kExpectedMenus);
    sceneLoaded.reserve(kExpectedPopups);
}

void MenuManager::onFirstFrame() {
    engine::log("Start Menu Manager");
    // Each listed scene is mapped to itself, so a menu name such as "Shop" leads to the scene
    // "Shop". A repeated name is logged and skipped, and the first entry stays.
    for (const std::string& name : menuSceneToLoad) {
        if (menuSceneMapping.contains(name)) {
            MenuLog::error("menu Mapping Already in ", name);
            continue;
        }
        MenuLog::plain("Class ", name);
        menuSceneMapping.emplace(name, name);
    }
    // Handed to other code that may call it after this manager is gone.
    callbackUpdateContent = [self = engine::Ref<MenuManager>(this)](bool isOk) {
        if (MenuManager* manager = self.get())
            manager->UpdateContentCbk(isOk);
    };

    // A slot may be filled before the first frame without its menu having been opened. Each filled
    // slot is passed through the usual show call so that it opens like any other.
    if (Menu* page = CurrentMenu.get())
        ShowPage(page, {});
    if (Menu* header = CurrentHeader.get())
        ShowHeader(header);
    if (Menu* footer = CurrentFooter.get())
        ShowFooter(footer);
    // The slot holds a Menu but ShowPopup takes a Popup; the cast gives null for an empty slot or
    // a menu that is no popup, and both are skipped.
    if (auto* popup = dynamic_cast<Popup*>(CurrentPopup.get()))
        ShowPopup(popup, false);
}

void MenuManager::onFrame() {
    // Held, not pressed: a held back key goes back once per frame while the top menu is
    // ready, and a page change it starts makes the page not ready until it ends.
    if (engine::input::keyHeld(engine::input::Key::Escape)) {
        // Topmost first: notification, popup, page. The first filled slot ends the search even if
        // its menu is closed or locked, so a locked popup swallows the key and the page beneath it
        // doesn't go back. Header and footer are never asked.
        for (Menu* top : {CurrentNotification.get(), CurrentPopup.get(), CurrentMenu.get()}) {
            if (!top)
                continue;
            if (top->IsOpen() && !top->isLocked())
                top->BackTrigger();
            break;
        }
    }
    engine::SceneObject* node = loadingNode.get();
    engine::SceneObject* sprite = loadingSprite.get();
    // Turns only while the indicator can be seen. Scaling by the frame time keeps the speed the
    // same at any frame rate: a frame of 0.02 seconds turns it by -2 degrees.
    if (node && node->activeInHierarchy() && sprite) {
        engine::Transform& spin = sprite->transform();
        spin.rotateAround(spin.position(), {0.0f, 0.0f, 1.0f},
                          kLoadingSpinSpeed * engine::Time::deltaTime());
    }
}

// The newest menu wins a name: an earlier entry with the same nameID is logged and dropped, so
// GetMenu finds the new one. Registering the same menu twice also logs, but leaves a single entry.
// A null menu is ignored.
void MenuManager::RegisterMenu(Menu* menu) {
    if (!menu)
        return;
    const auto same = std::find_if(register_.begin(), register_.end(), [&](const auto& ref) {
        // Entries of destroyed menus can still be in the list, so the reference is tested before
        // its nameID is read.
        return ref && ref->nameID == menu->nameID;
    });
    if (same != register_.end()) {
        MenuLog::error("Two menu with same name ID ", menu->nameID);
        register_.erase(same);
    }
    register_.push_back(menu);
    matchAlwaysActive(*menu);
}

void MenuManager::matchAlwaysActive(Menu& menu) {
    engine::SceneObject& object = menu.sceneObject();
    // Compares the object's own flag, not its state in the hierarchy, so an inactive parent
    // doesn't cause a needless switch.
    if (object.activeSelf() != menu.AlwaysActive)
        object.setActive(menu.AlwaysActive);
}

// A null menu asks for a clean-up instead: every entry whose menu has been destroyed is removed.
void MenuManager::UnRegisterMenu(Menu* menu) {
    if (menu) {
        MenuLog::plain("UnRegister menu ", menu->nameID);
        // Matches the menu itself and not its name, so a newer menu that took over the same nameID
        // stays registered.
        std::erase(register_, engine::Ref<Menu>(menu));
        return;
    }
    engine::log("UnRegister menu not found: proceed clean");
    std::erase_if(register_, [](const engine::Ref<Menu>& ref) { return !ref; });
}

// Forgets all menus, stacked popups and loaded scene names at once. The Current slots and the
// dependency counts are left as they are.
void MenuManager::UnRegisterMenu() {
    register_.clear();
    StackPopup.clear();
    sceneLoaded.clear();
}

// Finds inactive menus too, since registration doesn't depend on activity. Returns null when no
// living menu has exactly this name.
Menu* MenuManager::GetMenu(std::string_view nameID) const {
    for (const auto& ref : register_) {
        if (Menu* menu = ref.get(); menu && menu->nameID == nameID)
            return menu;
    }
    return nullptr;
}

// Returns the slot by reference, so that callers can refill it as well as read it. Notifications
// have no Slot value and are handled through CurrentNotification directly.
engine::Ref<Menu>& MenuManager::slot(Slot which) {
    switch (which) {
        case HeaderSlot:
            return CurrentHeader;
        case FooterSlot:
            return CurrentFooter;
        case PopupSlot:
            return CurrentPopup;
        // The page leaves the switch for the return below, which also gives every path a result.
        case PageSlot:
            break;
    }
    return CurrentMenu;
}

// Null means the name has no scene mapped to it. Otherwise the pointer leads into the map and
// holds for as long as that entry does.
const std::string* MenuManager::mappedScene(std::string_view menuName) const {
    const auto found = menuSceneMapping.find(menuName);
    return found == menuSceneMapping.end() ? nullptr : &found->second;
}

}  // namespace BrumelGameEngine
