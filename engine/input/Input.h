#pragma once

#include <array>
#include <functional>
#include <span>
#include <string_view>
#include <utility>

#include <glm/vec2.hpp>

#include "engine/input/InputSource.h"
#include "engine/input/Keys.h"
#include "engine/input/RawInput.h"
#include "engine/input/Touch.h"

namespace engine::input {

// The input of the current frame, derived once at the start of the frame from the raw
// state the source reports. Gameplay code reads it through the free functions below.
class Input {
public:
    // A finger lifted between two frames shows up once more as Ended, so a frame can
    // hold every finger down now plus every finger that was down before.
    static constexpr int kMaxTouches = 2 * kMaxFingers;

    // The process-wide instance the free query functions read.
    static Input& instance();

    // Forgets the source, all state and the UI selection query.
    void reset();

    // Not owned; nullptr means no input (fingers still down end on the next frame).
    void setSource(InputSource* source) { source_ = source; }
    InputSource* source() const { return source_; }

    // Polls the source for `frame` and derives the frame's touches, keys and app events.
    void beginFrame(long frame);

    // Sorted by finger id.
    std::span<const Touch> touches() const {
        return {touches_.data(), static_cast<std::size_t>(touchCount_)};
    }

    // Throws std::out_of_range for an index outside [0, touches().size()).
    const Touch& touch(int index) const;

    // The primary pointer is finger 0 if it is in this frame's touches, else the lowest id.
    bool pointerWentDown() const;
    bool pointerHeld() const;
    bool pointerWentUp() const;                                     // ended or cancelled this frame
    glm::vec2 pointerPosition() const { return pointerPosition_; }  // last known; (0, 0) at first

    bool keyDown(Key key) const;  // went down this frame
    bool keyHeld(Key key) const;
    bool keyUp(Key key) const;  // released this frame

    // "Horizontal": LeftArrow or A is -1, RightArrow or D is +1.
    // "Vertical": DownArrow or S is -1, UpArrow or W is +1.
    // Opposite keys together give 0. Any other name gives 0 without complaint, so a
    // misspelt axis reads as "no input" rather than stopping the game.
    float axis(std::string_view name) const;

    // The frame's app events, in the order they happened, for the frame loop to dispatch.
    std::span<const AppEvent> appEvents() const { return current_.appEvents(); }

    // The UI installs this to answer "is a UI control selected right now"; false without it.
    void setUiSelectionQuery(std::function<bool()> query) { uiSelectionQuery_ = std::move(query); }
    bool isUiControlSelected() const { return uiSelectionQuery_ ? uiSelectionQuery_() : false; }

private:
    void deriveTouches();
    void addTouch(const Touch& touch);
    const Touch* primaryTouch() const;

    InputSource* source_ = nullptr;
    RawInput previous_;
    RawInput current_;
    std::array<Touch, kMaxTouches> touches_{};
    int touchCount_ = 0;
    glm::vec2 pointerPosition_{0.0f};
    std::function<bool()> uiSelectionQuery_;
};

// Queries on Input::instance(), for gameplay code.
int touchCount();
const Touch& getTouch(int index);
std::span<const Touch> touches();
bool pointerWentDown();
bool pointerHeld();
bool pointerWentUp();
glm::vec2 pointerPosition();
bool keyDown(Key key);
bool keyHeld(Key key);
bool keyUp(Key key);
float axis(std::string_view name);
bool isUiControlSelected();
void setUiSelectionQuery(std::function<bool()> query);

}  // namespace engine::input
