#pragma once

namespace engine {

class FrameLoop;

// How the headless and windowed runs end, whatever happens in a frame.
//
// Hooks contain their own exceptions (engine/core/HookCall.h), so one that reaches the run
// loop comes from the engine or a frame system: the world may be half way through a frame.
// The run logs it with the frame number, stops playing, and still shuts down cleanly.

// Logs the exception being handled (call it from a catch block only) as
// "Frame N stopped by an exception: MESSAGE; the game shuts down".
void reportFrameException(long frameNumber) noexcept;

// The last thing a run does with the game: the quit hooks run (once) and the preferences are
// saved, so the player's files are on disk. Each step is contained.
void shutDownRun(FrameLoop& loop) noexcept;

}  // namespace engine
