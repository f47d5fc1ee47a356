#pragma once

namespace engine {
class SceneReloader;
}

namespace engine::overlay {

// The window with what the last hot reload of the scene did and, when it failed, every error
// of the edited files (file, object, field). Nothing is drawn before the first reload.
// Must be called between ImGui::NewFrame and ImGui::Render.
void drawReloadWindow(const SceneReloader& reloader);

}  // namespace engine::overlay
