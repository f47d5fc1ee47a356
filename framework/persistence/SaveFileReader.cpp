/*
 * Supplies the two reactions of readSaveFile to a bad save: a file whose content does not decode
 * is moved aside, while one that could not be read is only logged.
 */
#include "framework/persistence/SaveFileReader.h"

#include <string>

#include "engine/core/Log.h"

namespace BrumelGameEngine::Persistence {

namespace fs = std::filesystem;

fs::path keepUnreadableFileAside(const fs::path& file, std::string_view reason) {
    return engine::files::keepAside(file, "Save file", reason, "went on as if it were missing");
}

void reportSaveFileReadFailure(const fs::path& file, std::string_view reason) {
    engine::logError("Save file " + file.string() + " could not be read (" + std::string(reason) +
                     "); left it in place and will not write over it in this run");
}

}  // namespace BrumelGameEngine::Persistence
