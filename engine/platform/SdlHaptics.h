#pragma once

#include "engine/platform/Haptics.h"

struct _SDL_GameController;

namespace engine::platform {

// The desktop's haptics: a short rumble of the first game controller connected, one pattern
// per feedback kind. Without a controller that can rumble (or without SDL's controller
// support) it logs "Haptics: medium impact (no game controller)" instead, so no controller is
// ever needed. Controllers plugged in later are found at the next call, as long as something
// pumps SDL's events (the window does). Main thread.
class SdlHaptics final : public Haptics {
public:
    SdlHaptics();
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    void play(HapticFeedback kind) override;

private:
    _SDL_GameController* controller();

    bool initialised_ = false;
    _SDL_GameController* controller_ = nullptr;
};

}  // namespace engine::platform
