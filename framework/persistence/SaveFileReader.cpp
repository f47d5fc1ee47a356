#include "framework/persistence/SaveFileReader.h"

#include <string>
#include <system_error>

#include "engine/core/Log.h"

namespace BrumelGameEngine::Persistence {

namespace fs = std::filesystem;

fs::path keepUnreadableFileAside(const fs::path& file, std::string_view reason) {
    return engine::files::keepAside(file, "Save file", reason, "went on as if it were missing");
}

}  // namespace BrumelGameEngine::Persistence
