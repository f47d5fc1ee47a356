/*
 * Owns the loaded scenes and drives each behaviour from creation through the frame passes to
 * deletion. createBehaviour registers a behaviour and fires onCreate, refreshBehaviour turns its
 * enabled and hierarchy state into onEnabled or onDisabled, and setRunnable mirrors the outcome
 * into the three hook lists. Deferred destruction has two steps: destroy only marks and queues,
 * and flushDestroyed later runs the hooks and deletes. The lists hold raw pointers, so while the
 * world runs, behaviours are taken out of them before their memory is freed.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>

#include "engine/core/HookCall.h"
#include "engine/core/Log.h"
#include "engine/core/TypeDesc.h"

namespace engine {
namespace {

World* g_current = nullptr;

// Visits a parent before its children. The child count is read again at each step, so a child that
// fn appends is visited too. fn must not delete the object it is given, because its transform is
// read afterwards.
template <typename Fn>
void forEachInTree(SceneObject& root, Fn&& fn) {
    fn(root);
    for (int i = 0; i < root.transform().childCount(); ++i) {
        forEachInTree(*root.transform().child(i)->sceneObject(), fn);
    }
}

}  // namespace

World::World() {
    // Checked before g_current is touched: a constructor that throws never runs the destructor, so
    // the first world stays current.
    if (g_current)
        throw std::logic_error("only one engine::World may exist at a time");
    g_current = this;
    firstFrameList_.reserve(256);
    allBehaviours_.reserve(1024);
    pendingDestroy_.reserve(64);
    flushBatch_.reserve(64);
}

World::~World() {
    // Tear down without hooks: the game is gone, only memory is released.
    routines_.clear();
    for (auto& scene : scenes_)
        scene->clearWithoutHooks();
    if (keptScene_)
        keptScene_->clearWithoutHooks();
    scenes_.clear();
    keptScene_.reset();
    // Cleared last, so code that runs while the scenes are being freed can still reach the world.
    g_current = nullptr;
}

World& World::current() {
    if (!g_current)
        throw std::logic_error("no engine::World exists");
    return *g_current;
}

World* World::currentOrNull() {
    return g_current;
}

// ---- scenes ----

Scene& World::createScene(std::string name) {
    scenes_.push_back(std::make_unique<Scene>(std::move(name), true));
    // The raw pointer survives growth of scenes_, since the vector moves the unique_ptrs and not
    // the scenes themselves.
    if (!activeScene_)
        activeScene_ = scenes_.back().get();
    return *scenes_.back();
}

Scene& World::addLoadedScene(std::unique_ptr<Scene> scene) {
    Scene& ref = *scene;
    scenes_.push_back(std::move(scene));
    if (!activeScene_)
        activeScene_ = &ref;
    // The scene is already listed, and possibly active, at this point, so code run by goLive can
    // find it.
    ref.goLive();
    // If two kept objects share a tree, the first call moves the whole tree and the second finds
    // it already moved.
    for (SceneObject* kept : ref.takeKeptOnLoad())
        keepAcrossLoads(*kept);
    return ref;
}

Scene* World::findScene(std::string_view name) const {
    for (const auto& scene : scenes_) {
        if (scene->name() == name)
            return scene.get();
    }
    return nullptr;
}

std::vector<Scene*> World::loadedScenes() const {
    std::vector<Scene*> result;
    for (const auto& scene : scenes_)
        result.push_back(scene.get());
    return result;
}

// Accepts only scenes held in scenes_. The kept scene is refused with false, and the active scene
// stays as it was.
bool World::setActiveScene(Scene& scene) {
    for (const auto& s : scenes_) {
        if (s.get() == &scene) {
            activeScene_ = &scene;
            return true;
        }
    }
    return false;
}

Scene& World::keptScene() {
    if (!keptScene_)
        keptScene_ = std::make_unique<Scene>(std::string(kKeptSceneName), true);
    return *keptScene_;
}

// Climbs to the topmost parent so that the tree moves in one piece: keeping C in A/B/C moves A and
// everything under it.
void World::keepAcrossLoads(SceneObject& object) {
    SceneObject* root = &object;
    while (root->transform().parent())
        root = root->transform().parent()->sceneObject();
    Scene& kept = keptScene();
    if (root->scene() != &kept)
        kept.adopt(*root);
}

void World::unloadSceneNow(Scene& scene) {
    // A copy, because destruction hooks may add or remove root objects while the loops below run.
    const std::vector<SceneObject*> roots(scene.rootObjects().begin(), scene.rootObjects().end());
    // The whole scene is marked before the first hook runs, so a hook that calls destroy on
    // another of these objects returns early instead of queueing it.
    for (SceneObject* root : roots) {
        forEachInTree(*root, [](SceneObject& o) {
            o.markDestroyRequested();
            for (auto& c : o.components())
                c->markDestroyRequested();
        });
    }
    for (SceneObject* root : roots)
        runDestroyHooks(*root);
    // Destruction hooks may have put new objects into this scene; they go with it, and no
    // list may keep pointing at them.
    for (SceneObject* root : scene.rootObjects()) {
        forEachInTree(*root, [this](SceneObject& o) {
            for (auto& c : o.components()) {
                if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                    routines_.stopAllOwnedBy(b->id());
                    setRunnable(*b, false);
                    b->dying_ = true;
                }
            }
        });
    }
    // Must come before the scene is cleared: compactLists reads flags inside each behaviour, so
    // they all have to be alive still.
    compactLists();
    scene.clearWithoutHooks();
    std::erase_if(scenes_, [&](const auto& s) { return s.get() == &scene; });
    // Only the address is compared here, as the scene itself is already freed. The earliest loaded
    // scene left takes over, or none.
    if (activeScene_ == &scene)
        activeScene_ = scenes_.empty() ? nullptr : scenes_.front().get();
}

Scene& World::sceneForNewObjects() {
    // createScene makes the new scene active when there is none, so the next call returns that
    // same scene instead of making another.
    return activeScene_ ? *activeScene_ : createScene("Untitled");
}

SceneObject& createObject(std::string name, Transform* parent) {
    World& world = World::current();
    Scene& scene = parent && parent->sceneObject() && parent->sceneObject()->scene()
                       ? *parent->sceneObject()->scene()
                       : world.sceneForNewObjects();
    return scene.createObject(std::move(name), parent);
}

// ---- look-ups ----

SceneObject* World::findObject(std::string_view nameOrPath) const {
    // Leading slashes do not force a path search: "/Menu" becomes "Menu" and matches by name at
    // any depth, while "/Menu/Play" still holds a slash and is resolved as a path.
    while (!nameOrPath.empty() && nameOrPath.front() == '/')
        nameOrPath.remove_prefix(1);
    if (nameOrPath.find('/') != std::string_view::npos) {
        for (const auto& scene : scenes_) {
            if (SceneObject* found = scene->findByPath(nameOrPath, true))
                return found;
        }
        return keptScene_ ? keptScene_->findByPath(nameOrPath, true) : nullptr;
    }
    SceneObject* found = nullptr;
    // Returning true ends the walk, so the first match in depth-first order wins. Passing false
    // skips an inactive object together with its whole subtree.
    forEachLiveObject(false, [&](SceneObject& o) {
        if (o.name() != nameOrPath)
            return false;
        found = &o;
        return true;
    });
    return found;
}

SceneObject* World::findWithTag(std::string_view tag) const {
    SceneObject* found = nullptr;
    forEachLiveObject(false, [&](SceneObject& o) {
        if (!o.compareTag(tag))
            return false;
        found = &o;
        return true;
    });
    return found;
}

std::vector<SceneObject*> World::findObjectsWithTag(std::string_view tag) const {
    std::vector<SceneObject*> found;
    forEachLiveObject(false, [&](SceneObject& o) {
        if (o.compareTag(tag))
            found.push_back(&o);
        return false;
    });
    return found;
}

// ---- behaviours ----

void World::createBehaviour(Behaviour& b) {
    if (b.created_)
        return;
    b.created_ = true;
    b.creationOrder_ = nextCreationOrder_++;
    const std::uint32_t hooks = b.typeDesc().hooks();
    b.hooks_ = hooks;
    allBehaviours_.push_back(&b);
    // A behaviour without a first-frame hook counts as started at once and can join the hook lists
    // as soon as it is active. The others wait for runFirstFrameHooks.
    if (hooks & kHookFirstFrame) {
        firstFrameList_.push_back(&b);
    } else {
        b.started_ = true;
    }
    // A creation hook that throws leaves its behaviour created: the rest of the object, the
    // scene being loaded and this behaviour's own enable go on.
    callHook(&b, "onCreate", [&b] { b.onCreate(); });
    refreshBehaviour(b);
}

void World::refreshBehaviour(Behaviour& b) {
    const bool shouldBeActive =
        b.created_ && !b.dying_ && b.enabled_ && b.sceneObject().activeInHierarchy();
    if (shouldBeActive != b.notifiedActive_) {
        // Stored before the hook is called, so a nested refresh started by the hook compares
        // against the new state and does not report the same change twice.
        b.notifiedActive_ = shouldBeActive;
        setRunnable(b, shouldBeActive && b.started_);
        if (shouldBeActive) {
            callHook(&b, "onEnabled", [&b] { b.onEnabled(); });
        } else {
            callHook(&b, "onDisabled", [&b] { b.onDisabled(); });
        }
    }
    // Reads the fields again, because the hook may have changed them. If onEnabled led to a nested
    // refresh that turned the behaviour off, this keeps it out of the lists.
    setRunnable(b, b.notifiedActive_ && b.started_);
}

// runnable_ mirrors list membership, so repeated calls with the same value neither add nor remove
// twice. hooks_ and creationOrder_ must be set before the first call and stay unchanged, since
// removal looks the behaviour up with the same order it was added with.
void World::setRunnable(Behaviour& b, bool runnable) {
    if (b.runnable_ == runnable)
        return;
    b.runnable_ = runnable;
    const std::pair<std::uint32_t, HookList*> lists[] = {{kHookFrame, &frameHooks_},
                                                         {kHookPhysicsStep, &physicsHooks_},
                                                         {kHookAfterFrame, &afterFrameHooks_}};
    for (const auto& [hook, list] : lists) {
        if (!(b.hooks_ & hook))
            continue;
        if (runnable) {
            list->add(b, b.creationOrder_);
        } else {
            list->remove(b, b.creationOrder_);
        }
    }
}

void World::onObjectDeactivated(SceneObject& object) {
    for (const auto& c : object.components()) {
        if (dynamic_cast<Behaviour*>(c.get()))
            routines_.stopAllOwnedBy(c->id());
    }
}

// ---- frame passes ----

void World::runFirstFrameHooks() {
    // The count is fixed up front, so behaviours created by these hooks wait for the next pass.
    // Inactive entries stay in the list until a pass finds them active.
    const std::size_t count = firstFrameList_.size();
    bool removed = false;
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = firstFrameList_[i];
        if (!b || !b->notifiedActive_)
            continue;
        // Nulled instead of erased, so that later entries keep their index during the loop.
        firstFrameList_[i] = nullptr;
        removed = true;
        // Done before the hook: if onFirstFrame disables its behaviour, the removal from the hook
        // lists comes last and stands.
        b->started_ = true;
        setRunnable(*b, true);
        callHook(b, "onFirstFrame", [b] { b->onFirstFrame(); });
    }
    if (removed)
        std::erase(firstFrameList_, nullptr);
}

// This pass and the two below need no check of active or started state, since setRunnable lists
// only behaviours that meet both.
void World::runPhysicsStepHooks() {
    physicsHooks_.run(
        [](Behaviour& b) { callHook(&b, "onPhysicsStep", [&b] { b.onPhysicsStep(); }); });
}

void World::runFrameHooks() {
    frameHooks_.run([](Behaviour& b) { callHook(&b, "onFrame", [&b] { b.onFrame(); }); });
}

void World::runAfterFrameHooks() {
    afterFrameHooks_.run(
        [](Behaviour& b) { callHook(&b, "onAfterFrame", [&b] { b.onAfterFrame(); }); });
}

template <typename Fn>
void World::broadcast(const char* hook, Fn&& fn) {
    const std::size_t count = allBehaviours_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = allBehaviours_[i];
        // Slots may be null after forgetBehaviourNow. started_ is not checked, so an active
        // behaviour can hear an app event before its onFirstFrame.
        if (b && b->notifiedActive_)
            callHook(b, hook, [&] { fn(*b); });
    }
}

void World::broadcastAppPaused(bool paused) {
    broadcast("onAppPaused", [paused](Behaviour& b) { b.onAppPaused(paused); });
}
void World::broadcastFocusChanged(bool focused) {
    broadcast("onFocusChanged", [focused](Behaviour& b) { b.onFocusChanged(focused); });
}
void World::broadcastAppQuit() {
    broadcast("onAppQuit", [](Behaviour& b) { b.onAppQuit(); });
}

void World::addSystem(FrameSystem& system) {
    if (std::find(systems_.begin(), systems_.end(), &system) != systems_.end())
        return;
    // After every system of the same or a lower order, so equal orders keep joining order.
    const auto at = std::find_if(systems_.begin(), systems_.end(), [&](const FrameSystem* other) {
        return other->frameOrder() > system.frameOrder();
    });
    // With orders 0, 10 and 20, a new 10 lands just before the 20. The pointer is not owned, so a
    // system must be removed before it dies.
    systems_.insert(at, &system);
}

void World::removeSystem(FrameSystem& system) {
    std::erase(systems_, &system);
}

// ---- destruction ----

void World::destroy(SceneObject& object) {
    if (object.isDestroyRequested())
        return;
    forEachInTree(object, [](SceneObject& o) {
        o.markDestroyRequested();
        for (auto& c : o.components())
            c->markDestroyRequested();
    });
    // Queued as a Ref because the object may be deleted by another route before the flush.
    pendingDestroy_.push_back(Ref<Object>(&object));
}

void World::destroy(Component& component) {
    if (component.isDestroyRequested())
        return;
    component.markDestroyRequested();
    pendingDestroy_.push_back(Ref<Object>(&component));
}

void World::runDestroyHooks(Component& component) {
    auto* b = dynamic_cast<Behaviour*>(&component);
    if (!b || b->dying_)
        return;
    routines_.stopAllOwnedBy(b->id());
    // Set before the hooks, so a refresh they cause cannot enable the behaviour again. It also
    // keeps the hooks from running twice when a component and its object are both queued.
    b->dying_ = true;
    setRunnable(*b, false);
    if (b->notifiedActive_) {
        b->notifiedActive_ = false;
        callHook(b, "onDisabled", [b] { b->onDisabled(); });
    }
    if (b->created_)
        callHook(b, "onDestroyed", [b] { b->onDestroyed(); });
}

void World::runDestroyHooks(SceneObject& root) {
    if (!root.scene() || !root.scene()->isLoaded())
        return;
    forEachInTree(root, [this](SceneObject& o) {
        // Indexed, with the size read each time, because a hook may add components and make the
        // vector reallocate.
        for (std::size_t i = 0; i < o.components().size(); ++i) {
            runDestroyHooks(*o.components()[i]);
        }
    });
}

void World::compactLists() {
    auto gone = [](Behaviour* b) { return !b || b->isDestroyRequested() || b->dying_; };
    std::erase_if(firstFrameList_, gone);
    std::erase_if(allBehaviours_, gone);
    listsNeedCompaction_ = false;
}

void World::deleteMarked(SceneObject& object) {
    if (Scene* scene = object.scene())
        scene->deleteTree(object);
}

void World::deleteComponent(Component& component) {
    auto& list = component.sceneObject().components_;
    std::erase_if(list, [&](const std::unique_ptr<Component>& c) { return c.get() == &component; });
}

void World::flushDestroyed() {
    // Hooks may destroy more objects. Those land in pendingDestroy_, which the swap has just
    // emptied, and the next round of this same flush handles them.
    while (!pendingDestroy_.empty()) {
        std::swap(flushBatch_, pendingDestroy_);
        // All hooks of the batch run before anything is deleted, so a hook can still reach the
        // other objects in it.
        for (const Ref<Object>& ref : flushBatch_) {
            Object* o = ref.get();
            if (auto* object = dynamic_cast<SceneObject*>(o)) {
                runDestroyHooks(*object);
            } else if (auto* component = dynamic_cast<Component*>(o)) {
                runDestroyHooks(*component);
            }
        }
        compactLists();
        // Each Ref is resolved anew, since a hook or an earlier deletion in this batch may have
        // removed its object.
        for (const Ref<Object>& ref : flushBatch_) {
            Object* o = ref.get();
            if (auto* object = dynamic_cast<SceneObject*>(o)) {
                deleteMarked(*object);
            } else if (auto* component = dynamic_cast<Component*>(o)) {
                deleteComponent(*component);
            }
        }
        flushBatch_.clear();
    }
    if (listsNeedCompaction_)
        compactLists();
}

// Nulls the slots instead of erasing them, because a first-frame pass or a broadcast may be
// stepping through these lists by index. flushDestroyed drops the nulls later.
void World::forgetBehaviourNow(Behaviour& behaviour) {
    setRunnable(behaviour, false);
    for (auto* list : {&firstFrameList_, &allBehaviours_}) {
        std::replace(list->begin(), list->end(), &behaviour, static_cast<Behaviour*>(nullptr));
    }
    listsNeedCompaction_ = true;
}

void World::destroyImmediate(SceneObject& object) {
    forEachInTree(object, [](SceneObject& o) {
        o.markDestroyRequested();
        for (auto& c : o.components())
            c->markDestroyRequested();
    });
    runDestroyHooks(object);
    // A separate walk, because runDestroyHooks returns early for objects outside a loaded scene,
    // and their behaviours must leave the lists too.
    forEachInTree(object, [this](SceneObject& o) {
        for (auto& c : o.components()) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get()))
                forgetBehaviourNow(*b);
        }
    });
    deleteMarked(object);
}

void World::destroyImmediate(Component& component) {
    component.markDestroyRequested();
    runDestroyHooks(component);
    if (auto* b = dynamic_cast<Behaviour*>(&component))
        forgetBehaviourNow(*b);
    deleteComponent(component);
}

}  // namespace engine
