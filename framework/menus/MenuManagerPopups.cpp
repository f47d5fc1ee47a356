// The popup stack (bottom first, top last) and the notification slot.
#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "framework/menus/Menu.h"
#include "framework/menus/MenuLog.h"
#include "framework/menus/MenuManager.h"
#include "framework/menus/Popup.h"

namespace BrumelGameEngine {

namespace {
// Entries are compared by the object they point to. A null popup would match an entry whose popup
// has been destroyed, so callers test for null first.
bool holds(const std::vector<engine::Ref<Popup>>& stack, const Popup* popup) {
    return std::any_of(stack.begin(), stack.end(),
                       [&](const engine::Ref<Popup>& entry) { return entry.get() == popup; });
}
}  // namespace

// An empty name is looked up like any other (and not found): the callback still runs.
void MenuManager::ShowPopup(std::string_view menuName, bool replaceAll, Action cbk) {
    if (const std::string* scene = mappedScene(menuName)) {
        LockMenu(false);
        startRoutine(ShowMappedPopup(std::string(menuName), *scene, replaceAll, std::move(cbk)));
        return;
    }
    if (Menu* menu = GetMenu(menuName)) {
        // A menu that is not a Popup becomes null in the cast; the overload below then shows
        // nothing and just runs cbk.
        ShowPopup(dynamic_cast<Popup*>(menu), replaceAll, std::move(cbk));
        return;
    }
    MenuLog::error("Menu missing ", menuName);
    if (cbk)
        cbk();
}

engine::Routine MenuManager::ShowMappedPopup(std::string menuName, std::string sceneName,
                                             bool replaceAll, Action cbk) {
    co_await LoadSceneAndShowMenu(std::move(sceneName), {});
    ShowPopup(dynamic_cast<Popup*>(GetMenu(menuName)), replaceAll, std::move(cbk));
}

void MenuManager::ShowPopup(Popup* popup, bool replaceAll, Action cbk) {
    // Neither open nor closed means a transition is under way: OpenPanelDeleyed clears the open
    // state when closing starts and sets IsClosed only at its end. The request is dropped, cbk
    // included.
    if (popup && !popup->IsOpen() && !popup->IsClosed) {
        engine::log("Wait to closed popup");
        return;
    }
    if (!popup) {
        if (cbk)
            cbk();
        return;
    }
    focusPanels(false);
    const bool isCurrent = popup == CurrentPopup.get();
    // Asking for the popup that is already current replays it, closing it and then opening it
    // again, unless replaceAll is going to close everything anyway.
    startRoutine(OpenPopup(popup, isCurrent && !replaceAll, replaceAll, std::move(cbk)));
}

engine::Routine MenuManager::OpenPopup(engine::Ref<Popup> popup, bool closeItFirst, bool replaceAll,
                                       Action cbk) {
    engine::Ref<Menu> closing;
    if (replaceAll) {
        co_await HideAllPopup({});
        // Hiding every popup gave the panels back their touch; the new popup covers them.
        focusPanels(false);
        closing = CurrentPopup;  // normally empty once every popup is hidden
    } else if (closeItFirst) {
        // The same popup on both sides makes OpenPanelDeleyed treat the run as a reopening, which
        // skips the wait for IsClosed.
        closing = popup;
    }
    co_await OpenPanelDeleyed(popup, closing, {});
    // The popup may be gone by now; OnOpenPopup accepts null and still runs cbk.
    OnOpenPopup(popup.get(), cbk);
}

void MenuManager::OnOpenPopup(Popup* popup, const Action& cbk) {
    if (popup) {
        CurrentPopup = popup;
        popup->Unlock();
        popup->IsClosed = false;
        // A replayed popup is still in the stack, and a second entry would survive the first close
        // as a false top.
        if (!holds(StackPopup, popup))
            StackPopup.push_back(popup);
        for (auto entry = StackPopup.rbegin(); entry != StackPopup.rend(); ++entry) {
            if (Popup* below = entry->get(); below && below != popup)
                below->Focus(false);
        }
    }
    if (cbk)
        cbk();
}

// A null popup stands for the top of the stack: with A below B, HidePopup(nullptr, false) closes
// B, and ClosePopup then makes A current again.
void MenuManager::HidePopup(Popup* popup, bool all, Action callback) {
    if (!popup) {
        if (StackPopup.empty()) {
            engine::logError("NO POPUP IN STACK TO HIDE");
            focusPanels(true);
            CurrentPopup.reset();
            if (callback)
                callback();
            return;
        }
        // The top entry may point to a destroyed popup. The null then passes the checks below, and
        // ClosePopup has nothing to animate but still removes the dead entry.
        popup = StackPopup.back().get();
        CurrentPopup = popup;
    }
    if (popup && !holds(StackPopup, popup)) {
        MenuLog::error("POPUP NOT FOUND IN STACK ", popup->nameID);
        return;
    }
    if (all) {
        startRoutine(HideAllPopup(std::move(callback)));
        return;
    }
    if (popup) {
        popup->Lock();
        // The popup leaves the stack before its closing animation, so a second request to hide it
        // meanwhile stops at the stack check above.
        std::erase(StackPopup, engine::Ref<Popup>(popup));
        if (CurrentPopup.get() == popup)
            CurrentPopup.reset();
    }
    startRoutine(ClosePopup(popup, std::move(callback)));
}

engine::Routine MenuManager::ClosePopup(engine::Ref<Popup> popup, Action callback) {
    co_await OpenPanelDeleyed({}, popup, {});
    // A popup destroyed with its scene must not come back on top.
    std::erase_if(StackPopup, [](const engine::Ref<Popup>& entry) { return !entry; });
    // The stack is read after the close has finished, so a popup pushed in the meantime counts:
    // the panels get focus and touch back only if nothing is left above them.
    if (StackPopup.empty()) {
        focusPanels(true);
        CurrentPopup.reset();
    } else {
        Popup* top = StackPopup.back().get();
        CurrentPopup = top;
        top->Unlock();
        top->Focus(true);
    }
    if (callback)
        callback();
}

// Closes the popups from top to bottom, each one finishing before the next starts: a stack of A,
// B, C closes C, then B, then A. Popups opened meanwhile go into the fresh StackPopup and are not
// touched by this run.
engine::Routine MenuManager::HideAllPopup(Action callback) {
    CurrentPopup.reset();
    // The stack's buffer moves into this routine and a spare one takes its place.
    std::vector<engine::Ref<Popup>> hiding =
        std::exchange(StackPopup, std::move(spareStackBuffer_));
    // The spare buffer may be in a moved-from state, for instance when another run still holds it,
    // so the stack is emptied explicitly.
    StackPopup.clear();
    if (hiding.empty()) {
        spareStackBuffer_ = std::move(hiding);
        if (callback)
            callback();
        co_return;
    }
    // The index is unsigned, so it is tested before it is decremented: size 3 gives 2, 1, 0 and
    // then stops.
    for (std::size_t index = hiding.size(); index-- > 0;) {
        Popup* popup = hiding[index].get();
        if (popup)
            popup->Lock();
        co_await OpenPanelDeleyed({}, hiding[index], {});
    }
    // What the completion of the bottom popup's run does.
    focusPanels(true);
    hiding.clear();
    // Clearing keeps the capacity, so the next run can reuse this buffer.
    spareStackBuffer_ = std::move(hiding);
    if (callback)
        callback();
}

void MenuManager::ShowNotification(std::string_view menuName) {
    if (const std::string* scene = mappedScene(menuName)) {
        startRoutine(ShowMappedNotification(std::string(menuName), *scene));
        return;
    }
    if (Menu* menu = GetMenu(menuName)) {
        ShowNotification(menu);
        return;
    }
    MenuLog::error("Menu missing ", menuName);
}

engine::Routine MenuManager::ShowMappedNotification(std::string menuName, std::string sceneName) {
    co_await LoadSceneAndShowMenu(std::move(sceneName), {});
    ShowNotification(GetMenu(menuName));
}

void MenuManager::ShowNotification(Menu* popup) {
    if (popup && popup != CurrentNotification.get()) {
        // The routine copies the old notification from the slot, so it must be created before the
        // slot is overwritten. Unlike a header or footer, the new one takes the slot without
        // waiting for the transition.
        startRoutine(OpenPanelDeleyed(popup, CurrentNotification, {}));
        CurrentNotification = popup;
        return;
    }
    // Null empties the slot without a transition; the notification already shown is merely
    // unlocked.
    CurrentNotification = popup;
    if (popup)
        popup->Unlock();
}

void MenuManager::HideNotification() {
    Menu* shown = CurrentNotification.get();
    if (!shown)
        return;
    // Locked first, so it takes no touch while it closes; the routine holds its own reference when
    // the slot is reset.
    shown->Lock();
    startRoutine(OpenPanelDeleyed({}, shown, {}));
    CurrentNotification.reset();
}

}  // namespace BrumelGameEngine
