// The header and footer slots: no page-change mark and no locking.
#include "framework/menus/Menu.h"
#include "framework/menus/MenuManager.h"

namespace BrumelGameEngine {

// The two public pairs differ only in the slot they pass on; both end in the private helpers
// below, which treat a header and a footer alike.
void MenuManager::ShowHeader(Menu* header, Action onFinished) {
    showHeaderOrFooter(HeaderSlot, header, std::move(onFinished));
}

void MenuManager::ShowHeader(std::string_view menuName, Action onFinished) {
    showHeaderOrFooter(HeaderSlot, menuName, std::move(onFinished));
}

void MenuManager::HideHeader() {
    hideHeaderOrFooter(HeaderSlot);
}

void MenuManager::ShowFooter(Menu* footer, Action onFinished) {
    showHeaderOrFooter(FooterSlot, footer, std::move(onFinished));
}

void MenuManager::ShowFooter(std::string_view menuName, Action onFinished) {
    showHeaderOrFooter(FooterSlot, menuName, std::move(onFinished));
}

void MenuManager::HideFooter() {
    hideHeaderOrFooter(FooterSlot);
}

void MenuManager::showHeaderOrFooter(Slot which, Menu* menu, Action onFinished) {
    Menu* current = slot(which).get();
    // A null menu, or the one already in the slot, starts no transition, and onFinished is dropped
    // without being run.
    if (!menu || menu == current)
        return;
    startRoutine(ChangeHeaderOrFooter(which, menu, current, std::move(onFinished)));
}

void MenuManager::showHeaderOrFooter(Slot which, std::string_view menuName, Action onFinished) {
    if (const std::string* scene = mappedScene(menuName)) {
        // The routine outlives this call, so it gets its own copies of the name and the scene
        // instead of a view into the caller's text.
        startRoutine(
            ShowMappedHeaderOrFooter(which, std::string(menuName), *scene, std::move(onFinished)));
        return;
    }
    if (Menu* menu = GetMenu(menuName))
        showHeaderOrFooter(which, menu, std::move(onFinished));
}

void MenuManager::hideHeaderOrFooter(Slot which) {
    engine::Ref<Menu>& current = slot(which);
    if (!current)
        return;
    // The routine takes its own reference by value, so the slot can be emptied at once while the
    // closing animation still runs on the old menu.
    startRoutine(OpenPanelDeleyed({}, current, {}));
    current.reset();
}

engine::Routine MenuManager::ChangeHeaderOrFooter(Slot which, engine::Ref<Menu> menu,
                                                  engine::Ref<Menu> closing, Action onFinished) {
    co_await OpenPanelDeleyed(menu, closing, {});
    // The menu can be destroyed during the transition; the slot then keeps what it held, but
    // onFinished still runs.
    if (Menu* shown = menu.get()) {
        slot(which) = shown;
        shown->Unlock();
    }
    if (onFinished)
        onFinished();
}

engine::Routine MenuManager::ShowMappedHeaderOrFooter(Slot which, std::string menuName,
                                                      std::string sceneName, Action onFinished) {
    co_await LoadSceneAndShowMenu(std::move(sceneName), {});
    // The menu is looked up only now because it registers with its scene; if it is still unknown,
    // the null test in showHeaderOrFooter ends the request.
    showHeaderOrFooter(which, GetMenu(menuName), std::move(onFinished));
}

}  // namespace BrumelGameEngine
