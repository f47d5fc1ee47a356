#pragma once

#include <array>
#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/input/InputSource.h"
#include "engine/input/Keys.h"
#include "engine/input/RawInput.h"

union SDL_Event;

namespace engine::platform {

// The desktop's input for the frame loop, fed with SDL events.
//
// Fingers, in screen pixels with the origin at the bottom-left and y up (the pixel index
// as a picture read from the frame buffer counts rows):
//   - The left mouse button is finger 0; it follows the pointer while held.
//   - The right mouse button, or holding the pin key (Left Control), puts finger 1 down at
//     the pointer, and it follows the pointer; finger 0, if down, stays pinned where it was
//     until finger 1 lifts, so one mouse can turn something with two fingers. Once finger 1
//     lifts, finger 0 joins the pointer again at the next motion.
//   - Touch-screen fingers (SDL finger events) take the lowest ids that are free; SDL's mouse
//     events made up from touches are ignored, so a touch is never reported twice.
// A finger that goes down and up between two polls is still reported down for one frame,
// and a key pressed and released between two polls is reported held for one frame, so
// quick clicks and taps are never lost.
//
// App events: focus gained and lost become FocusGained/FocusLost (losing focus also takes
// every finger away as cancelled and releases every key, since their releases would go to
// another window); minimising, and the system sending the app to the background, become
// Paused, and coming back Resumed; closing the window or the system's quit become Quit.
class SdlInputSource final : public input::InputSource {
public:
    static constexpr input::Key kPinKey = input::Key::LeftControl;
    static constexpr int kMouseFinger = 0;
    static constexpr int kSecondMouseFinger = 1;

    // Window size in points (mouse coordinates) and its drawable in pixels; set when the
    // window opens and whenever it changes size. Until then, both are 540 x 960.
    void setSurfaceSize(glm::ivec2 windowPoints, glm::ivec2 pixels);

    // Takes one event from the window's event queue; events that are not input are ignored.
    void handleEvent(const SDL_Event& event);

    void poll(long frame, input::RawInput& out) override;

    // Window points, origin top-left, to screen pixels, origin bottom-left.
    glm::vec2 toScreen(glm::vec2 windowPoint) const;

private:
    struct TouchSlot {
        std::int64_t device = 0;
        std::int64_t finger = 0;
        int id = -1;  // -1: free slot
    };

    void mouseButton(int button, bool down, glm::vec2 point);
    void mouseMoved(glm::vec2 point);
    void secondFinger(bool down);
    void touchDown(std::int64_t device, std::int64_t finger, glm::vec2 normalised);
    void touchMoved(std::int64_t device, std::int64_t finger, glm::vec2 normalised);
    void touchUp(std::int64_t device, std::int64_t finger);
    void key(std::int32_t keycode, bool down);
    void windowEvent(int kind);
    void focusLost();
    void addAppEvent(input::AppEvent event);

    void fingerDown(int id, glm::vec2 position);
    void fingerUp(int id);
    TouchSlot* findTouch(std::int64_t device, std::int64_t finger);
    int freeFingerId() const;

    glm::vec2 windowPoints_{540.0f, 960.0f};
    glm::vec2 pixels_{540.0f, 960.0f};

    input::RawInput state_;
    // Fingers that went down since the last poll, and which of them already lifted.
    std::array<bool, 64> downSincePoll_{};
    std::array<bool, 64> liftAfterPoll_{};
    input::KeySet pressedSincePoll_;

    glm::vec2 pointer_{0.0f};
    bool leftHeld_ = false;
    bool rightHeld_ = false;
    bool pinKeyHeld_ = false;
    bool secondDown_ = false;
    std::array<TouchSlot, input::kMaxFingers> touches_{};

    bool minimised_ = false;
    bool background_ = false;
    bool quitSent_ = false;
};

}  // namespace engine::platform
