#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class AudioClip;

namespace audio {

enum class VoiceState { Stopped, Playing, Paused };

// A sound output with a fixed pool of voices. A voice plays one clip at a gain, a pitch
// (playback speed: 2 plays twice as fast and an octave up) and with or without looping.
// Every back end keeps the same rules:
// - play starts the clip at `startSeconds`; a voice that is not looping stops by itself
//   once its clip has run out at its pitch, and its time goes back to 0;
// - a looping voice wraps around and never stops by itself;
// - pause keeps the position, resume continues from it; stop rewinds to 0;
// - time is seconds into the clip (not seconds of playing: at pitch 2 it runs twice as fast).
// Voice indexes run from 0 to voiceCount() - 1; calls with any other index do nothing.
// Everything is on the main thread; nothing here allocates after the device opens, except
// a back end's first copy of a clip it has not played before.
class AudioDevice {
public:
    static constexpr int kVoiceCount = 64;

    virtual ~AudioDevice() = default;

    // "null", "openal" or "loopback", for logs and tests.
    virtual std::string kind() const = 0;
    int voiceCount() const { return kVoiceCount; }

    // A free voice (stopped, no clip, gain 1, pitch 1, not looping), or -1 when all are taken.
    int acquireVoice();
    // Stops the voice, drops its clip and returns it to the pool.
    void releaseVoice(int voice);
    int voicesInUse() const { return inUse_; }

    // Stops the voice and gives it `clip` (nullptr: nothing to play).
    virtual void setClip(int voice, std::shared_ptr<const AudioClip> clip) = 0;
    virtual void play(int voice, double startSeconds) = 0;
    virtual void pause(int voice) = 0;
    virtual void resume(int voice) = 0;
    virtual void stop(int voice) = 0;
    // Gain is linear, 0 to 1; pitch is above 0.
    virtual void setGain(int voice, float gain) = 0;
    virtual void setPitch(int voice, float pitch) = 0;
    virtual void setLooping(int voice, bool looping) = 0;
    // Moves a playing or paused voice to `seconds` into its clip.
    virtual void seek(int voice, double seconds) = 0;

    virtual VoiceState state(int voice) const = 0;
    virtual double time(int voice) const = 0;

    // Called once per frame with the frame's real duration. Devices that keep their own
    // clock (a sound card) ignore it; the null and loopback devices advance by it.
    virtual void advance(double realSeconds) = 0;

protected:
    bool valid(int voice) const { return voice >= 0 && voice < kVoiceCount; }

private:
    bool taken_[kVoiceCount] = {};
    int inUse_ = 0;
};

}  // namespace audio
}  // namespace engine
