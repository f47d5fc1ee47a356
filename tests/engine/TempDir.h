#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/core/Paths.h"

namespace engine::tests {

// A fresh folder under the system's temporary folder, made the persistent data folder while
// the object lives. On destruction the folder is removed and the persistent data folder goes
// back to its default (no override).
class TempDir {
public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "brumel-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("Cannot create a temporary folder from " + pattern);
        }
        path_ = pattern;
        paths::setPersistentDataPath(path_);
    }
    ~TempDir() {
        paths::setPersistentDataPath({});
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const {
        return path_ / name;
    }

private:
    std::filesystem::path path_;
};

}  // namespace engine::tests
