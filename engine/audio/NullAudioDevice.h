#pragma once

#include <array>

#include "engine/audio/AudioDevice.h"

namespace engine::audio {

// A device that outputs nothing and keeps every voice's position by arithmetic: each
// frame's real time moves a playing voice by time * pitch. It needs no sound card and is
// deterministic, so headless runs and tests behave as on a real device, frame for frame.
class NullAudioDevice : public AudioDevice {
public:
    std::string kind() const override { return "null"; }

    void setClip(int voice, std::shared_ptr<const AudioClip> clip) override;
    void play(int voice, double startSeconds) override;
    void pause(int voice) override;
    void resume(int voice) override;
    void stop(int voice) override;
    void setGain(int voice, float gain) override;
    void setPitch(int voice, float pitch) override;
    void setLooping(int voice, bool looping) override;
    void seek(int voice, double seconds) override;
    VoiceState state(int voice) const override;
    double time(int voice) const override;
    void advance(double realSeconds) override;

    // What a listener would hear from this voice (0 when not playing), for tests.
    float gain(int voice) const;

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        VoiceState state = VoiceState::Stopped;
        double position = 0.0;  // sample frames into the clip
        float gain = 1.0f;
        float pitch = 1.0f;
        bool looping = false;
    };
    void place(Voice& v, double seconds) const;

    std::array<Voice, kVoiceCount> voices_;
};

}  // namespace engine::audio
