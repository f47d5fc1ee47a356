#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class SceneObject;
class Transform;

// A set of scene objects with a name. A loaded scene belongs to the world and its objects
// are live (their hooks run); a scene that is not loaded, such as the tree held by a
// template, is inert data.
class Scene : public Object {
public:
    explicit Scene(std::string name, bool live = false);
    ~Scene() override;

    const std::string& name() const { return name_; }
    bool isLoaded() const { return live_; }
    // The file the scene was read from, if any (for messages).
    const std::string& sourceFile() const { return sourceFile_; }
    void setSourceFile(std::string file) { sourceFile_ = std::move(file); }

    // A new active object at the root, or under `parent` (which must belong to this scene).
    SceneObject& createObject(std::string name, Transform* parent = nullptr);

    std::span<SceneObject* const> rootObjects() const { return roots_; }

    // The object at "/Root/Child" (leading '/' optional); with activeOnly, the first such
    // object that is active in the hierarchy.
    SceneObject* findByPath(std::string_view path, bool activeOnly = false) const;
    std::size_t objectCount() const { return objects_.size(); }

    // Moves the tree under `root` (and its ownership) into this scene, as a root.
    void adopt(SceneObject& root);
    // Moves the tree's ownership only; the caller fixes up the hierarchy.
    void moveTreeHere(SceneObject& root);

    // Turns an inert scene live: behaviours of active objects get onCreate/onEnabled, roots
    // in order, depth first.
    void goLive();

    // In a loaded scene: creates the behaviours of the active objects of a tree that has just
    // arrived from an inert scene (clones, loaded trees). Does nothing in an inert scene.
    void awakenTree(SceneObject& root);

    // Objects a scene file marks as kept across loads; the world moves them once the scene is live.
    void markKeptOnLoad(SceneObject& object);
    std::vector<SceneObject*> takeKeptOnLoad();

    // Deletes every object now, without hooks (inert scenes, world teardown).
    void clearWithoutHooks();

private:
    friend class SceneObject;
    friend class World;
    friend void onTransformParentChanged(SceneObject& owner, Transform* oldParent);

    void addRoot(SceneObject& object, int index = -1);
    void removeRoot(SceneObject& object);
    // Deletes `root` and its descendants (children first). Hooks have run already.
    void deleteTree(SceneObject& root);
    std::unique_ptr<SceneObject> take(SceneObject& object);
    void insert(std::unique_ptr<SceneObject> object);

    std::string name_;
    std::string sourceFile_;
    bool live_ = false;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<SceneObject*> roots_;
    std::vector<ObjectId> keptOnLoad_;
};

}  // namespace engine
