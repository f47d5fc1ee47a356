/*
 * Plays voices through OpenAL, with one OpenAL source made up front for each voice and one buffer
 * shared by all voices playing the same clip. In playback mode the library mixes and outputs by
 * itself; in loopback mode nothing moves until advance() renders frames into a scratch array.
 * Buffers are found by clip serial and hold their clip weakly, while each voice holds its clip
 * strongly, so a buffer in use is not dropped. OpenAL calls go to the current context, which
 * open() sets and the destructor clears.
 */
#include "engine/audio/OpenALDevice.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine::audio {

// Returns nullptr with the reason in whyNot on failure. Until the device object exists, each exit
// must close what was opened by hand; after that its destructor does so.
std::unique_ptr<OpenALDevice> OpenALDevice::open(Mode mode, std::string& whyNot) {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    if (mode == Mode::Loopback) {
        device = alcLoopbackOpenDeviceSOFT(nullptr);
        if (!device) {
            whyNot = "OpenAL has no loopback device";
            return nullptr;
        }
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                     ALC_STEREO_SOFT,
                                     ALC_FORMAT_TYPE_SOFT,
                                     ALC_FLOAT_SOFT,
                                     ALC_FREQUENCY,
                                     kLoopbackFrequency,
                                     0};
        // An unsupported format leaves context null, which the shared check below turns into a
        // failure.
        if (alcIsRenderFormatSupportedSOFT(device, kLoopbackFrequency, ALC_STEREO_SOFT,
                                           ALC_FLOAT_SOFT))
            context = alcCreateContext(device, attributes);
    } else {
        device = alcOpenDevice(nullptr);
        if (!device) {
            whyNot = "OpenAL could not open the default output";
            return nullptr;
        }
        context = alcCreateContext(device, nullptr);
    }
    if (!context || !alcMakeContextCurrent(context)) {
        whyNot = "OpenAL could not make a context";
        if (context)
            alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    std::unique_ptr<OpenALDevice> result(new OpenALDevice(mode, device, context));
    // On failure, dropping result deletes the sources made so far, then the context and the
    // device.
    if (!result->makeSources()) {
        whyNot = "OpenAL could not make " + std::to_string(kVoiceCount) + " sources";
        return nullptr;
    }
    return result;
}

OpenALDevice::OpenALDevice(Mode mode, ALCdevice* device, ALCcontext* context)
    : mode_(mode), device_(device), context_(context) {
    if (const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER))
        deviceName_ = name;
    buffers_.reserve(64);
    // Two values per frame, because loopback renders stereo.
    if (mode == Mode::Loopback)
        scratch_.resize(2 * kRenderChunkFrames);
}

