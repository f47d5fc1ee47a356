#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <AL/alc.h>

#include "engine/audio/AudioDevice.h"

namespace engine::audio {

// Voices on OpenAL Soft sources, one AL buffer per clip (made on its first play, dropped
// once the clip is gone and no voice holds it). Sounds are not placed in space: every
// source sits on the listener.
//
// Two ways to open it:
// - playback: the system's default output; it plays in real time on its own clock;
// - loopback: no output at all; the mix advances only when advance() renders samples, by
//   exactly the frame's time, so it behaves like a sound card that runs frame-locked.
class OpenALDevice : public AudioDevice {
public:
    enum class Mode { Playback, Loopback };

    // The device, or nullptr with `whyNot` set to a one-line reason.
    static std::unique_ptr<OpenALDevice> open(Mode mode, std::string& whyNot);
    ~OpenALDevice() override;
    OpenALDevice(const OpenALDevice&) = delete;
    OpenALDevice& operator=(const OpenALDevice&) = delete;

    std::string kind() const override { return mode_ == Mode::Loopback ? "loopback" : "openal"; }
    // The output's name as OpenAL reports it.
    const std::string& deviceName() const { return deviceName_; }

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

private:
    static constexpr int kLoopbackFrequency = 48000;
    static constexpr int kRenderChunkFrames = 1024;

    struct Voice {
        std::uint32_t source = 0;
        std::shared_ptr<const AudioClip> clip;
        float gain = -1.0f;  // what AL has, so unchanged values cost no call
        float pitch = -1.0f;
        int looping = -1;
    };
    struct Buffer {
        std::uint64_t serial = 0;
        std::weak_ptr<const AudioClip> clip;
        std::uint32_t buffer = 0;
    };

    OpenALDevice(Mode mode, ALCdevice* device, ALCcontext* context);
    bool makeSources();
    std::uint32_t bufferFor(const std::shared_ptr<const AudioClip>& clip);
    void dropUnusedBuffers();
    void seekFrames(const Voice& v, double seconds);

    Mode mode_;
    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    std::string deviceName_;
    std::array<Voice, kVoiceCount> voices_;
    std::vector<Buffer> buffers_;
    double pendingFrames_ = 0.0;  // loopback: rendering owed, below one sample frame
    std::vector<float> scratch_;  // loopback: rendered output, thrown away
    bool reportedError_ = false;
};

}  // namespace engine::audio
