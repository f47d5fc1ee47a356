// The panel transition routine: every menu that moves on or off the screen goes through it.
#include <charconv>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "framework/menus/Menu.h"
#include "framework/menus/MenuManager.h"

namespace BrumelGameEngine {

namespace {

// A menu asked to open while it is still closing gets this long to finish closing.
constexpr float kWaitClosedTimeout = 5.0f;
// An animation that never reaches its end state is taken as finished after this much.
constexpr float kAnimationTimeout = 10.0f;

// Whether layer 0 rests in the state prefix + the controller's current "TransitionIndex".
bool restsIn(engine::AnimationController& controller, std::string_view prefix) {
    if (controller.isInTransition())
        return false;
    char name[32];
    const std::size_t length = prefix.copy(name, sizeof name);
    const auto [end, failed] =
        std::to_chars(name + length, name + sizeof name, controller.getInteger("TransitionIndex"));
    if (failed != std::errc())
        return false;
    return controller.currentStateName() == std::string_view(name, end);
}

// One check of an animation wait: the length of the current state in real time, or the end
// of this frame when the state has no length.
engine::detail::WaitAwaiter animationWaitStep(engine::AnimationController& controller) {
    const float length = controller.currentStateLength();
    return length > 0.0f ? engine::realSeconds(length) : engine::endOfFrame();
}

// True when the controller was off and has been switched on: it starts playing next frame.
bool enableController(Menu& menu) {
    engine::AnimationController* controller = menu.animator();
    if (!controller || controller->enabled())
        return false;
    controller->setEnabled(true);
    return true;
}

}  // namespace

engine::Routine MenuManager::OpenPanelDeleyed(engine::Ref<Menu> toOpen,
                                              engine::Ref<Menu> waitClosed, Action onFinished) {
    float timeElapsed = 0.0f;
    const bool reopening = toOpen && toOpen == waitClosed;

    // The menu to open must be closed first. A menu that closes and opens again in this run
    // is closed by the run itself, so it is not waited for.
    if (toOpen && !reopening) {
        while (toOpen && !toOpen->IsClosed) {
            timeElapsed += engine::Time::unscaledDeltaTime();
            if (timeElapsed > kWaitClosedTimeout) {
                engine::logError(" POPUP SHOULD BE ALREADY OPEN ");
                if (onFinished)
                    onFinished();
                co_return;
            }
            co_await engine::nextFrame();
        }
    }

    const bool closedOne = static_cast<bool>(waitClosed);
    if (closedOne) {
        if (enableController(*waitClosed))
            co_await engine::nextFrame();
        if (Menu* closing = waitClosed.get()) {
            closing->setIsOpen(false);
            timeElapsed = 0.0f;
            closing->AnimationClosedStarted();
        }
        bool closedStateReached = false;
        bool wantToClose = true;
        while (!closedStateReached && wantToClose && waitClosed && waitClosed->animator()) {
            co_await animationWaitStep(*waitClosed->animator());
            Menu* closing = waitClosed.get();
            if (!closing || !closing->animator())
                break;
            closedStateReached = restsIn(*closing->animator(), "CLOSED_");
            wantToClose = !closing->IsOpen();
            timeElapsed += engine::Time::unscaledDeltaTime();
            if (timeElapsed > kAnimationTimeout)
                break;
        }
        if (Menu* closing = waitClosed.get()) {
            closing->AnimationClosedEnded();
            // Ready for its next opening: its buttons work and hidden ones show again.
            closing->ActiveButtons(true);
        }
        co_await engine::nextFrame();
        if (Menu* closing = waitClosed.get())
            closing->Leave();

        if (!toOpen) {
            if (Menu* closing = waitClosed.get()) {
                matchAlwaysActive(*closing);
                closing->IsClosed = true;
                if (mappedScene(closing->nameID))
                    startRoutine(UnloadMenuScene(waitClosed));
            }
        }
    }
    if (!toOpen) {
        if (onFinished)
            onFinished();
        co_return;
    }

    if (Menu* opening = toOpen.get()) {
        if (engine::ui::Canvas* canvas = opening->_canvas())
            canvas->setEnabled(true);
        if (!opening->sceneObject().activeSelf()) {
            opening->sceneObject().setActive(true);
            co_await engine::nextFrame();
        }
    }
    if (Menu* opening = toOpen.get())
        opening->setIsOpen(false);
    const bool otherClosed = closedOne && !reopening;
    if (otherClosed && waitClosed)
        matchAlwaysActive(*waitClosed);
    co_await engine::nextFrame();

    if (Menu* opening = toOpen.get()) {
        opening->Enter();
        enableController(*opening);
    }
    co_await engine::nextFrame();

    if (Menu* closed = waitClosed.get(); otherClosed && closed) {
        if (engine::ui::Canvas* canvas = closed->_canvas(); canvas && !closed->AlwaysActive)
            canvas->setEnabled(false);
        if (mappedScene(closed->nameID))
            startRoutine(UnloadMenuScene(waitClosed));
    }
    if (Menu* opening = toOpen.get()) {
        opening->setIsOpen(true);
        opening->AnimationOpenStarted();
    }

    {
        timeElapsed = 0.0f;
        bool openStateReached = false;
        bool wantToOpen = true;
        co_await engine::nextFrame();
        while (!openStateReached && wantToOpen && toOpen && toOpen->animator()) {
            co_await animationWaitStep(*toOpen->animator());
            Menu* opening = toOpen.get();
            if (!opening || !opening->animator())
                break;
            openStateReached = restsIn(*opening->animator(), "OPEN_");
            wantToOpen = opening->IsOpen();
            timeElapsed += engine::Time::unscaledDeltaTime();
            if (timeElapsed > kAnimationTimeout)
                break;
        }
        if (Menu* opening = toOpen.get())
            opening->AnimationOpenEnded();
    }

    if (onFinished)
        onFinished();
}

}  // namespace BrumelGameEngine
