#include "framework/persistence/SaveFileReader.h"

#include <string>
#include <system_error>

#include "engine/core/Log.h"

namespace BrumelGameEngine::Persistence {

namespace {

namespace fs = std::filesystem;

// Enough for every crash a player is likely to meet; past it the newest copy replaces the
// last name rather than failing.
constexpr int kMaxAsideCopies = 100;

fs::path asideName(const fs::path& file, int copy) {
    fs::path aside = file;
    aside += copy == 1 ? ".unreadable" : ".unreadable-" + std::to_string(copy);
    return aside;
}

fs::path freeAsideName(const fs::path& file) {
    for (int copy = 1; copy < kMaxAsideCopies; ++copy) {
        fs::path aside = asideName(file, copy);
        std::error_code error;
        if (!fs::exists(fs::symlink_status(aside, error))) {
            return aside;
        }
    }
    return asideName(file, kMaxAsideCopies);
}

}  // namespace

fs::path keepUnreadableFileAside(const fs::path& file, std::string_view reason) {
    const fs::path aside = freeAsideName(file);
    std::error_code error;
    fs::rename(file, aside, error);
    if (error) {
        engine::logError("Unreadable save file " + file.string() + ": " + std::string(reason) +
                         ". Could not keep it as " + aside.string() + " (" + error.message() +
                         "); going on as if it were missing.");
        return {};
    }
    engine::logError("Unreadable save file " + file.string() + ": " + std::string(reason) +
                     ". Kept it as " + aside.string() + " and went on as if it were missing.");
    return aside;
}

}  // namespace BrumelGameEngine::Persistence
