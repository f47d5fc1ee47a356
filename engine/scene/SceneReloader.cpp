#include "engine/scene/SceneReloader.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/core/Asset.h"
#include "engine/core/DataErrorCollector.h"
#include "engine/core/DataValue.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Template.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTemplatePrefix = "template:";

fs::path templateFile(const std::string& name) {
    return paths::packagedDataPath() / "templates" / (name + ".template.json");
}

// The template names a data file uses: objects placed with "template" and "template:NAME"
// references. Walked with a list, not recursion, whatever the file's nesting.
void templatesUsedBy(const DataValue& root, std::vector<std::string>& names) {
    std::vector<const DataValue*> pending{&root};
    const auto addName = [&](std::string_view name) {
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.emplace_back(name);
    };
    while (!pending.empty()) {
        const DataValue* value = pending.back();
        pending.pop_back();
        if (value->IsObject()) {
            for (auto it = value->MemberBegin(); it != value->MemberEnd(); ++it) {
                if (dataString(it->name) == "template" && it->value.IsString())
                    addName(dataString(it->value));
                else
                    pending.push_back(&it->value);
            }
        } else if (value->IsArray()) {
            for (const DataValue& element : value->GetArray())
                pending.push_back(&element);
        } else if (value->IsString() && dataString(*value).starts_with(kTemplatePrefix)) {
            addName(dataString(*value).substr(kTemplatePrefix.size()));
        }
    }
}

// The scene file and the files of the templates it needs, found through one another. A file
// that does not parse contributes nothing more (its own change is still seen).
std::vector<fs::path> filesOf(const fs::path& sceneFile, std::vector<std::string>& templates) {
    std::vector<fs::path> files{sceneFile};
    templates.clear();
    std::vector<std::string> found;
    for (std::size_t next = 0;; ++next) {
        try {
            if (const auto text = files::readText(files[next]))
                templatesUsedBy(parseData(*text, files[next].string()), found);
        } catch (const std::exception&) {
            // Reported by the reload that reads it.
        }
        for (std::string& name : found) {
            if (std::find(templates.begin(), templates.end(), name) != templates.end() ||
                !files::exists(templateFile(name)))
                continue;  // seen already, or not a file of the data folder (packages)
            files.push_back(templateFile(name));
            templates.push_back(std::move(name));
        }
        found.clear();
        if (next + 1 >= files.size())
            return files;
    }
}

}  // namespace

SceneReloader::SceneReloader(FileWatcher::Clock clock, double interval)
    : watcher_(std::move(clock), interval) {}

void SceneReloader::follow(Scene& scene, const fs::path& file) {
    watched_ = &scene;
    watchedName_ = scene.name();
    sceneFile_ = file;
    watcher_.watch(filesOf(file, templates_));
}

SceneReloader::Outcome SceneReloader::poll(World& world) {
    Scene* active = world.activeScene();
    if (!active || active->sourceFile().empty()) {
        watched_ = nullptr;
        return Outcome::Nothing;
    }
    if (active != watched_ || active->name() != watchedName_ ||
        sceneFile_.native() != active->sourceFile()) {
        follow(*active, active->sourceFile());
        return Outcome::Nothing;
    }
    if (!watcher_.poll())
        return Outcome::Nothing;
    return reload(world, *active);
}

SceneReloader::Outcome SceneReloader::reload(World& world, Scene& scene) {
    std::string changed;
    for (const std::size_t index : watcher_.changed())
        changed += (changed.empty() ? "" : ", ") + watcher_.files()[index].filename().string();
    log("Reloading scene " + scene.name() + " (" + changed + " changed)");

    // Templates are built once and cloned from, so all of the scene's are read again; the
    // old ones come back if the new files do not load.
    std::vector<std::pair<std::string, std::shared_ptr<Asset>>> previous;
    for (const std::string& name : templates_) {
        if (auto asset = AssetLibrary::instance().cached(Template::kAssetKind, name)) {
            previous.emplace_back(name, std::move(asset));
            AssetLibrary::instance().remove(Template::kAssetKind, name);
        }
    }
    std::unique_ptr<Scene> fresh;
    std::vector<DataError> problems;
    {
        DataErrorCollector collector;
        try {
            fresh = SceneLoader::loadFile(sceneFile_, scene.name());
        } catch (const DataError& e) {
            collector.add(e);
        } catch (const std::exception& e) {
            collector.add(DataError(sceneFile_.string(), "", "", e.what()));
        }
        problems = collector.errors();
    }

    const std::string name = scene.name();
    errors_.clear();
    if (!problems.empty()) {
        for (auto& [templateName, asset] : previous)
            AssetLibrary::instance().add(Template::kAssetKind, templateName, std::move(asset));
        status_ = "Scene " + name + " not reloaded: " + std::to_string(problems.size()) +
                  (problems.size() == 1 ? " error" : " errors") + ", the old one goes on";
        logError(status_);
        for (const DataError& problem : problems) {
            errors_.emplace_back(problem.what());
            logError(problem.what());
        }
        follow(scene, sceneFile_);  // the new files may use other templates
        return Outcome::Failed;
    }

    world.unloadSceneNow(scene);
    Scene& live = world.addLoadedScene(std::move(fresh));
    world.setActiveScene(live);
    status_ = "Scene " + name + " reloaded";
    log(status_);
    follow(live, sceneFile_);
    return Outcome::Reloaded;
}

}  // namespace engine
