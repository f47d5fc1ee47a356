/*
 * Turns the raw fingers and keys polled from a source into touches with phases, one primary
 * pointer, key edges and two axes. beginFrame compares this frame's raw state with the previous
 * one, and the touch, pointer and key queries read the outcome, so their answers hold until the
 * next beginFrame. The free functions at the end forward to the shared instance.
 */
#include "engine/input/Input.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace engine::input {

Input& Input::instance() {
    static Input input;
    return input;
}

void Input::reset() {
    source_ = nullptr;
    previous_.clear();
    current_.clear();
    // Old entries stay in touches_, but the zero count hides them from every query.
    touchCount_ = 0;
    pointerPosition_ = glm::vec2{0.0f};
    uiSelectionQuery_ = nullptr;
}

void Input::beginFrame(long frame) {
    // Last frame's state becomes previous_. With no source current_ stays empty, so fingers and
    // keys that were down read as lifted.
    std::swap(previous_, current_);
    current_.clear();
    if (source_ != nullptr) {
        source_->poll(frame, current_);
    }
    deriveTouches();
    // Updated only while there is a touch, so the position outlives the lift.
    if (const Touch* primary = primaryTouch()) {
        pointerPosition_ = primary->position;
    }
}

void Input::deriveTouches() {
    touchCount_ = 0;
    for (const RawFinger& finger : current_.fingers()) {
        const RawFinger* before = previous_.findFinger(finger.id);
        // A finger whose cancellation was already reported is gone, even if the device
        // keeps listing it.
        if (finger.cancelled && before != nullptr && before->cancelled) {
            continue;
        }
        // A finger cancelled last frame but reported normally now starts afresh as Began with zero
        // delta. One going from (10, 10) to (13, 10) gets delta (3, 0) and Moved.
        const bool wasDown = before != nullptr && !before->cancelled;
        const glm::vec2 delta = wasDown ? finger.position - before->position : glm::vec2{0.0f};
        TouchPhase phase;
        // Cancellation is tested first, so a finger first seen already cancelled reports Canceled
        // without a Began.
        if (finger.cancelled) {
            phase = TouchPhase::Canceled;
        } else if (!wasDown) {
            phase = TouchPhase::Began;
        } else if (delta != glm::vec2{0.0f}) {
            phase = TouchPhase::Moved;
        } else {
            phase = TouchPhase::Stationary;
        }
        addTouch(Touch{finger.id, finger.position, delta, phase});
    }
    // A finger that vanished ends at its last known position. One cancelled last frame is skipped,
    // as it has already had its final phase.
    for (const RawFinger& before : previous_.fingers()) {
        if (!before.cancelled && current_.findFinger(before.id) == nullptr) {
            addTouch(Touch{before.id, before.position, glm::vec2{0.0f}, TouchPhase::Ended});
        }
    }
}

// Insertion keeps the list sorted by finger id, so the order does not depend on the device.
void Input::addTouch(const Touch& touch) {
    // With ids 1 and 4 present, adding 2 shifts 4 up a slot and puts 2 between them. No bounds
    // check is made, as the array has room for every current and every previous finger.
    int at = touchCount_;
    while (at > 0 && touches_[at - 1].fingerId > touch.fingerId) {
        touches_[at] = touches_[at - 1];
        --at;
    }
    touches_[at] = touch;
    ++touchCount_;
}

const Touch& Input::touch(int index) const {
    if (index < 0 || index >= touchCount_) {
        throw std::out_of_range("touch index " + std::to_string(index) + " out of range (" +
                                std::to_string(touchCount_) + " touches this frame)");
    }
    return touches_[index];
}

const Touch* Input::primaryTouch() const {
    if (touchCount_ == 0) {
        return nullptr;
    }
    // Finger 0 stays primary in the frame it lifts. If finger 1 is still down, it takes over on
    // the next frame as held, without a new pointerWentDown.
    for (int i = 0; i < touchCount_; ++i) {
        if (touches_[i].fingerId == 0) {
            return &touches_[i];
        }
    }
    return &touches_[0];
}

bool Input::pointerWentDown() const {
    const Touch* primary = primaryTouch();
    return primary != nullptr && primary->phase == TouchPhase::Began;
}

bool Input::pointerHeld() const {
    const Touch* primary = primaryTouch();
    return primary != nullptr && primary->phase != TouchPhase::Ended &&
           primary->phase != TouchPhase::Canceled;
}

bool Input::pointerWentUp() const {
    const Touch* primary = primaryTouch();
    return primary != nullptr &&
           (primary->phase == TouchPhase::Ended || primary->phase == TouchPhase::Canceled);
}

bool Input::keyDown(Key key) const {
    return current_.keyHeld(key) && !previous_.keyHeld(key);
}

bool Input::keyHeld(Key key) const {
    return current_.keyHeld(key);
}

bool Input::keyUp(Key key) const {
    return !current_.keyHeld(key) && previous_.keyHeld(key);
}

float Input::axis(std::string_view name) const {
    // Each side counts once however many of its keys are held: LeftArrow with A gives 0 - 1 = -1,
    // and adding D gives 1 - 1 = 0.
    const auto value = [this](Key negative, Key negativeAlt, Key positive, Key positiveAlt) {
        const bool low = keyHeld(negative) || keyHeld(negativeAlt);
        const bool high = keyHeld(positive) || keyHeld(positiveAlt);
        return static_cast<float>(high) - static_cast<float>(low);
    };
    if (name == "Horizontal") {
        return value(Key::LeftArrow, Key::A, Key::RightArrow, Key::D);
    }
    if (name == "Vertical") {
        return value(Key::DownArrow, Key::S, Key::UpArrow, Key::W);
    }
    return 0.0f;
}

int touchCount() {
    return static_cast<int>(Input::instance().touches().size());
}
const Touch& getTouch(int index) {
    return Input::instance().touch(index);
}
std::span<const Touch> touches() {
    return Input::instance().touches();
}
bool pointerWentDown() {
    return Input::instance().pointerWentDown();
}
bool pointerHeld() {
    return Input::instance().pointerHeld();
}
bool pointerWentUp() {
    return Input::instance().pointerWentUp();
}
glm::vec2 pointerPosition() {
    return Input::instance().pointerPosition();
}
bool keyDown(Key key) {
    return Input::instance().keyDown(key);
}
bool keyHeld(Key key) {
    return Input::instance().keyHeld(key);
}
bool keyUp(Key key) {
    return Input::instance().keyUp(key);
}
float axis(std::string_view name) {
    return Input::instance().axis(name);
}
bool isUiControlSelected() {
    return Input::instance().isUiControlSelected();
}
void setUiSelectionQuery(std::function<bool()> query) {
    Input::instance().setUiSelectionQuery(std::move(query));
}

}  // namespace engine::input
