/*
 * Shows the reloader's status line, coloured by whether it holds errors, followed by each error.
 * It only reads the reloader.
 */
#include "engine/app/overlay/ReloadWindow.h"

#include <imgui.h>

#include "engine/scene/SceneReloader.h"

namespace engine::overlay {
namespace {
constexpr float kHeight = 170.0f;
}  // namespace

void drawReloadWindow(const SceneReloader& reloader) {
    if (reloader.status().empty())
        return;
    // Along the bottom, clear of the frame time and hierarchy windows at the top left.
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    // On a 1920 by 1080 display this gives a window 1900 wide with its top at 900, 10 pixels clear
    // of the edges. It applies only on first use, so a window the user has moved stays put.
    ImGui::SetNextWindowPos(ImVec2(10, screen.y - kHeight - 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(screen.x - 20, kHeight), ImGuiCond_FirstUseEver);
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
