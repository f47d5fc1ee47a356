#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/FrameSystem.h"
#include "engine/physics/ContactTracker.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btEmptyShape;
class btSequentialImpulseConstraintSolver;
struct btOverlapFilterCallback;

namespace engine {

class Body;
class Collider;
class HingeJoint;
class World;

// The 3D physics of one engine World, made when the first body or collider is enabled in it
// (or gravity is set, or a ray is cast). Each fixed step it carries moved transforms and the
// bodies' moves and forces to the solver, steps, writes the moving bodies' poses back, and
// buffers the step's trigger and contact events; deliverPhysicsEvents then calls the hooks of
// the behaviours on each collider's object and on its body's object, once per pair and step.
// The world is locked while it steps: no hook runs inside it.
class PhysicsWorld : public FrameSystem {
public:
    // The system of the current world, made on first use.
    static PhysicsWorld& forCurrentWorld();
    // The system of the current world, or nullptr when none was made yet.
    static PhysicsWorld* ofCurrentWorld();

    ~PhysicsWorld() override;
    int frameOrder() const override { return kPhysics3D; }

    // Metres per second squared; default (0, -9.81, 0).
    glm::vec3 gravity() const { return gravity_; }
    int solverIterations() const;
    // Clamped to at least 1.
    void setSolverIterations(int iterations);
    void setGravity(glm::vec3 gravity);
    std::size_t bodyCount() const { return bodies_.size(); }
    std::size_t colliderCount() const { return colliders_.size(); }

    void physicsStep(float fixedDelta) override;
    void deliverPhysicsEvents() override;

    // ---- for bodies, colliders and queries ----
    void addBody(Body& body);
    void removeBody(Body& body);
    void markDirty(Body& body);
    // Places the body where its transform is, now rather than at the next step.
    void teleport(Body& body);
    void addJoint(HingeJoint& joint);
    void removeJoint(HingeJoint& joint);
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void rebuild(Collider& collider);
    // Applies pending shape and setting changes, so queries see them.
    void flushChanges();
    btDiscreteDynamicsWorld& handle() { return *world_; }
    // Wakes every dynamic body (after the ground under them changed).
    void wakeAll();

private:
    PhysicsWorld();
    void attach(Collider& collider);
    void detach(Collider& collider);
    void reattachSubtree(Body& body);
    void rebuildBody(Body& body);
    void addOwnObject(Collider& collider);
    void removeOwnObject(Collider& collider);
    void rememberBounds(btCollisionObject& object);
    void pushTransforms(float fixedDelta);
    void pullTransforms();
    void refilterIfLayersChanged();

    World* engineWorld_ = nullptr;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btEmptyShape> emptyShape_;  // for bodies without solid colliders
    std::vector<Body*> bodies_;
    std::vector<Collider*> colliders_;
    // Joints join the solver only for the length of a step, so a body can be remade or
    // removed between steps without a constraint left pointing at it.
    std::vector<HingeJoint*> joints_;
    std::vector<Body*> dirtyBodies_;
    ContactTracker tracker_;
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    std::uint64_t layersRevision_ = 0;
};

}  // namespace engine
