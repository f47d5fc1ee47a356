// Engine core costs: the per-frame price of behaviours, heap traffic in a steady frame, and
// scene load time. Ends with a summary of the figures we hold the engine to.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CountingAllocator.h"
#include "GeneratedScene.h"
#include "ScratchFolder.h"
#include "SteadyFrames.h"
#include "engine/app/EngineTypes.h"
#include "engine/app/FrameLoop.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneReloader.h"

namespace {

constexpr float kFrameDelta = 1.0f / 60.0f;
constexpr int kBehaviourCount = 10'000;

// ---- per-frame hook cost ----

// Each empty hook bumps a counter in its own object: the call cannot be optimised away, the
// calls can be checked, and no two calls wait on the same memory.
class EmptyFrame : public engine::Behaviour {
    ENGINE_TYPE("Bench::EmptyFrame", engine::Behaviour)
public:
    void onFrame() override;
    std::uint64_t calls = 0;
};
[[gnu::noinline]] void EmptyFrame::onFrame() {
    ++calls;
}

// Has a creation hook only, so the frame passes should never visit it.
class NoFrameHooks : public engine::Behaviour {
    ENGINE_TYPE("Bench::NoFrameHooks", engine::Behaviour)
public:
    void onCreate() override;
};
[[gnu::noinline]] void NoFrameHooks::onCreate() {
    benchmark::ClobberMemory();
}

template <typename B>
std::vector<B*> addObjectsWith(int count) {
    std::vector<B*> behaviours;
    for (int i = 0; i < count; ++i) {
        behaviours.push_back(
            &engine::createObject("Object " + std::to_string(i)).addComponent<B>());
    }
    return behaviours;
}

template <typename Hooks>
void checkEveryHookRan(benchmark::State& state, const Hooks& hooks, std::uint64_t framesBefore) {
    const auto frames = static_cast<std::uint64_t>(state.iterations()) + framesBefore;
    for (const auto& hook : hooks) {
        if (hook->calls != frames) {
            state.SkipWithError("not every hook was called once per frame");
            return;
        }
    }
}

void BM_FrameWith10kEmptyBehaviours(benchmark::State& state) {
    engine::FrameLoop loop;
    const std::vector<EmptyFrame*> behaviours = addObjectsWith<EmptyFrame>(kBehaviourCount);
    loop.runFrame(kFrameDelta);  // first-frame hooks are a one-off, not part of a steady frame
    for (auto _ : state) {
        loop.runFrame(kFrameDelta);
    }
    checkEveryHookRan(state, behaviours, 1);
}
BENCHMARK(BM_FrameWith10kEmptyBehaviours)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace bench {

// The baseline: what a hand-written loop over polymorphic objects costs. Outside the anonymous
// namespace so the compiler cannot assume it knows every override and turn the calls direct.
class PlainHook {
public:
    virtual ~PlainHook() = default;
    virtual void onFrame();
    std::uint64_t calls = 0;
};
[[gnu::noinline]] void PlainHook::onFrame() {
    ++calls;
}

}  // namespace bench

namespace {

void BM_PlainLoopOf10kVirtualCalls(benchmark::State& state) {
    std::vector<std::unique_ptr<bench::PlainHook>> objects;
    for (int i = 0; i < kBehaviourCount; ++i) {
        objects.push_back(std::make_unique<bench::PlainHook>());
    }
    for (auto _ : state) {
        for (const auto& object : objects) {
            object->onFrame();
        }
        benchmark::ClobberMemory();
    }
    checkEveryHookRan(state, objects, 0);
}
BENCHMARK(BM_PlainLoopOf10kVirtualCalls)->Unit(benchmark::kMicrosecond);

void BM_FrameWith10kHooklessBehaviours(benchmark::State& state) {
    engine::FrameLoop loop;
    addObjectsWith<NoFrameHooks>(kBehaviourCount);
    loop.runFrame(kFrameDelta);
    for (auto _ : state) {
        loop.runFrame(kFrameDelta);
    }
}
BENCHMARK(BM_FrameWith10kHooklessBehaviours)->Unit(benchmark::kMicrosecond);

// ---- heap allocations in a steady frame ----

// Does a little of what gameplay code does in each hook, none of which should need the heap.
class SteadyWorker : public engine::Behaviour {
    ENGINE_TYPE("Bench::SteadyWorker", engine::Behaviour)
public:
    void onPhysicsStep() override {
        velocity_.y -= 9.81f * engine::Time::fixedDeltaTime();
        if (velocity_.y < -5.0f) {
            velocity_.y = 5.0f;
        }
    }
    void onFrame() override {
        transform().setLocalPosition(transform().localPosition() +
                                     velocity_ * engine::Time::deltaTime());
    }
    void onAfterFrame() override { highest_ = std::max(highest_, transform().position().y); }

