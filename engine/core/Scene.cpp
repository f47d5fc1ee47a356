/*
 * Owns a scene's objects and tracks which of them are roots. objects_ holds ownership in no
 * particular order, and each object stores its slot in sceneIndex_; roots_ is a separate, ordered
 * list of plain pointers. Ownership moves through take and insert, while root membership follows
 * the hierarchy through addRoot and removeRoot. Once the scene is live, awakenTree creates the
 * behaviours of active objects.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

Scene::Scene(std::string name, bool live) : name_(std::move(name)), live_(live) {
    objects_.reserve(16);
}

Scene::~Scene() {
    clearWithoutHooks();
}

// The object is filed as a root first; setting a parent then takes it off the root list through
// the hierarchy hook.
SceneObject& Scene::createObject(std::string name, Transform* parent) {
    std::unique_ptr<SceneObject> object(new SceneObject(std::move(name), *this));
    SceneObject& ref = *object;
    insert(std::move(object));
    addRoot(ref);
    if (parent)
        ref.transform().setParent(parent, false);
    return ref;
}

SceneObject* Scene::findByPath(std::string_view path, bool activeOnly) const {
    while (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    if (path.empty())
        return nullptr;
    const auto slash = path.find('/');
    // "/A/B/C" looks for roots named "A" and hands "B/C" to findChild. Roots may share a name, so
    // a failed or inactive match moves on to the next root.
    const std::string_view rootName = path.substr(0, slash);
    for (SceneObject* root : roots_) {
        if (root->name() != rootName)
            continue;
        SceneObject* found =
            slash == std::string_view::npos ? root : root->findChild(path.substr(slash + 1));
        if (found && (!activeOnly || found->activeInHierarchy()))
            return found;
    }
    return nullptr;
}

void Scene::addRoot(SceneObject& object, int index) {
    // Adding a root twice is harmless, and its existing position is kept.
    if (std::find(roots_.begin(), roots_.end(), &object) != roots_.end())
        return;
    if (index < 0 || index > static_cast<int>(roots_.size())) {
        roots_.push_back(&object);
    } else {
        roots_.insert(roots_.begin() + index, &object);
    }
}

void Scene::removeRoot(SceneObject& object) {
    std::erase(roots_, &object);
}

void Scene::insert(std::unique_ptr<SceneObject> object) {
    object->scene_ = this;
    object->sceneIndex_ = objects_.size();
    objects_.push_back(std::move(object));
}

// Removes in constant time by moving the last object into the gap: taking slot 1 of 5 puts the
// object from slot 4 there and updates its index. The object must belong to this scene, or its
// index refers to another list.
std::unique_ptr<SceneObject> Scene::take(SceneObject& object) {
    const std::size_t index = object.sceneIndex_;
    std::unique_ptr<SceneObject> taken = std::move(objects_[index]);
    // The last slot needs no filling; moving it onto itself would leave a null entry to
    // dereference.
    if (index + 1 != objects_.size()) {
        objects_[index] = std::move(objects_.back());
        objects_[index]->sceneIndex_ = index;
    }
    objects_.pop_back();
    taken->scene_ = nullptr;
    return taken;
}

void Scene::moveTreeHere(SceneObject& root) {
    Scene* from = root.scene_;
    if (from == this)
        return;
    // Must happen before the move, while the old scene is still known.
    if (from && !root.transform().parent())
        from->removeRoot(root);
    auto move = [&](auto& self, SceneObject& o) -> void {
        if (o.scene_) {
            insert(o.scene_->take(o));
        } else {
            o.scene_ = this;
        }
        for (Transform* child : o.transform().children())
            self(self, *child->sceneObject());
    };
    move(move, root);
}

void Scene::adopt(SceneObject& root) {
    if (root.scene_ != this) {
        moveTreeHere(root);
    } else if (!root.transform().parent()) {
        return;
    }
    if (root.transform().parent()) {
        // Detach from a parent in another scene; the hierarchy hook files it as a root.
        root.transform().setParent(nullptr, true);
    } else {
        addRoot(root);
    }
}

void Scene::goLive() {
    if (live_)
        return;
    // Set before the walk, because awakenTree returns at once in an inert scene.
    live_ = true;
    // A copy, since creation hooks may add or remove roots during the loop.
    const std::vector<SceneObject*> roots = roots_;
    for (SceneObject* root : roots)
        awakenTree(*root);
}

void Scene::awakenTree(SceneObject& root) {
    // Inactive branches are skipped; refreshActiveInHierarchy creates their behaviours when they
    // are first activated.
    if (!live_ || !root.activeInHierarchy())
        return;
    World& world = World::current();
    // Index loops: creation hooks may add components and children as we go.
    for (std::size_t i = 0; i < root.components_.size(); ++i) {
        auto* behaviour = dynamic_cast<Behaviour*>(root.components_[i].get());
        if (behaviour && !behaviour->hasBeenCreated())
            world.createBehaviour(*behaviour);
    }
    for (int i = 0; i < root.transform().childCount(); ++i) {
        awakenTree(*root.transform().child(i)->sceneObject());
    }
}

void Scene::markKeptOnLoad(SceneObject& object) {
    keptOnLoad_.push_back(object.id());
}

std::vector<SceneObject*> Scene::takeKeptOnLoad() {
    std::vector<SceneObject*> result;
    for (ObjectId id : keptOnLoad_) {
        // Ids are stored instead of pointers, so an object deleted since it was marked simply
        // drops out.
        if (auto* o = dynamic_cast<SceneObject*>(Object::resolve(id)))
            result.push_back(o);
    }
    keptOnLoad_.clear();
    return result;
}

void Scene::deleteTree(SceneObject& root) {
    if (root.scene_ != this)
        return;
    if (!root.transform().parent())
        removeRoot(root);
    // The order is gathered before anything is deleted, as deletion changes the child lists. A
    // root A with children B and C gives B, C, A.
    std::vector<SceneObject*> order;
    auto collect = [&](auto& self, SceneObject& o) -> void {
        for (Transform* child : o.transform().children())
            self(self, *child->sceneObject());
        order.push_back(&o);
    };
    collect(collect, root);
    for (SceneObject* o : order)
        take(*o).reset();
}

void Scene::clearWithoutHooks() {
    roots_.clear();
    // Children first keeps every transform's parent alive while it detaches.
    while (!objects_.empty()) {
        SceneObject* leaf = objects_.back().get();
        while (leaf->transform().childCount() > 0)
            leaf = leaf->transform().child(0)->sceneObject();
        take(*leaf).reset();
    }
}

}  // namespace engine
