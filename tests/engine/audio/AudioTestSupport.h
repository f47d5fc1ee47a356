#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "support/EngineTest.h"

namespace engine::tests {

// A fresh world on a chosen sound device (the null device unless told otherwise), closed
// again afterwards so that no test sees another's voices.
class AudioTest : public EngineTest {
protected:
    explicit AudioTest(audio::DeviceKind kind = audio::DeviceKind::Null) {
        audio::setDeviceKind(kind);
        world().createScene("Main");
    }
    ~AudioTest() override { audio::setDeviceKind(audio::DeviceKind::Auto); }

    // A quiet clip of `seconds`, so that lengths are exact in sample frames.
    static std::shared_ptr<AudioClip> clipOf(double seconds, int frequency = 8000,
                                             int channels = 1) {
        const auto frames = static_cast<std::size_t>(std::lround(seconds * frequency));
        return std::make_shared<AudioClip>(channels, frequency,
                                           std::vector<std::int16_t>(frames * channels, 100));
    }

    // A source on its own object, not playing on awake.
    AudioSource& source(std::shared_ptr<AudioClip> clip, float pitch = 1.0f, bool loop = false) {
        SceneObject& o = createObject("Speaker");
        auto& s = o.addComponent<AudioSource>();
        s.setPlayOnAwake(false);
        s.setClip(std::move(clip));
        s.setPitch(pitch);
        s.setLoop(loop);
        return s;
    }
};

}  // namespace engine::tests
