/*
 * Ends a run without letting an exception out: one function logs what stopped a frame, the other
 * delivers the quit and saves the preferences.
 */
#include "engine/app/RunShutdown.h"

#include <cstdio>
#include <exception>
#include <string>

#include "engine/app/FrameLoop.h"
#include "engine/core/HookCall.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"

namespace engine {

void reportFrameException(long frameNumber) noexcept {
    try {
        logError("Frame " + std::to_string(frameNumber) + " stopped by an exception: " +
                 messageOfCurrentException() + "; the game shuts down");
    } catch (...) {
        // Building the message can itself throw, for instance when memory is short. This fixed
        // text needs no allocation.
        std::fputs("A frame stopped by an exception; the game shuts down\n", stderr);
    }
}

void shutDownRun(FrameLoop& loop) noexcept {
    // Each step on its own, so a failing quit still saves the preferences.
    auto contained = [](auto&& step) {
        try {
            step();
        } catch (...) {
            try {
                logError("Exception while shutting down: " + messageOfCurrentException());
            } catch (...) {
                std::fputs("Exception while shutting down\n", stderr);
            }
        }
    };
    // Quit comes before the save, so preferences that quit hooks change are written too.
    contained([&] { loop.requestQuit(); });
    contained([] { Preferences::save(); });  // logs its own failure
}

}  // namespace engine
