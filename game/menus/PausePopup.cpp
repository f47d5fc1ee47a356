#include "game/menus/PausePopup.h"

#include <string>

#include "framework/menus/MenuManager.h"
#include "framework/services/AnalyticsManager_HostImpl.h"
#include "game/flow/GameManager.h"
#include "game/menus/HidePopupWhenOpen.h"

namespace BrumelGame::Menus {

void PausePopup::describe(engine::TypeInfo<PausePopup>& t) {
    t.method("Resume", &PausePopup::Resume).method("QuitToMainMenu", &PausePopup::QuitToMainMenu);
}

void PausePopup::onCreate() {
    nameID = BrumelGameEngine::MenuManager::HelperGetMenuName<PausePopup>();
    Popup::onCreate();
}

void PausePopup::Enter() {
    Popup::Enter();
    leaving_ = false;
}

void PausePopup::Resume() {
    if (!isReady || leaving_)
        return;
    leaving_ = true;
    HidePopupWhenOpen(*this, [] {
        if (GameManager* game = GameManager::Existing())
            game->Pause(false);
    });
}

void PausePopup::QuitToMainMenu() {
    if (!isReady || leaving_)
        return;
    leaving_ = true;
    if (GameManager* game = GameManager::Existing()) {
        BrumelGameEngine::AnalyticsManager_HostImpl::Instance()->LevelSkip(
            "Level_" + std::to_string(game->saveDatas().level), std::nullopt);
        // Not PlayerLoose: its lose popup would open over the way back to the main menu and
        // its retry would reload the level a second time.
        game->AbandonLevel();
    }
    HidePopupWhenOpen(*this, [] {
        if (GameManager* game = GameManager::Existing())
            game->StartQuitToMainMenu();
    });
}

}  // namespace BrumelGame::Menus
