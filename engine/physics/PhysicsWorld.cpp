/*
 * Runs the Bullet simulation behind the engine's bodies and colliders. Solid colliders under a
 * body are merged into that body's shape, while triggers and colliders without a body get
 * collision objects of their own. Changes to a body's shape mark it dirty, and it is rebuilt at
 * the start of the next step. A step refreshes layer filters, rebuilds dirty bodies, pushes scene
 * poses and queued forces into Bullet, simulates, and writes the resulting poses back. Contacts
 * are collected at the end of the step and delivered by a separate call.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/BroadphaseCollision/btAxisSweep3.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <LinearMath/btTransformUtil.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Body.h"
#include "engine/physics/BodySweep.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsObjects.h"
#include "engine/physics/PhysicsSettings.h"

namespace engine {

using physics::detail::bodyOf;
using physics::detail::colliderOf;
using physics::detail::ownerCollider;
using physics::detail::toBt;
using physics::detail::toGlm;

namespace {

// Applied to each component on its own: metres for positions, plain quaternion components for
// rotations.
constexpr float kPoseTolerance = 1e-6f;
// Sweep-and-prune keeps pairs up to date at a cost that grows with what moved, where a tree
// re-tests every moving object each step. It needs the world's bounds and a proxy budget.
constexpr float kWorldExtent = 2000.0f;
constexpr unsigned kMaxProxies = 16384;
// Below these speeds (m/s, rad/s) for two seconds a body that may sleep goes to sleep.
constexpr float kSleepLinearSpeed = 0.1f;
constexpr float kSleepAngularSpeed = 0.1f;

// One world exists at a time. A world torn down without hooks leaves this system behind; it is
// replaced as soon as a body or collider is enabled in the next world.
PhysicsWorld*& theSystem() {
    static PhysicsWorld* system = nullptr;
    return system;
}

bool joined(const World& world, const FrameSystem* system) {
    const auto& systems = world.systems();
    return std::find(systems.begin(), systems.end(), system) != systems.end();
}

// A quaternion and its negative are the same rotation, so both the difference and the sum are
// tried: (0, 0, 0, 1) and (0, 0, 0, -1) add up to zero and count as equal.
bool samePose(glm::vec3 p, glm::quat q, glm::vec3 p2, glm::quat q2) {
    auto near = [](glm::vec4 d) {
        return std::abs(d.x) <= kPoseTolerance && std::abs(d.y) <= kPoseTolerance &&
               std::abs(d.z) <= kPoseTolerance && std::abs(d.w) <= kPoseTolerance;
    };
    const glm::vec4 a(q.x, q.y, q.z, q.w);
    const glm::vec4 b(q2.x, q2.y, q2.z, q2.w);
    return near(glm::vec4(p - p2, 0.0f)) && (near(a - b) || near(a + b));
}

// The layer must be 0 to 31, since a wider shift is undefined.
std::uint32_t layerBit(int layer) {
    return 1u << static_cast<unsigned>(layer);
}

// Bullet takes groups and masks as signed ints. Layer 31 makes the value negative, but it is only
// ever combined bit by bit, so nothing is lost.
int filterBits(std::uint32_t bits) {
    return static_cast<int>(bits);
}

// Pairs that can produce nothing (two static or kinematic solids, two static colliders, a
// body and its own colliders, layers that do not collide) never reach the narrow phase.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // Both sides must accept the other: each group has to meet the other's mask.
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) {
            return false;
        }
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const Body* b0 = bodyOf(o0);
        const Body* b1 = bodyOf(o1);
        if (b0 && b0 == b1)
            return false;
        const Collider* c0 = ownerCollider(o0);
        const Collider* c1 = ownerCollider(o1);
        // A trigger needs a body on at least one side, and a trigger riding on a body counts as
        // having one. So a body's trigger can meet a static collider, but two standing triggers
        // never pair.
        if ((c0 && c0->isTrigger()) || (c1 && c1->isTrigger()))
            return b0 || b1;
        // Between solids at least one has to be dynamic: a crate against a wall is kept, a
        // kinematic door against the same wall is dropped.
        return (b0 && b0->isDynamic()) || (b1 && b1->isDynamic());
    }
};

// A body's colliders may sit on objects of different layers: the matrix is checked again for
// each pair of shapes inside compound bodies.
bool shapesMayTouch(const btCollisionShape* a, const btCollisionShape* b) {
    const Collider* ca = colliderOf(a);
    const Collider* cb = colliderOf(b);
    if (!ca || !cb)
        return true;
    return physics::layersCollide(ca->sceneObject().layer(), cb->sceneObject().layer());
}

}  // namespace

// The Bullet world keeps raw pointers to the dispatcher, broadphase, solver and configuration, so
// they have to be built before it and outlive it. Members are built in the order they are declared
// in the class, not in the order of this list.
PhysicsWorld::PhysicsWorld()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<bt32BitAxisSweep3>(
          btVector3(-kWorldExtent, -kWorldExtent, -kWorldExtent),
          btVector3(kWorldExtent, kWorldExtent, kWorldExtent), kMaxProxies, nullptr,
          // A second tree kept for ray casts would cost every moving object an update per
          // step; a level's few rays a frame can afford to visit its hundred-odd objects.
          /*disableRaycastAccelerator=*/true)),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), configuration_.get())),
      filter_(std::make_unique<PairFilter>()),
      emptyShape_(std::make_unique<btEmptyShape>()) {
    world_->setGravity(toBt(gravity_));
    world_->getSolverInfo().m_numIterations = physics::kDefaultSolverIterations;
    // Static objects are refreshed by hand when they move; the rest every step.
    world_->setForceUpdateAllAabbs(false);
    // Set before any object is added, because pairs are filtered at the moment they form.
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    // These two callbacks are Bullet globals, not settings of this world, so they affect any
    // Bullet world in the process.
    gCompoundChildShapePairCallback = &shapesMayTouch;
    gCompoundCompoundChildShapePairCallback = &shapesMayTouch;
    bodies_.reserve(256);
    colliders_.reserve(512);
    dirtyBodies_.reserve(64);
    // A new game world reads the project's layers afresh.
    physics::reloadLayers();
    // Remembered here so that the first step does not filter everything again for a revision the
    // colliders were already added under.
    layersRevision_ = physics::layersRevision();
}

