/*
 * The fixture's constructor registers the types, empties the shared hook log and points the data
 * path at the test scenes before a test builds its menus. makeMenu then assembles a menu in code,
 * and its Recording base writes a line to the log before passing a hook on to the real menu class.
 * The show and hide helpers start a change on the manager and step frames until its completion
 * action sets a flag. Tests read the log back through hooksOf and hookIndex, where the order of
 * lines is the order in which hooks began.
 */
#pragma once

// A headless world with the menu framework: menus built in code on the shipped menu
// controller (or the small controllers of tests/data/menus), hooks recorded in one list, and
// frame stepping until something has happened.

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/AnimationController.h"
#include "engine/anim/AnimationControllerReader.h"
#include "engine/core/Asset.h"
#include "engine/core/Paths.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/core/FrameworkTypes.h"
#include "framework/menus/MenuManager.h"
#include "framework/menus/MenuTypes.h"
#include "framework/menus/Page.h"
#include "framework/menus/Popup.h"
#include "support/EngineTest.h"

namespace BrumelGameEngine::tests {

// Every hook of the recording menus appends "<nameID> <hook>" here.
inline std::vector<std::string>& hookLog() {
    // One list for the whole process, so it outlives a single test; the MenuTest constructor
    // clears it.
    static std::vector<std::string> lines;
    return lines;
}

// The line goes in before Base runs, so a hook that Base calls from inside another one lands after
// the outer hook's line.
template <typename Base>
class Recording : public Base {
public:
    void record(const char* hook) { hookLog().push_back(this->nameID + " " + hook); }
    void Enter() override {
        record("Enter");
        Base::Enter();
    }
    void Leave() override {
        record("Leave");
        Base::Leave();
    }
    void AnimationOpenStarted() override {
        record("OpenStarted");
        Base::AnimationOpenStarted();
    }
    void AnimationOpenEnded() override {
        record("OpenEnded");
        Base::AnimationOpenEnded();
    }
    void AnimationClosedStarted() override {
        record("ClosedStarted");
        Base::AnimationClosedStarted();
    }
    void AnimationClosedEnded() override {
        record("ClosedEnded");
        Base::AnimationClosedEnded();
    }
    void ActiveButtons(bool forceActive) override {
        record("ActiveButtons");
        Base::ActiveButtons(forceActive);
    }
};

class RecordingPage : public Recording<Page> {
    ENGINE_TYPE("Test::RecordingPage", Page)
public:
    static void describe(engine::TypeInfo<RecordingPage>&) {}
};

class RecordingPopup : public Recording<Popup> {
    ENGINE_TYPE("Test::RecordingPopup", Popup)
public:
    static void describe(engine::TypeInfo<RecordingPopup>&) {}
};

inline std::filesystem::path menuTestDataDir() {
    return std::filesystem::path(BRUMEL_TEST_DATA_DIR) / "menus";
}

struct MenuSetup {
    std::string controller = "Menu";
    engine::ui::CanvasRenderMode renderMode = engine::ui::CanvasRenderMode::Camera;
    bool alwaysActive = false;
    int transitionIndex = 0;
    std::vector<std::string> dependencies;
    // Runs last before activation, with the components and the settings above already in place, so
    // it can still change them.
    std::function<void(engine::SceneObject&)> beforeCreation;
};

class MenuTest : public engine::tests::EngineTest {
protected:
    // The shipped controller is added under "Menu", the default of MenuSetup::controller, so
    // makeMenu finds it by name although it lies outside the test data directory.
    MenuTest() {
        registerFrameworkTypes();
        registerMenuTypes();
        hookLog().clear();
        // Scenes and small controllers of these tests; the menu controller is the shipped one.
        engine::paths::setPackagedDataPath(menuTestDataDir());
        const auto shipped = std::filesystem::path(BRUMEL_TEST_DATA_DIR) / ".." / ".." / "assets" /
                             "animations" / "Menu.anim.json";
        engine::AssetLibrary::instance().add(
            "anim", "Menu",
            engine::readAnimationController(engine::readDataFile(shipped), shipped.string()));
    }
    // The time scale is static and would carry over into the next test if one changed it.
    ~MenuTest() override { engine::Time::setTimeScale(1.0f); }

