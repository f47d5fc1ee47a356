#pragma once

// A headless world with the UI's pieces at hand: canvases and elements built in code, an event
// system, scripted touches and the game's own fonts.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "support/EngineTest.h"

namespace engine::tests {

// The fonts are the ones the game ships: the packaged data folder of these tests is the
// repository's assets/ (found from the test data folder, tests/data, two levels down), so
// "font:Lato-Regular" goes through the real loader. UI scene files live in tests/data/ui and
// are loaded by path.
inline std::filesystem::path shippedAssetsDir() {
    return std::filesystem::path(BRUMEL_TEST_DATA_DIR) / ".." / ".." / "assets";
}
inline std::filesystem::path uiTestDataDir() {
    return std::filesystem::path(BRUMEL_TEST_DATA_DIR) / "ui";
}

class UiTest : public EngineTest {
protected:
    UiTest() {
        paths::setPackagedDataPath(shippedAssetsDir());
        Screen::reset();
        world().createScene("Ui");
        loop.setInputSource(&touches);
    }
    ~UiTest() override { Screen::reset(); }

    // A full-screen overlay canvas at constant pixel size (canvas units are pixels).
    ui::Canvas& canvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        SceneObject& o = createObject(name);
        auto& c = o.addComponent<ui::Canvas>();
        c.scaleMode = ui::CanvasScaleMode::ConstantPixelSize;
        c.sortingOrder = sortingOrder;
        return c;
    }

    // A box of `size` whose centre sits `at` from the centre of its parent.
    SceneObject& box(const std::string& name, SceneObject& parent, glm::vec2 at, glm::vec2 size) {
        SceneObject& o = createObject(name, &parent.transform());
        auto& rt = o.addComponent<ui::RectTransform>();
        rt.anchoredPosition = at;
        rt.sizeDelta = size;
        return o;
    }
    ui::Image& image(const std::string& name, SceneObject& parent, glm::vec2 at, glm::vec2 size) {
        return box(name, parent, at, size).addComponent<ui::Image>();
    }
    ui::Button& button(const std::string& name, SceneObject& parent, glm::vec2 at, glm::vec2 size) {
        SceneObject& o = box(name, parent, at, size);
        o.addComponent<ui::Image>();
        return o.addComponent<ui::Button>();
    }

    ui::EventSystem& eventSystem() {
        return createObject(std::string(ui::EventSystem::kObjectName))
            .addComponent<ui::EventSystem>();
    }

    ui::UiSystem& ui() { return ui::UiSystem::forCurrentWorld(); }

    // Runs frames until the scripted input is over, plus one.
    void playScript() { frames(static_cast<int>(touches.lastFrame() + 2 - Time::frameCount())); }

    input::ScriptedInput touches;
};

// Writes what it receives as "down:Name", "click:Name", "begin:x,y", ... (positions rounded).
class PointerProbe : public Behaviour, public ui::PointerHandler, public ui::DragHandler {
    ENGINE_TYPE("Test::UiPointerProbe", engine::Behaviour)
public:
    std::vector<std::string> seen;

    void onPointerDown(const ui::PointerEventData& e) override { note("down", e); }
    void onPointerUp(const ui::PointerEventData& e) override { note("up", e); }
    void onPointerClick(const ui::PointerEventData& e) override { note("click", e); }
    void onBeginDrag(const ui::PointerEventData& e) override { note("begin", e); }
    void onDrag(const ui::PointerEventData& e) override { note("drag", e); }
    void onEndDrag(const ui::PointerEventData& e) override { note("end", e); }

private:
    void note(const char* what, const ui::PointerEventData& e) {
        seen.push_back(std::string(what) + ":" + std::to_string(static_cast<int>(e.position.x)) +
                       "," + std::to_string(static_cast<int>(e.position.y)));
    }
};

}  // namespace engine::tests
