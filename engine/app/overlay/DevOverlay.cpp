/*
 * Runs a private ImGui context over the game's picture: events come in through handleEvent and the
 * windows go out through frame. The visible_ flag steers both; while it is false, events other
 * than the toggle's own pass on to the game and frame stops after recording the time. The
 * hierarchy window is given selection_ first and the properties window is drawn from it next, so
 * both work on the same selection within one frame.
 */
#include "engine/app/overlay/DevOverlay.h"

#include <cstring>
#include <stdexcept>

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "engine/app/overlay/FrameTimeWindow.h"
#include "engine/app/overlay/HierarchyWindow.h"
#include "engine/app/overlay/ReloadWindow.h"

namespace engine::overlay {
namespace {

constexpr const char* kGlslVersion = "#version 330 core";

// Makes the overlay's ImGui context current for one call and puts the previous one back.
class ContextScope {
public:
    explicit ContextScope(ImGuiContext* context) : previous_(ImGui::GetCurrentContext()) {
        ImGui::SetCurrentContext(context);
    }
    ~ContextScope() { ImGui::SetCurrentContext(previous_); }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

private:
    ImGuiContext* previous_;
};

bool isPointerEvent(Uint32 type) {
    switch (type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            return true;
        default:
            return false;
    }
}

bool isKeyboardEvent(Uint32 type) {
    return type == SDL_KEYDOWN || type == SDL_KEYUP || type == SDL_TEXTINPUT ||
           type == SDL_TEXTEDITING;
}

}  // namespace

DevOverlay::DevOverlay(SDL_Window* window, SDL_GLContext glContext) {
    IMGUI_CHECKVERSION();
    ImGuiContext* previous = ImGui::GetCurrentContext();
    imgui_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(imgui_);
    ImGuiIO& io = ImGui::GetIO();
    // Window placement is not worth a file in the working folder.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();

    const char* failure = nullptr;
    if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext)) {
        failure = "the overlay's SDL back end did not start";
    } else if (!ImGui_ImplOpenGL3_Init(kGlslVersion)) {
        // The SDL back end is already running and keeps its data in this ImGui context, so it
        // stops before the context is destroyed.
        ImGui_ImplSDL2_Shutdown();
        failure = "the overlay's OpenGL back end did not start";
    }
    // No destructor runs when a constructor throws, so the context has to be released here.
    if (failure) {
        ImGui::DestroyContext(imgui_);
        ImGui::SetCurrentContext(previous);
        imgui_ = nullptr;
        throw std::runtime_error(failure);
    }
    ImGui::SetCurrentContext(previous);
}

DevOverlay::~DevOverlay() {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(imgui_);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(imgui_);
    // If the overlay's own context was current on entry, putting it back would leave ImGui with a
    // dangling pointer, so none is set.
    ImGui::SetCurrentContext(previous == imgui_ ? nullptr : previous);
}

bool DevOverlay::handleToggleKey(const SDL_Event& event) {
    // The next text event clears the flag whatever it holds, but just a backquote is swallowed; an
    // "a" goes on to normal handling.
    if (event.type == SDL_TEXTINPUT && swallowBackquoteText_) {
        swallowBackquoteText_ = false;
        return std::strcmp(event.text.text, "`") == 0;
    }
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP)
        return false;
    const SDL_Scancode key = event.key.keysym.scancode;
    if (key != kToggleKey && key != kAlternateToggleKey)
        return false;
    if (key == kAlternateToggleKey && visible_) {
        // Typing into an overlay text field: the key is a character there.
        ContextScope scope(imgui_);
        if (ImGui::GetIO().WantTextInput)
            return false;
    }
    // Repeats and the key's release are consumed without toggling, so holding the key down
    // switches once.
    if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
        toggle();
        // F1 brings no text event, so it leaves the flag cleared.
        swallowBackquoteText_ = key == kAlternateToggleKey;
    }
    return true;
}

bool DevOverlay::handleEvent(const SDL_Event& event) {
    if (handleToggleKey(event))
        return true;
    if (!visible_)
        return false;
    ContextScope scope(imgui_);
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    // ImGui works out its capture flags in NewFrame, so the answer reflects the windows as of the
    // last drawn frame.
    if (isPointerEvent(event.type))
        return io.WantCaptureMouse;
    if (isKeyboardEvent(event.type))
        return io.WantCaptureKeyboard;
    return false;
}

void DevOverlay::frame(World& world, float frameSeconds) {
    // Recorded before the visibility test, so the graph already has a past when the overlay is
    // opened.
    frameTimes_.push(frameSeconds);
    if (!visible_)
        return;
    ContextScope scope(imgui_);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    drawFrameTimeWindow(frameTimes_);
    drawHierarchyWindow(world, selection_);
    properties_.draw(selection_);
    if (reloader_)
        drawReloadWindow(*reloader_);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace engine::overlay
