#pragma once

// A folder of its own for one benchmark run, used as the persistent data folder (and, when
// asked, as the packaged data folder too), removed at the end. BENCH_DATA_DIR picks where it
// is made (a RAM disk, say); the system's temporary folder otherwise.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/Paths.h"

namespace bench {

class ScratchFolder {
public:
    enum class Packaged { Unchanged, Here };

    explicit ScratchFolder(Packaged packaged = Packaged::Unchanged) : packaged_(packaged) {
        const char* base = std::getenv("BENCH_DATA_DIR");
        std::string pattern =
            ((base ? std::filesystem::path(base) : std::filesystem::temp_directory_path()) /
             "brumel-bench-XXXXXX")
                .string();
        if (::mkdtemp(pattern.data()) == nullptr)
            return;
        path_ = pattern;
        if (packaged_ == Packaged::Here) {
            engine::paths::setPackagedDataPath(path_);
            engine::paths::setPersistentDataPath(path_ / "data");
        } else {
            engine::paths::setPersistentDataPath(path_);
        }
    }
    ~ScratchFolder() {
        if (packaged_ == Packaged::Here)
            engine::paths::setPackagedDataPath({});
        engine::paths::setPersistentDataPath({});
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool ok() const { return !path_.empty(); }
    const std::filesystem::path& path() const { return path_; }

private:
    Packaged packaged_;
    std::filesystem::path path_;
};

}  // namespace bench
