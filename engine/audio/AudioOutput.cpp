/*
 * Holds the process's single audio device in one static record and decides what to open when
 * device() first needs it. A kind set from code wins over the environment variable, and Auto first
 * looks for signs of a sound output. When OpenAL fails to open, a null device takes its place, so
 * callers of device() get a usable object either way. A serial counts the opens, which lets
 * holders of voice indexes notice that their device has been replaced.
 */
#include "engine/audio/AudioOutput.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/OpenALDevice.h"
#include "engine/core/Log.h"

namespace engine::audio {

namespace {

struct Output {
    std::unique_ptr<AudioDevice> device;
    bool hasOverride = false;
    DeviceKind override = DeviceKind::Auto;
    std::uint64_t serial = 0;
};

// A function-local static is built on the first call, so code running during static initialization
// can use it too.
Output& output() {
    static Output state;
    return state;
}

bool nonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// A cheap look for something to play on, so that a machine without sound does not make
// the sound libraries print their failures.
bool soundOutputLikely() {
    if (nonEmptyEnv("ALSOFT_DRIVERS") || nonEmptyEnv("PULSE_SERVER"))
        return true;
    // With an error code, a missing or unreadable directory ends the loop instead of throwing.
    std::error_code ec;
    for (std::filesystem::directory_iterator it("/dev/snd", ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // ALSA names a playback node like pcmC0D0p and a capture node like pcmC0D0c, so a machine
        // with only a microphone does not match.
        if (name.rfind("pcmC", 0) == 0 && name.back() == 'p')
            return true;
    }
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        const std::filesystem::path dir(runtime);
        if (std::filesystem::exists(dir / "pulse" / "native", ec) ||
            std::filesystem::exists(dir / "pipewire-0", ec))
            return true;
    }
    return false;
}

std::unique_ptr<AudioDevice> openOpenAL(OpenALDevice::Mode mode) {
    // Set before OpenAL's first call; a value the user set wins.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    std::string whyNot;
    auto device = OpenALDevice::open(mode, whyNot);
    if (!device) {
        log("Sound output unavailable (" + whyNot + "): using the null audio device");
        return std::make_unique<NullAudioDevice>();
    }
    return device;
}

std::unique_ptr<AudioDevice> openKind(DeviceKind kind) {
    switch (kind) {
        case DeviceKind::Null:
            return std::make_unique<NullAudioDevice>();
        case DeviceKind::Loopback:
            return openOpenAL(OpenALDevice::Mode::Loopback);
        case DeviceKind::OpenAL:
            return openOpenAL(OpenALDevice::Mode::Playback);
        case DeviceKind::Auto:
            break;
    }
    if (!soundOutputLikely()) {
        log("No sound output found: using the null audio device");
        return std::make_unique<NullAudioDevice>();
    }
    return openOpenAL(OpenALDevice::Mode::Playback);
}

}  // namespace

bool parseDeviceKind(std::string_view text, DeviceKind& kind) {
    if (text == "auto")
        kind = DeviceKind::Auto;
    else if (text == "openal")
        kind = DeviceKind::OpenAL;
    else if (text == "loopback")
        kind = DeviceKind::Loopback;
    else if (text == "null")
        kind = DeviceKind::Null;
    else
        return false;
    return true;
}

// Closes first, so the next device() call opens the new kind; until then no device is open.
void setDeviceKind(DeviceKind kind) {
    closeDevice();
    output().hasOverride = kind != DeviceKind::Auto;
    output().override = kind;
}

DeviceKind requestedDeviceKind() {
    if (output().hasOverride)
        return output().override;
    DeviceKind kind = DeviceKind::Auto;
    if (const char* env = std::getenv("BRUMEL_AUDIO_DEVICE"); env && *env) {
        // A failed parse leaves kind untouched, so it is still Auto after the error is logged.
        if (!parseDeviceKind(env, kind)) {
            logError(std::string("BRUMEL_AUDIO_DEVICE=") + env +
                     " is not one of auto, openal, loopback, null: using auto");
        }
    }
    return kind;
}

AudioDevice& device() {
    Output& out = output();
    if (!out.device) {
        out.device = openKind(requestedDeviceKind());
        // The first device gets serial 1, which keeps 0 free to mean that none has opened.
        ++out.serial;
    }
    return *out.device;
}

AudioDevice* openDevice() {
    return output().device.get();
}

std::uint64_t deviceSerial() {
    return output().serial;
}

// The serial stays as it was until the next open, so a voice holder must check openDevice() as
// well as the serial.
void closeDevice() {
    output().device.reset();
}

}  // namespace engine::audio
