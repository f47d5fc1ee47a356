#pragma once

#include <memory>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Behaviour;

// Owns the running routines and resumes them at the frame loop's two routine points.
// Routines are resumed only from here, on the main thread. Stopping marks a routine; its
// coroutine frame is freed after the pass, never while it is on the call stack.
class RoutineScheduler {
public:
    RoutineScheduler() { running_.reserve(64); }
    ~RoutineScheduler();

    RoutineHandle start(Behaviour& owner, Routine routine);
    // Starts `routine` on the owner of `parent`, which waits for it.
    std::shared_ptr<RoutineControl> startChild(RoutineControl& parent, Routine routine);

    void stop(const RoutineHandle& handle);
    void stopAllOwnedBy(ObjectId owner);

    // Step 5 of the frame: next-frame, game-seconds, real-seconds, operation and stopped-
    // routine waits. Step 7: end-of-frame waits.
    void resumeFramePass();
    void resumeEndOfFramePass();

    std::size_t runningCount() const;
    // Frees every routine without resuming it (world teardown).
    void clear();

private:
    void resumeDue(bool endOfFramePass);
    void resume(const std::shared_ptr<RoutineControl>& control);
    void finish(RoutineControl& control);
    bool isDue(RoutineControl& control, bool endOfFramePass) const;
    void sweep();

    std::vector<std::shared_ptr<RoutineControl>> running_;
    int passDepth_ = 0;
};

}  // namespace engine
