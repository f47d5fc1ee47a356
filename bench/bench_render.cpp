// Drawing preparation on the CPU: gathering and sorting what a camera sees, building a
// primitive mesh, reading a mesh file.
#include <benchmark/benchmark.h>

#include <string>

#include "CountingAllocator.h"
#include "engine/app/EngineTypes.h"
#include "engine/app/FrameLoop.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ObjReader.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"

namespace {

// N cubes and N sprites in rows in front of the view, and a damage number for every tenth.
void BM_GatherVisibleDraws(benchmark::State& state) {
    engine::registerEngineTypes();
    engine::FrameLoop loop;
    loop.world().createScene("Main");
    auto& assets = engine::AssetLibrary::instance();
    auto cube = assets.load<engine::Mesh>("Cube");
    auto material = assets.load<engine::Material>("Default");
    auto sprite = assets.load<engine::Sprite>("White");
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        // Rows of 40, one unit apart: x runs from -20 to 19 and z starts at 1, so i = 999 stands
        // at x 19, z 25. The sprite shares the cube's x and z, one unit higher.
        const float x = static_cast<float>(i % 40) - 20.0f;
        const float z = static_cast<float>(i / 40) + 1.0f;
        auto& mesh = engine::createObject("Mesh " + std::to_string(i));
        mesh.transform().setPosition({x, 0.0f, z});
        auto& renderer = mesh.addComponent<engine::MeshRenderer>();
        renderer.mesh = cube;
        renderer.setSharedMaterial(material);
        auto& spriteObject = engine::createObject("Sprite " + std::to_string(i));
        spriteObject.transform().setPosition({x, 1.0f, z});
        spriteObject.addComponent<engine::SpriteRenderer>().sprite = sprite;
        // With i = 0, 10, 20 and so on, 100 objects get 10 texts and 1000 get 100. The texts are
        // not moved, so they share the position createObject gives them.
        if (i % 10 == 0)
            engine::createObject("Text").addComponent<engine::WorldText>().text = "-4";
    }
    // One queue serves every pass. A queue made inside the loop would have to size its buffers
    // again, and that would show in the allocation count.
    engine::render::RenderQueue queue;
    engine::render::RenderView view;
    queue.gather(view);  // the first gather sizes the buffers
    std::uint64_t allocations = 0;
    {
        bench::AllocationCounter counter;
        for (auto _ : state) {
            queue.gather(view);
            benchmark::DoNotOptimize(queue.items().data());
        }
        // Read straight after the loop, because adding entries to state.counters may itself
        // allocate.
        allocations = counter.count();
    }
    state.counters["draws"] = static_cast<double>(queue.items().size());
    // kAvgIterations divides the total by the iterations, so 300 allocations over 100 passes show
    // as 3.
    state.counters["allocs_per_gather"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GatherVisibleDraws)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_BuildSphereMesh(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::render::makeSphere());
}
BENCHMARK(BM_BuildSphereMesh)->Unit(benchmark::kMicrosecond);

// A 100 x 100 grid of quads with positions, uvs and normals.
std::string gridObj(int cells) {
    // A side has cells + 1 points, so gridObj(100) writes 101 x 101 = 10201 vertices and 10000
    // faces.
    std::string text;
    for (int y = 0; y <= cells; ++y)
        for (int x = 0; x <= cells; ++x)
            text += "v " + std::to_string(x) + " 0 " + std::to_string(y) + "\nvt 0 0\nvn 0 1 0\n";
    // One number can serve as position, uv and normal index because each vertex writes one line of
    // each kind: corner(5) gives "5/5/5".
    auto corner = [](int index) {
        const std::string i = std::to_string(index);
        return i + "/" + i + "/" + i;
    };
    for (int y = 0; y < cells; ++y)
        for (int x = 0; x < cells; ++x) {
            // OBJ indices start at 1, and a row holds cells + 1 vertices. With cells = 100, x = 0
            // and y = 1 this gives 102, and the quad is 102, 203, 204, 103.
            const int a = y * (cells + 1) + x + 1;
            // The corners go round the edge of the quad, counterclockwise seen from +Y, which
            // agrees with the normal 0 1 0.
            text += "f " + corner(a) + " " + corner(a + cells + 1) + " " + corner(a + cells + 2) +
                    " " + corner(a + 1) + "\n";
        }
    return text;
}

void BM_ReadObjGrid(benchmark::State& state) {
    // Built before the timed loop, so the time covers readObj and not the string building.
    const std::string text = gridObj(100);
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::render::readObj(text, "grid.obj"));
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ReadObjGrid)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
