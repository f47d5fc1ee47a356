// What a menu does at creation: registration, the lock, the camera it binds, and how it
// reads "IsOpen".
#include <gtest/gtest.h>

#include "MenuTestSupport.h"
#include "framework/menus/RegisterUICamera.h"

namespace BrumelGameEngine::tests {
namespace {

// Makes menus through the shared menu fixture and looks at their state right after creation, then
// at the camera their canvas ends up with. A camera can arrive at two moments: at creation, from
// the cameras registered by then, or when the menu is shown and its canvas still has none. The
// order of making cameras and menus therefore decides the outcome, and the tests vary it.
class MenuCreationTest : public MenuTest {};

TEST_F(MenuCreationTest, ANewMenuIsRegisteredLockedInvisibleAndPutAway) {
    auto& menu = makeMenu("Fresh");
    // Being kept active changes only the object's own state: this menu is just as closed as the
    // other.
    auto& kept = makeMenu("Kept", {.alwaysActive = true});
    EXPECT_EQ(manager().GetMenu("Fresh"), &menu);
    EXPECT_TRUE(menu.isLocked());
    EXPECT_FLOAT_EQ(menu._canvasGroup->alpha, 0.0f);
    EXPECT_FALSE(menu._canvas()->enabled());
    EXPECT_FALSE(menu.sceneObject().activeSelf());
    EXPECT_TRUE(kept.sceneObject().activeSelf());
    EXPECT_TRUE(menu.IsClosed);
    EXPECT_FALSE(kept.IsOpen());
    EXPECT_FALSE(kept.animator()->getBool("Shown"));
}

// The controller's flag stays true after the object is switched off, so IsOpen() cannot just pass
// that flag on; it has to take the object's state into account.
TEST_F(MenuCreationTest, IsOpenReadsFalseOnAnInactiveObjectWhateverTheController) {
    auto& kept = makeMenu("Kept", {.alwaysActive = true});
    kept.setIsOpen(true);
    EXPECT_TRUE(kept.IsOpen());
    kept.sceneObject().setActive(false);
    EXPECT_TRUE(kept.animator()->getBool("IsOpen"));
    EXPECT_FALSE(kept.IsOpen());
}

// The camera a canvas gets at creation, by the canvas's render mode and the camera it had.
TEST_F(MenuCreationTest, BindsTheRegisteredCameraOfItsNameAtCreation) {
    engine::Camera& uiCamera = makeCamera("Main UI Camera");
    struct Case {
        const char* name;
        engine::ui::CanvasRenderMode mode;
        const char* previousCamera;  // on the canvas before creation, or none
        bool expectUiCamera;         // else it keeps what it had
        bool previousStaysActive;
    };
    // An overlay canvas gets no camera at creation. A camera-mode canvas takes the UI camera if it
    // has none or one of another name, and the replaced camera's object is switched off. A camera
    // that already bears the name stays, although it is a different object from uiCamera.
    const Case cases[] = {
        {"Overlay", engine::ui::CanvasRenderMode::ScreenOverlay, nullptr, false, true},
        {"NoCamera", engine::ui::CanvasRenderMode::Camera, nullptr, true, true},
        {"SameName", engine::ui::CanvasRenderMode::Camera, "Main UI Camera", false, true},
        {"OtherName", engine::ui::CanvasRenderMode::Camera, "Scene Camera", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Camera* previous =
            c.previousCamera ? &makeCamera(c.previousCamera, false) : nullptr;
        // The earlier camera is set in beforeCreation because the binding happens during creation;
        // set afterwards, it would come too late to be taken into account.
        auto& menu = makeMenu(
            c.name, {.renderMode = c.mode, .beforeCreation = [&](engine::SceneObject& object) {
                         object.getComponent<engine::ui::Canvas>()->worldCamera = previous;
                     }});
        // Without an earlier camera this can be null, so the "Overlay" case demands an empty
        // canvas.
        engine::Camera* expected = c.expectUiCamera ? &uiCamera : previous;
        EXPECT_EQ(menu._canvas()->worldCamera.get(), expected);
        if (previous) {
            EXPECT_EQ(previous->sceneObject().activeSelf(), c.previousStaysActive);
        }
    }
}

// The second half needs a new menu, as "Overlay" already holds the main camera by then and no
// longer counts as a canvas without one.
TEST_F(MenuCreationTest, EnterGivesACanvasWithoutCameraItsOwnElseTheMainCamera) {
    engine::Camera& main = makeCamera("Main Camera");
    auto& overlay =
        makeMenu("Overlay", {.renderMode = engine::ui::CanvasRenderMode::ScreenOverlay});
    showPage("Overlay");
    EXPECT_EQ(overlay._canvas()->worldCamera.get(), &main) << "no \"Main UI Camera\" registered";

    engine::Camera& ui = makeCamera("Main UI Camera");
    auto& later = makeMenu("Later", {.renderMode = engine::ui::CanvasRenderMode::ScreenOverlay});
    showPage("Later");
    EXPECT_EQ(later._canvas()->worldCamera.get(), &ui);
}

TEST_F(MenuCreationTest, ACameraRegistersItselfAndPopupsTakeTheUnblurredCamera) {
    engine::SceneObject& object = engine::createObject("CameraNoBlurPrincipale");
    // Inactive until both components are on it, so the camera is in place when the object is
    // switched on and registers.
    object.setActive(false);
    auto& camera = object.addComponent<engine::Camera>();
    object.addComponent<RegisterUICamera>();
    object.setActive(true);
    EXPECT_EQ(manager().GetCamera("CameraNoBlurPrincipale"), &camera);

    auto& popup = makeMenu<RecordingPopup>("Window");
    showPopup("Window");
    EXPECT_EQ(popup._canvas()->worldCamera.get(), &camera);
}

}  // namespace
}  // namespace BrumelGameEngine::tests
