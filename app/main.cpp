// The game's executable. Without a window back end it runs headless: it boots the first
// scene and plays it on a fixed clock, with touches from an optional script.

#include <CLI/CLI.hpp>

#include <filesystem>
#include <string>

#include "engine/app/FrameLoop.h"
#include "engine/app/HeadlessRun.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "game/GameTypes.h"

int main(int argc, char** argv) {
    CLI::App cli{"Brumel"};
    engine::HeadlessOptions options;
    bool headless = false;
    std::string dataDir;
    std::string input;
    cli.add_flag("--headless", headless, "Run without a window, on a fixed clock");
    cli.add_option("--frames", options.frames,
                   "Frames to run headless (default: until the script ends, or 600)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--input", input, "Scripted input file (JSON) for a headless run")
        ->check(CLI::ExistingFile);
    cli.add_option("--data-dir", dataDir, "Folder for saves, preferences and the log");
    cli.add_option("--scene", options.scene, "Scene to boot")->capture_default_str();
    cli.add_option("--frame-time", options.frameTime, "Seconds per headless frame")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    CLI11_PARSE(cli, argc, argv);

    if (!dataDir.empty())
        engine::paths::setPersistentDataPath(dataDir);
    options.inputFile = input;
    engine::files::removeLeftoverTemporaries(engine::paths::persistentDataPath());
    engine::FileLogSink logFile(engine::paths::persistentDataPath() / "log.txt");
    engine::addLogSink(&logFile);

    BrumelGame::registerGameTypes();
    if (!headless)
        engine::log("No window back end in this build: running headless");
    int code;
    {
        engine::FrameLoop loop;
        code = engine::runHeadless(loop, options);
    }
    engine::removeLogSink(&logFile);
    return code;
}
