// Resources: loading a package of 50 generated templates through the package cache and
// looking each one up, and the pool's hand-out and return in steady play (no heap expected).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CountingAllocator.h"
#include "EngineBenchmarkMain.h"
#include "GeneratedScene.h"
#include "ScratchFolder.h"
#include "SteadyFrames.h"
#include "engine/app/FrameLoop.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/platform/packages/AssetPackage.h"
#include "engine/scene/Template.h"
#include "framework/core/FrameworkTypes.h"
#include "framework/resources/AssetPackageManager.h"
#include "framework/resources/PoolObjectManager.h"
#include "framework/resources/ResourceManager.h"
#include "framework/resources/ResourceTypes.h"

namespace {

namespace fs = std::filesystem;
constexpr float kFrameDelta = 1.0f / 60.0f;
constexpr int kTemplates = 50;

// Template "Generated_i": a crate with four crate children, as level content looks.
std::string templateText(int index) {
    auto entry = bench::detail::makeObjectEntry(index * 5);
    entry["name"] = "Generated_" + std::to_string(index);
    for (int child = 1; child <= 4; ++child)
        entry["children"].push_back(bench::detail::makeObjectEntry(index * 5 + child));
    std::string text;
    bench::detail::writeObject(entry, "", text);
    return text;
}

void writePrefabsPackage(const fs::path& file) {
    std::vector<engine::platform::AssetPackageFile> files;
    for (int i = 0; i < kTemplates; ++i) {
        const std::string text = templateText(i);
        files.push_back({"templates/Generated_" + std::to_string(i) + ".template.json",
                         std::vector<std::uint8_t>(text.begin(), text.end())});
    }
    engine::files::writeAtomically(file, engine::platform::writeAssetPackage(std::move(files)));
}

// Runs one package load to its end and says whether it ended.
class PackageLoader : public engine::Behaviour {
    ENGINE_TYPE("Bench::PackageLoader", engine::Behaviour)
public:
    bool finished = false;
    engine::Routine Load(BrumelGameEngine::ResourceManager& manager) {
        co_await manager.LoadAssetPackages("prefabs", false);
        finished = true;
    }
};

// Opening the package "prefabs" (50 templates of five objects each, read from the packaged
// data folder), building its templates, and looking every one up through the resource
// manager; then unloading it for the next round.
void BM_LoadPackageOf50Templates(benchmark::State& state) {
    engine::LogCapture quiet;
    const bench::ScratchFolder folder(bench::ScratchFolder::Packaged::Here);
    writePrefabsPackage(folder.path() / "prefabs");
    engine::FrameLoop loop;
    BrumelGameEngine::registerFrameworkTypes();
    BrumelGameEngine::registerResourceTypes();
    bench::registerGeneratedSceneTypes();
    loop.world().createScene("Bench");
    auto& managerObject = engine::createObject("Resources");
    managerObject.setActive(false);
    auto& manager = managerObject.addComponent<BrumelGameEngine::ResourceManager>();
    manager.bootstrapLoading = true;
    manager.splashscreenDisplayTime = 0.0f;
    managerObject.setActive(true);
    loop.runFrame(kFrameDelta);

    std::vector<std::string> names;
    for (int i = 0; i < kTemplates; ++i)
        names.push_back("Generated_" + std::to_string(i));
    int found = 0;
    for (auto _ : state) {
        auto& loader = engine::createObject("Loader").addComponent<PackageLoader>();
        loader.startRoutine(loader.Load(manager));
        while (!loader.finished)
            loop.runFrame(kFrameDelta);
        for (const std::string& name : names)
            found += manager.GetTemplate(name) != nullptr;
        manager.UnloadAssetPackages("prefabs", false, true);
        engine::destroy(loader.sceneObject());
        loop.runFrame(kFrameDelta);
    }
    if (found != kTemplates * static_cast<int>(state.iterations()))
        state.SkipWithError("a template was not found in the package");
    state.SetItemsProcessed(state.iterations() * kTemplates);
}
BENCHMARK(BM_LoadPackageOf50Templates)->Unit(benchmark::kMillisecond);

// Hands out `pairs` clones per frame and returns each at once, as effects and damage texts
// do in play; they are back in the pool one frame later. Time is per frame of `pairs` pairs.
class PoolPlayer : public engine::Behaviour {
    ENGINE_TYPE("Bench::PoolPlayer", engine::Behaviour)
public:
    int pairs = 0;
    long handedOut = 0;
    void onFrame() override {
        auto* pool = BrumelGameEngine::PoolObjectManager::Instance();
        for (int i = 0; i < pairs; ++i) {
            if (engine::SceneObject* clone = pool->GetObjectForType("Spark", false)) {
                ++handedOut;
                pool->PoolObject(*clone);
            }
        }
    }
};

void BM_PoolHandOutAndReturn(benchmark::State& state) {
    engine::FrameLoop loop;
    BrumelGameEngine::registerFrameworkTypes();
    loop.world().createScene("Bench");
    const auto pairs = static_cast<int>(state.range(0));

    auto holder = std::make_unique<engine::Scene>("template:Spark");
    holder->createObject("Spark").addComponent<bench::Spin>();
    auto spark = std::make_shared<engine::Template>(std::move(holder));
    auto& poolObject = engine::createObject("Pool");
    poolObject.setActive(false);
    auto& pool = poolObject.addComponent<BrumelGameEngine::PoolObjectManager>();
    pool.objectTemplates = {spark};
    pool.amountToBuffer = {pairs * 3};
    poolObject.setActive(true);
    auto& player = engine::createObject("Player").addComponent<PoolPlayer>();
    player.pairs = pairs;

    // A returned clone is free again two frames later, so three sets cover steady play; the
    // warm-up lets the pool settle, and then it must not grow.
    for (int frame = 0; frame < 120; ++frame)
        loop.runFrame(kFrameDelta);
    const std::size_t settled = pool.pooledObjects[0].size();
    bench::runSteadyFramesCountingAllocations(state, loop, 1, kFrameDelta);
    if (pool.pooledObjects[0].size() != settled)
        state.SkipWithError("the pool had to make clones in steady play");
    state.SetItemsProcessed(state.iterations() * pairs);
    // Seconds per pair, frame costs included (shown with an SI prefix: "40n" is 40 ns).
    state.counters["time_per_pair"] =
        benchmark::Counter(static_cast<double>(state.iterations() * pairs),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PoolHandOutAndReturn)->Arg(16)->Arg(256)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::runWithEngineTypes(argc, argv);
}
