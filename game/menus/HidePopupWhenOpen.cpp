/*
 * Closes a popup at once if it is on the manager's stack, or else through a routine that checks
 * again each frame. No earlier request is remembered here, so callers guard against repeats with a
 * flag of their own, as LooseMenu and PausePopup do.
 */
#include "game/menus/HidePopupWhenOpen.h"

#include <algorithm>
#include <utility>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/menus/MenuManager.h"
#include "framework/menus/Popup.h"

namespace BrumelGame::Menus {

namespace {

// Compares addresses, so another popup of the same class does not count.
bool stacked(const BrumelGameEngine::Popup& popup) {
    const auto& stack = BrumelGameEngine::MenuManager::Instance()->StackPopup;
    return std::any_of(stack.begin(), stack.end(),
                       [&popup](const engine::Ref<BrumelGameEngine::Popup>& entry) {
                           return entry.get() == &popup;
                       });
}

// Holds a reference, not a pointer, across the frames: if the popup goes away it turns empty, the
// loop ends and `then` is dropped without running.
engine::Routine hideOnceStacked(engine::Ref<BrumelGameEngine::Popup> popup,
                                BrumelGameEngine::Action then) {
    while (popup && !stacked(*popup))
        co_await engine::nextFrame();
    if (BrumelGameEngine::Popup* open = popup.get())
        BrumelGameEngine::MenuManager::Instance()->HidePopup(open, false, std::move(then));
}

}  // namespace

void HidePopupWhenOpen(BrumelGameEngine::Popup& popup, BrumelGameEngine::Action then) {
    if (stacked(popup)) {
        BrumelGameEngine::MenuManager::Instance()->HidePopup(&popup, false, std::move(then));
        return;
    }
    popup.startRoutine(
        hideOnceStacked(engine::Ref<BrumelGameEngine::Popup>(&popup), std::move(then)));
}

}  // namespace BrumelGame::Menus