    engine::Routine countFrames() {
        for (;;) {
            ++framesSeen_;
            co_await engine::nextFrame();
        }
    }
    engine::Routine pulse() {
        for (;;) {
            ++pulses_;
            co_await engine::seconds(0.1f);
        }
    }

private:
    glm::vec3 velocity_{0.0f, 1.0f, 0.0f};
    float highest_ = 0.0f;
    long framesSeen_ = 0;
    long pulses_ = 0;
};

void BM_AllocationsPerSteadyFrame(benchmark::State& state) {
    constexpr int kObjectCount = 300;
    constexpr int kRoutineEvery = 10;  // these objects run both routines
    constexpr int kWarmUpFrames = 120;
    engine::FrameLoop loop;
    for (int i = 0; i < kObjectCount; ++i) {
        auto& worker =
            engine::createObject("Worker " + std::to_string(i)).addComponent<SteadyWorker>();
        if (i % kRoutineEvery == 0) {
            worker.startRoutine(worker.countFrames());
            worker.startRoutine(worker.pulse());
        }
    }
    bench::runSteadyFramesCountingAllocations(state, loop, kWarmUpFrames, kFrameDelta);
}
BENCHMARK(BM_AllocationsPerSteadyFrame)->Unit(benchmark::kMicrosecond);

// Starts short routines every frame, as pooled clones' returns and menu transitions do: the
// routine frames and their bookkeeping must come from reused memory.
class RoutineStarter : public engine::Behaviour {
    ENGINE_TYPE("Bench::RoutineStarter", engine::Behaviour)
public:
    void onFrame() override { startRoutine(oneFrameLater()); }
    engine::Routine oneFrameLater() {
        co_await engine::nextFrame();
        ++finished_;
    }

private:
    long finished_ = 0;
};

void BM_AllocationsPerFrameStartingRoutines(benchmark::State& state) {
    constexpr int kStarters = 50;
    engine::FrameLoop loop;
    for (int i = 0; i < kStarters; ++i)
        engine::createObject("Starter " + std::to_string(i)).addComponent<RoutineStarter>();
    bench::runSteadyFramesCountingAllocations(state, loop, 120, kFrameDelta);
}
BENCHMARK(BM_AllocationsPerFrameStartingRoutines)->Unit(benchmark::kMicrosecond);

// ---- scene load ----

constexpr int kSceneObjectCount = 1000;

const std::string& sceneText() {
    static const std::string text = bench::makeSceneText(kSceneObjectCount);
    return text;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void checkLoaded(benchmark::State& state, const engine::Scene& scene) {
    if (scene.objectCount() != kSceneObjectCount) {
        state.SkipWithError("the scene lost objects");
    }
}

engine::Scene& loadGeneratedScene(engine::World& world) {
    return world.addLoadedScene(
        engine::SceneLoader::loadText(sceneText(), "generated.scene", "Generated"));
}

// Timed from the text to every creation hook having run; unloading is not part of it.
void BM_LoadScene1000Objects(benchmark::State& state) {
    engine::FrameLoop loop;
    std::uint64_t allocationsPerLoad = 0;
    {
        // Counted in a load of its own so the counting costs the timed loads nothing.
        const bench::AllocationCounter counter;
        engine::Scene& scene = loadGeneratedScene(loop.world());
        allocationsPerLoad = counter.count();
        loop.world().unloadSceneNow(scene);
    }
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        engine::Scene& scene = loadGeneratedScene(loop.world());
        state.SetIterationTime(secondsSince(start));
        checkLoaded(state, scene);
        loop.world().unloadSceneNow(scene);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * sceneText().size()));
    state.counters["allocs_per_load"] = static_cast<double>(allocationsPerLoad);
}
BENCHMARK(BM_LoadScene1000Objects)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LoadScene1000Objects_FromFile(benchmark::State& state) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "brumel_bench_core_scene.json";
    if (!(std::ofstream(file, std::ios::binary) << sceneText())) {
        state.SkipWithError("cannot write the scene file");
        return;
    }
    engine::FrameLoop loop;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        engine::Scene& scene =
            loop.world().addLoadedScene(engine::SceneLoader::loadFile(file, "Generated"));
        state.SetIterationTime(secondsSince(start));
        checkLoaded(state, scene);
        loop.world().unloadSceneNow(scene);
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_LoadScene1000Objects_FromFile)->UseManualTime()->Unit(benchmark::kMillisecond);

// The JSON parse alone, to tell how much of the load is the text and how much the objects.
void BM_ParseSceneText1000Objects(benchmark::State& state) {
    const std::string& text = sceneText();
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::parseData(text, "generated.scene"));
    }
}
BENCHMARK(BM_ParseSceneText1000Objects)->Unit(benchmark::kMillisecond);

// ---- hot reload watch ----

