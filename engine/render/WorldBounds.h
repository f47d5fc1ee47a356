#pragma once

#include <glm/mat4x4.hpp>

#include "engine/core/Bounds.h"

namespace engine::render {

// The box around `local` once carried through `localToWorld` (rotation, scale and
// translation): the smallest axis-aligned box holding the transformed box.
Bounds transformBounds(const Bounds& local, const glm::mat4& localToWorld);

}  // namespace engine::render
