// The menu framework in steady play: the frames of a page change, from ShowMenu to its
// completion action (their cost per frame and in total), a popup opened and hidden again, and
// the heap traffic of each; plus what one log line of the framework costs.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "CountingAllocator.h"
#include "EngineBenchmarkMain.h"
#include "SteadyFrames.h"
#include "engine/anim/AnimationController.h"
#include "engine/app/EngineTypes.h"
#include "engine/app/FrameLoop.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/core/FrameworkTypes.h"
#include "framework/menus/MenuLog.h"
#include "framework/menus/MenuManager.h"
#include "framework/menus/MenuTypes.h"
#include "framework/menus/Page.h"
#include "framework/menus/Popup.h"

namespace {

constexpr float kFrameDelta = 1.0f / 60.0f;
constexpr int kButtonsPerMenu = 6;
// Enough changes for every list, pool and cache on the way to reach its steady size.
constexpr int kWarmUpChanges = 8;

std::filesystem::path shippedAssets() {
    return std::filesystem::path(__FILE__).parent_path() / ".." / "assets";
}

template <typename M>
M& makeMenu(const char* nameID) {
    engine::SceneObject& object = engine::createObject(nameID);
    object.setActive(false);
    object.addComponent<engine::ui::Canvas>().renderMode = engine::ui::CanvasRenderMode::Camera;
    object.addComponent<engine::ui::CanvasGroup>();
    object.addComponent<engine::AnimationController>().controller =
        engine::AssetLibrary::instance().load<engine::AnimationControllerAsset>("Menu");
    for (int i = 0; i < kButtonsPerMenu; ++i)
        engine::createObject("Button", &object.transform()).addComponent<engine::ui::Button>();
    M& menu = object.addComponent<M>();
    menu.nameID = nameID;
    object.setActive(true);
    return menu;
}

// A world with the menu manager, two pages and a popup on the shipped menu controller.
struct MenuWorld {
    MenuWorld() {
        engine::audio::setDeviceKind(engine::audio::DeviceKind::Null);
        engine::setConsoleLogEnabled(false);
        engine::paths::setPackagedDataPath(shippedAssets());
        BrumelGameEngine::registerFrameworkTypes();
        BrumelGameEngine::registerMenuTypes();
        auto& camera = engine::createObject("Main UI Camera").addComponent<engine::Camera>();
        manager = BrumelGameEngine::MenuManager::Instance();
        manager->RegisterCamera(&camera);
        makeMenu<BrumelGameEngine::Page>("PageA");
        makeMenu<BrumelGameEngine::Page>("PageB");
        makeMenu<BrumelGameEngine::Popup>("Window");
        loop.runFrame(kFrameDelta);
    }
    ~MenuWorld() { engine::setConsoleLogEnabled(true); }

    // One page change to the other page; returns its frames.
    int changePage() {
        showingA = !showingA;
        bool finished = false;
        manager->ShowMenu(showingA ? "PageA" : "PageB", [&finished] { finished = true; });
        int frames = 0;
        while (!finished) {
            loop.runFrame(kFrameDelta);
            ++frames;
        }
        return frames;
    }

    int openAndHidePopup() {
        bool done = false;
        manager->ShowPopup("Window", false, [&done] { done = true; });
        int frames = 0;
        for (; !done; ++frames)
            loop.runFrame(kFrameDelta);
        done = false;
        manager->HidePopup(nullptr, false, [&done] { done = true; });
        for (; !done; ++frames)
            loop.runFrame(kFrameDelta);
        return frames;
    }

    engine::FrameLoop loop;
    BrumelGameEngine::MenuManager* manager = nullptr;
    bool showingA = false;
};

void BM_PageChange(benchmark::State& state) {
    MenuWorld world;
    for (int i = 0; i < kWarmUpChanges; ++i)
        world.changePage();
    std::int64_t frames = 0;
    std::uint64_t allocations = 0;
    double seconds = 0.0;
    {
        const bench::AllocationCounter counter;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            frames += world.changePage();
            seconds +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        allocations = counter.count();
    }
    const double changes = static_cast<double>(state.iterations());
    state.counters["frames_per_change"] = static_cast<double>(frames) / changes;
    state.counters["us_per_frame"] = seconds * 1e6 / static_cast<double>(frames);
    state.counters["allocs_per_change"] = static_cast<double>(allocations) / changes;
}
BENCHMARK(BM_PageChange)->Unit(benchmark::kMicrosecond);

void BM_PopupOpenAndHide(benchmark::State& state) {
    MenuWorld world;
    world.changePage();
    for (int i = 0; i < kWarmUpChanges; ++i)
        world.openAndHidePopup();
    std::int64_t frames = 0;
    std::uint64_t allocations = 0;
    {
        const bench::AllocationCounter counter;
        for (auto _ : state)
            frames += world.openAndHidePopup();
        allocations = counter.count();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["frames_per_run"] = static_cast<double>(frames) / runs;
    state.counters["allocs_per_run"] = static_cast<double>(allocations) / runs;
}
BENCHMARK(BM_PopupOpenAndHide)->Unit(benchmark::kMicrosecond);

// The frames between changes: a page open and nothing moving.
void BM_SteadyFrameWithAPageOpen(benchmark::State& state) {
    MenuWorld world;
    world.changePage();
    bench::runSteadyFramesCountingAllocations(state, world.loop, 60, kFrameDelta);
}
BENCHMARK(BM_SteadyFrameWithAPageOpen);

// One framework log line ("Show Menu " + name) through a file sink: the line is joined on the
// stack, so the heap is touched only if the sink itself allocates.
void BM_MenuLogLine(benchmark::State& state) {
    engine::setConsoleLogEnabled(false);
    engine::FileLogSink sink("/dev/null");
    engine::addLogSink(&sink);
    BrumelGameEngine::MenuLog::plain("Show Menu ", "MainMenu");  // opens the file's buffer
    std::uint64_t allocations = 0;
    {
        const bench::AllocationCounter counter;
        for (auto _ : state)
            BrumelGameEngine::MenuLog::plain("Show Menu ", "MainMenu");
        allocations = counter.count();
    }
    engine::removeLogSink(&sink);
    engine::setConsoleLogEnabled(true);
    state.counters["allocs_per_line"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MenuLogLine);

}  // namespace

int main(int argc, char** argv) {
    return bench::runWithEngineTypes(argc, argv);
}
