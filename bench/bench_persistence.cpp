// Save file costs: encoding and decoding each of the three records (target at most 1 us
// each), a full save of the settings, user-data and version-code files by the persistent
// data manager, a save of the progress file, a profile load, and the heap traffic of an idle
// frame of the manager (target 0).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CountingAllocator.h"
#include "EngineBenchmarkMain.h"
#include "ScratchFolder.h"
#include "SteadyFrames.h"
#include "engine/app/EngineTypes.h"
#include "engine/app/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "framework/persistence/PersistentDatasManager.h"
#include "framework/persistence/SSaveData.h"
#include "game/flow/MyUserDatasManager.h"
#include "game/flow/PlayerInfoFile.h"
#include "game/flow/SaveDatas.h"

namespace {

using BrumelGame::MyUserDatasManager;
using BrumelGame::SaveDatas;
using BrumelGameEngine::PersistentDatasManager;
using BrumelGameEngine::SSaveData;
using UserData = MyUserDatasManager::sSaveUserData;

constexpr float kFrameDelta = 1.0f / 60.0f;

// Fields not set here keep the defaults of SSaveData. The encode and the decode benchmark both
// start from this record, so their two figures describe the same data.
SSaveData typicalSettings() {
    SSaveData record;
    record.mIsNewProfil = 0;
    record.mCurrentStageReached = 7;
    record.mAudioMusicVolume = 80;
    record.mName = "Player";
    record.mAvatar = "avatar_03";
    record.mLastGuiPage = "MainMenu";
    return record;
}

const UserData kUserData{std::vector<bool>{true, false, true, false}, 42};
// Also the record that BM_SaveProgressFile writes, so the cost of encoding it can be set against
// the cost of the whole file save.
const SaveDatas kProgress{12, 3456, false};

template <class Record>
void encode(benchmark::State& state, const Record& record) {
    for (auto _ : state) {
        // The vector is created and destroyed inside the loop, so its heap traffic is part of the
        // encoding figure. Passing its data pointer to DoNotOptimize keeps the compiler from
        // dropping the unused result.
        std::vector<std::uint8_t> bytes = record.encode();
        benchmark::DoNotOptimize(bytes.data());
    }
}

template <class Record>
void decode(benchmark::State& state, const Record& record) {
    // Encoded once before the loop, so only decoding is timed.
    const std::vector<std::uint8_t> bytes = record.encode();
    for (auto _ : state) {
        Record decoded = Record::decode(bytes);
        benchmark::DoNotOptimize(&decoded);
    }
    // Total bytes are the iterations times the size of one encoded record, which adds a throughput
    // figure to the time; 1000 iterations over a 50-byte record would count 50000 bytes.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_EncodeSSaveData(benchmark::State& state) {
    // The temporary record is built before the timed loop starts and lives until encode returns,
    // so the reference stays valid throughout.
    encode(state, typicalSettings());
}
void BM_DecodeSSaveData(benchmark::State& state) {
    decode(state, typicalSettings());
}
void BM_EncodeSaveUserData(benchmark::State& state) {
    encode(state, kUserData);
}
void BM_DecodeSaveUserData(benchmark::State& state) {
    decode(state, kUserData);
}
void BM_EncodeSaveDatas(benchmark::State& state) {
    encode(state, kProgress);
}
void BM_DecodeSaveDatas(benchmark::State& state) {
    decode(state, kProgress);
}
// In nanoseconds the 1 us target reads as 1000.
BENCHMARK(BM_EncodeSSaveData)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_DecodeSSaveData)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_EncodeSaveUserData)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_DecodeSaveUserData)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_EncodeSaveDatas)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_DecodeSaveDatas)->Unit(benchmark::kNanosecond);

// The game's start: the user data attached and profile 0 loaded, its first save written.
PersistentDatasManager& bootPersistence(engine::FrameLoop& loop) {
    loop.world().createScene("Boot");
    PersistentDatasManager& manager = *PersistentDatasManager::Instance();
    manager.SetUserDatasManager(std::make_shared<MyUserDatasManager>());
    manager.Load(0);
    // Callers boot before their timed loops, so this first save stays out of their figures.
    loop.runFrame(kFrameDelta);
    return manager;
}

void BM_FullSaveOfTheThreeFiles(benchmark::State& state) {
    // Declared first and so destroyed last: the frame loop and the log capture are gone before the
    // folder object is.
    const bench::ScratchFolder folder;
    const engine::LogCapture quiet;
    engine::FrameLoop loop;
    PersistentDatasManager& manager = bootPersistence(loop);
    for (auto _ : state) {
        manager.Save();
        // Each iteration is a Save() plus one whole frame, so work the manager leaves for its
        // frame is counted, together with the frame's own cost.
        loop.runFrame(kFrameDelta);
    }
    // Checked after the loop, so an error captured during the boot or any iteration marks the run
    // as failed instead of passing off its time as a save.
    if (!folder.ok() || !quiet.errors().empty()) {
        state.SkipWithError("the save files could not be written");
    }
}
BENCHMARK(BM_FullSaveOfTheThreeFiles)->Unit(benchmark::kMicrosecond);

void BM_SaveProgressFile(benchmark::State& state) {
    const bench::ScratchFolder folder;
    for (auto _ : state) {
        BrumelGame::PlayerInfoFile::save(kProgress);
    }
}
BENCHMARK(BM_SaveProgressFile)->Unit(benchmark::kMicrosecond);

void BM_LoadProfile(benchmark::State& state) {
    const bench::ScratchFolder folder;
    const engine::LogCapture quiet;
    engine::FrameLoop loop;
    PersistentDatasManager& manager = bootPersistence(loop);
    for (auto _ : state) {
        // Reloads the profile whose first save the boot wrote. No frame runs between loads, so the
        // figure is the Load call alone.
        manager.Load(0);
    }
    if (!manager.HasSaveData()) {
        state.SkipWithError("the profile was not read from its files");
    }
}
BENCHMARK(BM_LoadProfile)->Unit(benchmark::kMicrosecond);

void BM_AllocationsPerIdleFrame(benchmark::State& state) {
    const bench::ScratchFolder folder;
    const engine::LogCapture quiet;
    engine::FrameLoop loop;
    bootPersistence(loop);
    // 60 warm-up frames of 1/60 s, one second of play, come before the counted ones.
    bench::runSteadyFramesCountingAllocations(state, loop, 60, kFrameDelta);
}
BENCHMARK(BM_AllocationsPerIdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::runWithEngineTypes(argc, argv);
}
