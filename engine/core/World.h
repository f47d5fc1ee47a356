#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/HookList.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {

// The running game world: the loaded scenes, the lists of behaviours each frame pass
// visits, the routines, and deferred destruction. One world exists at a time (tests make a
// fresh one per case); engine code reaches it through World::current().
class World {
public:
    static constexpr std::string_view kKeptSceneName = "KeptAcrossLoads";

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& current();
    static World* currentOrNull();

    // ---- scenes ----
    // A new empty loaded scene. The first loaded scene becomes the active one.
    Scene& createScene(std::string name);
    // Takes an inert scene (built by the loader), makes it loaded and live.
    Scene& addLoadedScene(std::unique_ptr<Scene> scene);
    Scene* findScene(std::string_view name) const;
    std::vector<Scene*> loadedScenes() const;  // in load order, without the kept scene
    Scene* activeScene() const { return activeScene_; }
    bool setActiveScene(Scene& scene);
    // The scene where objects kept across single-mode loads live.
    Scene& keptScene();
    // Moves the root of `object`'s tree into the kept scene.
    void keepAcrossLoads(SceneObject& object);
    // Destroys every object of the scene (hooks run at once) and removes the scene.
    void unloadSceneNow(Scene& scene);

    // The scene new objects go to when no parent is given.
    Scene& sceneForNewObjects();

    // ---- look-ups over the loaded scenes (the kept scene included), depth first ----
    template <typename T>
    T* findObjectOfType(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
    // An active object by name, or by a path "Parent/Child" (leading '/' allowed).
    SceneObject* findObject(std::string_view nameOrPath) const;
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findObjectsWithTag(std::string_view tag) const;

    // ---- destruction ----
    // Deferred to the end of the frame; references keep resolving until then.
    void destroy(SceneObject& object);
    void destroy(Component& component);
    // At once. Only for callers that cannot wait for the frame to end.
    void destroyImmediate(SceneObject& object);
    void destroyImmediate(Component& component);
    // The end-of-frame flush point: runs onDisabled/onDestroyed and deletes.
    void flushDestroyed();

    // ---- frame passes (called by the frame loop) ----
    void runFirstFrameHooks();
    void runPhysicsStepHooks();
    void runFrameHooks();
    void runAfterFrameHooks();
    void broadcastAppPaused(bool paused);
    void broadcastFocusChanged(bool focused);
    void broadcastAppQuit();

    RoutineScheduler& routines() { return routines_; }

    void addSystem(FrameSystem& system);
    void removeSystem(FrameSystem& system);
    const std::vector<FrameSystem*>& systems() const { return systems_; }

    // Behaviours created and not yet destroyed.
    std::size_t behaviourCount() const { return allBehaviours_.size(); }

private:
    friend class Behaviour;
    friend class Scene;
    friend class SceneObject;

    // The lifecycle of behaviours, driven by their objects and scenes.
    void createBehaviour(Behaviour& behaviour);
    void refreshBehaviour(Behaviour& behaviour);
    void onObjectDeactivated(SceneObject& object);

    template <typename Fn>
    void forEachLiveObject(bool includeInactive, Fn&& fn) const;
    void runDestroyHooks(SceneObject& root);
    void runDestroyHooks(Component& component);
    void forgetBehaviourNow(Behaviour& behaviour);
    void setRunnable(Behaviour& behaviour, bool runnable);
    void compactLists();
    void deleteMarked(SceneObject& object);
    void deleteComponent(Component& component);
    template <typename Fn>
    void broadcast(const char* hook, Fn&& fn);

    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> keptScene_;
    Scene* activeScene_ = nullptr;

    std::vector<Behaviour*> firstFrameList_;
    HookList frameHooks_{4096};
    HookList physicsHooks_{1024};
    HookList afterFrameHooks_{1024};
    std::vector<Behaviour*> allBehaviours_;  // every created behaviour, for app events
    std::uint64_t nextCreationOrder_ = 1;
    bool listsNeedCompaction_ = false;

    std::vector<Ref<Object>> pendingDestroy_;
    std::vector<Ref<Object>> flushBatch_;

    RoutineScheduler routines_;
    std::vector<FrameSystem*> systems_;
};

// Shorthands for the current world.
inline void destroy(SceneObject& object) {
    World::current().destroy(object);
}
inline void destroy(Component& component) {
    World::current().destroy(component);
}
inline void destroyImmediate(SceneObject& object) {
    World::current().destroyImmediate(object);
}
inline void destroyImmediate(Component& component) {
    World::current().destroyImmediate(component);
}
// A new object in the active scene, or under `parent`.
SceneObject& createObject(std::string name, Transform* parent = nullptr);
template <typename T>
T* findObjectOfType(bool includeInactive = false) {
    return World::current().findObjectOfType<T>(includeInactive);
}

// ---- templates ----

template <typename Fn>
void World::forEachLiveObject(bool includeInactive, Fn&& fn) const {
    auto visit = [&](auto& self, SceneObject& o) -> bool {
        if (!includeInactive && !o.activeInHierarchy())
            return false;
        if (fn(o))
            return true;
        for (Transform* child : o.transform().children()) {
            if (self(self, *child->sceneObject()))
                return true;
        }
        return false;
    };
    for (const auto& scene : scenes_) {
        for (SceneObject* root : scene->rootObjects()) {
            if (visit(visit, *root))
                return;
        }
    }
    if (keptScene_) {
        for (SceneObject* root : keptScene_->rootObjects()) {
            if (visit(visit, *root))
                return;
        }
    }
}

template <typename T>
T* World::findObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    forEachLiveObject(includeInactive, [&](SceneObject& o) {
        found = o.getComponent<T>();
        return found != nullptr;
    });
    return found;
}

template <typename T>
std::vector<T*> World::findObjectsOfType(bool includeInactive) const {
    std::vector<T*> found;
    forEachLiveObject(includeInactive, [&](SceneObject& o) {
        o.getComponents<T>(found);
        return false;
    });
    return found;
}

}  // namespace engine
