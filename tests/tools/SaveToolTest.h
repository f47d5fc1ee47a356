#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "tools/brumel-save/Json.h"
#include "tools/brumel-save/SaveTool.h"
#include "tools/brumel-save/ToolErrors.h"

namespace BrumelTools::Save::Testing {

using Bytes = std::vector<std::uint8_t>;

inline Bytes readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The message of the error `write` gives for `input`, or "" when it makes the file.
inline std::string writeError(const Json& input) {
    try {
        writeFile(input);
    } catch (const JsonInputError& error) {
        return error.what();
    }
    return "";
}

// A save file written by another implementation of the format, with the JSON beside it that
// gives its class, library and values (members under short names, in stream order, with their
// stream names in "stream_members").
struct ReferenceSave {
    std::string name;
    Bytes bytes;
    Json json;

    // The members as `show` names them: under their names in the stream.
    Json members() const {
        Json byStreamName = Json::object();
        auto value = json.at("members").begin();
        for (const Json& name : json.at("stream_members")) {
            byStreamName[name.get<std::string>()] = *value++;
        }
        return byStreamName;
    }
    Bytes stream() const { return Bytes(bytes.begin(), bytes.begin() + streamBytes()); }
    std::ptrdiff_t streamBytes() const { return json.at("stream_bytes").get<std::ptrdiff_t>(); }
};

// Every reference save file, by name; empty when the build has none.
inline std::vector<ReferenceSave> referenceSaves() {
    std::vector<ReferenceSave> saves;
#ifdef BRUMEL_SHARED_DIR
    const std::filesystem::path dir = std::filesystem::path(BRUMEL_SHARED_DIR) / "nrbf";
    if (!std::filesystem::is_directory(dir)) {
        return saves;
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".bin") {
            continue;
        }
        std::ifstream json(std::filesystem::path(entry.path()).replace_extension(".json"));
        saves.push_back(
            {entry.path().filename().string(), readBytes(entry.path()), Json::parse(json)});
    }
    std::sort(saves.begin(), saves.end(),
              [](const ReferenceSave& a, const ReferenceSave& b) { return a.name < b.name; });
#endif
    return saves;
}

}  // namespace BrumelTools::Save::Testing
