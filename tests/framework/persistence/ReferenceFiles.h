#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/persistence/nrbf/ClassValue.h"
#include "framework/persistence/nrbf/Schema.h"

namespace BrumelGameEngine::Persistence::Nrbf::Testing {

// The folder of reference save files written by another implementation of the format, each
// a .bin with a .json beside it giving its values; empty when the build has none.
inline std::optional<std::filesystem::path> referenceDir() {
#ifndef BRUMEL_SHARED_DIR
    return std::nullopt;
#else
    const std::filesystem::path dir = std::filesystem::path(BRUMEL_SHARED_DIR) / "nrbf";
    if (!std::filesystem::is_directory(dir)) {
        return std::nullopt;
    }
    return dir;
#endif
}

inline std::vector<std::uint8_t> readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct ReferenceFile {
    std::string name;
    std::vector<std::uint8_t> bytes;   // the whole file
    std::vector<std::uint8_t> stream;  // up to and including the end record
    ClassValue expected;               // its .json values in the shape of `schema`
    const Schema* schema = nullptr;
};

inline Value valueFromJson(MemberType type, const nlohmann::ordered_json& json) {
    if (type.binary == BinaryType::String) {
        return json.is_null() ? NullableString() : NullableString(json.get<std::string>());
    }
    Value value;
    dispatchPrimitive(type.primitive, [&](auto tag) {
        using T = typename decltype(tag)::type;
        if (type.binary == BinaryType::Primitive) {
            value = Value(std::in_place_type<T>, json.get<T>());
        } else if (json.is_null()) {
            value.emplace<NullableArray<T>>();
        } else {
            value.emplace<NullableArray<T>>(json.get<std::vector<T>>());
        }
    });
    return value;
}

// Calls `check` for every reference file of a class that `schemaOf` knows (nullptr: not
// this caller's record), skips the test when the build has no reference files, and fails
// when none was checked.
inline void forEachReferenceFile(const std::function<const Schema*(std::string_view)>& schemaOf,
                                 const std::function<void(const ReferenceFile&)>& check) {
    using Json = nlohmann::ordered_json;
    const auto dir = referenceDir();
    if (!dir) {
        GTEST_SKIP() << "the reference save files are not in this build";
    }
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(*dir)) {
        if (entry.path().extension() != ".bin") {
            continue;
        }
        ReferenceFile file;
        file.name = entry.path().filename().string();
        SCOPED_TRACE(file.name);
        const Json json =
            Json::parse(readText(std::filesystem::path(entry.path()).replace_extension(".json")));
        file.schema = schemaOf(json.at("class").get<std::string>());
        if (file.schema == nullptr) {
            continue;
        }
        file.bytes = readBytes(entry.path());
        const auto streamBytes = json.at("stream_bytes").get<std::size_t>();
        ASSERT_EQ(file.bytes.size(), streamBytes + json.at("trailing_bytes").get<std::size_t>());
        file.stream.assign(file.bytes.begin(),
                           file.bytes.begin() + static_cast<std::ptrdiff_t>(streamBytes));

        const Json& streamMembers = json.at("stream_members");
        const Json& values = json.at("members");
        const auto& members = file.schema->members;
        ASSERT_EQ(streamMembers.size(), members.size());
        ASSERT_EQ(values.size(), members.size());
        file.expected = {json.at("class"), json.at("library"), {}};
        auto value = values.begin();
        for (std::size_t i = 0; i < members.size(); ++i, ++value) {
            ASSERT_EQ(members[i].name, streamMembers[i]) << "member " << i;
            file.expected.members.push_back(
                {members[i].name, valueFromJson(members[i].type, *value)});
        }
        check(file);
        ++checked;
    }
    ASSERT_GT(checked, 0) << "no reference file of these records in " << *dir;
}

}  // namespace BrumelGameEngine::Persistence::Nrbf::Testing
