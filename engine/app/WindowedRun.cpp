/*
 * Runs the game in an SDL window with OpenGL until it quits, reaches its frame count or throws.
 * Each pass gathers window events, follows the window's size, picks the frame's duration, runs the
 * frame, takes screenshots, swaps the buffers and waits if a frame rate is asked for. The loop is
 * lent the renderer and an input source that live in the run, so both are taken away from it
 * before they are destroyed. The renderer in turn needs the window's OpenGL context, which makes
 * the order of setup and teardown matter.
 */
#include "engine/app/WindowedRun.h"

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <thread>

#include <SDL2/SDL.h>

#include "engine/app/FrameLoop.h"
#include "engine/app/RunShutdown.h"
#include "engine/app/SceneTargetResolver.h"
#include "engine/app/Screenshot.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/SdlHaptics.h"
#include "engine/platform/window/SdlInputSource.h"
#include "engine/render/gl/GlDeviceFigures.h"
#include "engine/render/gl/GlReadback.h"
#include "engine/render/gl/GlRenderer.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

// Called each frame, so a change the game makes to the sleep timeout takes effect on the next one.
void followScreenSleep() {
    if (Time::sleepTimeout() == Time::kSleepNever)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

// Reads the frame just drawn, so it must run before swapBuffers, after which the back buffer's
// content is no longer defined. A failure is logged and returned, not thrown.
bool writeScreenshot(const std::filesystem::path& file) {
    Picture picture;
    picture.width = Screen::width();
    picture.height = Screen::height();
    render::gl::readFramebuffer({picture.width, picture.height}, picture.pixels);
    try {
        writePng(file, picture);
    } catch (const std::exception& e) {
        logError(std::string("Screenshot not written: ") + e.what());
        return false;
    }
    log("Screenshot " + file.string());
    return true;
}

// Keys the window itself acts on; the game sees them as well.
struct WindowKeys {
    bool toggleFullscreen = false;
    bool screenshot = false;

    // Key repeats are skipped, so holding F11 toggles once. The flags are only ever set here, and
    // several presses within one frame count as one.
    void take(const SDL_Event& e) {
        if (e.type != SDL_KEYDOWN || e.key.repeat != 0)
            return;
        const SDL_Keycode key = e.key.keysym.sym;
        if (key == SDLK_F11 || (key == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT) != 0))
            toggleFullscreen = true;
        if (key == SDLK_F12)
            screenshot = true;
    }
};

// One windowed run. It borrows the loop, options and hooks, which must outlive it, and owns the
// window and both input sources.
class Run {
public:
    Run(FrameLoop& loop, const WindowedOptions& options, const WindowedHooks& hooks)
        : loop_(loop), options_(options), hooks_(hooks), targets_(loop.world()) {}

    int execute();

private:
    bool prepareInput();
    void pumpEvents(WindowKeys& keys);
    void followDrawableSize();
    float nextFrameTime();
    void pace();

    FrameLoop& loop_;
    const WindowedOptions& options_;
    const WindowedHooks& hooks_;
    std::unique_ptr<platform::Window> window_;
    platform::SdlInputSource sdlInput_;
    input::ScriptedInput script_;
    SceneTargetResolver targets_;
    // 0 means no limit: the run goes on until a quit is requested.
    long frames_ = 0;
    Clock::time_point lastFrame_;
    // Wall-clock seconds since the previous frame began, whatever clock the game runs on.
    float realSeconds_ = 0.0f;
    Clock::time_point nextDeadline_;
    // The last sizes passed on. Starting from zero makes the first check see a change and set the
    // screen size.
    glm::ivec2 windowPoints_{0};
    glm::ivec2 drawablePixels_{0};
};

