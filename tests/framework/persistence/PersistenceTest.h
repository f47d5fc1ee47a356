#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/World.h"
#include "framework/persistence/LegacySaveData.h"
#include "framework/persistence/PersistentDatasManager.h"
#include "support/EngineTest.h"

namespace BrumelGameEngine::Persistence::Testing {

// A legacy settings file (fixed layout) holding `stage` and `name`, the rest zero.
inline std::vector<std::uint8_t> legacySettingsFile(std::uint8_t stage, std::string_view name) {
    std::vector<std::uint8_t> bytes(kLegacySaveDataSize, 0);
    bytes[0] = 1;  // written as a new profile
    bytes[2] = stage;
    bytes[3] = 55;  // music volume
    std::copy(name.begin(), name.end(), bytes.begin() + 73);
    return bytes;
}

// A headless world with an empty data folder, and runs of the game reduced to what the save
// files see: launch() is a fresh start of the persistent data manager.
class PersistenceTest : public engine::tests::EngineTest {
protected:
    using Bytes = std::vector<std::uint8_t>;

    PersistenceTest() { world().createScene("Boot"); }
    ~PersistenceTest() override {
        engine::files::setWriteFaultForTesting({});
        engine::files::setReadFaultForTesting({});
    }

    // The manager of a new run, as the previous run's quit and the next start leave it.
    PersistentDatasManager& launch() {
        if (PersistentDatasManager* previous = world().findObjectOfType<PersistentDatasManager>())
            engine::destroyImmediate(previous->sceneObject());
        return *PersistentDatasManager::Instance();
    }

    Bytes bytesOf(std::string_view name) const {
        return engine::files::readAll(dataDir / name).value_or(Bytes{});
    }
    bool has(std::string_view name) const { return engine::files::exists(dataDir / name); }
    void writeFile(std::string_view name, const Bytes& bytes) const {
        engine::files::writeAtomically(dataDir / name, bytes);
    }

    // The names in the data folder, sorted.
    std::vector<std::string> dataFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dataDir.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // From now on every read of the data folder's file `name` fails with `osError`, as a
    // passing fault of the device would (EIO, EMFILE, EINTR); 0 ends it.
    void failReadsOf(std::string_view name, int osError) const {
        const std::filesystem::path file = dataDir / name;
        engine::files::setReadFaultForTesting([file, osError](const std::filesystem::path& read) {
            return read == file ? osError : 0;
        });
    }

    // Counts the files written from now on.
    void countWrites() {
        writes = 0;
        engine::files::setWriteFaultForTesting([this](std::string_view stage) {
            writes += stage == "write" ? 1 : 0;
            return false;
        });
    }
    int writes = 0;
};

}  // namespace BrumelGameEngine::Persistence::Testing
