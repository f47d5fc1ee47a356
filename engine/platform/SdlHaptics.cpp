/*
 * Plays feedback as a rumble on one game controller, opened when first needed and kept until it is
 * unplugged. play() asks controller() for a usable handle on each call, takes the motor strengths
 * from rumbleFor() and logs the feedback when nothing can rumble.
 */
#include "engine/platform/SdlHaptics.h"

#include <cstdint>
#include <string>

#include <SDL2/SDL.h>

#include "engine/core/Log.h"

namespace engine::platform {

namespace {

// Strengths of the low- and high-frequency motors (0 to 0xFFFF) and how long they run: short
// and light for taps, a long heavy buzz for a failure, a double-weight tick for a success.
struct Rumble {
    std::uint16_t low;
    std::uint16_t high;
    std::uint32_t milliseconds;
};

Rumble rumbleFor(HapticFeedback kind) {
    switch (kind) {
        case HapticFeedback::Success:
            return {0x3000, 0x9000, 90};
        case HapticFeedback::Failure:
            return {0xC000, 0x6000, 250};
        case HapticFeedback::LightImpact:
            return {0x0000, 0x5000, 40};
        case HapticFeedback::MediumImpact:
            return {0x5000, 0x9000, 60};
        case HapticFeedback::HeavyImpact:
            return {0xB000, 0xE000, 90};
    }
    return {0, 0, 0};
}

}  // namespace

SdlHaptics::SdlHaptics() {
    // SDL counts subsystem starts, so the flag makes the destructor undo this one only if it
    // succeeded.
    initialised_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!initialised_)
        log(std::string("Haptics: no game controller support (") + SDL_GetError() + ")");
}

SdlHaptics::~SdlHaptics() {
    // The handle is closed first because it belongs to the subsystem that is stopped next.
    if (controller_)
        SDL_GameControllerClose(controller_);
    if (initialised_)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

_SDL_GameController* SdlHaptics::controller() {
    if (!initialised_)
        return nullptr;
    if (controller_ && SDL_GameControllerGetAttached(controller_) == SDL_TRUE)
        return controller_;
    // A handle still held here belongs to an unplugged controller. It is cleared before the
    // search, whose condition needs controller_ to be null.
    if (controller_) {
        SDL_GameControllerClose(controller_);
        controller_ = nullptr;
    }
    const int count = SDL_NumJoysticks();
    // A device that fails to open leaves controller_ null, so the search goes on to the next one.
    for (int i = 0; i < count && !controller_; ++i) {
        if (SDL_IsGameController(i) == SDL_TRUE)
            controller_ = SDL_GameControllerOpen(i);
    }
    return controller_;
}

void SdlHaptics::play(HapticFeedback kind) {
    const std::string what = "Haptics: " + std::string(describeFeedback(kind));
    _SDL_GameController* pad = controller();
    if (!pad) {
        log(what + " (no game controller)");
        return;
    }
    const Rumble r = rumbleFor(kind);
    if (SDL_GameControllerRumble(pad, r.low, r.high, r.milliseconds) != 0)
        log(what + " (the game controller cannot rumble)");
}

}  // namespace engine::platform
