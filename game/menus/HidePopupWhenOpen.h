#pragma once

#include "framework/core/Callbacks.h"

namespace BrumelGameEngine {
class Popup;
}

namespace BrumelGame::Menus {

// Hides `popup` through the menu manager and then runs `then`. A popup joins the manager's
// stack only once it has finished opening, and the manager refuses to hide one that is not
// there (the callback would never run); a popup still opening is therefore hidden as soon as
// it is stacked. The wait runs on the popup, so it ends if the popup is closed another way.
void HidePopupWhenOpen(BrumelGameEngine::Popup& popup, BrumelGameEngine::Action then);

}  // namespace BrumelGame::Menus
