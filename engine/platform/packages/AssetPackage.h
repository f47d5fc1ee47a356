#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine::platform {

// A package file that cannot be used. The message names the package and, for damage inside
// it, the byte offset and the entry.
class AssetPackageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An opened asset package: the files it holds, by path (see AssetPackageFormat.h). Opening
// checks the whole file once: every length and offset is bounded by the bytes there are,
// paths are plain relative paths (no "..", no absolute or empty parts, no backslashes), no
// path appears twice, and every content matches its CRC. A package that passes is only
// data; nothing in it is run.
class AssetPackage {
public:
    struct Entry {
        std::string path;
        std::uint64_t offset = 0;
        std::uint32_t size = 0;
        std::uint32_t crc = 0;
    };

    // Throws AssetPackageError. `origin` names the package in messages (its location).
    static AssetPackage open(std::vector<std::uint8_t> bytes, std::string origin);

    const std::string& origin() const { return origin_; }
    const std::vector<Entry>& entries() const { return entries_; }
    std::size_t byteSize() const { return bytes_.size(); }

    bool contains(std::string_view path) const { return findEntry(path) != nullptr; }
    // The content of a file, or nullopt when the package has no such path.
    std::optional<std::span<const std::uint8_t>> read(std::string_view path) const;
    std::optional<std::string_view> readText(std::string_view path) const;

    // Paths directly or indirectly under `folder` ("templates") that end with `suffix`.
    std::vector<std::string> pathsUnder(std::string_view folder, std::string_view suffix) const;

private:
    AssetPackage() = default;
    const Entry* findEntry(std::string_view path) const;

    std::string origin_;
    std::vector<std::uint8_t> bytes_;
    std::vector<Entry> entries_;  // sorted by path
};

// Whether `path` may name a file in a package: relative, '/'-separated, no empty, "." or
// ".." part, no backslash or control character, at most kMaxPackagePathLength bytes.
bool isValidPackagePath(std::string_view path);

// One file to put in a package.
struct AssetPackageFile {
    std::string path;
    std::vector<std::uint8_t> content;
};

// The bytes of a package holding `files`, in path order whatever order they come in, so the
// same folder always gives the same package. Throws AssetPackageError for a bad or repeated
// path or a file too big for the format.
std::vector<std::uint8_t> writeAssetPackage(std::vector<AssetPackageFile> files);

}  // namespace engine::platform
