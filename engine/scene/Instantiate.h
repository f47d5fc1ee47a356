#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/SceneObject.h"

namespace engine {

class Scene;
class Template;

// Clones a template or any object tree. Authored fields are copied; references that point
// inside the cloned tree are remapped to the clone, references outside it are kept. The
// clone keeps the original's name. It goes under `parent` (keeping its local placement) or
// to the root of the active scene, and its behaviours get onCreate/onEnabled before this
// returns, as for any object added to a loaded scene.
SceneObject& instantiate(const Template& original, Transform* parent = nullptr);
SceneObject& instantiate(const SceneObject& original, Transform* parent = nullptr);
SceneObject& instantiate(const Template& original, glm::vec3 position, glm::quat rotation,
                         Transform* parent = nullptr);

// The same clone made in an inert scene (no hooks run); used to build files and templates.
SceneObject& cloneTree(const SceneObject& original, Scene& into, Transform* parent);

}  // namespace engine
