// Drawing the demo scene at 540 x 960 with OpenGL, offscreen on SDL's EGL driver (Mesa's
// software renderer on machines without a GPU). Each timed draw ends with glFinish, so the
// figure includes the rasterising, not just the submission.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include <epoxy/gl.h>

#include "CountingAllocator.h"
#include "engine/app/EngineTypes.h"
#include "engine/app/FrameLoop.h"
#include "engine/app/overlay/DevOverlay.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/platform/window/Window.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/scene/SceneManager.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr float kFrameDelta = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 120;

std::unique_ptr<engine::platform::Window> g_window;

// The demo scene booted and drawn until every mesh, texture and glyph is uploaded.
struct DemoWorld {
    engine::FrameLoop loop;
    std::unique_ptr<engine::render::gl::GlRenderer> renderer;

    bool start(benchmark::State& state) {
        engine::Screen::setSize(kWidth, kHeight);
        renderer = std::make_unique<engine::render::gl::GlRenderer>();
        loop.world().addSystem(*renderer);
        loop.setDrawing(true);
        if (loop.scenes().loadSceneNow("demo") == nullptr) {
            state.SkipWithError("the demo scene does not load");
            return false;
        }
        for (int i = 0; i < kWarmUpFrames; ++i)
            loop.runFrame(kFrameDelta);
        glFinish();
        return true;
    }
    ~DemoWorld() {
        loop.setDrawing(false);
        if (renderer)
            loop.world().removeSystem(*renderer);
    }
};

void reportFrame(benchmark::State& state, const engine::render::gl::GlRenderer& renderer) {
    const auto& f = renderer.lastFrame();
    state.counters["draw_calls"] = f.drawCalls;
    state.counters["mesh_draws"] = f.meshDraws;
    state.counters["particles"] = f.particles;
}

// The back end alone: the same frame drawn again and again.
void BM_DrawDemoScene(benchmark::State& state) {
    DemoWorld demo;
    if (!demo.start(state))
        return;
    for (auto _ : state) {
        demo.renderer->drawFrame({kWidth, kHeight});
        glFinish();
    }
    reportFrame(state, *demo.renderer);
}
BENCHMARK(BM_DrawDemoScene)->Unit(benchmark::kMillisecond);

// A whole frame of the demo with drawing, and the heap allocations it makes once steady.
void BM_DemoFrameWithDrawing(benchmark::State& state) {
    DemoWorld demo;
    if (!demo.start(state))
        return;
    std::uint64_t allocations = 0;
    {
        const bench::AllocationCounter counter;
        for (auto _ : state) {
            demo.loop.runFrame(kFrameDelta);
            glFinish();
        }
        allocations = counter.count();
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
    reportFrame(state, *demo.renderer);
}
BENCHMARK(BM_DemoFrameWithDrawing)->Unit(benchmark::kMillisecond);

// A drawn frame with the developer overlay over it, hidden and shown: hidden it should cost
// nothing (no ImGui work, no allocation); shown, what it costs to look at the scene.
void BM_DemoFrameWithOverlay(benchmark::State& state) {
    const bool visible = state.range(0) != 0;
    DemoWorld demo;
    if (!demo.start(state))
        return;
    engine::overlay::DevOverlay overlay(g_window->sdlWindow(),
                                        static_cast<SDL_GLContext>(g_window->glContext()));
    overlay.setVisible(visible);
    for (int i = 0; i < 10; ++i)
        overlay.frame(demo.loop.world(), kFrameDelta);
    std::uint64_t allocations = 0;
    {
        const bench::AllocationCounter counter;
        for (auto _ : state) {
            demo.loop.runFrame(kFrameDelta);
            overlay.frame(demo.loop.world(), kFrameDelta);
            glFinish();
        }
        allocations = counter.count();
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DemoFrameWithOverlay)
    ->ArgName("visible")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

// The same frame headless, for the share of drawing in the frame (time and allocations).
void BM_DemoFrameHeadless(benchmark::State& state) {
    engine::FrameLoop loop;
    if (loop.scenes().loadSceneNow("demo") == nullptr) {
        state.SkipWithError("the demo scene does not load");
        return;
    }
    for (int i = 0; i < kWarmUpFrames; ++i)
        loop.runFrame(kFrameDelta);
    std::uint64_t allocations = 0;
    {
        const bench::AllocationCounter counter;
        for (auto _ : state)
            loop.runFrame(kFrameDelta);
        allocations = counter.count();
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DemoFrameHeadless)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    engine::setConsoleLogEnabled(false);
    engine::registerEngineTypes();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    try {
        g_window = std::make_unique<engine::platform::Window>(
            engine::platform::WindowOptions::hiddenOffscreen(kWidth, kHeight));
    } catch (const engine::platform::WindowError& e) {
        std::fprintf(stderr, "bench_draw: %s\n", e.what());
        return 1;
    }
    std::printf("OpenGL %s, %s\n", g_window->glVersion().c_str(), g_window->glRenderer().c_str());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_window.reset();
    return 0;
}
