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
    for (;;) {
        if (!menu)
            co_return;
        if (stopRoutine || menu->sceneObject().activeInHierarchy())
            break;
        co_await engine::nextFrame();
    }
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
