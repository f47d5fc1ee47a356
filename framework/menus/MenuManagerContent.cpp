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

engine::Routine MenuManager::SwitchButtonsWhenActive(engine::Ref<Menu> menu,
                                                     void (Menu::*switchButtons)(bool)) {
    // The frame after the test succeeds, not the same one: a menu activated this frame
    // gets its creation and first-frame hooks, and its buttons, before they are switched.
    bool ready = false;
    do {
        if (!menu)
            co_return;
        ready = stopRoutine || menu->sceneObject().activeInHierarchy();
        co_await engine::nextFrame();
    } while (!ready);
    if (menu)
        ((*menu).*switchButtons)(false);
}

engine::Routine MenuManager::InactiveButtonsRoutine(engine::Ref<Menu> menu) {
    return SwitchButtonsWhenActive(std::move(menu), &Menu::InactiveButtons);
}

engine::Routine MenuManager::ActiveButtonsRoutine(engine::Ref<Menu> menu) {
    return SwitchButtonsWhenActive(std::move(menu), &Menu::ActiveButtons);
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
