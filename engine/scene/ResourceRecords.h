#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Codecs.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Paths.h"
#include "engine/core/TypeInfo.h"
#include "engine/scene/FileReadContext.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

// Sets the described fields of `target` from parsed data; fields the data leaves out keep
// their values. Throws DataError naming `label` (the file) and the field.
template <typename T>
void readRecordData(const DataDocument& data, T& target, const std::string& label) {
    FileReadContext ctx(label);
    if (!data.IsObject())
        ctx.fail("expected a JSON object of field values");
    readFields(typeOf<T>(), &target, data, ctx);
}

// The same from a JSON data file.
template <typename T>
void readRecordFile(const std::filesystem::path& file, T& target) {
    readRecordData(readDataFile(file), target, file.string());
}

// The file of a data record shipped in the built-in resources folder.
inline std::filesystem::path resourceRecordFile(std::string_view name) {
    return paths::packagedDataPath() / "resources" / (std::string(name) + ".json");
}

// Loads a described plain record from "resources/NAME.json" in the packaged data folder:
// fields the file leaves out keep their defaults. nullptr when there is no such file;
// a broken file throws DataError naming the file and the field.
template <detail::Record T>
std::shared_ptr<T> loadResourceRecord(std::string_view name) {
    const auto file = resourceRecordFile(name);
    std::error_code ec;
    if (name.empty() || name.find('/') != std::string_view::npos ||
        !std::filesystem::is_regular_file(file, ec)) {
        return nullptr;
    }
    auto record = std::make_shared<T>();
    readRecordFile(file, *record);
    return record;
}

}  // namespace engine
