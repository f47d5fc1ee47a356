/*
 * Keeps a list of reusable clones for each template, with objectTemplates and pooledObjects
 * matched by index. A request takes the first resting clone or makes a new one. A return
 * deactivates the clone at once, and a routine moves it under the container and marks it free a
 * frame later. The isPooled flag alone decides whether a clone can be handed out, so it is set
 * last on return and cleared first on hand-out.
 */
#include "framework/resources/PoolObjectManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scene/Instantiate.h"

namespace BrumelGameEngine {

void PoolObjectManager::describe(engine::TypeInfo<PoolObjectManager>& t) {
    t.field("objectTemplates", &PoolObjectManager::objectTemplates)
        .field("amountToBuffer", &PoolObjectManager::amountToBuffer)
        .field("defaultBufferAmount", &PoolObjectManager::defaultBufferAmount)
        .field("containerObject", &PoolObjectManager::containerObject, engine::Usage::Runtime);
}

void PoolObjectManager::onCreate() {
    // A second manager stays inert: everything goes through the first one.
    if (instance_)
        return;
    // Set before the buffers are filled, because deactivating a new clone with autoPool looks the
    // pool up through Instance().
    instance_ = this;
    // Must exist before filling too: without a container, PoolObject deactivates a clone but never
    // marks it pooled.
    containerObject = &engine::createObject("ObjectPool", &transform());
    pooledObjects.assign(objectTemplates.size(), {});
    for (std::size_t i = 0; i < objectTemplates.size(); ++i) {
        // With three templates, amountToBuffer holding only 5 and a default of 3, the templates
        // get 5, 3 and 3 clones.
        const int count = i < amountToBuffer.size() ? amountToBuffer[i] : defaultBufferAmount;
        fillBuffer(i, count);
    }
}

// Empty template references are skipped, and the first of several templates with the same name
// wins.
int PoolObjectManager::findTemplate(std::string_view name) const {
    for (std::size_t i = 0; i < objectTemplates.size(); ++i)
        if (objectTemplates[i] && objectTemplates[i]->name() == name)
            return static_cast<int>(i);
    return -1;
}

// A count of 0 or less makes no clones. New ones become available only a frame later, since they
// go through the normal return.
void PoolObjectManager::fillBuffer(std::size_t templateIndex, int count) {
    if (!objectTemplates[templateIndex])
        return;
    for (int n = 0; n < count; ++n) {
        BrumelGameEngine::PoolObject& clone =
            InstantiatePoolObject(*objectTemplates[templateIndex]);
        PoolObject(clone.sceneObject());
        pooledObjects[templateIndex].emplace_back(clone);
    }
}

BrumelGameEngine::PoolObject& PoolObjectManager::InstantiatePoolObject(
    const engine::Template& original) {
    engine::SceneObject& clone = engine::instantiate(original);
    auto* pooled = clone.getComponent<BrumelGameEngine::PoolObject>();
    // A template may carry its own PoolObject with autoPool settings, which are kept; an added one
    // has autoPool off, so its clone comes back only through an explicit return or
    // RepoolAllObject.
    if (!pooled)
        pooled = &clone.addComponent<BrumelGameEngine::PoolObject>();
    // This name is how a return finds the clone's template; PoolObject ignores a clone whose name
    // matches none.
    pooled->poolName = original.name();
    pooled->isPooled = false;
    clone.setName(original.name());
    return *pooled;
}

engine::SceneObject* PoolObjectManager::GetObjectForType(std::string_view objectType,
                                                         bool onlyPooled) {
    const int index = findTemplate(objectType);
    if (index < 0)
        return nullptr;
    auto& list = pooledObjects[static_cast<std::size_t>(index)];
    for (const auto& entry : list) {
        BrumelGameEngine::PoolObject* pooled = entry.get();
        if (pooled && pooled->isPooled) {
            // Cleared before activation, so that hooks run by the activation cannot be handed this
            // same clone. Returning straight afterwards also means the loop never continues over a
            // list those hooks may have grown.
            pooled->isPooled = false;
            pooled->sceneObject().setActive(true);
            return &pooled->sceneObject();
        }
    }
    if (onlyPooled)
        return nullptr;
    BrumelGameEngine::PoolObject& clone =
        InstantiatePoolObject(*objectTemplates[static_cast<std::size_t>(index)]);
    clone.sceneObject().setActive(true);
    list.emplace_back(clone);
    return &clone.sceneObject();
}

void PoolObjectManager::PoolObject(engine::SceneObject& obj) {
    auto* pooled = obj.getComponent<BrumelGameEngine::PoolObject>();
    if (!pooled || pooled->isPooled)
        return;
    if (findTemplate(pooled->poolName) < 0)
        return;
    if (obj.activeSelf())
        obj.setActive(false);
    // A return that cannot finish leaves the clone inactive where it is, not pooled.
    if (!containerObject || obj.isDestroyRequested() || !isActiveAndEnabled())
        return;
    startRoutine(SetParentToPoolObject(pooled, 0, containerObject, false));
}

void PoolObjectManager::AddObjectToPool(engine::AssetRef<engine::Template> obj) {
    if (!obj || findTemplate(obj->name()) >= 0)
        return;
    objectTemplates.push_back(std::move(obj));
    // Each new template needs its own list at the same index, added before fillBuffer writes to
    // it.
    pooledObjects.emplace_back();
    fillBuffer(objectTemplates.size() - 1, defaultBufferAmount);
}

void PoolObjectManager::RepoolAllObject() {
    // There is no container before creation or on an inert second manager, so nothing is done
    // there.
    if (!containerObject)
        return;
    for (auto& list : pooledObjects) {
        // A clone that went with an unloaded scene is forgotten; the walk goes on, so that
        // the clones after it, and every later template's, still come back.
        std::erase_if(
            list, [](const engine::Ref<BrumelGameEngine::PoolObject>& entry) { return !entry; });
        // By index: a deactivation hook may ask the pool for a clone and grow the list.
        for (std::size_t i = 0; i < list.size(); ++i) {
            BrumelGameEngine::PoolObject* pooled = list[i].get();
            if (!pooled || pooled->isPooled)
                continue;
            engine::SceneObject& obj = pooled->sceneObject();
            if (obj.activeSelf())
                obj.setActive(false);
            if (isActiveAndEnabled())
                startRoutine(SetParentToPoolObject(pooled, 0, containerObject, false));
        }
    }
}

engine::Routine PoolObjectManager::SetParentToPoolObject(
    engine::Ref<BrumelGameEngine::PoolObject> obj, int /*index*/,
    engine::Ref<engine::SceneObject> parent, bool worldPositionStay) {
    // Until the next frame the clone still counts as handed out, so a request made meanwhile gets
    // another one.
    co_await engine::nextFrame();
    // The clone or the container may have been destroyed during the wait.
    if (!containerObject || !obj || !parent)
        co_return;
    obj->transform().setParent(&parent->transform(), worldPositionStay);
    // Set after the move, so a clone is never offered before it is under the container.
    obj->isPooled = true;
}

}  // namespace BrumelGameEngine
