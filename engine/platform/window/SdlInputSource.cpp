/*
 * Folds SDL events into one running state of fingers, keys and app events, which is copied out
 * once per frame. Events change state_ as they arrive; mouse buttons, the pin key and touches all
 * end in fingerDown and fingerUp, so the same rules hold for them. Presses and lifts since the
 * last poll are noted beside state_, because a press that is already over must still show up in
 * the next copy. A frame's events therefore have to be handled before its poll, which copies first
 * and tidies up afterwards.
 */
#include "engine/platform/window/SdlInputSource.h"

#include <algorithm>

#include <SDL2/SDL.h>

#include "engine/platform/window/SdlKeyMap.h"

namespace engine::platform {

using input::AppEvent;

// A size with a zero or negative side is dropped and the last good pair stays. toScreen relies on
// this: it divides by windowPoints_ and clamps to pixels_ - 1, which must not fall below 0.
void SdlInputSource::setSurfaceSize(glm::ivec2 windowPoints, glm::ivec2 pixels) {
    if (windowPoints.x > 0 && windowPoints.y > 0 && pixels.x > 0 && pixels.y > 0) {
        windowPoints_ = windowPoints;
        pixels_ = pixels;
    }
}

glm::vec2 SdlInputSource::toScreen(glm::vec2 point) const {
    // With 540 x 960 points on 1080 x 1920 pixels the scale is 2, so point (270, 240) becomes x =
    // 540 and y = 1919 - 480 = 1439. The clamp holds a pointer dragged outside the window at the
    // edge: x = 540 gives 1080, cut to 1079.
    const glm::vec2 scale = pixels_ / windowPoints_;
    const float x = std::clamp(point.x * scale.x, 0.0f, pixels_.x - 1.0f);
    const float y = std::clamp(pixels_.y - 1.0f - point.y * scale.y, 0.0f, pixels_.y - 1.0f);
    return {x, y};
}

void SdlInputSource::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID)
                mouseButton(event.button.button, event.type == SDL_MOUSEBUTTONDOWN,
                            {float(event.button.x), float(event.button.y)});
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID)
                mouseMoved({float(event.motion.x), float(event.motion.y)});
            break;
        case SDL_FINGERDOWN:
            touchDown(event.tfinger.touchId, event.tfinger.fingerId,
                      {event.tfinger.x, event.tfinger.y});
            break;
        case SDL_FINGERMOTION:
            touchMoved(event.tfinger.touchId, event.tfinger.fingerId,
                       {event.tfinger.x, event.tfinger.y});
            break;
        case SDL_FINGERUP:
            touchUp(event.tfinger.touchId, event.tfinger.fingerId);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat adds nothing, as the key stays held in state_ until its up event.
            if (event.key.repeat == 0)
                key(event.key.keysym.sym, event.type == SDL_KEYDOWN);
            break;
        case SDL_WINDOWEVENT:
            windowEvent(event.window.event);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            // The "will" and "did" events come as a pair; the flag lets the first one report
            // Paused and the second pass silently. The foreground pair below works the same way.
            if (!background_) {
                background_ = true;
                addAppEvent(AppEvent::Paused);
            }
            break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            if (background_) {
                background_ = false;
                addAppEvent(AppEvent::Resumed);
            }
            break;
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            addAppEvent(AppEvent::Quit);
            break;
        default:
            break;
    }
}

void SdlInputSource::poll(long /*frame*/, input::RawInput& out) {
    // Keys pressed since the last poll are added to the copy, not to state_, so a key that is
    // already up again reads as held for this frame and released in the next.
    out = state_;
    for (std::size_t k = 0; k < input::kKeyCount; ++k)
        if (pressedSincePoll_.test(k))
            out.setKey(static_cast<input::Key>(k));

    // What this frame reported once is gone from the next one.
    state_.clearAppEvents();
    state_.removeCancelledFingers();
    // Fingers that lifted before they were ever reported are in the copy by now and can go.
    for (std::size_t id = 0; id < liftAfterPoll_.size(); ++id)
        if (liftAfterPoll_[id])
            state_.removeFinger(int(id));
    // Without this reset a finger already reported would still count as new, and its lift would
    // come a frame late.
    downSincePoll_.fill(false);
    liftAfterPoll_.fill(false);
    pressedSincePoll_.reset();
}

// ---- fingers ----

void SdlInputSource::fingerDown(int id, glm::vec2 position) {
    if (id < 0 || std::size_t(id) >= downSincePoll_.size())
        return;
    // The notes change only if state_ took the finger. A new press also withdraws a waiting lift:
    // down, up, down between two polls leaves the finger down.
    if (state_.setFinger(id, position)) {
        downSincePoll_[std::size_t(id)] = true;
        liftAfterPoll_[std::size_t(id)] = false;
    }
}

void SdlInputSource::fingerUp(int id) {
    if (id < 0 || std::size_t(id) >= downSincePoll_.size() || !state_.findFinger(id))
        return;
    // A finger that no poll has reported yet stays in state_ until the next one has copied it; one
    // already reported goes at once.
    if (downSincePoll_[std::size_t(id)])
        liftAfterPoll_[std::size_t(id)] = true;
    else
        state_.removeFinger(id);
}

// A finger waiting for its delayed lift is still in state_, so a second quick tap gets another id
// instead of overwriting the first.
int SdlInputSource::freeFingerId() const {
    for (int id = 0;; ++id)
        if (!state_.findFinger(id))
            return id;
}