// The Bullet objects belong to the components, so they are taken out of the Bullet world before it
// is destroyed. The components' pointers to this system are cleared at the same time.
PhysicsWorld::~PhysicsWorld() {
    for (Collider* collider : colliders_) {
        if (collider->object_)
            world_->removeCollisionObject(collider->object_.get());
        collider->world_ = nullptr;
        collider->attachedBody_ = nullptr;
    }
    for (Body* body : bodies_) {
        if (body->inDynamicsWorld_)
            world_->removeRigidBody(body->body_.get());
        body->inDynamicsWorld_ = false;
        body->world_ = nullptr;
    }
    world_.reset();
    // The game world may already be gone, so engineWorld_ is first compared as a plain address and
    // used only if it is still the current world.
    if (engineWorld_ && World::currentOrNull() == engineWorld_)
        engineWorld_->removeSystem(*this);
}

PhysicsWorld& PhysicsWorld::forCurrentWorld() {
    World& world = World::current();
    auto& system = theSystem();
    // The address alone is not enough: a new world can be created where an old one was freed. The
    // system must also be on that world's list, otherwise it is replaced.
    if (!system || system->engineWorld_ != &world || !joined(world, system)) {
        delete system;
        system = new PhysicsWorld();
        system->engineWorld_ = &world;
        world.addSystem(*system);
    }
    return *system;
}

// Unlike forCurrentWorld this creates nothing, so callers have to handle nullptr.
PhysicsWorld* PhysicsWorld::ofCurrentWorld() {
    World* world = World::currentOrNull();
    auto* system = theSystem();
    if (!world || !system || system->engineWorld_ != world || !joined(*world, system))
        return nullptr;
    return system;
}

int PhysicsWorld::solverIterations() const {
    return world_->getSolverInfo().m_numIterations;
}

void PhysicsWorld::setSolverIterations(int iterations) {
    // At least one pass is kept: 0 or a negative count becomes 1.
    world_->getSolverInfo().m_numIterations = std::max(1, iterations);
}

