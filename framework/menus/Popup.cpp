#include "framework/menus/Popup.h"

#include "framework/menus/MenuManager.h"

namespace BrumelGameEngine {

void Popup::onCreate() {
    Menu::onCreate();
    showHideLoading = false;  // the page below shows any loading; a popup never does
}

void Popup::onFirstFrame() {
    Menu::onFirstFrame();
    if (engine::ui::Canvas* canvas = _canvas())
        canvas->worldCamera = MenuManager::Instance()->GetCamera("CameraNoBlurPrincipale");
}

void Popup::AnimationClosedEnded() {
    Menu::AnimationClosedEnded();
    // The page below takes its own frame rate back.
    if (const Menu* page = MenuManager::Instance()->CurrentMenu.get())
        applyMenuFrameRate(page->menuTargetFPS);
}

void Popup::BackTrigger() {
    if (!canGoBack())
        return;
    MenuManager::Instance()->HidePopup(this, false);
}

}  // namespace BrumelGameEngine
