/*
 * Clones object trees in two phases and puts the result into a live scene. cloneTree first creates
 * every object and component while recording original-to-clone pairs, then copies fields with
 * references remapped through that record. The instantiate overloads do this in a temporary scene,
 * and place moves the clone to its target, parents it and awakens it last.
 */
#include "engine/scene/Instantiate.h"

#include <unordered_map>
#include <vector>

#include "engine/core/FieldIO.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/scene/Template.h"

namespace engine {
namespace {

// Maps originals to their clones; an object that is not in the map lies outside the tree and is
// returned unchanged.
class CloneMap : public CloneContext {
public:
    Object* remap(Object* original) const override {
        auto it = map_.find(original);
        return it == map_.end() ? original : it->second;
    }
    void add(const Object* original, Object* clone) { map_[original] = clone; }

private:
    std::unordered_map<const Object*, Object*> map_;
};

struct Pair {
    const SceneObject* original;
    SceneObject* clone;
};

// Creates the clones parent first, so each child has a parent to attach to, and leaves component
// fields for cloneTree to copy. The root's pair is the first one pushed.
void cloneStructure(const SceneObject& original, Scene& into, Transform* parent, CloneMap& map,
                    std::vector<Pair>& pairs) {
    SceneObject& clone = into.createObject(original.name(), parent);
    clone.setTag(original.tag());
    clone.setLayer(original.layer());
    clone.setActive(original.activeSelf());
    Transform& t = clone.transform();
    t.setLocalPosition(original.transform().localPosition());
    t.setLocalRotation(original.transform().localRotation());
    t.setLocalScale(original.transform().localScale());
    map.add(&original, &clone);
    pairs.push_back({&original, &clone});
    // Components are added in the original's order because cloneTree matches them by index.
    for (const auto& component : original.components()) {
        Component& copy = clone.addComponent(component->typeDesc());
        map.add(component.get(), &copy);
    }
    for (Transform* child : original.transform().children()) {
        cloneStructure(*child->sceneObject(), into, &t, map, pairs);
    }
}

}  // namespace

SceneObject& cloneTree(const SceneObject& original, Scene& into, Transform* parent) {
    CloneMap map;
    std::vector<Pair> pairs;
    cloneStructure(original, into, parent, map, pairs);
    // Fields are copied once every clone exists, so references inside the tree can be remapped.
    for (const Pair& pair : pairs) {
        const auto& from = pair.original->components();
        const auto& to = pair.clone->components();
        for (std::size_t i = 0; i < from.size() && i < to.size(); ++i) {
            copyFields(from[i]->typeDesc(), static_cast<Object*>(to[i].get()),
                       static_cast<const Object*>(from[i].get()), map);
        }
    }
    return *pairs.front().clone;
}

namespace {

// Moves a finished clone out of its staging scene to where it belongs and brings it alive.
SceneObject& place(SceneObject& clone, Transform* parent, bool keepWorldPlacement) {
    // The parent's scene wins; without a parent, or with one that is in no scene, the clone goes
    // to the world's scene for new objects.
    Scene* target = parent && parent->sceneObject() ? parent->sceneObject()->scene() : nullptr;
    if (!target)
        target = &World::current().sceneForNewObjects();
    target->adopt(clone);
    if (parent)
        clone.transform().setParent(parent, keepWorldPlacement);
    // Comes last so that hooks see the clone in its final scene and under its final parent.
    target->awakenTree(clone);
    return clone;
}

}  // namespace

// Clones are built in an inert staging scene so that no hook sees a half-copied clone.

SceneObject& instantiate(const SceneObject& original, Transform* parent) {
    Scene staging("staging");
    // place must run before staging is destroyed at the end of this function; adoption is what
    // keeps the returned reference valid.
    return place(cloneTree(original, staging, nullptr), parent, false);
}

SceneObject& instantiate(const Template& original, Transform* parent) {
    return instantiate(original.root(), parent);
}

SceneObject& instantiate(const Template& original, glm::vec3 position, glm::quat rotation,
                         Transform* parent) {
    Scene staging("staging");
    SceneObject& clone = cloneTree(original.root(), staging, nullptr);
    // The clone has no parent yet, so these are world values. Passing true to place keeps them:
    // under an unrotated, unscaled parent at x = 10, position x = 12 becomes local x = 2.
    clone.transform().setPosition(position);
    clone.transform().setRotation(rotation);
    return place(clone, parent, true);
}

}  // namespace engine
