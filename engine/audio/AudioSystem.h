#pragma once

#include <vector>

#include "engine/core/FrameSystem.h"

namespace engine {

class AudioSource;
class World;

// The sound of one engine World, made when its first source is enabled. Each frame, at the
// animation point, it brings the voices of the enabled sources up to date (volume and group
// volume, pitch, looping) and advances the device by the frame's real (unscaled) time, so
// sound keeps going at time scale 0.
class AudioSystem : public FrameSystem {
public:
    static AudioSystem& forCurrentWorld();
    // nullptr when the current world has none yet.
    static AudioSystem* ofCurrentWorld();

    ~AudioSystem() override;
    int frameOrder() const override { return kAudio; }

    void animate(float deltaTime) override;

    void add(AudioSource& source);
    void remove(AudioSource& source);
    std::size_t sourceCount() const { return sources_.size(); }

private:
    AudioSystem();

    World* world_ = nullptr;
    std::vector<AudioSource*> sources_;
};

}  // namespace engine
