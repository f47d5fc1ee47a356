#include "engine/app/HeadlessRun.h"

#include <cstdlib>
#include <exception>
#include <string>

#include "engine/app/FrameLoop.h"
#include "engine/app/RunShutdown.h"
#include "engine/app/SceneTargetResolver.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"

namespace engine {

int runHeadless(FrameLoop& loop, const HeadlessOptions& options) {
    // Headless runs are repeatable: sound follows the simulated clock on the null device,
    // unless the environment asks for a real one.
    if (!std::getenv("BRUMEL_AUDIO_DEVICE"))
        audio::setDeviceKind(audio::DeviceKind::Null);
    input::ScriptedInput script;
    SceneTargetResolver targets(loop.world());
    script.setTargetResolver(&targets);
    long frames = options.frames;
    try {
        if (!options.inputFile.empty())
            script.loadFile(options.inputFile);
        if (frames <= 0)
            frames = script.lastFrame() >= 0 ? script.lastFrame() + 60 : 600;
        loop.setInputSource(&script);
        if (!loop.scenes().loadSceneNow(options.scene)) {
            logError("No scene named " + options.scene);
            return 1;
        }
    } catch (const std::exception& e) {
        logError(e.what());
        loop.setInputSource(nullptr);
        return 1;
    }
    int code = 0;
    long ran = 0;
    // Hooks contain their own exceptions; one that still reaches here ends the run cleanly.
    while (ran < frames && !loop.quitRequested())
        try {
            loop.runFrame(options.frameTime);
            ++ran;
        } catch (...) {
            reportFrameException(Time::frameCount());
            code = 1;
            break;
        }
    shutDownRun(loop);
    loop.setInputSource(nullptr);
    log("Headless run ended after " + std::to_string(ran) + " frames");
    return code;
}

}  // namespace engine
