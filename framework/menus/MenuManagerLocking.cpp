// The screen lock and the activation of the registered menus.
#include "framework/menus/Menu.h"
#include "framework/menus/MenuManager.h"

namespace BrumelGameEngine {

void MenuManager::LockMenu(bool _preserveState) {
    // With _preserveState a filled slot records whether its menu is unlocked right now, so a
    // footer that was already locked stores false and UnlockMenu leaves it locked. Without it
    // every saved slot stores true and UnlockMenu unlocks whatever it finds there.
    for (Slot which : kSavedSlots) {
        if (!_preserveState)
            isUnlocked[which] = true;
        else if (const Menu* menu = slot(which).get())
            isUnlocked[which] = !menu->isLocked();
    }
    // Locking has to come after the loop above, which would otherwise record every menu as locked.
    for (Menu* menu : {CurrentMenu.get(), CurrentHeader.get(), CurrentFooter.get(),
                       CurrentPopup.get(), CurrentNotification.get()}) {
        if (menu)
            menu->Lock();
    }
}

void MenuManager::UnlockMenu() {
    for (Slot which : kSavedSlots) {
        // The flag belongs to the slot, not to the menu, so a menu placed there since the lock
        // follows the flag of the one before it.
        if (Menu* menu = slot(which).get(); menu && isUnlocked[which])
            menu->Unlock();
    }
    // A notification is unlocked whatever it was before.
    if (Menu* notification = CurrentNotification.get())
        notification->Unlock();
}

// Popups call this with false when they cover the panels and with true once the stack is empty. It
// sets the locks directly and neither reads nor changes isUnlocked.
void MenuManager::focusPanels(bool focus) {
    for (Menu* panel : {CurrentMenu.get(), CurrentHeader.get(), CurrentFooter.get()}) {
        if (!panel)
            continue;
        panel->Focus(focus);
        if (focus)
            panel->Unlock();
        else
            panel->Lock();
    }
}

void MenuManager::SetAllMenuActive() {
    for (const auto& ref : register_)
        if (Menu* menu = ref.get())
            menu->sceneObject().setActive(true);
}

void MenuManager::SetAllMenuInactive(bool forceAll) {
    for (const auto& ref : register_) {
        Menu* menu = ref.get();
        if (!menu)
            continue;
        // A popup or notification does not count as on screen here, so it is switched off even
        // without forceAll.
        const bool onScreen =
            menu == CurrentMenu.get() || menu == CurrentHeader.get() || menu == CurrentFooter.get();
        if (forceAll || !onScreen)
            menu->sceneObject().setActive(false);
    }
}

void MenuManager::ReactiveAlwaysActive() {
    for (const auto& ref : register_)
        if (Menu* menu = ref.get(); menu && menu->AlwaysActive)
            menu->sceneObject().setActive(true);
}

void MenuManager::InactiveAlwaysActive() {
    for (const auto& ref : register_)
        if (Menu* menu = ref.get(); menu && menu->AlwaysActive)
            menu->sceneObject().setActive(false);
}

}  // namespace BrumelGameEngine
