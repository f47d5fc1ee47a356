#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/TypeMacros.h"

namespace engine {

class Scene;
class TypeDesc;

// A named node of a scene: a transform, an activation flag, a tag, a physics layer and the
// components attached to it. Scenes own their objects; code keeps Ref<SceneObject>.
class SceneObject : public Object {
    ENGINE_ROOT_TYPE("engine::SceneObject")
public:
    static constexpr std::string_view kUntagged = "Untagged";

    ~SceneObject() override;
    static void describe(TypeInfo<SceneObject>& t);

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);  // 0 to 31; others are clamped

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    // Own flag, and whether this object and all its parents are active.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // Adds a component. For behaviours on an active object of a loaded scene, onCreate
    // (and onEnabled) run before this returns.
    template <typename T>
    T& addComponent();
    Component& addComponent(const TypeDesc& type);

    template <typename T>
    T* getComponent() const;
    Component* getComponent(const TypeDesc& type) const;
    template <typename T>
    void getComponents(std::vector<T*>& out) const;

    // Search this object, then its children depth first (or its parents). Inactive objects
    // are skipped unless includeInactive.
    template <typename T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    T* getComponentInParent(bool includeInactive = false) const;
    template <typename T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Child by name, or a path of names separated by '/'.
    SceneObject* findChild(std::string_view path) const;

    // Path from the scene root, "/Parent/Child".
    std::string path() const;

private:
    friend class Scene;
    friend class World;
    friend void onTransformParentChanged(SceneObject& owner, Transform* oldParent);

    SceneObject(std::string name, Scene& scene);

    void addComponentInternal(std::unique_ptr<Component> component);
    void refreshActiveInHierarchy();
    template <typename T, typename Fn>
    static bool visitDepthFirst(const SceneObject& root, bool includeInactive, Fn&& fn);

    std::string name_;
    std::string tag_{kUntagged};
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    Transform transform_{this};
    Scene* scene_ = nullptr;
    std::size_t sceneIndex_ = 0;  // position in the scene's object list
    std::vector<std::unique_ptr<Component>> components_;
};

// ---- templates ----

template <typename T>
T& SceneObject::addComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    typeOf<T>();  // describes the type (and its hooks) before the first instance runs
    auto component = std::make_unique<T>();
    T& ref = *component;
    addComponentInternal(std::move(component));
    return ref;
}

template <typename T>
T* SceneObject::getComponent() const {
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get()))
            return t;
    }
    return nullptr;
}

template <typename T>
void SceneObject::getComponents(std::vector<T*>& out) const {
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get()))
            out.push_back(t);
    }
}

template <typename T, typename Fn>
bool SceneObject::visitDepthFirst(const SceneObject& root, bool includeInactive, Fn&& fn) {
    if (!includeInactive && !root.activeInHierarchy())
        return false;
    if (fn(root))
        return true;
    for (Transform* child : root.transform().children()) {
        if (visitDepthFirst<T>(*child->sceneObject(), includeInactive, fn))
            return true;
    }
    return false;
}

template <typename T>
T* SceneObject::getComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    visitDepthFirst<T>(*this, includeInactive, [&](const SceneObject& o) {
        found = o.getComponent<T>();
        return found != nullptr;
    });
    return found;
}

template <typename T>
void SceneObject::getComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    visitDepthFirst<T>(*this, includeInactive, [&](const SceneObject& o) {
        o.getComponents<T>(out);
        return false;
    });
}

template <typename T>
T* SceneObject::getComponentInParent(bool includeInactive) const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        const SceneObject* o = t->sceneObject();
        if (!includeInactive && !o->activeInHierarchy())
            continue;
        if (T* found = o->getComponent<T>())
            return found;
    }
    return nullptr;
}

template <typename T>
T* Component::getComponent() const {
    return owner_->getComponent<T>();
}

}  // namespace engine
