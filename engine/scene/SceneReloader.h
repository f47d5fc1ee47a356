#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FileWatcher.h"

namespace engine {

class Scene;
class World;

// Hot reload for level makers: watches the file of the active scene and the files of the
// templates it uses (and those they use), and when one changes, reads the scene again with
// fresh templates and swaps it in for the old one. When the new files do not load, the old
// scene and templates stay and every error is kept (and logged) for the developer overlay.
//
// A reload builds the new scene completely before the old one goes: the old one is unloaded
// (its behaviours see onDisabled and onDestroyed), the new one goes live and becomes active,
// like a single-mode load of that scene alone; other loaded scenes and the kept scene stay.
// Objects the file keeps across loads are made again, as when the scene is loaded anew.
//
// Call poll() between frames. Between checks (about once a second) it costs a clock reading
// and allocates nothing; it reads the files only when the active scene changes or a watched
// file does.
class SceneReloader {
public:
    explicit SceneReloader(FileWatcher::Clock clock = FileWatcher::steadySeconds,
                           double interval = 1.0);

    enum class Outcome { Nothing, Reloaded, Failed };
    Outcome poll(World& world);

    // The errors of the last reload that failed, each naming its file, object and field;
    // empty once a reload succeeds.
    const std::vector<std::string>& errors() const { return errors_; }
    // A line for the overlay: what the last reload did; empty before any.
    const std::string& status() const { return status_; }
    // The files watched for the active scene: its own first, then its templates'.
    const std::vector<std::filesystem::path>& watchedFiles() const { return watcher_.files(); }

private:
    void follow(Scene& scene, const std::filesystem::path& file);
    Outcome reload(World& world, Scene& scene);

    FileWatcher watcher_;
    const Scene* watched_ = nullptr;
    std::string watchedName_;
    std::filesystem::path sceneFile_;
    std::vector<std::string> templates_;  // names of the templates in the watched files
    std::vector<std::string> errors_;
    std::string status_;
};

}  // namespace engine
