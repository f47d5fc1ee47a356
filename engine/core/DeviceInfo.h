#pragma once

#include <optional>

#include "engine/core/TypeMacros.h"

namespace engine {

template <typename T>
class TypeInfo;

// What the game needs to know of the device to pick its texture quality.
struct DeviceFigures {
    ENGINE_ROOT_TYPE("engine::DeviceFigures")

    // Pixels; 0 takes the size of the screen the game draws to (engine::Screen).
    int screenWidth = 0;
    int screenHeight = 0;
    int videoMemoryMB = 1024;
    int systemMemoryMB = 4096;
    int maxTextureSize = 4096;
    // Whether ETC2 RGBA8 compressed textures can be used.
    bool supportsEtc2Rgba8 = true;

    static void describe(TypeInfo<DeviceFigures>& t);
};

// The device's figures, main thread only.
//
// With a window, the GL back end publishes what the context reports (video memory when the
// driver tells it, the maximum texture size, ETC2 support) and the system memory is the
// machine's. Headless runs, and figures the driver does not report, come from a settings
// file: "device.json" in the persistent data folder, else "resources/DeviceInfo.json" in the
// packaged data folder, else the defaults above. A settings file that cannot be used is
// logged as an error naming it and the defaults are used.
class DeviceInfo {
public:
    // The figures now, with the screen size filled in.
    static DeviceFigures current();

    // From the GL back end once its context is up. A negative figure means "not reported".
    static void publishGraphics(int videoMemoryMB, int maxTextureSize, bool supportsEtc2Rgba8,
                                int systemMemoryMB);
    // Tests: fixed figures in place of everything else; nullopt goes back to normal.
    static void setOverride(std::optional<DeviceFigures> figures);
    // Forgets published figures (a window closed, tests).
    static void reset();

    // The settings file's figures (or the defaults), screen size left as the file says.
    static DeviceFigures fromSettings();
};

}  // namespace engine
