/*
 * Picks the two data folders by trying each source in order of priority and returning the first
 * that gives a path. The overrides share one mutex, while the environment is read afresh on each
 * call, so the answer can change while the program runs. Only the persistent folder is created on
 * the way.
 */
#include "engine/core/Paths.h"

#include <cstdlib>
#include <mutex>
#include <string>
#include <system_error>

#include "engine/core/Log.h"

#ifndef BRUMEL_DEFAULT_ASSETS_DIR
#define BRUMEL_DEFAULT_ASSETS_DIR "assets"
#endif

namespace engine::paths {

namespace {

namespace fs = std::filesystem;

struct Overrides {
    std::mutex mutex;
    fs::path persistent;
    fs::path packaged;
};

Overrides& overrides() {
    // Built on first use, so it is ready even for a caller that runs during static initialisation.
    static Overrides instance;
    return instance;
}

// An unset variable and one set to nothing both give an empty path, which the callers take as not
// set.
fs::path environmentPath(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? fs::path(value) : fs::path();
}

fs::path resolvePersistentDataPath() {
    {
        Overrides& o = overrides();
        std::lock_guard lock(o.mutex);
        if (!o.persistent.empty()) {
            // The copy is made while the lock is held, so a setter on another thread cannot change
            // it halfway.
            return o.persistent;
        }
    }
    if (fs::path dir = environmentPath("BRUMEL_DATA_DIR"); !dir.empty()) {
        return dir;
    }
    // A relative XDG_DATA_HOME is invalid by its own rules and is ignored.
    if (fs::path xdg = environmentPath("XDG_DATA_HOME"); xdg.is_absolute()) {
        return xdg / "brumel";
    }
    if (fs::path home = environmentPath("HOME"); !home.empty()) {
        return home / ".local" / "share" / "brumel";
    }
    return "brumel-data";
}

}  // namespace

fs::path persistentDataPath() {
    fs::path dir = resolvePersistentDataPath();
    std::error_code error;
    // This overload reports failure through `error` instead of throwing; a folder that already
    // exists is no error.
    fs::create_directories(dir, error);
    if (error) {
        logError("Cannot create the persistent data folder " + dir.string() + ": " +
                 error.message());
    }
    return dir;
}

void setPersistentDataPath(const fs::path& path) {
    Overrides& o = overrides();
    std::lock_guard lock(o.mutex);
    o.persistent = path;
}

fs::path packagedDataPath() {
    {
        Overrides& o = overrides();
        std::lock_guard lock(o.mutex);
        if (!o.packaged.empty()) {
            return o.packaged;
        }
    }
    if (fs::path dir = environmentPath("BRUMEL_ASSETS_DIR"); !dir.empty()) {
        return dir;
    }
    return BRUMEL_DEFAULT_ASSETS_DIR;
}

void setPackagedDataPath(const fs::path& path) {
    Overrides& o = overrides();
    std::lock_guard lock(o.mutex);
    o.packaged = path;
}

}  // namespace engine::paths
