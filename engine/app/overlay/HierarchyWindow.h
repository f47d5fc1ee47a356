#pragma once

#include "engine/app/overlay/ObjectSelection.h"
#include "engine/core/World.h"

namespace engine::overlay {

// The window listing every loaded scene and the kept scene as trees of their objects.
// Objects inactive in the hierarchy are greyed; clicking one selects it.
// Must be called between ImGui::NewFrame and ImGui::Render.
void drawHierarchyWindow(World& world, ObjectSelection& selection);

}  // namespace engine::overlay