void PhysicsWorld::setGravity(glm::vec3 gravity) {
    gravity_ = gravity;
    world_->setGravity(toBt(gravity));
    // Bodies are flagged to ignore the Bullet world's gravity, so each one has to be given the new
    // value. They are woken because a sleeping body would not start to move by itself.
    for (Body* body : bodies_) {
        body->applyGravity();
        body->wakeUp();
    }
}

void PhysicsWorld::wakeAll() {
    for (Body* body : bodies_)
        body->wakeUp();
}

// ---- membership ----

namespace {

// The Body of the nearest active object up the hierarchy that is in the physics world.
Body* nearestBody(const Collider& collider) {
    for (const Transform* t = &collider.transform(); t; t = t->parent()) {
        const SceneObject* o = t->sceneObject();
        if (!o || !o->activeInHierarchy())
            continue;
        for (const auto& c : o->components()) {
            auto* body = dynamic_cast<Body*>(c.get());
            if (body && body->handle())
                return body;
        }
    }
    return nullptr;
}

}  // namespace

void PhysicsWorld::addBody(Body& body) {
    if (body.body_)
        return;
    // The mass, inertia and empty shape are placeholders until rebuildBody sets the real ones from
    // the colliders.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, emptyShape_.get(),
                                                  btVector3(1.0f, 1.0f, 1.0f));
    body.body_ = std::make_unique<btRigidBody>(info);
    btRigidBody& rb = *body.body_;
    physics::detail::setOwner(rb, body);
    // Each body takes the world's gravity from us, so sleeping bodies follow changes too.
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.setSleepingThresholds(kSleepLinearSpeed, kSleepAngularSpeed);
    const Transform& t = body.transform();
    body.world_ = this;
    body.syncedPosition_ = t.position();
    body.syncedRotation_ = t.rotation();
    // The mass frame starts as the identity, so the centre of mass set below is the object's own
    // pose. rebuildBody relies on these two agreeing when it works out where the object is.
    body.massPosition_ = glm::vec3(0.0f);
    body.massRotation_ = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    rb.setCenterOfMassTransform(toBt(body.syncedPosition_, body.syncedRotation_));
    body.hasMovePosition_ = body.hasMoveRotation_ = false;
    body.hasForces_ = false;
    body.force_ = body.impulse_ = body.torque_ = body.angularImpulse_ = glm::vec3(0.0f);
    body.angularAcceleration_ = body.angularVelocityChange_ = glm::vec3(0.0f);
    bodies_.push_back(&body);
    // Runs once body_ exists, because nearestBody would not find this body before that. Colliders
    // below it may have been standing alone or riding on a body higher up, and now move to this
    // one.
    reattachSubtree(body);
    markDirty(body);
}

void PhysicsWorld::removeBody(Body& body) {
    if (!body.body_)
        return;
    // A copy, because detach erases from the body's own lists during the loop.
    std::vector<Collider*> riders = body.solids_;
    riders.insert(riders.end(), body.triggers_.begin(), body.triggers_.end());
    for (Collider* collider : riders)
        detach(*collider);
    if (body.inDynamicsWorld_)
        world_->removeRigidBody(body.body_.get());
    body.inDynamicsWorld_ = false;
    body.dirty_ = false;
    // Detaching solids may have marked the body dirty again, so it is taken off the list here;
    // otherwise flushChanges would follow a pointer to a removed body.
    std::erase(dirtyBodies_, &body);
    std::erase(bodies_, &body);
    body.body_.reset();
    body.compound_.reset();
    body.world_ = nullptr;
    body.hasMovePosition_ = body.hasMoveRotation_ = false;
    // Colliders that stay in the world move to the next body up, or stand still. Those about to
    // leave with it (same object being deactivated) are left alone.
    for (Collider* collider : riders) {
        if (collider->world_ == this && collider->isActiveAndEnabled())
            attach(*collider);
    }
    // Sleeping bodies may have been resting on this one.
    wakeAll();
}

void PhysicsWorld::reattachSubtree(Body& body) {
    std::vector<Collider*> found;
    body.sceneObject().getComponentsInChildren<Collider>(found);
    for (Collider* collider : found) {
        // Colliders that already have the right body are left alone, which saves making their
        // shapes again.
        if (collider->world_ == this && nearestBody(*collider) != collider->attachedBody_)
            rebuild(*collider);
    }
}

