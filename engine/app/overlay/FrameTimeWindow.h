#pragma once

#include "engine/app/overlay/FrameTimeHistory.h"

namespace engine::overlay {

// The window with the last frame time, its average and maximum in milliseconds, the frames
// per second and a graph of the kept history.
// Must be called between ImGui::NewFrame and ImGui::Render.
void drawFrameTimeWindow(const FrameTimeHistory& history);

}  // namespace engine::overlay
