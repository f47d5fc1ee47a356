// The game's executable. With a display it opens a window (mouse and touch screen as
// fingers); without one, or with --headless, it plays on a fixed clock with touches from an
// optional script. --screenshot draws the last frame into a PNG, offscreen when headless.

#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "engine/app/DataCheck.h"
#include "engine/app/FrameLoop.h"
#include "engine/app/HeadlessRun.h"
#include "engine/app/RunReport.h"
#include "engine/app/SafeAreaOption.h"
#include "engine/app/WindowedRun.h"
#include "engine/app/overlay/WindowedOverlay.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/platform/window/Window.h"
#include "game/GameReport.h"
#include "game/GameTypes.h"

namespace {

// The scene shown until the game's own scenes draw something.
constexpr const char* kDefaultScene = "demo";

// The windowed run's result when no window or OpenGL context could be had. It asks for another
// attempt, so main turns it into a retry, a headless run or an error.
constexpr int kWindowUnavailable = 2;

// The report, when asked for, is written from the world as the run left it.
int withReport(engine::FrameLoop& loop, int code, engine::RunReport* report) {
    // No report is written for a run that never got its window: main may start another one, which
    // writes its own. A failed write gives 1 whatever the run returned.
    if (report != nullptr && code != kWindowUnavailable && !report->writeFile(loop))
        return 1;
    return code;
}

// Every error of the data folder on standard error, the summary on standard output.
int checkData(const std::filesystem::path& folder) {
    engine::FrameLoop loop;  // the world the checked components are built in
    const engine::DataCheckReport report = engine::checkDataFolder(folder);
    for (const engine::DataError& error : report.errors)
        std::cerr << error.what() << "\n";
    std::cout << "Checked " << folder.string() << ": " << report.summary() << "\n";
    return report.passed() ? 0 : 1;
}

// Each call builds its own loop, so a second attempt starts from a fresh world. The overlay is
// declared after the loop and is therefore destroyed before it.
int windowed(const engine::WindowedOptions& options, engine::RunReport* report) {
    engine::FrameLoop loop;
    engine::overlay::WindowedOverlay overlay;
    return withReport(loop, engine::runWindowed(loop, options, overlay.hooks()), report);
}

int headless(const engine::HeadlessOptions& options, engine::RunReport* report) {
    engine::FrameLoop loop;
    return withReport(loop, engine::runHeadless(loop, options), report);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Brumel"};
    engine::HeadlessOptions options;
    // Set before the option is added, because capture_default_str reads the current value for the
    // help text.
    options.scene = kDefaultScene;
    bool forceHeadless = false;
    std::string dataDir;
    std::string input;
    std::string screenshot;
    std::string checkFolder;
    std::string safeArea;
    std::string reportFile;
    cli.add_flag("--headless", forceHeadless, "Run without a window, on a fixed clock");
    cli.add_option("--frames", options.frames,
                   "Frames to run (headless default: until the script ends, or 600)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--input", input, "Scripted input file (JSON) instead of mouse and keyboard")
        ->check(CLI::ExistingFile);
    cli.add_option("--data-dir", dataDir, "Folder for saves, preferences and the log");
    cli.add_option("--scene", options.scene, "Scene to boot")->capture_default_str();
    cli.add_option("--frame-time", options.frameTime,
                   "Seconds per frame on a fixed clock (headless, scripted or screenshot runs)")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    cli.add_option("--screenshot", screenshot,
                   "Write the last frame as a PNG (offscreen when headless)");
    // The folder may be left out, which leaves checkFolder empty. That is why the code below asks
    // for the option's count and not for a non-empty folder.
    auto* check = cli.add_option("--check", checkFolder,
                                 "Load every scene, template, animation controller, material and "
                                 "asset package of a data folder (default: the packaged data) "
                                 "and report every error")
                      ->expected(0, 1);
    cli.add_option("--safe-area", safeArea,
                   "A phone's safe area as insets in pixels: LEFT,BOTTOM,RIGHT,TOP")
        ->check([](const std::string& text) {
            // CLI11 takes an empty string as accepted and any other text as the error to show.
            std::string error;
            return engine::parseSafeAreaInsets(text, error) ? std::string() : error;
        });
    cli.add_option("--report", reportFile,
                   "Write the game's state as JSON to this file when the run ends");
    // Returns from main on a bad argument and on --help, so the code below sees only options that
    // passed their checks.
    CLI11_PARSE(cli, argc, argv);
    if (!safeArea.empty()) {
        std::string error;
        // The dereference relies on the option's check having parsed this same text successfully.
        engine::Screen::setSafeAreaInsets(*engine::parseSafeAreaInsets(safeArea, error));
    }

    // Returns before the log file is opened. The game's types are registered first so that
    // components in the data can be built.
    if (check->count() > 0) {
        BrumelGame::registerGameTypes();
        return checkData(checkFolder.empty() ? engine::paths::packagedDataPath()
                                             : std::filesystem::path(checkFolder));
    }

    // Has to come before the clean-up and the log, which both ask for the persistent path; later,
    // they would use the default folder.
    if (!dataDir.empty())
        engine::paths::setPersistentDataPath(dataDir);
    options.inputFile = input;
    engine::files::removeLeftoverTemporaries(engine::paths::persistentDataPath());
    engine::FileLogSink logFile(engine::paths::persistentDataPath() / "log.txt");
    // The sink is registered by address and lives on main's stack, so both returns below remove it
    // first.
    engine::addLogSink(&logFile);
    BrumelGame::registerGameTypes();
    BrumelGame::registerGameReportSections();
    std::optional<engine::RunReport> report;
    if (!reportFile.empty()) {
        // Asked before the game runs, so a path that can't be used ends the program at once and
        // not after a whole session. An empty answer means the path is accepted.
        if (const std::string why = engine::RunReport::refusal(reportFile); !why.empty()) {
            engine::logError("Report not written to " + reportFile + ": " + why);
            engine::removeLogSink(&logFile);
            return 1;
        }
        report.emplace(reportFile);
    }
    engine::RunReport* reportTo = report ? &*report : nullptr;

    engine::WindowedOptions window;
    // Copies just the RunOptions part that both option types share. Whatever WindowedOptions adds
    // keeps its default until it is set separately.
    static_cast<engine::RunOptions&>(window) = options;
    window.screenshot = screenshot;
    // Scripts and pictures repeat exactly only on the fixed clock.
    const bool fixedClock = !input.empty() || !screenshot.empty() || cli.count("--frame-time") > 0;
    // With --frame-time 0.02 alone the window gets 0.02; with none of the three options it gets 0.
    // Headless runs take options.frameTime in either case.
    window.frameTime = fixedClock ? options.frameTime : 0.0f;

    int code;
    // With --headless and --screenshot together this branch is skipped, since a picture has to go
    // through the windowed run.
    if (forceHeadless && screenshot.empty()) {
        code = headless(options, reportTo);
    } else if (forceHeadless || !engine::platform::displayAnnounced()) {
        if (screenshot.empty()) {
            engine::log("No display: running headless");
            code = headless(options, reportTo);
        } else {
            // The picture needs OpenGL but no display: SDL's offscreen driver, else a hidden
            // window on whatever display there is.
            window.window.hidden = true;
            // Hidden stays set for both attempts; only offscreen is switched off for the second.
            window.window.offscreen = true;
            code = windowed(window, reportTo);
            // A hidden window still needs a display, so the second attempt is made only when one
            // is announced.
            if (code == kWindowUnavailable && engine::platform::displayAnnounced()) {
                window.window.offscreen = false;
                code = windowed(window, reportTo);
            }
            // There is no headless fallback here because that run draws no picture; the result
            // becomes a plain failure.
            if (code == kWindowUnavailable) {
                engine::logError("No OpenGL context for the screenshot " + screenshot);
                code = 1;
            }
        }
    } else {
        code = windowed(window, reportTo);
        // An announced display can still refuse a window. The fallback uses options, not window,
        // so it runs with the fixed frame time even where the window's was 0.
        if (code == kWindowUnavailable) {
            engine::log("No window could be opened: running headless");
            code = headless(options, reportTo);
        }
    }
    engine::removeLogSink(&logFile);
    return code;
}
