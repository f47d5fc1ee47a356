/*
 * Runs queued scene loads and unloads in small steps, one step of the front job for each
 * advanceLoading call. The async functions check the name and append a Job; the caller keeps the
 * returned operation to follow its progress. Loads go through SceneLoader and end up in the World,
 * which owns the live scenes. loadSceneNow does the same work in one call and doesn't touch the
 * queue.
 */
#include "engine/scene/SceneManager.h"

#include <stdexcept>

#include "engine/core/DataError.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"

namespace engine {
namespace {

SceneManager* g_current = nullptr;

// The name becomes part of a file path, so anything that could lead out of the scenes folder is
// refused: "Arena" and "Arena.v2" pass, "Levels/Arena" and "a..b" don't.
bool isPlainName(std::string_view name) {
    return !name.empty() && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find("..") == std::string_view::npos;
}

std::filesystem::path sceneFile(std::string_view name) {
    return paths::packagedDataPath() / "scenes" / (std::string(name) + ".scene.json");
}

}  // namespace

// One queued request. For a load, `text` is filled by stage 0 and used up by stage 1, and `built`
// holds the scene from stage 1 until stage 2 hands it to the World.
struct SceneManager::Job {
    enum class Kind { Load, Unload } kind;
    std::string name;
    LoadMode mode = LoadMode::Single;
    AsyncOperation operation;
    int stage = 0;
    std::string text;
    std::unique_ptr<Scene> built;
};

// Throws before anything is registered, so a second manager leaves the first one in place. The
// World must outlive the manager, whose destructor unregisters from it.
SceneManager::SceneManager(World& world) : world_(world) {
    if (g_current)
        throw std::logic_error("only one engine::SceneManager may exist at a time");
    g_current = this;
    world_.addSystem(*this);
}

SceneManager::~SceneManager() {
    world_.removeSystem(*this);
    g_current = nullptr;
}

SceneManager& SceneManager::current() {
    if (!g_current)
        throw std::logic_error("no engine::SceneManager exists");
    return *g_current;
}

SceneManager* SceneManager::currentOrNull() {
    return g_current;
}

bool SceneManager::sceneFileExists(std::string_view name) const {
    std::error_code ec;
    return isPlainName(name) && std::filesystem::is_regular_file(sceneFile(name), ec);
}

AsyncOperation SceneManager::loadSceneAsync(std::string_view name, LoadMode mode) {
    if (!sceneFileExists(name))
        return {};
    auto job = std::make_unique<Job>();
    job->kind = Job::Kind::Load;
    job->name = std::string(name);
    job->mode = mode;
    job->operation = AsyncOperation::start();
    // Taken before the push, since `job` is null once it has been moved into the queue.
    AsyncOperation op = job->operation;
    queue_.push_back(std::move(job));
    return op;
}

AsyncOperation SceneManager::unloadSceneAsync(std::string_view name) {
    // Only a scene loaded at this moment counts; one whose load is still queued gives an empty
    // operation.
    if (!world_.findScene(name))
        return {};
    auto job = std::make_unique<Job>();
    job->kind = Job::Kind::Unload;
    job->name = std::string(name);
    job->operation = AsyncOperation::start();
    AsyncOperation op = job->operation;
    queue_.push_back(std::move(job));
    return op;
}

void SceneManager::unloadAllForSingleMode() {
    for (Scene* scene : world_.loadedScenes())
        world_.unloadSceneNow(*scene);
}

// The new scene is built before the old ones are unloaded, so a missing or broken file throws with
// the loaded scenes untouched. nullptr is returned only for a name that isn't plain.
Scene* SceneManager::loadSceneNow(std::string_view name, LoadMode mode) {
    if (!isPlainName(name))
        return nullptr;
    const auto file = sceneFile(name);
    std::unique_ptr<Scene> scene = SceneLoader::loadFile(file, std::string(name));
    if (mode == LoadMode::Single)
        unloadAllForSingleMode();
    Scene& live = world_.addLoadedScene(std::move(scene));
    if (mode == LoadMode::Single)
        world_.setActiveScene(live);
    return &live;
}

Scene* SceneManager::activeScene() const {
    return world_.activeScene();
}
bool SceneManager::setActiveScene(Scene& scene) {
    return world_.setActiveScene(scene);
}
Scene* SceneManager::findScene(std::string_view name) const {
    return world_.findScene(name);
}

void SceneManager::advanceLoading() {
    if (queue_.empty())
        return;
    Job& job = *queue_.front();
    bool finished = false;
    if (job.kind == Job::Kind::Unload) {
        if (job.stage == 0) {
            // Looked up again because an earlier job may have unloaded it since the request; then
            // there is nothing to do and the operation still completes on the next call.
            if (Scene* scene = world_.findScene(job.name))
                world_.unloadSceneNow(*scene);
            job.operation.setProgress(0.5f);
            job.stage = 1;
        } else {
            finished = true;
        }
    } else {
        const auto file = sceneFile(job.name);
        try {
            switch (job.stage) {
                case 0: {
                    auto text = files::readText(file);
                    if (!text)
                        throw DataError(file.string(), "", "", "file not found");
                    job.text = std::move(*text);
                    job.operation.setProgress(0.3f);
                    break;
                }
                case 1:
                    job.built = SceneLoader::loadText(job.text, file.string(), job.name);
                    job.text.clear();
                    job.operation.setProgress(0.6f);
                    break;
                default: {
                    if (job.mode == LoadMode::Single)
                        unloadAllForSingleMode();
                    Scene& live = world_.addLoadedScene(std::move(job.built));
                    if (job.mode == LoadMode::Single)
                        world_.setActiveScene(live);
                    finished = true;
                    break;
                }
            }
            ++job.stage;
        } catch (const std::exception& e) {
            // The file may have vanished or broken since the request. The job is dropped, and as
            // popping destroys what `job` refers to, the function must return right after.
            logError(std::string("Scene ") + job.name + " could not be loaded: " + e.what());
            job.operation.fail(e.what());
            queue_.pop_front();
            return;
        }
    }
    if (finished) {
        // Copied because pop_front destroys the job. Completing comes last, so busy() is already
        // false by then if this was the final job.
        AsyncOperation op = job.operation;
        queue_.pop_front();
        op.complete();
    }
}

}  // namespace engine
