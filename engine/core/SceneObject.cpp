/*
 * Implements a scene object's active state, its components and its path lookups. The active state
 * is cached per object and recomputed downwards from the point of change, and in a loaded scene
 * each change is passed to the world so that behaviours are created or refreshed. Reparenting ends
 * in onTransformParentChanged, which first corrects scene and root membership and then the active
 * state.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeDesc.h"
#include "engine/core/World.h"

namespace engine {

SceneObject::SceneObject(std::string name, Scene& scene) : name_(std::move(name)), scene_(&scene) {}

// Destroys the components last added first.
SceneObject::~SceneObject() {
    // Components go before the transform so that their destructors still see the object.
    while (!components_.empty())
        components_.pop_back();
}

void SceneObject::describe(TypeInfo<SceneObject>& t) {
    t.method("SetActive", &SceneObject::setActive);
}

void SceneObject::setLayer(int layer) {
    // Out-of-range layers are pulled to the nearest end: 40 becomes 31 and -3 becomes 0.
    layer_ = std::clamp(layer, 0, 31);
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active)
        return;
    activeSelf_ = active;
    // Under an inactive parent only the object's own flag changes; the refresh finds the same
    // combined state and stops.
    refreshActiveInHierarchy();
}

void SceneObject::refreshActiveInHierarchy() {
    const Transform* parent = transform_.parent();
    const bool nowActive = activeSelf_ && (!parent || parent->sceneObject()->activeInHierarchy_);
    // A child's state depends on its own flag and this cached one, so if this is unchanged the
    // subtree needs no visit.
    if (nowActive == activeInHierarchy_)
        return;
    // Stored before the walk below, because the children read it from their parent.
    activeInHierarchy_ = nowActive;
    if (scene_ && scene_->isLoaded()) {
        World& world = World::current();
        // Index loops: hooks may add components or children while we walk.
        for (std::size_t i = 0; i < components_.size(); ++i) {
            auto* behaviour = dynamic_cast<Behaviour*>(components_[i].get());
            if (!behaviour)
                continue;
            // A behaviour added while its object was inactive is created on the first activation;
            // later changes only refresh it.
            if (nowActive && !behaviour->created_) {
                world.createBehaviour(*behaviour);
            } else {
                world.refreshBehaviour(*behaviour);
            }
        }
        if (!nowActive)
            world.onObjectDeactivated(*this);
    }
    for (int i = 0; i < transform_.childCount(); ++i) {
        transform_.child(i)->sceneObject()->refreshActiveInHierarchy();
    }
}

Component& SceneObject::addComponent(const TypeDesc& type) {
    std::unique_ptr<Component> component = type.create();
    if (!component)
        throw std::logic_error("type " + type.name() + " cannot be added to an object");
    Component& ref = *component;
    addComponentInternal(std::move(component));
    return ref;
}

void SceneObject::addComponentInternal(std::unique_ptr<Component> component) {
    component->owner_ = this;
    Component* raw = component.get();
    // The component is in the list, with its owner set, before its creation hooks can run, so they
    // can already find it through the object.
    components_.push_back(std::move(component));
    auto* behaviour = dynamic_cast<Behaviour*>(raw);
    if (behaviour && scene_ && scene_->isLoaded() && activeInHierarchy_) {
        World::current().createBehaviour(*behaviour);
    }
}

// Returns the first match in the order of adding, or null when there is none.
Component* SceneObject::getComponent(const TypeDesc& type) const {
    for (const auto& c : components_) {
        if (c->typeDesc().isA(type))
            return c.get();
    }
    return nullptr;
}

// Walks one name per step and skips empty ones, so "A//B" equals "A/B", and an empty path gives
// this object. Among children with the same name only the first is followed, with no backtracking
// if the rest of the path fails below it.
SceneObject* SceneObject::findChild(std::string_view path) const {
    const SceneObject* current = this;
    while (!path.empty() && current) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (name.empty())
            continue;
        const SceneObject* next = nullptr;
        for (Transform* child : current->transform_.children()) {
            if (child->sceneObject()->name() == name) {
                next = child->sceneObject();
                break;
            }
        }
        current = next;
    }
    return const_cast<SceneObject*>(current);
}

std::string SceneObject::path() const {
    std::string result = "/" + name_;
    // Built from the leaf upwards by prepending: "/C", then "/B/C", then "/A/B/C".
    for (const Transform* t = transform_.parent(); t; t = t->parent()) {
        result = "/" + t->sceneObject()->name() + result;
    }
    return result;
}

// Keeps scene membership, the scene's root list and activation in step with the hierarchy.
void onTransformParentChanged(SceneObject& object, Transform* oldParent) {
    Transform* newParent = object.transform().parent();
    Scene* scene = object.scene();
    // No old parent means the object was a root until now. A move between two parents in one scene
    // touches no root list.
    if (!oldParent && scene)
        scene->removeRoot(object);
    if (newParent) {
        Scene* parentScene = newParent->sceneObject()->scene();
        if (parentScene && parentScene != scene) {
            parentScene->moveTreeHere(object);
        }
    } else if (scene) {
        scene->addRoot(object);
    }
    // Comes last because it reads the new parent's state and uses the object's scene to decide
    // whether hooks run.
    object.refreshActiveInHierarchy();
}

}  // namespace engine
