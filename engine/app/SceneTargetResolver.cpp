/*
 * Turns an object's path into the screen point where a scripted touch should land, or into the
 * reason there is none. resolve looks for an active object first and hands it to pointOf, which
 * refreshes the UI layout, takes the object's centre and projects it through a camera where
 * needed.
 */
#include "engine/app/SceneTargetResolver.h"

#include <glm/vec3.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

using input::TargetPoint;

// The canvas whose tree the object belongs to: the topmost one above it.
ui::Canvas* rootCanvasOf(const SceneObject& object) {
    // Canvases can be nested, so the search starts again from the parent of each one found until
    // nothing lies above.
    ui::Canvas* root = object.getComponentInParent<ui::Canvas>(true);
    while (root != nullptr) {
        const Transform* above = root->sceneObject().transform().parent();
        ui::Canvas* higher = above != nullptr
                                 ? above->sceneObject()->getComponentInParent<ui::Canvas>(true)
                                 : nullptr;
        if (higher == nullptr)
            break;
        root = higher;
    }
    return root;
}

// Through the transform as the UI last laid it out: screen pixels under a screen canvas.
glm::vec3 centreOf(const SceneObject& object) {
    if (const auto* rect = object.getComponent<ui::RectTransform>()) {
        // Corners 0 and 2 are used as opposite ends of a diagonal: (0, 0) and (100, 40) give (50,
        // 20).
        const auto corners = rect->worldCorners();
        return (corners[0] + corners[2]) * 0.5f;
    }
    return object.transform().position();
}

bool onScreen(glm::vec2 point) {
    return point.x >= 0.0f && point.y >= 0.0f && point.x <= static_cast<float>(Screen::width()) &&
           point.y <= static_cast<float>(Screen::height());
}

TargetPoint pointOf(const SceneObject& object) {
    // Lay the UI out as the game's code left it this frame, as touch routing does.
    if (ui::UiSystem* system = ui::UiSystem::ofCurrentWorld())
        system->update();
    const glm::vec3 centre = centreOf(object);
    const ui::Canvas* canvas = rootCanvasOf(object);
    glm::vec2 point{centre.x, centre.y};
    // Under a screen canvas the centre is already in pixels and skips this projection.
    if (canvas == nullptr || canvas->isWorldSpace()) {
        Camera* camera = canvas != nullptr ? canvas->eventCamera() : Camera::main();
        if (camera == nullptr)
            return {TargetPoint::Status::OffScreen};
        const glm::vec3 screen = camera->worldToScreenPoint(centre);
        // A point behind the camera can still project to x and y inside the screen, so depth is
        // tested first.
        if (screen.z <= 0.0f)
            return {TargetPoint::Status::OffScreen};
        point = {screen.x, screen.y};
    }
    if (!onScreen(point))
        return {TargetPoint::Status::OffScreen};
    return {TargetPoint::Status::Found, point};
}

}  // namespace

TargetPoint SceneTargetResolver::resolve(std::string_view path) {
    if (const SceneObject* found = world_.findObject(path))
        return pointOf(*found);
    // Scenes are searched with paths that have no leading slash: "/A/B" becomes "A/B".
    while (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    // Reached only when the world's lookup found nothing, so a match here is reported as inactive,
    // not missing.
    for (const Scene* scene : world_.loadedScenes()) {
        if (scene->findByPath(path, false) != nullptr)
            return {TargetPoint::Status::Inactive};
    }
    return {TargetPoint::Status::Missing};
}

}  // namespace engine