// What the windowed game's hot reload costs a frame when nothing changes: a clock reading each
// frame and, once a second, a look at the times of the scene's and its templates' files.
void BM_SceneReloadWatchPerFrame(benchmark::State& state) {
    const bench::ScratchFolder folder(bench::ScratchFolder::Packaged::Here);
    std::filesystem::create_directories(folder.path() / "scenes");
    std::filesystem::create_directories(folder.path() / "templates");
    std::ofstream(folder.path() / "scenes" / "Watched.scene.json")
        << R"({ "objects": [ { "template": "Crate", "name": "A" }, { "template": "Crate" } ] })";
    std::ofstream(folder.path() / "templates" / "Crate.template.json") << R"({ "name": "Crate" })";
    engine::FrameLoop loop;
    loop.scenes().loadSceneNow("Watched");
    double now = 0.0;
    engine::SceneReloader reloader([&now] { return now; }, 1.0);
    reloader.poll(loop.world());  // starts watching
    std::uint64_t allocations = 0;
    std::uint64_t polls = 0;
    for (auto _ : state) {
        now += kFrameDelta;
        const bench::AllocationCounter counter;
        benchmark::DoNotOptimize(reloader.poll(loop.world()));
        allocations += counter.count();
        ++polls;
    }
    if (reloader.watchedFiles().size() != 2)
        state.SkipWithError("the template is not watched");
    state.counters["allocs_per_frame"] =
        polls ? static_cast<double>(allocations) / static_cast<double>(polls) : 0.0;
}
BENCHMARK(BM_SceneReloadWatchPerFrame)->Unit(benchmark::kNanosecond);

// ---- summary ----

// Prints as usual and keeps each benchmark's figures for the summary: the mean over
// repetitions when there are several, else the single run.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    SummaryReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) {
                continue;
            }
            Figures& figures = figures_[run.run_name.function_name];
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name != "mean") {
                    continue;
                }
                figures = Figures{.isMean = true};
            } else if (figures.isMean) {
                continue;
            }
            // Per iteration for single runs and for the mean alike.
            figures.secondsPerIteration +=
                run.real_accumulated_time / static_cast<double>(run.iterations);
            for (const auto& [name, counter] : run.counters) {
                figures.counters[name] += counter.value;
            }
            ++figures.runs;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printSummary() const {
        std::printf("\n---- summary ----\n");
        const double frame = secondsPerIteration("BM_FrameWith10kEmptyBehaviours");
        const double plain = secondsPerIteration("BM_PlainLoopOf10kVirtualCalls");
        if (frame > 0 && plain > 0) {
            std::printf("frame/plain ratio: %.2f (target at most 1.5)  [%.1f us / %.1f us]\n",
                        frame / plain, frame * 1e6, plain * 1e6);
        }
        if (const double hookless = secondsPerIteration("BM_FrameWith10kHooklessBehaviours")) {
            std::printf("frame with 10k hookless behaviours: %.2f us\n", hookless * 1e6);
        }
        if (const auto allocs = counter("BM_AllocationsPerSteadyFrame", "allocs_per_frame")) {
            std::printf("heap allocations per steady frame: %.1f (target 0)\n", *allocs);
        }
        if (const double load = secondsPerIteration("BM_LoadScene1000Objects")) {
            std::printf("scene load, 1000 objects: %.2f ms (target at most 6 ms)\n", load * 1e3);
        }
        if (const double load = secondsPerIteration("BM_LoadScene1000Objects_FromFile")) {
            std::printf("  the same from a file: %.2f ms\n", load * 1e3);
        }
        if (const double parse = secondsPerIteration("BM_ParseSceneText1000Objects")) {
            std::printf("  of which the JSON parse: %.2f ms\n", parse * 1e3);
        }
    }

private:
    struct Figures {
        bool isMean = false;
        double secondsPerIteration = 0.0;
        std::map<std::string, double> counters;
        int runs = 0;
    };

    // 0 when the benchmark did not run (filtered out or failed).
    double secondsPerIteration(const std::string& name) const {
        const auto it = figures_.find(name);
        if (it == figures_.end() || it->second.runs == 0) {
            return 0.0;
        }
        return it->second.secondsPerIteration / it->second.runs;
    }

    std::optional<double> counter(const std::string& name, const std::string& counterName) const {
        const auto it = figures_.find(name);
        if (it == figures_.end() || it->second.runs == 0) {
            return std::nullopt;
        }
        const auto c = it->second.counters.find(counterName);
        if (c == it->second.counters.end()) {
            return std::nullopt;
        }
        return c->second / it->second.runs;
    }

    std::map<std::string, Figures> figures_;
};

}  // namespace

int main(int argc, char** argv) {
    engine::registerEngineTypes();
    bench::registerGeneratedSceneTypes();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.printSummary();
    return 0;
}
