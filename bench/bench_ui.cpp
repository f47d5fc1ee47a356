// UI costs for a screen of 500 elements: the layout pass, pointer routing with a finger
// moving over the buttons, draw-list building, and heap traffic in a steady frame (layout,
// routing and draw lists together, as a drawn frame has them). Then the race's world UI: eight
// runners with a sliced health bar and an outlined name each, facing a camera that circles.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <string>

#include "CountingAllocator.h"
#include "SteadyFrames.h"
#include "engine/app/EngineTypes.h"
#include "engine/app/FrameLoop.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSource.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiSystem.h"

namespace {

constexpr float kFrameDelta = 1.0f / 60.0f;
constexpr int kPanels = 50;  // each: a button, its label and 8 images = 500 elements

// One finger that stays down and circles over the screen, so every frame routes a move.
class CirclingFinger final : public engine::input::InputSource {
public:
    void poll(long frame, engine::input::RawInput& out) override {
        out.clear();
        const float t = static_cast<float>(frame) * 0.05f;
        out.setFinger(0, {270.0f + 200.0f * std::cos(t), 480.0f + 400.0f * std::sin(t)});
    }
};

// Stands in for the drawing back end, which takes the draw lists once per frame.
class DrawListTaker : public engine::Behaviour {
    ENGINE_TYPE("Bench::DrawListTaker", engine::Behaviour)
public:
    void onAfterFrame() override {
        const auto lists = engine::ui::UiSystem::forCurrentWorld().drawLists();
        benchmark::DoNotOptimize(lists.data());
    }
};

engine::SceneObject& box(engine::SceneObject& parent, const std::string& name, glm::vec2 at,
                         glm::vec2 size) {
    engine::SceneObject& o = engine::createObject(name, &parent.transform());
    auto& rt = o.addComponent<engine::ui::RectTransform>();
    rt.anchoredPosition = at;
    rt.sizeDelta = size;
    return o;
}

// A 5 x 10 grid of panels over a portrait screen, with a group on every panel.
struct UiScreen {
    UiScreen() {
        engine::registerEngineTypes();
        loop.world().createScene("Ui");
        loop.setInputSource(&finger);
        engine::SceneObject& root = engine::createObject("Canvas");
        root.addComponent<engine::ui::Canvas>();
        engine::createObject("EventSystem").addComponent<engine::ui::EventSystem>();
        for (int p = 0; p < kPanels; ++p) {
            const glm::vec2 at{-216.0f + 108.0f * static_cast<float>(p % 5),
                               -432.0f + 96.0f * static_cast<float>(p / 5)};
            engine::SceneObject& panel = box(root, "Panel", at, {100, 90});
            panel.addComponent<engine::ui::CanvasGroup>();
            panel.addComponent<engine::ui::Image>();
            panel.addComponent<engine::ui::Button>();
            auto& label =
                box(panel, "Label", {0, 30}, {100, 30}).addComponent<engine::ui::TextLabel>();
            label.text = "Item " + std::to_string(p);
            label.fontSize = 18.0f;
            label.alignment = engine::ui::TextAnchor::MiddleCenter;
            for (int i = 0; i < 8; ++i) {
                auto& image =
                    box(panel, "Dot", {-42.0f + 12.0f * static_cast<float>(i), -20.0f}, {10, 10})
                        .addComponent<engine::ui::Image>();
                image.imageType = engine::ui::ImageType::Filled;
                image.fillMethod = engine::ui::FillMethod::Radial360;
                image.setFillAmount(0.125f * static_cast<float>(i + 1));
            }
        }
        engine::createObject("Back end").addComponent<DrawListTaker>();
        for (int i = 0; i < 10; ++i)
            loop.runFrame(kFrameDelta);
    }
    engine::ui::UiSystem& ui() { return engine::ui::UiSystem::forCurrentWorld(); }

