#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/AsyncOperation.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/Ref.h"

namespace engine {

class Scene;
class World;

// How eagerly background loads go on. Loading here already advances one step per frame, so
// the setting is only stored and reported; a threaded loader would honour it.
enum class ThreadPriority { Low, BelowNormal, Normal, High };

enum class LoadMode {
    Single,    // every loaded scene is unloaded first; objects kept across loads stay
    Additive,  // added beside the loaded scenes
};

// Loads scenes by name from "scenes/NAME.scene.json" in the packaged data folder, and
// unloads them, over several frames. Loads and unloads run one after the other, in the
// order asked, at the end of each frame (after deferred destruction):
//   frame 1: the file is read and parsed (progress 0.3)
//   frame 2: its objects are built, inert (progress 0.6)
//   frame 3: single mode unloads the other scenes; the scene goes live, becomes active if
//            it is the only one, its creation hooks run; the operation is done (1.0).
// A file that cannot be used is logged as an error naming the file, object and field, and
// the operation completes without a scene.
class SceneManager : public FrameSystem {
public:
    explicit SceneManager(World& world);
    ~SceneManager() override;
    int frameOrder() const override { return kSceneLoading; }

    static SceneManager& current();
    static SceneManager* currentOrNull();

    // An empty operation when there is no scene file of that name.
    AsyncOperation loadSceneAsync(std::string_view name, LoadMode mode = LoadMode::Single);
    // An empty operation when no loaded scene has that name.
    AsyncOperation unloadSceneAsync(std::string_view name);

    // Loads at once (boot, tools, tests). Throws DataError for a broken file.
    Scene* loadSceneNow(std::string_view name, LoadMode mode = LoadMode::Single);

    bool sceneFileExists(std::string_view name) const;

    Scene* activeScene() const;
    bool setActiveScene(Scene& scene);
    Scene* findScene(std::string_view name) const;

    // Whether loads or unloads are still in progress.
    bool busy() const { return !queue_.empty(); }

    void advanceLoading() override;

    ThreadPriority backgroundLoadingPriority() const { return backgroundLoadingPriority_; }
    void setBackgroundLoadingPriority(ThreadPriority priority) {
        backgroundLoadingPriority_ = priority;
    }

private:
    struct Job;
    void unloadAllForSingleMode();

    World& world_;
    std::deque<std::unique_ptr<Job>> queue_;
    ThreadPriority backgroundLoadingPriority_ = ThreadPriority::Normal;
};

}  // namespace engine
