/*
 * Manages the voice pool shared by the back ends, handing out the lowest free voice.
 */
#include "engine/audio/AudioDevice.h"

namespace engine::audio {

int AudioDevice::acquireVoice() {
    for (int i = 0; i < kVoiceCount; ++i) {
        if (!taken_[i]) {
            taken_[i] = true;
            ++inUse_;
            setClip(i, nullptr);
            setGain(i, 1.0f);
            setPitch(i, 1.0f);
            setLooping(i, false);
            return i;
        }
    }
    return -1;
}

void AudioDevice::releaseVoice(int voice) {
    // A second release of the same voice is ignored, so inUse_ is not lowered twice.
    if (!valid(voice) || !taken_[voice])
        return;
    setClip(voice, nullptr);
    taken_[voice] = false;
    --inUse_;
}

}  // namespace engine::audio