    CirclingFinger finger;
    engine::FrameLoop loop;
};

void BM_UiLayout500(benchmark::State& state) {
    UiScreen screen;
    for (auto _ : state) {
        screen.ui().update();
        benchmark::DoNotOptimize(screen.ui().elements().data());
    }
    state.counters["elements"] = static_cast<double>(screen.ui().elements().size());
}
BENCHMARK(BM_UiLayout500)->Unit(benchmark::kMicrosecond);

// Layout plus one frame's routing: the event system's pass with the finger moving.
void BM_UiLayoutAndPointerRouting500(benchmark::State& state) {
    UiScreen screen;
    long frame = 100;
    for (auto _ : state) {
        engine::input::Input::instance().beginFrame(++frame);
        engine::Time::beginFrame(kFrameDelta);
        engine::ui::EventSystem::current()->process();
    }
}
BENCHMARK(BM_UiLayoutAndPointerRouting500)->Unit(benchmark::kMicrosecond);

void BM_UiDrawLists500(benchmark::State& state) {
    UiScreen screen;
    std::size_t vertices = 0;
    for (auto _ : state) {
        const auto lists = screen.ui().drawLists();
        vertices = lists[0].vertices.size();
        benchmark::DoNotOptimize(lists.data());
    }
    state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_UiDrawLists500)->Unit(benchmark::kMicrosecond);

// Whole headless frames: routing in the event system's onFrame, draw lists after the frame.
void BM_UiSteadyFrame500(benchmark::State& state) {
    UiScreen screen;
    bench::runSteadyFramesCountingAllocations(state, screen.loop, 120, kFrameDelta);
}
BENCHMARK(BM_UiSteadyFrame500)->Unit(benchmark::kMicrosecond);

// Circles the origin at 9 m, looking at it, so world canvases turn every frame.
class CirclingCamera final : public engine::Behaviour {
    ENGINE_TYPE("Bench::CirclingCamera", engine::Behaviour)
public:
    void onFrame() override {
        angle += 0.02f;
        engine::Transform& t = transform();
        t.setPosition({9.0f * std::sin(angle), 4.0f, -9.0f * std::cos(angle)});
        t.setRotation(glm::quat(glm::vec3(0.4f, -angle, 0.0f)));
    }
    float angle = 0.0f;
};

struct RaceBars {
    static constexpr int kRunners = 8;

    RaceBars() {
        engine::registerEngineTypes();
        loop.world().createScene("Race");
        auto texture = std::make_shared<engine::Texture>();
        texture->width = texture->height = 48;
        texture->pixels.assign(48 * 48 * 4, 255);
        frameSprite = std::make_shared<engine::Sprite>();
        frameSprite->texture = texture;
        frameSprite->border = glm::vec4(16.0f);
        frameSprite->completeAndCheck();

        engine::SceneObject& camera = engine::createObject("Main Camera");
        camera.setTag(std::string(engine::Camera::kMainCameraTag));
        camera.addComponent<engine::Camera>();
        camera.addComponent<CirclingCamera>();
        for (int r = 0; r < kRunners; ++r) {
            engine::SceneObject& runner = engine::createObject("Runner");
            runner.transform().setPosition({3.0f * std::cos(0.8f * static_cast<float>(r)), 0.0f,
                                            3.0f * std::sin(0.8f * static_cast<float>(r))});
            engine::SceneObject& bar = engine::createObject("Bar", &runner.transform());
            bar.transform().setLocalPosition({0.0f, 2.0f, 0.0f});
            bar.transform().setLocalScale(glm::vec3(0.01f));
            bar.addComponent<engine::ui::RectTransform>().sizeDelta = {120, 44};
            bar.addComponent<engine::ui::Canvas>().renderMode =
                engine::ui::CanvasRenderMode::WorldSpace;
            auto& frame = box(bar, "Frame", {0, -11}, {120, 22}).addComponent<engine::ui::Image>();
            frame.sprite = frameSprite;
            frame.imageType = engine::ui::ImageType::Sliced;
            auto& fill = box(frame.sceneObject(), "Fill", {0, 0}, {112, 14})
                             .addComponent<engine::ui::Image>();
            fill.imageType = engine::ui::ImageType::Filled;
            fill.setFillAmount(0.1f * static_cast<float>(r + 2));
            auto& name = box(bar, "Name", {0, 11}, {120, 22}).addComponent<engine::ui::TextLabel>();
            name.text = "Runner " + std::to_string(r);
            name.fontSize = 20.0f;
            name.outlineWidth = 2.0f;
            name.alignment = engine::ui::TextAnchor::MiddleCenter;
        }
        engine::createObject("Back end").addComponent<DrawListTaker>();
        for (int i = 0; i < 10; ++i)
            loop.runFrame(kFrameDelta);
    }

    std::shared_ptr<engine::Sprite> frameSprite;
    engine::FrameLoop loop;
};

void BM_UiWorldBars8DrawLists(benchmark::State& state) {
    RaceBars race;
    std::size_t vertices = 0;
    for (auto _ : state) {
        vertices = 0;
        for (const auto& list : engine::ui::UiSystem::forCurrentWorld().drawLists())
            vertices += list.vertices.size();
    }
    state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_UiWorldBars8DrawLists)->Unit(benchmark::kMicrosecond);

// Whole headless frames with the camera circling: facing, layout and draw lists.
void BM_UiWorldBars8SteadyFrame(benchmark::State& state) {
    RaceBars race;
    bench::runSteadyFramesCountingAllocations(state, race.loop, 120, kFrameDelta);
}
BENCHMARK(BM_UiWorldBars8SteadyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
