#pragma once

#include <cstdint>
#include <string_view>

#include "engine/audio/AudioDevice.h"

// The one sound output of the process, opened on first use and kept until exit (or until
// another kind is chosen). Which kind opens, the first of these that is set:
//   1. setDeviceKind() (headless runs and tests choose Null);
//   2. the environment variable BRUMEL_AUDIO_DEVICE: "auto", "openal", "loopback" or "null";
//   3. Auto.
// Auto opens the system's default output through OpenAL when the machine has one (a sound
// card under /dev/snd, a sound server socket, or ALSOFT_DRIVERS set), else the null device.
// "openal" skips that look (the sound library may then print its own failure).
// When the chosen output cannot be opened, the null device takes its place; either way one
// plain log line says so, and OpenAL's own diagnostics stay quiet unless ALSOFT_LOGLEVEL
// asks for them.
namespace engine::audio {

enum class DeviceKind { Auto, OpenAL, Loopback, Null };

// Closes the open device (voices of it are gone; sources notice and take new ones on their
// next play). Auto removes the override.
void setDeviceKind(DeviceKind kind);
// The kind the next open would use (override, environment, Auto).
DeviceKind requestedDeviceKind();
// Reads "auto", "openal", "loopback", "null"; false for anything else.
bool parseDeviceKind(std::string_view text, DeviceKind& kind);

// The open device, opening it first if needed.
AudioDevice& device();
// The open device, or nullptr; never opens one.
AudioDevice* openDevice();
// Changes each time a device opens, so a voice index can be told apart from one of a
// device since closed. 0 while none has opened.
std::uint64_t deviceSerial();
void closeDevice();

}  // namespace engine::audio
