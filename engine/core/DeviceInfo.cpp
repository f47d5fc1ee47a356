#include "engine/core/DeviceInfo.h"

#include <filesystem>
#include <system_error>

#include "engine/core/DataError.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Screen.h"
#include "engine/core/TypeInfo.h"
#include "engine/scene/ResourceRecords.h"

namespace engine::platform {
namespace fs = std::filesystem;

namespace {

struct Published {
    bool graphics = false;
    int videoMemoryMB = -1;
    int maxTextureSize = -1;
    bool supportsEtc2Rgba8 = true;
    int systemMemoryMB = -1;
};

Published& published() {
    static Published state;
    return state;
}

std::optional<DeviceFigures>& overridden() {
    static std::optional<DeviceFigures> figures;
    return figures;
}

bool isFile(const fs::path& file) {
    std::error_code ec;
    return fs::is_regular_file(file, ec);
}

}  // namespace

void DeviceFigures::describe(TypeInfo<DeviceFigures>& t) {
    t.field("screenWidth", &DeviceFigures::screenWidth)
        .field("screenHeight", &DeviceFigures::screenHeight)
        .field("videoMemoryMB", &DeviceFigures::videoMemoryMB)
        .field("systemMemoryMB", &DeviceFigures::systemMemoryMB)
        .field("maxTextureSize", &DeviceFigures::maxTextureSize)
        .field("supportsEtc2Rgba8", &DeviceFigures::supportsEtc2Rgba8);
}

DeviceFigures DeviceInfo::fromSettings() {
    DeviceFigures figures;
    fs::path file = paths::persistentDataPath() / "device.json";
    if (!isFile(file))
        file = paths::packagedDataPath() / "resources" / "DeviceInfo.json";
    if (!isFile(file))
        return figures;
    try {
        DeviceFigures read;
        readRecordFile(file, read);
        figures = read;
    } catch (const std::exception& e) {
        logError(std::string("Device settings not used: ") + e.what());
    }
    return figures;
}

DeviceFigures DeviceInfo::current() {
    DeviceFigures figures = overridden() ? *overridden() : fromSettings();
    if (!overridden()) {
        const Published& gl = published();
        if (gl.graphics) {
            if (gl.videoMemoryMB >= 0)
                figures.videoMemoryMB = gl.videoMemoryMB;
            if (gl.maxTextureSize > 0)
                figures.maxTextureSize = gl.maxTextureSize;
            if (gl.systemMemoryMB >= 0)
                figures.systemMemoryMB = gl.systemMemoryMB;
            figures.supportsEtc2Rgba8 = gl.supportsEtc2Rgba8;
        }
    }
    if (figures.screenWidth <= 0)
        figures.screenWidth = Screen::width();
    if (figures.screenHeight <= 0)
        figures.screenHeight = Screen::height();
    return figures;
}

void DeviceInfo::publishGraphics(int videoMemoryMB, int maxTextureSize, bool supportsEtc2Rgba8,
                                 int systemMemoryMB) {
    Published& gl = published();
    gl.graphics = true;
    gl.videoMemoryMB = videoMemoryMB;
    gl.maxTextureSize = maxTextureSize;
    gl.supportsEtc2Rgba8 = supportsEtc2Rgba8;
    gl.systemMemoryMB = systemMemoryMB;
}

void DeviceInfo::setOverride(std::optional<DeviceFigures> figures) {
    overridden() = figures;
}

void DeviceInfo::reset() {
    published() = {};
}

}  // namespace engine::platform
