/*
 * Runs a clone's countdown and reports its deactivation to the pool. Enabling refills the timer;
 * when it runs out the object is switched off, and the disable hook then returns it.
 */
#include "framework/resources/PoolObject.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "framework/resources/PoolObjectManager.h"

namespace BrumelGameEngine {

void PoolObject::describe(engine::TypeInfo<PoolObject>& t) {
    t.field("autoPool", &PoolObject::autoPool)
        .field("autoPoolAfter", &PoolObject::autoPoolAfter_)
        .field("poolName", &PoolObject::poolName, engine::Usage::Runtime)
        .field("isPooled", &PoolObject::isPooled, engine::Usage::Runtime)
        .field("timer", &PoolObject::timer, engine::Usage::Runtime);
}

void PoolObject::onEnabled() {
    timer = autoPoolAfter_;
}

void PoolObject::onFrame() {
    if (!autoPool || autoPoolAfter_ <= 0.0f || timer <= 0.0f)
        return;
    // At a time scale of 0.5, a life span of 2 lasts 8 real seconds.
    timer -= engine::Time::deltaTime() * engine::Time::timeScale();
    if (timer <= 0.0f)
        sceneObject().setActive(false);
}

void PoolObject::onDisabled() {
    // A clone already resting must not be returned twice.
    if (!autoPool || isPooled)
        return;
    if (PoolObjectManager* pool = PoolObjectManager::Instance())
        pool->PoolObject(sceneObject());
}

}  // namespace BrumelGameEngine
