// Content refreshes, the button routines and the on-screen back button.
#include "framework/menus/Menu.h"
#include "framework/menus/MenuManager.h"

namespace BrumelGameEngine {

void MenuManager::UpdateContent() {
    for (Menu* menu :
         {CurrentMenu.get(), CurrentHeader.get(), CurrentFooter.get(), CurrentPopup.get()}) {
        if (menu)
            menu->UpdateContent();
    }
}

void MenuManager::UpdateContentCbk(bool isOk) {
    if (isOk)
        UpdateContent();
}

engine::Routine MenuManager::InactiveButtonsRoutine(engine::Ref<Menu> menu) {
    for (;;) {
        const bool ready = stopRoutine || (menu && menu->sceneObject().activeInHierarchy());
        if (ready)
            break;
        co_await engine::nextFrame();
    }
    if (menu)
        menu->InactiveButtons(false);
}

engine::Routine MenuManager::ActiveButtonsRoutine(engine::Ref<Menu> menu) {
    for (;;) {
        const bool ready = stopRoutine || (menu && menu->sceneObject().activeInHierarchy());
        if (ready)
            break;
        co_await engine::nextFrame();
    }
    if (menu)
        menu->ActiveButtons(false);
}

void MenuManager::BackTrigger() {
    for (Menu* top : {CurrentNotification.get(), CurrentPopup.get(), CurrentMenu.get()}) {
        if (top && top->sceneObject().activeInHierarchy()) {
            top->BackTrigger();
            return;
        }
    }
}

}  // namespace BrumelGameEngine
