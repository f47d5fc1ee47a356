#include "game/flow/PlayerInfoFile.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "framework/persistence/SaveFileReader.h"

namespace BrumelGame {

std::filesystem::path PlayerInfoFile::path() {
    return engine::paths::persistentDataPath() / "playerInfo.dat";
}

namespace {

// The progress file the last load found but could not read (empty when there is none). One
// per process, like the file itself; a path rather than a flag, so that another data folder
// is not held back by it.
struct UnreadProgressFile {
    std::filesystem::path file;
    bool reported = false;
};

UnreadProgressFile& unreadProgressFile() {
    static UnreadProgressFile unread;
    return unread;
}

}  // namespace

SaveDatas PlayerInfoFile::load() {
    using BrumelGameEngine::Persistence::SaveFileOutcome;
    const std::filesystem::path file = path();
    auto loaded = BrumelGameEngine::Persistence::readSaveFile(file, &SaveDatas::decode);
    unreadProgressFile() = {};
    if (loaded.outcome == SaveFileOutcome::ReadFailed) {
        unreadProgressFile().file = file;
    }
    return loaded.record.value_or(SaveDatas{});
}

bool PlayerInfoFile::save(const SaveDatas& record) {
    const std::filesystem::path file = path();
    UnreadProgressFile& unread = unreadProgressFile();
    if (!unread.file.empty() && unread.file == file) {
        if (!unread.reported) {
            engine::logError("Did not save the progress to " + file.string() +
                             ": the file could not be read at start and is kept as it is");
            unread.reported = true;
        }
        return false;
    }
    engine::files::writeAtomically(file, record.encode());
    return true;
}

}  // namespace BrumelGame
