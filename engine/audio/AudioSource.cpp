/*
 * Drives one voice of the shared device from a source's settings and play requests. play() takes a
 * voice, gives it the clip if it lacks it, pushes the settings and starts it; the voice is then
 * kept, even after the clip ends, until the source is disabled or destroyed. Setters push changes
 * at once, and the audio system repeats the push each frame, which picks up changes in groups and
 * in fields written directly. Calls on the voice first check that it belongs to the device now
 * open, since a device can be closed at any time.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

AudioSource::~AudioSource() {
    // A world torn down without hooks: let go of the voice and of the world's system.
    releaseVoice();
    // ~AudioSystem clears system_ in its sources, and the comparison keeps this from touching a
    // system that is not the current world's.
    if (system_ && system_ == AudioSystem::ofCurrentWorld())
        system_->remove(*this);
}

// The fields bind to the members, not to the setters, so loaded values skip the setters' clamping;
// effectiveVolume() and clampedPitch() therefore clamp again on use.
void AudioSource::describe(TypeInfo<AudioSource>& t) {
    t.field("clip", &AudioSource::clip_)
        .field("volume", &AudioSource::volume_, FieldHints{.min = 0.0f, .max = 1.0f})
        .field("pitch", &AudioSource::pitch_, FieldHints{.min = kMinPitch, .max = kMaxPitch})
        .field("loop", &AudioSource::loop_)
        .field("playOnAwake", &AudioSource::playOnAwake_)
        .field("mute", &AudioSource::mute_)
        .field("outputGroup", &AudioSource::outputGroup_)
        .method("Play", &AudioSource::play)
        .method("Pause", &AudioSource::pause)
        .method("Resume", &AudioSource::resume)
        .method("Stop", &AudioSource::stop);
}

// ---- settings ----

void AudioSource::setClip(AssetRef<AudioClip> clip) {
    if (clip == clip_)
        return;
    clip_ = std::move(clip);
    // A start time set for the old clip has no meaning in the new one.
    startTime_ = 0.0;
    if (hasVoice()) {
        audio::device().setClip(voice_, clip_);
        voiceClip_ = clip_ ? clip_->serial() : 0;
    }
}

void AudioSource::setVolume(float volume) {
    // NaN needs its own test because std::clamp would return it unchanged. A NaN volume becomes
    // silence, a NaN pitch normal speed.
    volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    syncVoice();
}

void AudioSource::setPitch(float pitch) {
    pitch_ = std::isnan(pitch) ? 1.0f : std::clamp(pitch, kMinPitch, kMaxPitch);
    syncVoice();
}

void AudioSource::setLoop(bool loop) {
    loop_ = loop;
    syncVoice();
}

void AudioSource::setMute(bool mute) {
    mute_ = mute;
    syncVoice();
}

void AudioSource::setOutputGroup(AssetRef<AudioGroup> group) {
    outputGroup_ = std::move(group);
    syncVoice();
}

float AudioSource::clampedPitch() const {
    return std::isnan(pitch_) ? 1.0f : std::clamp(pitch_, kMinPitch, kMaxPitch);
}

// For example, volume 0.5 in a group at 0.8 whose parent is at 0.5 gives 0.5 * 0.8 * 0.5 = 0.2.
float AudioSource::effectiveVolume() const {
    if (mute_)
        return 0.0f;
    const float own = std::isnan(volume_) ? 0.0f : std::clamp(volume_, 0.0f, 1.0f);
    return outputGroup_ ? own * outputGroup_->effectiveVolume() : own;
}

// ---- voice ----

bool AudioSource::hasVoice() const {
    // The serial rejects a voice of a replaced device, and openDevice() one of a device closed
    // with nothing opened since. Neither check opens a device, so queries on a silent source cost
    // nothing.
    return voice_ >= 0 && voiceDevice_ == audio::deviceSerial() && audio::openDevice();
}

bool AudioSource::takeVoice() {
    if (hasVoice())
        return true;
    audio::AudioDevice& device = audio::device();
    voice_ = device.acquireVoice();
    voiceDevice_ = audio::deviceSerial();
    // A fresh voice has no clip from this source yet, so play() must hand it over.
    voiceClip_ = 0;
    if (voice_ < 0) {
        // Logged once per source, so a source that retries every frame does not flood the log.
        if (!reportedNoVoice_) {
            reportedNoVoice_ = true;
            logError("AudioSource on " + sceneObject().path() + " cannot play: all " +
                     std::to_string(device.voiceCount()) + " voices are in use");
        }
        return false;
    }
    return true;
}

void AudioSource::releaseVoice() {
    if (hasVoice())
        audio::device().releaseVoice(voice_);
    // Reset even when the device is gone, so a stale index is not kept.
    voice_ = -1;
    voiceClip_ = 0;
    pausedByApp_ = false;
}

void AudioSource::syncVoice() {
    if (!hasVoice())
        return;
    audio::AudioDevice& device = audio::device();
    device.setGain(voice_, effectiveVolume());
    device.setPitch(voice_, clampedPitch());
    device.setLooping(voice_, loop_);
}

// ---- playing ----

void AudioSource::play() {
    if (!clip_)
        return;
    if (!isActiveAndEnabled()) {
        logError("AudioSource on " + sceneObject().path() +
                 " cannot play: it is not active and enabled");
        return;
    }
    if (!takeVoice())
        return;
    audio::AudioDevice& device = audio::device();
    // Also catches a clip_ that was changed through its field, without setClip().
    if (voiceClip_ != clip_->serial()) {
        device.setClip(voice_, clip_);
        voiceClip_ = clip_->serial();
    }
    // Settings go in before the start, so the first samples already have the right volume and
    // pitch.
    syncVoice();
    device.play(voice_, startTime_);
    // The start time serves one play; the next begins at 0 unless setTime() is called again.
    startTime_ = 0.0;
    pausedByApp_ = false;
}

void AudioSource::pause() {
    if (hasVoice())
        audio::device().pause(voice_);
}

void AudioSource::resume() {
    // Clearing the flag leaves later pausing and resuming to the caller, so returning to the
    // foreground does not restart the sound.
    pausedByApp_ = false;
    if (hasVoice())
        audio::device().resume(voice_);
}

void AudioSource::stop() {
    startTime_ = 0.0;
    pausedByApp_ = false;
    if (hasVoice())
        audio::device().stop(voice_);
}

bool AudioSource::isPlaying() const {
    return hasVoice() && audio::device().state(voice_) == audio::VoiceState::Playing;
}

bool AudioSource::isPaused() const {
    return hasVoice() && audio::device().state(voice_) == audio::VoiceState::Paused;
}

double AudioSource::time() const {
    if (hasVoice() && audio::device().state(voice_) != audio::VoiceState::Stopped)
        return audio::device().time(voice_);
    return startTime_;
}

void AudioSource::setTime(double seconds) {
    double at = std::isfinite(seconds) ? std::max(seconds, 0.0) : 0.0;
    // A clip of 44100 frames at 44100 Hz has its last start at 44099 / 44100, about 0.99998 s. The
    // inner max keeps an empty clip at 0 rather than below it.
    if (clip_) {
        // Just inside the end, so that the last sample frame still plays.
        const double last = static_cast<double>(std::max<std::int64_t>(clip_->samples() - 1, 0)) /
                            clip_->frequency();
        at = std::min(at, last);
    } else {
        at = 0.0;
    }
    if (hasVoice() && audio::device().state(voice_) != audio::VoiceState::Stopped) {
        audio::device().seek(voice_, at);
    } else {
        startTime_ = at;
    }
}

// ---- hooks ----

void AudioSource::onEnabled() {
    // Joins the system before playing, so the voice is kept up to date from its first frame.
    AudioSystem::forCurrentWorld().add(*this);
    if (playOnAwake_ && clip_)
        play();
}

void AudioSource::onDisabled() {
    releaseVoice();
    startTime_ = 0.0;
    if (system_)
        system_->remove(*this);
}

void AudioSource::onAppPaused(bool paused) {
    if (paused) {
        // Only a source that was playing is marked, so one the game had paused itself stays paused
        // on return.
        if (isPlaying()) {
            audio::device().pause(voice_);
            pausedByApp_ = true;
        }
    } else if (pausedByApp_) {
        pausedByApp_ = false;
        if (hasVoice())
            audio::device().resume(voice_);
    }
}

}  // namespace engine
