#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include <glm/vec2.hpp>

struct SDL_Window;

namespace engine::platform {

// A window or its OpenGL context could not be made; the message carries SDL's reason.
class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct WindowOptions {
    std::string title = "Brumel";
    // Size in window points; portrait like the phone the game is made for.
    int width = 540;
    int height = 960;
    bool resizable = true;
    // Desktop-sized full screen at start (toggled later with setFullscreen).
    bool fullscreen = false;
    // Never shown: for pictures taken without anyone watching.
    bool hidden = false;
    // Use SDL's offscreen video driver (EGL, no display server needed). Takes effect only
    // when no other SDL window is open: the driver is chosen when video starts.
    bool offscreen = false;
    // Vertical blanks per buffer swap: 0 off, 1 vertical sync.
    int swapInterval = 1;

    // A hidden window of a fixed size on the offscreen driver, without vertical sync: drawing
    // with no display server and no one watching (tests, benchmarks).
    static WindowOptions hiddenOffscreen(int width, int height);
};

// The desktop window and its OpenGL 3.3 core context, current on the calling thread for
// the window's whole life. One SDL video user per window: SDL's video subsystem starts
// with the first window and stops with the last.
class Window {
public:
    // Throws WindowError when SDL cannot start video, open the window or make the context.
    explicit Window(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdlWindow() const { return window_; }
    // The SDL_GLContext (a void pointer in SDL's headers), for libraries that draw with it.
    void* glContext() const { return context_; }
    std::uint32_t windowId() const;

    // Size in window points (what mouse events are measured in).
    glm::ivec2 size() const;
    // Size of the drawable in pixels; larger than size() on high-density screens.
    glm::ivec2 pixelSize() const;

    bool fullscreen() const { return fullscreen_; }
    // Desktop full screen or back to the window. Returns false (and logs) when SDL refuses.
    bool setFullscreen(bool on);

    // 0 turns vertical sync off; a value SDL refuses falls back to no sync, logged.
    void setSwapInterval(int interval);
    int swapInterval() const { return swapInterval_; }

    void swapBuffers();

    // What the driver reports, for the log ("4.5 (Core Profile) Mesa ...", "llvmpipe ...").
    std::string glVersion() const;
    std::string glRenderer() const;
    // The SDL video driver in use ("x11", "wayland", "offscreen").
    static std::string videoDriver();

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    int swapInterval_ = 0;
    bool saidNoVerticalSync_ = false;
};

// Whether a display server is announced (DISPLAY or WAYLAND_DISPLAY set, not empty).
bool displayAnnounced();

}  // namespace engine::platform