// The flag keeps a body on the list once, so adding five colliders to it in one frame costs a
// single rebuild.
void PhysicsWorld::markDirty(Body& body) {
    if (!body.body_ || body.dirty_)
        return;
    body.dirty_ = true;
    dirtyBodies_.push_back(&body);
}

void PhysicsWorld::flushChanges() {
    // By index: rebuilding never adds to the list, but keep it safe.
    for (std::size_t i = 0; i < dirtyBodies_.size(); ++i) {
        Body* body = dirtyBodies_[i];
        if (body->dirty_ && body->body_)
            rebuildBody(*body);
    }
    dirtyBodies_.clear();
}

// Builds the body's shape, mass and inertia again from its solid colliders while keeping the
// object where it is. Bullet places a body by its centre of mass, so the object's pose and the
// mass frame, meaning the centre of mass seen from the object, are handled apart. The body leaves
// the simulation during the change, because its filter bits are given when it is added.
void PhysicsWorld::rebuildBody(Body& body) {
    btRigidBody& rb = *body.body_;
    if (body.inDynamicsWorld_) {
        world_->removeRigidBody(&rb);
        body.inDynamicsWorld_ = false;
    }
    const btTransform oldMassFrame = toBt(body.massPosition_, body.massRotation_);
    // Undoes the old mass frame to get the object's pose; the new frame is applied to it further
    // down. With the object at (5, 0, 0) unrotated and a new centre of mass at (0, 1, 0), Bullet's
    // pose becomes (5, 1, 0) and the object stays put.
    const btTransform objectPose = rb.getWorldTransform() * oldMassFrame.inverse();
    rb.setCollisionShape(emptyShape_.get());
    body.compound_.reset();

    // A mass of zero would make Bullet treat the body as static, so zero and negative masses
    // become 1.
    const float mass = body.mass_ > 0.0f ? body.mass_ : 1.0f;
    btTransform massFrame = btTransform::getIdentity();
    btVector3 inertia(mass / 6.0f, mass / 6.0f, mass / 6.0f);  // a unit cube's
    btCollisionShape* shape = emptyShape_.get();
    const std::size_t count = body.solids_.size();
    std::uint32_t group = 0;
    std::uint32_t mask = 0;
    // The bits of all solids are combined, so the body pairs up if any of its layers could;
    // shapesMayTouch then sorts out the single shapes.
    for (std::size_t i = 0; i < count; ++i) {
        Collider& c = *body.solids_[i];
        c.childIndex_ = static_cast<int>(i);
        c.layer_ = c.sceneObject().layer();
        group |= layerBit(c.layer_);
        mask |= physics::collisionMask(c.layer_);
    }
    // A lone solid is used directly, which saves a compound. Its own pose becomes the mass frame,
    // so its shape needs no offset.
    if (count == 1) {
        Collider& c = *body.solids_.front();
        massFrame = toBt(c.localPosition_, c.localRotation_);
        c.shape_->calculateLocalInertia(mass, inertia);
        shape = c.shape_.get();
    } else if (count > 1) {
        body.compound_ = std::make_unique<btCompoundShape>(false, static_cast<int>(count));
        std::vector<btScalar> masses(count);
        float totalVolume = 0.0f;
        for (Collider* c : body.solids_)
            totalVolume += std::max(c->volume(), 0.0f);
        for (std::size_t i = 0; i < count; ++i) {
            Collider& c = *body.solids_[i];
            body.compound_->addChildShape(toBt(c.localPosition_, c.localRotation_), c.shape_.get());
            // Mass is shared by volume: volumes 3 and 1 with a mass of 8 give 6 and 2. When no
            // solid has volume, the shares are equal, which avoids a division by zero.
            const float share = totalVolume > 0.0f ? std::max(c.volume(), 0.0f) / totalVolume
                                                   : 1.0f / static_cast<float>(count);
            masses[i] = mass * share;
        }
        // Finds the common centre of mass and the axes along which the inertia is diagonal, the
        // only form Bullet keeps for a body.
        body.compound_->calculatePrincipalAxisTransform(masses.data(), massFrame, inertia);
        // The children were placed relative to the object but must be relative to the mass frame.
        // The bounds are left alone for each child and computed once after the loop.
        const btTransform toMassFrame = massFrame.inverse();
        for (std::size_t i = 0; i < count; ++i) {
            const int index = static_cast<int>(i);
            body.compound_->updateChildTransform(
                index, toMassFrame * body.compound_->getChildTransform(index), false);
        }
        body.compound_->recalculateLocalAabb();
        shape = body.compound_.get();
    }
    body.massPosition_ = toGlm(massFrame.getOrigin());
    body.massRotation_ = toGlm(massFrame.getRotation());

    rb.setCollisionShape(shape);
    int flags = rb.getCollisionFlags();
    if (body.isKinematic_) {
        rb.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
        // A zero mass marks the body static; it is kinematic instead.
        flags =
            (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        rb.setMassProps(mass, inertia);
        flags &= ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    // Flags, mass and pose are set before the body is added, since Bullet looks at them when it
    // takes a body in.
    rb.setCollisionFlags(flags);
    rb.setCenterOfMassTransform(objectPose * massFrame);
    rb.updateInertiaTensor();
    body.applyGravity();
    body.applyConstraints();
    body.applyDamping();
    body.applyActivation();
    body.dirty_ = false;

    // A kinematic body without solid colliders has nothing to simulate: it stays out.
    if (count > 0 || body.isDynamic()) {
        world_->addRigidBody(&rb, filterBits(group), filterBits(mask));
        rememberBounds(rb);
        body.inDynamicsWorld_ = true;
    }
}

// Moves the body to its Transform's pose at once instead of at the next step, so queries made in
// between see it there. The synced pose is updated too, so pushTransforms does not take this for
// another outside move.
void PhysicsWorld::teleport(Body& body) {
    if (!body.body_)
        return;
    const Transform& t = body.transform();
    body.syncedPosition_ = t.position();
    body.syncedRotation_ = t.rotation();
    const btTransform massFrame = toBt(body.massPosition_, body.massRotation_);
    body.body_->setCenterOfMassTransform(toBt(body.syncedPosition_, body.syncedRotation_) *
                                         massFrame);
    body.wakeUp();
    if (body.inDynamicsWorld_)
        world_->updateSingleAabb(body.body_.get());
    // Triggers have their own collision objects and would otherwise stay at the old place until
    // the next step.
    for (Collider* trigger : body.triggers_) {
        trigger->object_->setWorldTransform(toBt(body.syncedPosition_, body.syncedRotation_) *
                                            toBt(trigger->localPosition_, trigger->localRotation_));
        world_->updateSingleAabb(trigger->object_.get());
    }
}

void PhysicsWorld::addCollider(Collider& collider) {
    if (collider.world_)
        return;
    collider.world_ = this;
    colliders_.push_back(&collider);
    attach(collider);
}

void PhysicsWorld::removeCollider(Collider& collider) {
    if (collider.world_ != this)
        return;
    detach(collider);
    collider.world_ = nullptr;
    std::erase(colliders_, &collider);
}

void PhysicsWorld::rebuild(Collider& collider) {
    if (collider.world_ != this)
        return;
    detach(collider);
    attach(collider);
}

// Makes the collider's shape and puts it either on the nearest body or into the world by itself.
// Solids on a body are only listed, and the body marked dirty; triggers and colliders without a
// body get an object at once.
void PhysicsWorld::attach(Collider& collider) {
    const Transform& t = collider.transform();
    const glm::vec3 signedScale = t.lossyScale();
    glm::vec3 offset(0.0f);
    Body* body = nearestBody(collider);
    // Known while the shape is made: a static mesh can keep its hollows, a moving one cannot.
    collider.attachedBody_ = body;
    collider.shape_ = collider.createShape(glm::abs(signedScale), offset);
    collider.layer_ = collider.sceneObject().layer();
    // Without a shape the collider stays a member of the world but has no object and no body; a
    // later rebuild tries again.
    if (!collider.shape_) {
        collider.attachedBody_ = nullptr;
        return;
    }
    physics::detail::setOwner(*collider.shape_, collider);
    const glm::vec3 position = t.position();
    const glm::quat rotation = t.rotation();
    // The shape's place in its own object's frame.
    const glm::vec3 inObject = collider.center_ * signedScale + offset;

    if (body) {
        const Transform& bt = body->transform();
        const glm::quat toBody = glm::conjugate(bt.rotation());
        // The world position as seen from the body: with an unrotated body at (10, 0, 0), a shape
        // at (12, 1, 0) gets (2, 1, 0). The scale is already in the distances, so it is not
        // applied again.
        collider.localPosition_ = toBody * (position + rotation * inObject - bt.position());
        collider.localRotation_ = toBody * rotation;
        collider.attachedBody_ = body;
        if (collider.isTrigger_) {
            body->triggers_.push_back(&collider);
            addOwnObject(collider);
        } else {
            body->solids_.push_back(&collider);
            markDirty(*body);
        }
        return;
    }
    collider.localPosition_ = inObject;
    collider.localRotation_ = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    collider.syncedPosition_ = position;
    collider.syncedRotation_ = rotation;
    addOwnObject(collider);
}

// Undoes attach but leaves the collider a member of the world, so rebuild can attach it again.
// Everything that refers to the shape lets go of it before the shape is destroyed.
void PhysicsWorld::detach(Collider& collider) {
    tracker_.forget(collider);
    // Taken now, because the object and the attached body are both cleared below.
    const bool wasStatic = collider.object_ && !collider.attachedBody_;
    if (collider.object_)
        removeOwnObject(collider);
    if (Body* body = collider.attachedBody_) {
        std::erase(body->triggers_, &collider);
        if (std::find(body->solids_.begin(), body->solids_.end(), &collider) !=
            body->solids_.end()) {
            // The body's shape refers to this collider's: take the body out until it is rebuilt.
            if (body->inDynamicsWorld_) {
                world_->removeRigidBody(body->body_.get());
                body->inDynamicsWorld_ = false;
            }
            body->body_->setCollisionShape(emptyShape_.get());
            body->compound_.reset();
            std::erase(body->solids_, &collider);
            markDirty(*body);
        }
    }
    collider.shape_.reset();
    collider.attachedBody_ = nullptr;
    collider.childIndex_ = -1;
    // Bodies asleep on a static collider would otherwise hang in the air once it is gone.
    if (wasStatic)
        wakeAll();
}

void PhysicsWorld::addOwnObject(Collider& collider) {
    collider.object_ = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *collider.object_;
    object.setCollisionShape(collider.shape_.get());
    physics::detail::setOwner(object, collider);
    // An object riding on a body is kinematic because it is moved from outside; one standing alone
    // is static. Triggers still report contacts but push nothing.
    int flags = collider.attachedBody_ ? btCollisionObject::CF_KINEMATIC_OBJECT
                                       : btCollisionObject::CF_STATIC_OBJECT;
    if (collider.isTrigger_)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object.setCollisionFlags(flags);
    if (Body* body = collider.attachedBody_) {
        object.setWorldTransform(toBt(body->syncedPosition_, body->syncedRotation_) *
                                 toBt(collider.localPosition_, collider.localRotation_));
        // It follows its body every step, so its bounds must be refreshed every step.
        object.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        object.setWorldTransform(toBt(collider.syncedPosition_, collider.syncedRotation_) *
                                 toBt(collider.localPosition_, collider.localRotation_));
    }
    world_->addCollisionObject(&object, filterBits(layerBit(collider.layer_)),
                               filterBits(physics::collisionMask(collider.layer_)));
    rememberBounds(object);
}

// The sweep-and-prune broadphase stores an object's bounds on its handle only when they are
// updated, not when it is added; ray casts and overlap tests read them from there, and a
// static object is never updated unless it moves.
void PhysicsWorld::rememberBounds(btCollisionObject& object) {
    world_->updateSingleAabb(&object);
}

void PhysicsWorld::removeOwnObject(Collider& collider) {
    world_->removeCollisionObject(collider.object_.get());
    collider.object_.reset();
}

// ---- stepping ----

void PhysicsWorld::refilterIfLayersChanged() {
    const std::uint64_t revision = physics::layersRevision();
    bool all = revision != layersRevision_;
    layersRevision_ = revision;
    for (Collider* collider : colliders_) {
        const int layer = collider->sceneObject().layer();
        if (!all && layer == collider->layer_)
            continue;
        collider->layer_ = layer;
        if (collider->object_) {
            // Pairs are filtered when they form: going out and in again re-filters them.
            world_->removeCollisionObject(collider->object_.get());
            world_->addCollisionObject(collider->object_.get(), filterBits(layerBit(layer)),
                                       filterBits(physics::collisionMask(layer)));
            rememberBounds(*collider->object_);
        } else if (collider->attachedBody_) {
            // A solid has no object of its own; rebuilding its body combines the filter bits
            // afresh.
            markDirty(*collider->attachedBody_);
        }
    }
}

// The order matters. Refiltering can mark bodies dirty, so it comes before the flush; the flush
// sets the mass frames that pushing poses needs; joints attach once the poses are in place.
// Pulling ends the step's moves, and contacts are read last, from the pairs just simulated.
void PhysicsWorld::physicsStep(float fixedDelta) {
    if (fixedDelta <= 0.0f)
        return;
    refilterIfLayersChanged();
    flushChanges();
    pushTransforms(fixedDelta);
    for (HingeJoint* joint : joints_)
        joint->attachForStep(*world_);
    // With no substeps allowed, Bullet makes a single step of exactly fixedDelta instead of
    // dividing time by its own clock.
    world_->stepSimulation(fixedDelta, 0);
    for (HingeJoint* joint : joints_)
        joint->detachAfterStep(*world_);
    pullTransforms();
    tracker_.collect(*dispatcher_);
}

void PhysicsWorld::addJoint(HingeJoint& joint) {
    if (std::find(joints_.begin(), joints_.end(), &joint) == joints_.end())
        joints_.push_back(&joint);
}

void PhysicsWorld::removeJoint(HingeJoint& joint) {
    std::erase(joints_, &joint);
}

// Brings into Bullet what the game changed since the last step: Transforms moved from outside,
// requested moves and queued forces, then static colliders that moved.
void PhysicsWorld::pushTransforms(float fixedDelta) {
    for (Body* body : bodies_) {
        btRigidBody& rb = *body->body_;
        const btTransform massFrame = toBt(body->massPosition_, body->massRotation_);
        const Transform& t = body->transform();
        const glm::vec3 position = t.position();
        const glm::quat rotation = t.rotation();
        // The comparison is with the last synced pose, not last step's, so a slow drift adds up
        // until it passes the tolerance.
        if (!samePose(position, rotation, body->syncedPosition_, body->syncedRotation_)) {
            rb.setCenterOfMassTransform(toBt(position, rotation) * massFrame);
            body->syncedPosition_ = position;
            body->syncedRotation_ = rotation;
            body->wakeUp();
        }
        const bool moves = body->hasMovePosition_ || body->hasMoveRotation_;
        if (moves) {
            const btTransform target =
                toBt(body->hasMovePosition_ ? body->movePosition_ : body->syncedPosition_,
                     body->hasMoveRotation_ ? body->moveRotation_ : body->syncedRotation_) *
                massFrame;
            if (body->isDynamic()) {
                // A placement would sink a fast runner into a wall: it goes as far as it can.
                rb.setCenterOfMassTransform(physics::detail::sweepBody(
                    *world_, *body, rb.getCenterOfMassTransform(), target));
                body->wakeUp();
            } else if (body->inDynamicsWorld_) {
                // The step derives the sweep's velocity from where the body was.
                rb.setWorldTransform(target);
            } else {
                // Bullet does not step a body that is outside its world, so the velocity is worked
                // out here: from x = 1 to x = 1.1 in 0.02 s gives 5 m/s. The interpolation pose is
                // moved along so the next move is measured from this one.
                btVector3 linear;
                btVector3 angular;
                btTransformUtil::calculateVelocity(rb.getInterpolationWorldTransform(), target,
                                                   fixedDelta, linear, angular);
                rb.setLinearVelocity(linear);
                rb.setAngularVelocity(angular);
                rb.setWorldTransform(target);
                rb.setInterpolationWorldTransform(target);
            }
        } else if (!body->isDynamic() && !body->inDynamicsWorld_) {
            rb.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
            rb.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
        }
        if (body->hasForces_) {
            if (body->isDynamic()) {
                // Turns a wanted angular acceleration into a torque: with an inertia of 2 about an
                // axis, 3 rad/s2 needs a torque of 6. Velocity changes become impulses in the same
                // way.
                const btMatrix3x3 inertia = rb.getInvInertiaTensorWorld().inverse();
                rb.applyCentralForce(toBt(body->force_));
                rb.applyTorque(toBt(body->torque_) + inertia * toBt(body->angularAcceleration_));
                rb.applyCentralImpulse(toBt(body->impulse_));
                rb.applyTorqueImpulse(toBt(body->angularImpulse_) +
                                      inertia * toBt(body->angularVelocityChange_));
                body->wakeUp();
            }
            // Cleared for kinematic bodies as well, so forces queued on them are dropped and do
            // not burst out if they become dynamic later.
            body->force_ = body->impulse_ = body->torque_ = body->angularImpulse_ = glm::vec3(0.0f);
            body->angularAcceleration_ = body->angularVelocityChange_ = glm::vec3(0.0f);
            body->hasForces_ = false;
        }
        body->meetingVelocity_ = toGlm(rb.getLinearVelocity());
        if (!body->triggers_.empty()) {
            // Triggers ride where the body's shapes are tested in this step.
            const btTransform objectPose = rb.getWorldTransform() * massFrame.inverse();
            for (Collider* trigger : body->triggers_) {
                trigger->object_->setWorldTransform(
                    objectPose * toBt(trigger->localPosition_, trigger->localRotation_));
            }
        }
    }
    for (Collider* collider : colliders_) {
        // Triggers on bodies were placed in the loop above; solids on bodies have no object.
        if (!collider->object_ || collider->attachedBody_)
            continue;
        const Transform& t = collider->transform();
        const glm::vec3 position = t.position();
        const glm::quat rotation = t.rotation();
        if (samePose(position, rotation, collider->syncedPosition_, collider->syncedRotation_))
            continue;
        collider->syncedPosition_ = position;
        collider->syncedRotation_ = rotation;
        collider->object_->setWorldTransform(
            toBt(position, rotation) * toBt(collider->localPosition_, collider->localRotation_));
        world_->updateSingleAabb(collider->object_.get());
        // A sleeping body would not notice that the floor under it has moved. Triggers carry
        // nothing, so they wake no one.
        if (!collider->isTrigger_)
            wakeAll();
    }
}

// Writes simulated poses back to the Transforms and ends the requested moves. Kinematic and
// sleeping bodies are skipped unless a move was requested, because the step did not change their
// pose.
void PhysicsWorld::pullTransforms() {
    for (Body* body : bodies_) {
        btRigidBody& rb = *body->body_;
        const bool moved = body->hasMovePosition_ || body->hasMoveRotation_;
        body->hasMovePosition_ = body->hasMoveRotation_ = false;
        if (!body->isDynamic()) {
            // Read again because Bullet works out a kinematic body's velocity during the step,
            // after pushTransforms took its value.
            body->meetingVelocity_ = toGlm(rb.getLinearVelocity());
            if (!moved)
                continue;
        } else if (!rb.isActive() && !moved) {
            continue;
        }
        // Bullet's pose is that of the centre of mass; removing the mass frame gives the object's
        // own.
        const btTransform objectPose =
            rb.getWorldTransform() * toBt(body->massPosition_, body->massRotation_).inverse();
        Transform& t = body->transform();
        t.setPosition(toGlm(objectPose.getOrigin()));
        t.setRotation(toGlm(objectPose.getRotation()));
        // Read back, so the next step sees no outside move.
        body->syncedPosition_ = t.position();
        body->syncedRotation_ = t.rotation();
    }
}

// Separate from physicsStep, which only collects: by now the poses are written back and the step's
// loops over bodies and colliders have ended.
void PhysicsWorld::deliverPhysicsEvents() {
    tracker_.deliver(*this);
}

}  // namespace engine
