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
    const DataDocument data = readDataFile(file);
    FileReadContext ctx(file.string());
    if (!data.IsObject())
        ctx.fail("a data record is a JSON object of field values");
    auto record = std::make_shared<T>();
    readFields(typeOf<T>(), record.get(), data, ctx);
    return record;
}

}  // namespace engine