// Returns 2 when the window or renderer cannot be created, 1 when the input script or scene fails,
// a frame throws or the requested final screenshot is not written, and 0 otherwise.
int Run::execute() {
    try {
        window_ = std::make_unique<platform::Window>(options_.window);
    } catch (const platform::WindowError& e) {
        logError(e.what());
        return 2;
    }
    // A game controller's rumble stands in for the phone's haptics while the window is open.
    platform::SdlHaptics haptics;
    const platform::ScopedHaptics installed(haptics);
    log("Window on " + platform::Window::videoDriver() + ": OpenGL " + window_->glVersion() + ", " +
        window_->glRenderer());
    // Before the renderer and the first scene, so both start with the window's real size.
    followDrawableSize();
    float dpi = 0.0f;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_->sdlWindow()), &dpi, nullptr,
                          nullptr) == 0)
        Screen::setDpi(dpi);

    // Optional so that it can be created after the window and destroyed ahead of it, while the
    // OpenGL context still exists.
    std::optional<render::gl::GlRenderer> renderer;
    try {
        renderer.emplace();
    } catch (const std::exception& e) {
        logError(e.what());
        return 2;
    }
    render::gl::publishDeviceFigures();
    loop_.world().addSystem(*renderer);
    loop_.setDrawing(true);
    if (hooks_.opened)
        hooks_.opened(*window_);

    int code = 0;
    if (!prepareInput()) {
        code = 1;
    } else {
        int swapInterval = window_->swapInterval();
        lastFrame_ = Clock::now();
        nextDeadline_ = lastFrame_;
        long ran = 0;
        // Hooks contain their own exceptions; one that still reaches here ends the run cleanly.
        while (!loop_.quitRequested() && (frames_ == 0 || ran < frames_))
            try {
                WindowKeys keys;
                pumpEvents(keys);
                if (keys.toggleFullscreen)
                    window_->setFullscreen(!window_->fullscreen());
                followDrawableSize();
                // A fixed frame time runs on a simulated clock, so waiting for the display would
                // only slow it down.
                const int wantedInterval = options_.frameTime > 0.0f ? 0 : Time::vSyncCount();
                if (wantedInterval != swapInterval) {
                    window_->setSwapInterval(wantedInterval);
                    swapInterval = wantedInterval;
                }
                followScreenSleep();

                const float delta = nextFrameTime();
                loop_.runFrame(delta);
                ++ran;
                if (hooks_.afterDraw)
                    hooks_.afterDraw(loop_, realSeconds_);
                // Taken after the afterDraw hook, so whatever that hook draws into the frame is in
                // the picture as well.
                if (keys.screenshot)
                    writeScreenshot(timestampedScreenshotPath(paths::persistentDataPath(),
                                                              std::chrono::system_clock::now()));
                const bool last = frames_ != 0 && ran == frames_;
                if (last && !options_.screenshot.empty() && !writeScreenshot(options_.screenshot))
                    code = 1;
                window_->swapBuffers();
                pace();
            } catch (...) {
                reportFrameException(Time::frameCount());
                code = 1;
                break;
            }
        log("Windowed run ended after " + std::to_string(ran) + " frames");
    }

    // Also reached when prepareInput fails. Quit hooks run while the renderer and window still
    // exist.
    shutDownRun(loop_);
    loop_.setInputSource(nullptr);
    loop_.setDrawing(false);
    if (hooks_.closing)
        hooks_.closing();
    // The world refers to the renderer, so it lets go first. The renderer is then destroyed before
    // the window and its context.
    loop_.world().removeSystem(*renderer);
    renderer.reset();
    window_.reset();
    return code;
}

bool Run::prepareInput() {
    frames_ = options_.frames;
    try {
        if (!options_.inputFile.empty()) {
            script_.setTargetResolver(&targets_);
            script_.loadFile(options_.inputFile);
            loop_.setInputSource(&script_);
        } else {
            loop_.setInputSource(&sdlInput_);
        }
        // A final screenshot needs a last frame. A script whose last frame is 120 ends the run at
        // 180; with no scripted frame it ends at 600.
        if (frames_ <= 0 && !options_.screenshot.empty())
            frames_ = script_.lastFrame() >= 0 ? script_.lastFrame() + 60 : 600;
        if (!loop_.scenes().loadSceneNow(options_.scene)) {
            logError("No scene named " + options_.scene);
            return false;
        }
    } catch (const std::exception& e) {
        logError(e.what());
        return false;
    }
    return true;
}

void Run::pumpEvents(WindowKeys& keys) {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        keys.take(e);
        const bool closing = e.type == SDL_QUIT ||
                             (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE);
        // With a script playing, the game does not read sdlInput_, so closing the window has to
        // request the quit directly.
        if (closing && !options_.inputFile.empty())
            loop_.requestQuit();
        // A hook that returns true keeps the event from the game's input. Window keys and closing
        // have been handled by then.
        if (hooks_.event && hooks_.event(e))
            continue;
        sdlInput_.handleEvent(e);
    }
}

// Checked every frame rather than on resize events: a full-screen toggle, a resize and a move
// to a screen of another density do not all send the same events (or send them a frame
// late), and a frame drawn at a stale size comes out stretched or cut.
void Run::followDrawableSize() {
    const glm::ivec2 points = window_->size();
    const glm::ivec2 pixels = window_->pixelSize();
    // Both sizes are compared, since a move to a screen of another density can change the pixels
    // and leave the points alone.
    if (points == windowPoints_ && pixels == drawablePixels_)
        return;
    windowPoints_ = points;
    drawablePixels_ = pixels;
    Screen::setSize(pixels.x, pixels.y);
    sdlInput_.setSurfaceSize(points, pixels);
}

float Run::nextFrameTime() {
    const Clock::time_point now = Clock::now();
    // Measured even when the frame time is fixed, because the afterDraw hook is given the real
    // duration.
    realSeconds_ = std::chrono::duration<float>(now - lastFrame_).count();
    lastFrame_ = now;
    if (options_.frameTime > 0.0f)
        return options_.frameTime;
    // After a long stall the game advances by kMaxWallFrameTime at most, while realSeconds_ keeps
    // the full time.
    return realSeconds_ < kMaxWallFrameTime ? realSeconds_ : kMaxWallFrameTime;
}

// With vertical sync off, a target frame rate is kept by sleeping to the next deadline.
void Run::pace() {
    const int fps = Time::targetFrameRate();
    if (options_.frameTime > 0.0f || window_->swapInterval() != 0 || fps <= 0)
        return;
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    // Deadlines advance by whole periods instead of from the current time, so small delays do not
    // add up. At 50 frames a second the period is 20 ms: 10 ms late, the sleep returns at once and
    // the next frame can catch up; 25 ms late, the schedule restarts from now.
    nextDeadline_ += period;
    const Clock::time_point now = Clock::now();
    if (nextDeadline_ < now - period)
        nextDeadline_ = now;  // far behind: start over rather than race to catch up
    else
        std::this_thread::sleep_until(nextDeadline_);
}

}  // namespace

int runWindowed(FrameLoop& loop, const WindowedOptions& options, const WindowedHooks& hooks) {
    Run run(loop, options, hooks);
    return run.execute();
}

}  // namespace engine
