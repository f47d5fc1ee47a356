#pragma once

#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioGroup.h"
#include "engine/core/Behaviour.h"
#include "engine/core/TypeInfo.h"

namespace engine {

class AudioSystem;

// Plays one clip at a time on a voice of the sound device. Sound follows real time: it
// keeps playing at time scale 0. A source takes a voice from the device's fixed pool on its
// first play and gives it back when it is disabled or destroyed (disabling stops the sound).
// While the app is sent to the background a playing source pauses, and resumes on return.
//
// Fields (from files, or the setters):
//   clip         "clip:NAME", none by default
//   volume       0 to 1, default 1 (clamped)
//   pitch        playback speed, default 1, clamped to [kMinPitch, kMaxPitch]; 2 plays
//                twice as fast, so a clip ends in half its length
//   loop         default false; a looping source never stops by itself
//   playOnAwake  default true: plays each time it becomes active and enabled with a clip
//   mute         default false: silent, but keeps playing and keeps its time
//   outputGroup  "audiogroup:NAME", none by default; its volume (and its parents') scales
//                the source's; a source without a group plays at its own volume
class AudioSource : public Behaviour {
    ENGINE_TYPE("engine::AudioSource", engine::Behaviour)
public:
    static constexpr float kMinPitch = 0.01f;
    static constexpr float kMaxPitch = 10.0f;

    ~AudioSource() override;
    static void describe(TypeInfo<AudioSource>& t);

    const AssetRef<AudioClip>& clip() const { return clip_; }
    // A different clip stops the one playing; play() starts the new one.
    void setClip(AssetRef<AudioClip> clip);
    float volume() const { return volume_; }
    void setVolume(float volume);
    float pitch() const { return pitch_; }
    void setPitch(float pitch);
    bool loop() const { return loop_; }
    void setLoop(bool loop);
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool play) { playOnAwake_ = play; }
    bool mute() const { return mute_; }
    void setMute(bool mute);
    const AssetRef<AudioGroup>& outputGroup() const { return outputGroup_; }
    void setOutputGroup(AssetRef<AudioGroup> group);

    // Starts the clip from the beginning (or from a time set while stopped), also when it
    // is playing or paused. Does nothing without a clip; logs an error when the source is
    // not active and enabled or when every voice of the device is taken.
    void play();
    // Holds a playing clip where it is.
    void pause();
    // Continues a paused clip from where it was; does nothing otherwise.
    void resume();
    // Stops and rewinds.
    void stop();
    bool isPlaying() const;
    bool isPaused() const;

    // Seconds into the clip (the clip's own time: at pitch 2 it runs twice as fast as real
    // time). Setting it moves a playing or paused clip; on a stopped source it is where the
    // next play() starts. Clamped to [0, clip length).
    double time() const;
    void setTime(double seconds);

    // What the listener hears from it, 0 to 1: 0 when muted, else volume times the output
    // group's effective volume.
    float effectiveVolume() const;

    void onEnabled() override;
    void onDisabled() override;
    void onAppPaused(bool paused) override;

    // ---- for the audio system ----
    // Pushes volume, pitch and looping to the voice.
    void syncVoice();

private:
    friend class AudioSystem;

    bool hasVoice() const;
    bool takeVoice();
    void releaseVoice();
    float clampedPitch() const;

    AssetRef<AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool playOnAwake_ = true;
    bool mute_ = false;
    AssetRef<AudioGroup> outputGroup_;

    AudioSystem* system_ = nullptr;
    int voice_ = -1;
    std::uint64_t voiceDevice_ = 0;  // the device serial the voice belongs to
    std::uint64_t voiceClip_ = 0;    // serial of the clip given to the voice
    double startTime_ = 0.0;
    bool pausedByApp_ = false;
    bool reportedNoVoice_ = false;
};

}  // namespace engine
