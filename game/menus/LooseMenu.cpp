/*
 * Records a loss on entry and leads one retry back through the main menu. The count raised here
 * decides whether HeaderInGame offers the skip button at its next entry.
 */
#include "game/menus/LooseMenu.h"

#include "engine/platform/GameServicesKit.h"
#include "framework/menus/MenuManager.h"
#include "game/flow/GameManager.h"
#include "game/menus/HidePopupWhenOpen.h"

namespace BrumelGame::Menus {

void LooseMenu::describe(engine::TypeInfo<LooseMenu>& t) {
    t.method("Retry", &LooseMenu::Retry);
}

void LooseMenu::onCreate() {
    nameID = BrumelGameEngine::MenuManager::HelperGetMenuName<LooseMenu>();
    Popup::onCreate();
}

void LooseMenu::Enter() {
    Popup::Enter();
    // Cleared on each entry, as Retry never clears it.
    retrying_ = false;
    if (GameManager* game = GameManager::Existing()) {
        game->nbFailed += 1;
        engine::platform::gameServices().gameFinished(false, game->nbGolds);
    }
}

void LooseMenu::Retry() {
    if (retrying_)
        return;
    retrying_ = true;
    // The callback captures nothing, so it does not depend on this popup still existing when it
    // runs.
    HidePopupWhenOpen(*this, [] {
        if (GameManager* game = GameManager::Existing())
            game->StartQuitToMainMenu();
    });
}

}  // namespace BrumelGame::Menus
