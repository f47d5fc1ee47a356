/*
 * Moves an object sideways to a fixed place in the camera's view.
 */
#include "game/menus/PositionText.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace BrumelGame {

namespace {
constexpr glm::vec3 kLeftEdgeViewportPoint{0.05f, 0.0f, 18.0f};
}

// Runs once, so later camera moves or changes of screen shape are not followed. Only x is taken
// from the converted point.
void PositionText::onFirstFrame() {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        engine::logError("PositionText: no main camera to pin " + sceneObject().name() + " to");
        return;
    }
    glm::vec3 position = transform().position();
    position.x = camera->viewportToWorldPoint(kLeftEdgeViewportPoint).x;
    transform().setPosition(position);
}

}  // namespace BrumelGame
