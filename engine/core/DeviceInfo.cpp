/*
 * Builds the device's figures in layers: built-in defaults, a settings file over them, then what
 * the graphics back end published. An override stands in for all of these layers. In either case
 * current() fills a missing screen size last. The published figures and the override live in two
 * function-local statics without locking, and each call to current() combines them anew, reading
 * the settings file again unless an override is set.
 */
#include "engine/core/DeviceInfo.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/DataError.h"
#include "engine/core/DataValue.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Screen.h"
#include "engine/core/TypeInfo.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// A figure of -1 means "not reported" and lets the settings file's value stand. The ETC2 flag has
// no such value, so `graphics` tells whether it was published at all.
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

// Kept apart from published(), so reset() leaves an override in force.
std::optional<DeviceFigures>& overridden() {
    static std::optional<DeviceFigures> figures;
    return figures;
}

bool isFile(const fs::path& file) {
    std::error_code ec;
    // With the error code overload, a path that cannot be queried counts as no file instead of
    // throwing.
    return fs::is_regular_file(file, ec);
}

// The settings file holds plain figures, so errors only need the file and the field; the
// scene loader's context (object paths, references) lives a layer above.
class SettingsReadContext : public ReadContext {
public:
    explicit SettingsReadContext(std::string file) : file_(std::move(file)) {}

    [[noreturn]] void fail(const std::string& problem) const override {
        throw DataError(file_, "", currentFieldPath(), problem);
    }
    void deferReference(std::string, std::string, std::function<bool(Object*)>) override {
        fail("references are not device figures");
    }
    // List indices attach without a dot: the names "a", "[2]", "b" give "a[2].b".
    std::string currentFieldPath() const override {
        std::string path;
        for (const std::string& f : fields_) {
            if (!path.empty() && f.front() != '[')
                path += '.';
            path += f;
        }
        return path;
    }
    void pushField(std::string_view name) override { fields_.emplace_back(name); }
    void popField() override {
        if (!fields_.empty())
            fields_.pop_back();
    }

private:
    std::string file_;
    std::vector<std::string> fields_;
};

DeviceFigures readSettingsFile(const fs::path& file) {
    const std::optional<std::string> text = files::readText(file);
    if (!text)
        throw DataError(file.string(), "", "", "file not found");
    const DataDocument data = parseData(*text, file.string());
    SettingsReadContext ctx(file.string());
    // readFields() walks object members, and rapidjson's assertion would throw a logic_error on a
    // list or a number. Checking here gives a DataError that names the file.
    if (!data.IsObject())
        ctx.fail("expected a JSON object of field values");
    DeviceFigures figures;
    readFields(typeOf<DeviceFigures>(), &figures, data, ctx);
    return figures;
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
    // The two files are alternatives and are not merged: a device.json that names only screenWidth
    // leaves the other figures at the built-in defaults, whatever the packaged file says.
    if (!isFile(file))
        file = paths::packagedDataPath() / "resources" / "DeviceInfo.json";
    if (!isFile(file))
        return figures;
    try {
        // Assigned only once the whole file has been read, so a read that throws halfway leaves
        // the defaults untouched.
        figures = readSettingsFile(file);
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
            // Zero is a valid amount of memory here, but not a valid texture size. Publishing -1
            // MB and 8192 over a file that says 2048 MB and 4096 gives 2048 MB and 8192.
            if (gl.videoMemoryMB >= 0)
                figures.videoMemoryMB = gl.videoMemoryMB;
            if (gl.maxTextureSize > 0)
                figures.maxTextureSize = gl.maxTextureSize;
            if (gl.systemMemoryMB >= 0)
                figures.systemMemoryMB = gl.systemMemoryMB;
            figures.supportsEtc2Rgba8 = gl.supportsEtc2Rgba8;
        }
    }
    // Applies to overrides too: one with a width of 0 gets the screen's present width.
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

}  // namespace engine
