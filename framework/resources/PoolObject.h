#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/TypeInfo.h"

namespace BrumelGameEngine {

// Carried by every clone the object pool makes: which template it came from and whether it
// rests in the pool. With `autoPool` on, the clone goes back to the pool whenever it is
// deactivated, and deactivates itself once `autoPoolAfter` seconds have run out.
class PoolObject : public engine::Behaviour {
    ENGINE_TYPE("BrumelGameEngine::PoolObject", engine::Behaviour)
public:
    static void describe(engine::TypeInfo<PoolObject>& t);

    // The template's name, which is also the clone's.
    std::string poolName;
    // Resting in the pool (inactive, under the pool's container) and free to hand out.
    bool isPooled = false;
    bool autoPool = false;
    // Remaining countdown, in seconds.
    float timer = 0.0f;

    // Life span of a handed-out clone with autoPool, in seconds; 0 or less: no countdown.
    // Setting it restarts the countdown.
    float autoPoolAfter() const { return autoPoolAfter_; }
    void setAutoPoolAfter(float seconds) {
        autoPoolAfter_ = seconds;
        timer = seconds;
    }

    void onEnabled() override;
    // The countdown runs on the frame time times the time scale: at a time scale s it runs
    // s² times as fast as real time (plain seconds at the normal scale of 1).
    void onFrame() override;
    void onDisabled() override;

private:
    float autoPoolAfter_ = 0.0f;
};

}  // namespace BrumelGameEngine
