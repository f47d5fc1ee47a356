#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "framework/core/BehaviourUtility.h"

namespace BrumelGameEngine::Utility {

// Base of every manager: one instance per type for the whole run, found or created on
// demand, kept across scene loads. A second manager of the same type destroys its own
// object when it is created (at the end of that frame; its creation hook still runs).
//
//   class SoundManager : public Singleton<SoundManager> { ... };
//   SoundManager::Instance()->PlaySound(clip);
//
// Managers override onCreate and call Singleton<T>::onCreate first.
template <typename T>
class Singleton : public engine::Behaviour {
    ENGINE_TYPE("BrumelGameEngine::Utility::Singleton", engine::Behaviour)
public:
    static T* Instance() { return BehaviourUtility::GetManager<T>(instance, true); }

    void onCreate() override {
        if (instance && static_cast<Singleton*>(instance.get()) != this) {
            engine::destroy(sceneObject());
        }
        BehaviourUtility::GetManager<T>(instance, true);
    }

protected:
    // Empty until the first manager is claimed; reads as empty again only if that manager's
    // world is gone (a new game world in tests).
    static inline engine::Ref<T> instance;
};

}  // namespace BrumelGameEngine::Utility
