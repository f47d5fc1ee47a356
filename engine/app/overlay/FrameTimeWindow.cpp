#include "engine/app/overlay/FrameTimeWindow.h"

#include <algorithm>

#include <imgui.h>

namespace engine::overlay {
namespace {

constexpr float kMillisecondsPerSecond = 1000.0f;
// The graph's top edge never drops below two 60 Hz frames, so a steady game reads as a low
// line rather than as noise stretched over the whole height.
constexpr float kMinimumGraphTopMs = 33.4f;

float millisecondsAt(void* data, int index) {
    const auto* history = static_cast<const FrameTimeHistory*>(data);
    return history->at(static_cast<std::size_t>(index)) * kMillisecondsPerSecond;
}

}  // namespace

void drawFrameTimeWindow(const FrameTimeHistory& history) {
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(280, 110), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Frame time")) {
        const float maximumMs = history.maximumSeconds() * kMillisecondsPerSecond;
        ImGui::Text("%.2f ms   %.0f FPS", history.latestSeconds() * kMillisecondsPerSecond,
                    history.framesPerSecond());
        ImGui::Text("avg %.2f ms   max %.2f ms", history.averageSeconds() * kMillisecondsPerSecond,
                    maximumMs);
        ImGui::PlotLines("##frames", &millisecondsAt, const_cast<FrameTimeHistory*>(&history),
                         static_cast<int>(history.size()), 0, nullptr, 0.0f,
                         std::max(kMinimumGraphTopMs, maximumMs * 1.1f),
                         ImVec2(ImGui::GetContentRegionAvail().x, 40.0f));
    }
    ImGui::End();
}

}  // namespace engine::overlay
