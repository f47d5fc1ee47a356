#include "engine/app/overlay/ReloadWindow.h"

#include <imgui.h>

#include "engine/scene/SceneReloader.h"

namespace engine::overlay {

void drawReloadWindow(const SceneReloader& reloader) {
    if (reloader.status().empty())
        return;
    ImGui::SetNextWindowPos(ImVec2(10, 130), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(520, 160), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Scene reload")) {
        const bool failed = !reloader.errors().empty();
        const ImVec4 colour =
            failed ? ImVec4(1.0f, 0.45f, 0.4f, 1.0f) : ImVec4(0.5f, 1.0f, 0.5f, 1.0f);
        ImGui::TextColored(colour, "%s", reloader.status().c_str());
        for (const std::string& error : reloader.errors())
            ImGui::TextWrapped("%s", error.c_str());
    }
    ImGui::End();
}

}  // namespace engine::overlay