void SdlInputSource::mouseButton(int button, bool down, glm::vec2 point) {
    // Set before the finger goes down, so that the finger lands where the button was pressed and
    // not at the last motion.
    pointer_ = toScreen(point);
    if (button == SDL_BUTTON_LEFT) {
        leftHeld_ = down;
        if (down)
            fingerDown(kMouseFinger, pointer_);
        else
            fingerUp(kMouseFinger);
    } else if (button == SDL_BUTTON_RIGHT) {
        rightHeld_ = down;
        // Two inputs share this finger: it lifts when both the right button and the pin key are
        // up.
        secondFinger(rightHeld_ || pinKeyHeld_);
    }
}

void SdlInputSource::secondFinger(bool down) {
    // Pressing the second input while the first is held must not put the finger down anew.
    if (down == secondDown_)
        return;
    secondDown_ = down;
    if (down)
        fingerDown(kSecondMouseFinger, pointer_);
    else
        fingerUp(kSecondMouseFinger);
}

void SdlInputSource::mouseMoved(glm::vec2 point) {
    pointer_ = toScreen(point);
    if (secondDown_) {
        if (input::RawFinger* second = state_.findFinger(kSecondMouseFinger))
            second->position = pointer_;
    } else if (leftHeld_) {
        if (input::RawFinger* first = state_.findFinger(kMouseFinger))
            first->position = pointer_;
    }
}

SdlInputSource::TouchSlot* SdlInputSource::findTouch(std::int64_t device, std::int64_t finger) {
    // Freed slots keep their old device and finger numbers, so the id test is what stops a
    // finished touch from matching.
    for (TouchSlot& slot : touches_)
        if (slot.id >= 0 && slot.device == device && slot.finger == finger)
            return &slot;
    return nullptr;
}

void SdlInputSource::touchDown(std::int64_t device, std::int64_t finger, glm::vec2 normalised) {
    TouchSlot* slot = findTouch(device, finger);
    if (slot == nullptr) {
        auto free = std::find_if(touches_.begin(), touches_.end(),
                                 [](const TouchSlot& s) { return s.id < 0; });
        if (free == touches_.end())
            return;  // more fingers than the game can follow: this one is ignored
        slot = &*free;
        *slot = TouchSlot{device, finger, freeFingerId()};
    }
    // SDL gives touches as fractions of the window, which become points first and pixels in
    // toScreen. At the default 540 x 960, (0.5, 0.25) is point (270, 240) and pixel (270, 719).
    fingerDown(slot->id, toScreen(normalised * windowPoints_));
    // If state_ did not take the finger, the slot is given back rather than kept for a touch that
    // cannot be followed.
    if (!state_.findFinger(slot->id))
        slot->id = -1;
}

void SdlInputSource::touchMoved(std::int64_t device, std::int64_t finger, glm::vec2 normalised) {
    if (TouchSlot* slot = findTouch(device, finger))
        if (input::RawFinger* raw = state_.findFinger(slot->id))
            raw->position = toScreen(normalised * windowPoints_);
}

void SdlInputSource::touchUp(std::int64_t device, std::int64_t finger) {
    if (TouchSlot* slot = findTouch(device, finger)) {
        fingerUp(slot->id);
        // The slot is free at once even if the finger itself waits for the next poll.
        slot->id = -1;
    }
}

// ---- keys and the window ----

void SdlInputSource::key(std::int32_t keycode, bool down) {
    const std::optional<input::Key> mapped = keyFromSdl(keycode);
    if (!mapped)
        return;
    state_.setKey(*mapped, down);
    if (down)
        pressedSincePoll_.set(input::keyIndex(*mapped));
    // The pin key works twice: it is reported as an ordinary key and also drives the second
    // finger.
    if (*mapped == kPinKey) {
        pinKeyHeld_ = down;
        secondFinger(rightHeld_ || pinKeyHeld_);
    }
}

void SdlInputSource::windowEvent(int kind) {
    switch (kind) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            addAppEvent(AppEvent::FocusGained);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focusLost();
            addAppEvent(AppEvent::FocusLost);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            if (!minimised_) {
                minimised_ = true;
                addAppEvent(AppEvent::Paused);
            }
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            // Maximising a window that was not minimised also arrives here, and must not report a
            // Resumed without a Paused before it.
            if (minimised_) {
                minimised_ = false;
                addAppEvent(AppEvent::Resumed);
            }
            break;
        case SDL_WINDOWEVENT_CLOSE:
            addAppEvent(AppEvent::Quit);
            break;
        default:
            break;
    }
}

void SdlInputSource::focusLost() {
    // Marked as cancelled instead of removed, so that the next poll can still report them; that
    // poll then drops them.
    for (const input::RawFinger& finger : state_.fingers())
        state_.setFinger(finger.id, finger.position, /*cancelled=*/true);
    // With the slots freed, later motion or lift events of these touches find no slot and do
    // nothing.
    for (TouchSlot& slot : touches_)
        slot.id = -1;
    leftHeld_ = rightHeld_ = pinKeyHeld_ = secondDown_ = false;
    for (std::size_t k = 0; k < input::kKeyCount; ++k)
        state_.setKey(static_cast<input::Key>(k), false);
}

void SdlInputSource::addAppEvent(AppEvent event) {
    // Closing the last window makes SDL send both a close event and a quit event. The flag is not
    // reset, so one Quit is reported in the object's lifetime.
    if (event == AppEvent::Quit) {
        if (quitSent_)
            return;
        quitSent_ = true;
    }
    state_.addAppEvent(event);
}

}  // namespace engine::platform
