#pragma once

#include <array>
#include <cstdint>
#include <span>

#include <glm/vec2.hpp>

#include "engine/input/Keys.h"

namespace engine::input {

// Things the operating system tells the app, dispatched by the frame loop.
enum class AppEvent : std::uint8_t { Paused, Resumed, FocusLost, FocusGained, Quit };

inline constexpr int kMaxFingers = 10;
inline constexpr int kMaxAppEventsPerFrame = 8;

// A finger a device reports as down. A cancelled finger was taken away by the system
// (a call came in, the gesture was stolen) rather than lifted.
struct RawFinger {
    int id = 0;
    glm::vec2 position{0.0f};
    bool cancelled = false;
};

// What a device reports for one frame: fingers down, keys held and app events.
// Fixed capacity so a source can fill it every frame without allocating; finger ids
// are unique, setting a finger that is already down updates it.
class RawInput {
public:
    void clear() {
        fingerCount_ = 0;
        keys_.reset();
        appEventCount_ = 0;
    }

    // Returns false, dropping the finger, when kMaxFingers other fingers are down.
    bool setFinger(int id, glm::vec2 position, bool cancelled = false) {
        if (RawFinger* finger = findFinger(id)) {
            finger->position = position;
            finger->cancelled = cancelled;
            return true;
        }
        if (fingerCount_ == kMaxFingers) {
            return false;
        }
        fingers_[fingerCount_++] = RawFinger{id, position, cancelled};
        return true;
    }

    // Keeps the others in the order they went down.
    void removeFinger(int id) {
        int kept = 0;
        for (int i = 0; i < fingerCount_; ++i) {
            if (fingers_[i].id != id) {
                fingers_[kept++] = fingers_[i];
            }
        }
        fingerCount_ = kept;
    }

    // For sources: a cancelled finger is reported once, then dropped.
    void removeCancelledFingers() {
        int kept = 0;
        for (int i = 0; i < fingerCount_; ++i) {
            if (!fingers_[i].cancelled) {
                fingers_[kept++] = fingers_[i];
            }
        }
        fingerCount_ = kept;
    }

    RawFinger* findFinger(int id) {
        for (int i = 0; i < fingerCount_; ++i) {
            if (fingers_[i].id == id) {
                return &fingers_[i];
            }
        }
        return nullptr;
    }

    const RawFinger* findFinger(int id) const {
        return const_cast<RawInput*>(this)->findFinger(id);
    }

    std::span<const RawFinger> fingers() const {
        return {fingers_.data(), std::size_t(fingerCount_)};
    }

    // A value outside the enum is ignored.
    void setKey(Key key, bool held = true) {
        if (keyIndex(key) < kKeyCount) {
            keys_.set(keyIndex(key), held);
        }
    }

    bool keyHeld(Key key) const { return keyIndex(key) < kKeyCount && keys_.test(keyIndex(key)); }

    const KeySet& keys() const { return keys_; }

    // Returns false, dropping the event, when the frame already holds kMaxAppEventsPerFrame.
    bool addAppEvent(AppEvent event) {
        if (appEventCount_ == kMaxAppEventsPerFrame) {
            return false;
        }
        appEvents_[appEventCount_++] = event;
        return true;
    }

    void clearAppEvents() { appEventCount_ = 0; }

    std::span<const AppEvent> appEvents() const {
        return {appEvents_.data(), std::size_t(appEventCount_)};
    }

private:
    std::array<RawFinger, kMaxFingers> fingers_{};
    int fingerCount_ = 0;
    KeySet keys_;
    std::array<AppEvent, kMaxAppEventsPerFrame> appEvents_{};
    int appEventCount_ = 0;
};

}  // namespace engine::input
