#pragma once

#include <SDL2/SDL.h>

#include "engine/app/overlay/FrameTimeHistory.h"
#include "engine/app/overlay/ObjectSelection.h"
#include "engine/app/overlay/PropertiesWindow.h"
#include "engine/core/World.h"

struct ImGuiContext;

namespace engine {
class SceneReloader;
}

namespace engine::overlay {

// The developer overlay drawn over the game: frame times with a graph, the hierarchy of the
// loaded scenes (and the kept scene), an inspector that edits the selected object and
// its components' reflected fields while the game runs, and what the scene's hot reload
// did (with every error of a file that did not load).
//
// F1, or the key left of 1 (backquote on a US layout), shows and hides it. It starts hidden.
// Hidden, it only records the frame time: no ImGui work and no heap allocation.
//
// Everything runs on the thread that owns the GL context. The overlay has its own ImGui
// context and makes it current only inside its own calls.
class DevOverlay {
public:
    static constexpr SDL_Scancode kToggleKey = SDL_SCANCODE_F1;
    static constexpr SDL_Scancode kAlternateToggleKey = SDL_SCANCODE_GRAVE;

    // `glContext` is a GL 3.3 core context made for `window` and current on this thread.
    // Throws std::runtime_error when ImGui's SDL or OpenGL back end cannot start.
    DevOverlay(SDL_Window* window, SDL_GLContext glContext);
    // Shuts the back ends down and destroys the ImGui context; the GL context must still be
    // current.
    ~DevOverlay();
    DevOverlay(const DevOverlay&) = delete;
    DevOverlay& operator=(const DevOverlay&) = delete;

    // Offer every window event here first. Returns true when the overlay consumed it and the
    // game's input must not see it: the toggle keys always; while visible, mouse and touch
    // events when the pointer is over an overlay window or dragging one of its widgets, and
    // keyboard and text events while an overlay widget has keyboard focus.
    bool handleEvent(const SDL_Event& event);

    void toggle() { visible_ = !visible_; }
    void setVisible(bool visible) { visible_ = visible; }
    bool visible() const { return visible_; }

    // Records the frame's duration and, when visible, builds and draws the overlay into the
    // current framebuffer. Call after the game has drawn and before the buffer swap. GL
    // state that ImGui touches is put back.
    void frame(World& world, float frameSeconds);

    // The hot reload whose outcome is shown; it must outlive the overlay or be set back to
    // nullptr.
    void showReloads(const SceneReloader* reloader) { reloader_ = reloader; }

    ObjectSelection& selection() { return selection_; }
    const FrameTimeHistory& frameTimes() const { return frameTimes_; }

private:
    bool handleToggleKey(const SDL_Event& event);

    ImGuiContext* imgui_ = nullptr;
    bool visible_ = false;
    // The text event that follows the backquote toggle is eaten so it lands nowhere.
    bool swallowBackquoteText_ = false;
    FrameTimeHistory frameTimes_;
    ObjectSelection selection_;
    PropertiesWindow properties_;
    const SceneReloader* reloader_ = nullptr;
};

}  // namespace engine::overlay