    MenuManager& manager() { return *MenuManager::Instance(); }

    // The menu is already registered with the manager on return: the duplicate nameID test reads
    // the resulting error without stepping a frame. The nameID also becomes the name of the scene
    // object.
    template <typename M = RecordingPage>
    M& makeMenu(const std::string& nameID, const MenuSetup& setup = {}) {
        engine::SceneObject& object = engine::createObject(nameID);
        object.setActive(false);  // settings go in before the creation hooks run
        auto& canvas = object.addComponent<engine::ui::Canvas>();
        canvas.renderMode = setup.renderMode;
        object.addComponent<engine::ui::CanvasGroup>();
        auto& controller = object.addComponent<engine::AnimationController>();
        controller.controller =
            engine::AssetLibrary::instance().load<engine::AnimationControllerAsset>(
                setup.controller);
        M& menu = object.addComponent<M>();
        menu.nameID = nameID;
        menu.AlwaysActive = setup.alwaysActive;
        menu.defaultTransitionIndex = setup.transitionIndex;
        menu.menuDependencies.nameIDs = setup.dependencies;
        if (setup.beforeCreation)
            setup.beforeCreation(object);
        object.setActive(true);
        return menu;
    }

    engine::Camera& makeCamera(const std::string& name, bool registered = true) {
        engine::SceneObject& object = engine::createObject(name);
        auto& camera = object.addComponent<engine::Camera>();
        if (registered)
            manager().RegisterCamera(&camera);
        return camera;
    }

    // Steps frames until `done` holds; false if it still does not after `limit` frames.
    bool runUntil(const std::function<bool()>& done, int limit = 600) {
        // The condition is tested before each step, so one that already holds costs no frame. With
        // a limit of 2 the order is test, step, test, step, and a last test after the loop.
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            frames(1);
        }
        return done();
    }

    // Shows a page and waits for its completion action.
    void showPage(const std::string& name) {
        bool finished = false;
        manager().ShowMenu(name, [&finished] { finished = true; });
        // ASSERT needs a function returning void, and a failure here leaves only this helper: the
        // calling test runs on with the failure recorded.
        ASSERT_TRUE(runUntil([&] { return finished; })) << "page " << name << " never shown";
    }

    void showPopup(const std::string& name, bool replaceAll = false) {
        bool finished = false;
        manager().ShowPopup(name, replaceAll, [&finished] { finished = true; });
        ASSERT_TRUE(runUntil([&] { return finished; })) << "popup " << name << " never shown";
    }

    void hidePopup(Popup* popup, bool all = false) {
        bool finished = false;
        manager().HidePopup(popup, all, [&finished] { finished = true; });
        ASSERT_TRUE(runUntil([&] { return finished; })) << "popup never hidden";
    }

    // The recorded hooks of one menu, in order.
    static std::vector<std::string> hooksOf(const std::string& nameID) {
        std::vector<std::string> out;
        // The space after the name keeps menu "A" from matching the lines of "AB", and rfind from
        // position 0 compares only the start of the line. For "A Enter" the cut begins at index 2
        // and gives "Enter".
        for (const std::string& line : hookLog())
            if (line.rfind(nameID + " ", 0) == 0)
                out.push_back(line.substr(nameID.size() + 1));
        return out;
    }
    // Compares whole lines such as "Top OpenStarted" and gives the first match, so a hook that ran
    // twice reports its earlier place. The result is -1 when it has not run.
    static std::ptrdiff_t hookIndex(const std::string& line) {
        const auto& lines = hookLog();
        const auto found = std::find(lines.begin(), lines.end(), line);
        return found == lines.end() ? -1 : found - lines.begin();
    }
};

}  // namespace BrumelGameEngine::tests
