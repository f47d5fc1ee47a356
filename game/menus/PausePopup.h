#pragma once

#include "engine/core/TypeInfo.h"
#include "framework/menus/Popup.h"

namespace BrumelGame::Menus {

// The popup of a paused level ("PausePopup"), opened by the game manager's Pause(true) with
// the clock stopped. Resume closes it and restarts the clock; quit abandons the level (a
// skipped level, counted as lost) and, once the popup has closed, goes back to the main menu
// with the level reloaded once and no popup of the level left over it. Presses before the
// popup has finished opening, and after the first one, are ignored.
class PausePopup : public BrumelGameEngine::Popup {
    ENGINE_TYPE("BrumelGame::Menus::PausePopup", BrumelGameEngine::Popup)
public:
    static void describe(engine::TypeInfo<PausePopup>& t);

    // Takes the class name as name ID, then the popup's creation.
    void onCreate() override;
    void Enter() override;
    // For the resume button.
    void Resume();
    // For the quit button.
    void QuitToMainMenu();
    // The back key does not close the pause popup.
    void BackTrigger() override {}

private:
    // Set by the first resume or quit of an opening: the popup is on its way out.
    bool leaving_ = false;
};

}  // namespace BrumelGame::Menus
