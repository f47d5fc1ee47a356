/*
 * Opens an SDL window with an OpenGL context and holds both until destruction. The constructor's
 * steps build on each other: driver choice, video start, context attributes, window, context, and
 * then the calls that need a live context. A constructor that throws gets no destructor call, so
 * each failure undoes the earlier steps itself. SDL counts subsystem starts, which is why each
 * successful start is paired with one quit.
 */
#include "engine/platform/window/Window.h"

#include <cstdlib>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include "engine/core/Log.h"
#include "engine/platform/window/GlDriverPin.h"

namespace engine::platform {

namespace {

// SDL keeps one current error text, so this has to run before any clean-up call that could replace
// it.
std::string sdlReason(const std::string& what) {
    return what + ": " + SDL_GetError();
}

bool envSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// SDL keeps a hint after video stops: the offscreen driver asked for by one window must not
// stay chosen for a later window that wants a display (the fallback from a failed offscreen
// start would otherwise fail the same way). Only our own choice is undone.
void chooseVideoDriver(bool offscreen) {
    // Shared by all windows, as the hint itself belongs to the whole process.
    static bool choseOffscreen = false;
    if (offscreen) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        choseOffscreen = true;
    } else if (choseOffscreen) {
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        choseOffscreen = false;
    }
}

}  // namespace

WindowOptions WindowOptions::hiddenOffscreen(int width, int height) {
    WindowOptions options;
    options.width = width;
    options.height = height;
    options.resizable = false;
    options.hidden = true;
    options.offscreen = true;
    options.swapInterval = 0;
    return options;
}

bool displayAnnounced() {
    return envSet("DISPLAY") || envSet("WAYLAND_DISPLAY");
}

Window::Window(const WindowOptions& options) {
    // While video is already running the hint could not change this window's driver, but it would
    // linger and steer a later start.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        chooseVideoDriver(options.offscreen);
    // The screen may sleep as the system likes; the game's own setting is applied later.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
        throw WindowError(sdlReason("Cannot start SDL video (" +
                                    std::string(asked ? asked : "any driver") + ")"));
    }

    // Attributes must be set before the window is created, because SDL picks the window's pixel
    // format from them. The channel, depth and stencil sizes are minimums, so the driver may give
    // more.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    // Built while video is still running, since the driver's name is gone after the quit below;
    // both error messages use it.
    const std::string where = std::to_string(options.width) + " x " +
                              std::to_string(options.height) + " window on " + videoDriver();
    if (window_ == nullptr) {
        std::string reason = sdlReason("Cannot open the " + where);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw WindowError(reason);
    }
    fullscreen_ = options.fullscreen;
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) {
        // The reason is taken first, then things are undone in reverse order: window, then video.
        std::string reason = sdlReason("Cannot make an OpenGL 3.3 core context for the " + where);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw WindowError(reason);
    }
    SDL_GL_MakeCurrent(window_, context_);
    // Pins what is loaded at this moment, so it has to follow the context's creation, which brings
    // in the driver.
    keepGlDriverLoaded();
    setSwapInterval(options.swapInterval);
}

Window::~Window() {
    // The context is released before it is deleted, and goes before the window it was made for;
    // video stops last.
    SDL_GL_MakeCurrent(window_, nullptr);
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

std::uint32_t Window::windowId() const {
    return SDL_GetWindowID(window_);
}

glm::ivec2 Window::size() const {
    glm::ivec2 s{0};
    SDL_GetWindowSize(window_, &s.x, &s.y);
    return s;
}

glm::ivec2 Window::pixelSize() const {
    glm::ivec2 s{0};
    SDL_GL_GetDrawableSize(window_, &s.x, &s.y);
    return s;
}

bool Window::setFullscreen(bool on) {
    // fullscreen_ changes only after SDL agrees, so a refused switch leaves fullscreen() on the
    // mode still in use.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        logError(sdlReason(on ? "Cannot go full screen" : "Cannot leave full screen"));
        return false;
    }
    fullscreen_ = on;
    return true;
}

void Window::setSwapInterval(int interval) {
    // Negative values, such as the -1 that SDL reads as adaptive sync, count as off.
    interval = interval < 0 ? 0 : interval;
    if (SDL_GL_SetSwapInterval(interval) != 0) {
        // Said once: the game asks again whenever its settings change.
        if (!saidNoVerticalSync_)
            log(sdlReason("Vertical sync not available, running without it"));
        saidNoVerticalSync_ = true;
        SDL_GL_SetSwapInterval(0);
        // swapInterval() then tells the caller what is in force, not what was asked for: a refused
        // 1 reads back as 0.
        interval = 0;
    }
    swapInterval_ = interval;
}

void Window::swapBuffers() {
    SDL_GL_SwapWindow(window_);
}

std::string Window::glVersion() const {
    // glGetString gives null on an error, and a std::string must not be built from null.
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return text ? text : "";
}

std::string Window::glRenderer() const {
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return text ? text : "";
}

std::string Window::videoDriver() {
    // Null while video is not running, which can happen here because the call needs no window.
    const char* name = SDL_GetCurrentVideoDriver();
    return name ? name : "";
}

}  // namespace engine::platform