bool OpenALDevice::makeSources() {
    // OpenAL keeps an error until it is read, so an old one is cleared here to avoid blaming it on
    // the first source.
    alGetError();
    for (Voice& v : voices_) {
        alGenSources(1, &v.source);
        if (alGetError() != AL_NO_ERROR) {
            // Marks the voice as having no source, so the destructor skips it.
            v.source = 0;
            return false;
        }
        // Flat, non-positional sound: the source stays on the listener.
        alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(v.source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    }
    return true;
}

OpenALDevice::~OpenALDevice() {
    // The order matters: a buffer cannot be deleted while a source uses it, so the sources go
    // first. The context must then stop being current before it is destroyed, and be destroyed
    // before its device closes.
    for (Voice& v : voices_) {
        if (v.source) {
            alSourceStop(v.source);
            alSourcei(v.source, AL_BUFFER, 0);
            alDeleteSources(1, &v.source);
        }
    }
    for (Buffer& b : buffers_)
        alDeleteBuffers(1, &b.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

// Returns the clip's buffer, uploading the samples on first use, or 0 when OpenAL refuses them.
// Two voices with the same clip get the same buffer, so the samples are stored once.
std::uint32_t OpenALDevice::bufferFor(const std::shared_ptr<const AudioClip>& clip) {
    for (const Buffer& b : buffers_) {
        if (b.serial == clip->serial())
            return b.buffer;
    }
    // A new upload is the moment to free old ones, so the list does not keep growing with clips
    // that are gone.
    dropUnusedBuffers();
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    const ALenum format = clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    const auto& data = clip->data();
    // The size is in bytes, two for each 16-bit sample: 1000 stereo frames are 2000 samples and
    // 4000 bytes.
    alBufferData(buffer, format, data.data(), static_cast<ALsizei>(data.size() * 2),
                 clip->frequency());
    if (alGetError() != AL_NO_ERROR) {
        if (buffer)
            alDeleteBuffers(1, &buffer);
        // Only the first refusal on this device is logged.
        if (!reportedError_) {
            reportedError_ = true;
            logError("OpenAL refused the samples of clip " + clip->assetName() +
                     "; it plays silently");
        }
        return 0;
    }
    buffers_.push_back({clip->serial(), clip, buffer});
    return buffer;
}

void OpenALDevice::dropUnusedBuffers() {
    std::erase_if(buffers_, [this](const Buffer& b) {
        if (!b.clip.expired())
            return false;
        // Voices hold their clip, so an expired clip is attached to no source.
        alDeleteBuffers(1, &b.buffer);
        return true;
    });
}

void OpenALDevice::setClip(int voice, std::shared_ptr<const AudioClip> clip) {
    if (!valid(voice))
        return;
    Voice& v = voices_[voice];
    // OpenAL refuses to change the buffer of a playing or paused source, so it is stopped first.
    alSourceStop(v.source);
    alSourceRewind(v.source);
    // v.clip still holds the old clip here, so the cleanup inside bufferFor() cannot delete the
    // buffer that is still attached.
    const std::uint32_t buffer = clip ? bufferFor(clip) : 0;
    alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
    // A refused clip leaves the voice without one, so it reports Stopped and play() ignores it.
    v.clip = buffer ? std::move(clip) : nullptr;
}

// Converts clip seconds to a whole frame offset, dropping the fraction: 0.25 s at 22050 Hz is
// 5512.5, so frame 5512. The voice must have a clip.
void OpenALDevice::seekFrames(const Voice& v, double seconds) {
    const double frames = static_cast<double>(v.clip->samples());
    const double at = std::isfinite(seconds) ? seconds * v.clip->frequency() : 0.0;
    alSourcei(v.source, AL_SAMPLE_OFFSET, static_cast<ALint>(std::clamp(at, 0.0, frames)));
}

void OpenALDevice::play(int voice, double startSeconds) {
    if (!valid(voice) || !voices_[voice].clip)
        return;
    const Voice& v = voices_[voice];
    // Without the rewind, playing a paused source would continue it instead of starting over.
    alSourceRewind(v.source);
    // On a rewound source the offset takes effect when it starts playing.
    if (startSeconds > 0.0)
        seekFrames(v, startSeconds);
    alSourcePlay(v.source);
}

void OpenALDevice::pause(int voice) {
    if (valid(voice) && state(voice) == VoiceState::Playing)
        alSourcePause(voices_[voice].source);
}

void OpenALDevice::resume(int voice) {
    // The state test matters because alSourcePlay would restart a source that is playing and start
    // one that is stopped.
    if (valid(voice) && state(voice) == VoiceState::Paused)
        alSourcePlay(voices_[voice].source);
}

void OpenALDevice::stop(int voice) {
    if (!valid(voice))
        return;
    alSourceStop(voices_[voice].source);
    alSourceRewind(voices_[voice].source);
}

void OpenALDevice::setGain(int voice, float gain) {
    // The sources push their settings each frame, so an unchanged value returns before reaching
    // OpenAL. The stored copy must match what the source was last given.
    if (!valid(voice) || voices_[voice].gain == gain)
        return;
    voices_[voice].gain = gain;
    alSourcef(voices_[voice].source, AL_GAIN, gain);
}

void OpenALDevice::setPitch(int voice, float pitch) {
    if (!valid(voice) || voices_[voice].pitch == pitch)
        return;
    voices_[voice].pitch = pitch;
    alSourcef(voices_[voice].source, AL_PITCH, pitch);
}

void OpenALDevice::setLooping(int voice, bool looping) {
    if (!valid(voice) || voices_[voice].looping == static_cast<int>(looping))
        return;
    voices_[voice].looping = looping;
    alSourcei(voices_[voice].source, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
}

void OpenALDevice::seek(int voice, double seconds) {
    if (!valid(voice) || !voices_[voice].clip || state(voice) == VoiceState::Stopped)
        return;
    seekFrames(voices_[voice], seconds);
}

// A source that has not started since a rewind is in OpenAL's initial state, which counts as
// Stopped here.
VoiceState OpenALDevice::state(int voice) const {
    if (!valid(voice) || !voices_[voice].clip)
        return VoiceState::Stopped;
    ALint state = AL_STOPPED;
    alGetSourcei(voices_[voice].source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING)
        return VoiceState::Playing;
    return state == AL_PAUSED ? VoiceState::Paused : VoiceState::Stopped;
}

double OpenALDevice::time(int voice) const {
    // Stopped also covers a bad index and a missing clip, so the clip can be used below.
    if (state(voice) == VoiceState::Stopped)
        return 0.0;
    ALint frames = 0;
    alGetSourcei(voices_[voice].source, AL_SAMPLE_OFFSET, &frames);
    return static_cast<double>(frames) / voices_[voice].clip->frequency();
}

// Does nothing in playback mode, where OpenAL keeps its own time. In loopback mode rendering is
// what moves the voices, and the rendered samples are not used.
void OpenALDevice::advance(double realSeconds) {
    if (mode_ != Mode::Loopback || !(realSeconds > 0.0))
        return;
    // The part of a frame left over waits for the next call: 735.5 frames due renders 735 and
    // keeps 0.5, so rounding does not make the sound drift behind the game.
    pendingFrames_ += realSeconds * kLoopbackFrequency;
    auto frames = static_cast<long>(std::floor(pendingFrames_));
    pendingFrames_ -= static_cast<double>(frames);
    while (frames > 0) {
        // Renders in pieces no larger than scratch_ can hold, so a long frame needs more rounds,
        // not more memory.
        const auto chunk = static_cast<ALCsizei>(std::min<long>(frames, kRenderChunkFrames));
        alcRenderSamplesSOFT(device_, scratch_.data(), chunk);
        frames -= chunk;
    }
}

}  // namespace engine::audio
