#include "game/flow/PlayerInfoFile.h"

#include "engine/core/Files.h"
#include "engine/core/Paths.h"
#include "framework/persistence/SaveFileReader.h"

namespace BrumelGame {

std::filesystem::path PlayerInfoFile::path() {
    return engine::paths::persistentDataPath() / "playerInfo.dat";
}

SaveDatas PlayerInfoFile::load() {
    return BrumelGameEngine::Persistence::readSaveFile(path(), &SaveDatas::decode)
        .value_or(SaveDatas{});
}

void PlayerInfoFile::save(const SaveDatas& record) {
    engine::files::writeAtomically(path(), record.encode());
}

}  // namespace BrumelGame
