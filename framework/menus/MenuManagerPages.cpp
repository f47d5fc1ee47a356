// Page changes: one at a time, the screen locked from the request to the completion action.
#include "engine/core/Log.h"
#include "framework/menus/Menu.h"
#include "framework/menus/MenuLog.h"
#include "framework/menus/MenuManager.h"

namespace BrumelGameEngine {

void MenuManager::ShowMenu(std::string_view menuName, Action onFinished) {
    // An empty name is a name like any other: not found, the screen unlocked, and the
    // completion action still runs.
    if (isInMenuTransition)
        return;
    isInMenuTransition = true;
    MenuLog::plain("Show Menu ", menuName);
    LockMenu(false);

    if (const std::string* scene = mappedScene(menuName)) {
        ShowLoadingSprite();
        startRoutine(ShowMappedPage(std::string(menuName), *scene, std::move(onFinished)));
        return;
    }
    if (Menu* menu = GetMenu(menuName)) {
        ShowPage(menu, std::move(onFinished));
        return;
    }
    isInMenuTransition = false;
    MenuLog::error("Menu not found ", menuName);
    UnlockMenu();
    if (onFinished)
        onFinished();
}

void MenuManager::ShowLastMenu() {
    ShowMenu(LastMenu);
}

engine::Routine MenuManager::ShowMappedPage(std::string menuName, std::string sceneName,
                                            Action onFinished) {
    co_await LoadSceneAndShowMenu(std::move(sceneName), {});
    ShowPage(GetMenu(menuName), std::move(onFinished));
}

void MenuManager::ShowPage(Menu* menu, Action onFinished) {
    Menu* current = CurrentMenu.get();
    if (current && current != menu)
        LastMenu = current->nameID;

    if (menu && menu != current) {
        // Going back to the page we came from must not overwrite that page's own way back.
        if (current && current->lastMenu() != menu->nameID)
            menu->setLastMenu(current->nameID);
        startRoutine(ChangePage(menu, current, std::move(onFinished)));
        return;
    }

    UnlockMenu();
    if (current)
        current->Unlock();
    HideLoadingSprite();
    isInMenuTransition = false;
    if (!menu)
        engine::logError("Cannot show null menu");
    else
        engine::log("not show twice menu");
    if (onFinished)
        onFinished();
}

engine::Routine MenuManager::ChangePage(engine::Ref<Menu> menu, engine::Ref<Menu> closing,
                                        Action onFinished) {
    co_await OpenPanelDeleyed(menu, closing, {});
    if (Menu* page = menu.get()) {
        MenuLog::plain("Assign CurrentMenu to ", page->nameID);
        CurrentMenu = page;
        UnlockMenu();
        page->Unlock();
    }
    isInMenuTransition = false;
    if (onFinished)
        onFinished();
}

}  // namespace BrumelGameEngine
