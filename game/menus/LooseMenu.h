#pragma once

#include "engine/core/TypeInfo.h"
#include "framework/menus/Popup.h"

namespace BrumelGame::Menus {

// The popup of a lost level ("LooseMenu"). Each opening counts one more failure of the level
// and tells the publisher's kit the game was lost; retry (or the back key) closes it and then
// reloads the level behind the main menu through the game manager's quit routine.
class LooseMenu : public BrumelGameEngine::Popup {
    ENGINE_TYPE("BrumelGame::Menus::LooseMenu", BrumelGameEngine::Popup)
public:
    static void describe(engine::TypeInfo<LooseMenu>& t);

    // Takes the class name as name ID, then the popup's creation.
    void onCreate() override;
    void Enter() override;
    // For the retry button. A second retry while the first is under way does nothing.
    void Retry();
    // The back key retries, even while the popup is still opening.
    void BackTrigger() override { Retry(); }

private:
    bool retrying_ = false;
};

}  // namespace BrumelGame::Menus
