/*
 * Passes the camera on its own object to the menu manager when the component is created.
 */
#include "framework/menus/RegisterUICamera.h"

#include "engine/render/Camera.h"
#include "framework/menus/MenuManager.h"

namespace BrumelGameEngine {

void RegisterUICamera::onCreate() {
    MenuManager::Instance()->RegisterCamera(getComponent<engine::Camera>());
}

}  // namespace BrumelGameEngine
