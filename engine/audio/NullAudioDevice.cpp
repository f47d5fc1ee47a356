/*
 * Simulates playback by keeping a fractional frame position for each voice and moving it in
 * advance(). A voice can be Playing only while it has a clip, because play() requires one and
 * setClip() stops the voice; the arithmetic relies on this. Calls with an invalid voice index do
 * nothing or return a resting value.
 */
#include "engine/audio/NullAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine::audio {

void NullAudioDevice::setClip(int voice, std::shared_ptr<const AudioClip> clip) {
    if (!valid(voice))
        return;
    Voice& v = voices_[voice];
    v.clip = std::move(clip);
    v.state = VoiceState::Stopped;
    v.position = 0.0;
}

// Turns seconds into frames: 0.5 s at 44100 Hz is frame 22050. Times outside the clip go to its
// nearer end, and a non-finite time goes to the start. The voice must have a clip.
void NullAudioDevice::place(Voice& v, double seconds) const {
    const double frames = static_cast<double>(v.clip->samples());
    const double at = std::isfinite(seconds) ? seconds * v.clip->frequency() : 0.0;
    v.position = std::clamp(at, 0.0, frames);
}

void NullAudioDevice::play(int voice, double startSeconds) {
    if (!valid(voice) || !voices_[voice].clip)
        return;
    Voice& v = voices_[voice];
    place(v, startSeconds);
    // An empty clip, or a start at its very end, has nothing left to play.
    v.state = v.position < static_cast<double>(v.clip->samples()) ? VoiceState::Playing
                                                                  : VoiceState::Stopped;
    if (v.state == VoiceState::Stopped)
        v.position = 0.0;
}

void NullAudioDevice::pause(int voice) {
    if (valid(voice) && voices_[voice].state == VoiceState::Playing)
        voices_[voice].state = VoiceState::Paused;
}

void NullAudioDevice::resume(int voice) {
    if (valid(voice) && voices_[voice].state == VoiceState::Paused)
        voices_[voice].state = VoiceState::Playing;
}

void NullAudioDevice::stop(int voice) {
    if (!valid(voice))
        return;
    voices_[voice].state = VoiceState::Stopped;
    voices_[voice].position = 0.0;
}

void NullAudioDevice::setGain(int voice, float gain) {
    if (valid(voice))
        voices_[voice].gain = gain;
}

void NullAudioDevice::setPitch(int voice, float pitch) {
    if (valid(voice))
        voices_[voice].pitch = pitch;
}

void NullAudioDevice::setLooping(int voice, bool looping) {
    if (valid(voice))
        voices_[voice].looping = looping;
}

// A stopped voice ignores the seek, since play() sets the position anew.
void NullAudioDevice::seek(int voice, double seconds) {
    if (!valid(voice) || voices_[voice].state == VoiceState::Stopped)
        return;
    place(voices_[voice], seconds);
}

VoiceState NullAudioDevice::state(int voice) const {
    return valid(voice) ? voices_[voice].state : VoiceState::Stopped;
}

double NullAudioDevice::time(int voice) const {
    if (!valid(voice) || !voices_[voice].clip)
        return 0.0;
    // The position counts clip frames, so this is the clip's own time whatever the pitch.
    return voices_[voice].position / voices_[voice].clip->frequency();
}

float NullAudioDevice::gain(int voice) const {
    return state(voice) == VoiceState::Playing ? voices_[voice].gain : 0.0f;
}

void NullAudioDevice::advance(double realSeconds) {
    // Written as a negation so that NaN is refused along with zero and negative times.
    if (!(realSeconds > 0.0))
        return;
    for (Voice& v : voices_) {
        if (v.state != VoiceState::Playing)
            continue;
        const double frames = static_cast<double>(v.clip->samples());
        // At pitch 2, 0.1 s of a 44100 Hz clip moves the voice 8820 frames.
        v.position += realSeconds * v.pitch * v.clip->frequency();
        if (v.position < frames)
            continue;
        if (v.looping && frames > 0.0) {
            // The overshoot carries into the next round: in a 1000-frame loop, 900 plus 250 gives
            // 1150, which becomes 150. fmod also copes with a step longer than several rounds, and
            // the test for frames above 0 keeps an empty clip from dividing by zero.
            v.position = std::fmod(v.position, frames);
        } else {
            v.state = VoiceState::Stopped;
            v.position = 0.0;
        }
    }
}

}  // namespace engine::audio
