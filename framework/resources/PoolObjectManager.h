#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeInfo.h"
#include "engine/scene/Template.h"
#include "framework/resources/PoolObject.h"

namespace BrumelGameEngine {

// The one object pool: clones of templates made once and handed out again and again, so
// that effects, bullets, coins and track chunks are not created and destroyed during play.
// Templates are known by their root object's name. A clone comes back by deactivation
// (autoPool) or by PoolObject(clone), and is free to hand out again one frame later, once it
// has moved under the "ObjectPool" container.
class PoolObjectManager : public engine::Behaviour {
    ENGINE_TYPE("BrumelGameEngine::PoolObjectManager", engine::Behaviour)
public:
    static void describe(engine::TypeInfo<PoolObjectManager>& t);

    // The first manager that reached its creation hook, while it exists.
    static PoolObjectManager* Instance() { return instance_.get(); }

    // Index i holds the clones of objectTemplates[i], in creation order, handed out or not.
    // The pool never destroys a clone; entries of clones destroyed with their scene read as
    // empty until RepoolAllObject drops them.
    std::vector<engine::AssetRef<engine::Template>> objectTemplates;
    std::vector<int> amountToBuffer;
    int defaultBufferAmount = 3;
    std::vector<std::vector<engine::Ref<BrumelGameEngine::PoolObject>>> pooledObjects;
    engine::Ref<engine::SceneObject> containerObject;

    void onCreate() override;

    // An active clone of the template named `objectType`: the first resting one, else a new
    // one (unless onlyPooled). None for a name no template has.
    engine::SceneObject* GetObjectForType(std::string_view objectType, bool onlyPooled);
    // Returns a handed-out clone to the pool.
    void PoolObject(engine::SceneObject& obj);
    // Registers a template at run time, with defaultBufferAmount clones; nothing if a
    // template of that name is already registered.
    void AddObjectToPool(engine::AssetRef<engine::Template> obj);
    // Returns every handed-out clone (the game calls it as a level scene starts unloading).
    // Clones destroyed with their scene are dropped from their lists on the way.
    void RepoolAllObject();

    BrumelGameEngine::PoolObject& InstantiatePoolObject(const engine::Template& original);
    engine::Routine SetParentToPoolObject(engine::Ref<BrumelGameEngine::PoolObject> obj, int index,
                                          engine::Ref<engine::SceneObject> parent,
                                          bool worldPositionStay);

private:
    int findTemplate(std::string_view name) const;
    void fillBuffer(std::size_t templateIndex, int count);

    static inline engine::Ref<PoolObjectManager> instance_;
};

}  // namespace BrumelGameEngine
