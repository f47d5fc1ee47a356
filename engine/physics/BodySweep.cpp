#include "engine/physics/BodySweep.h"

#include <algorithm>

#include <LinearMath/btAabbUtil2.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/SceneObject.h"
#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsObjects.h"

namespace engine::physics::detail {

namespace {

// A body stops this far short of what it meets, so the next sweep starts clear of it.
constexpr btScalar kSkin = 0.01f;
// Slides along surfaces met on the way; a corner of two walls takes two.
constexpr int kMaxSlides = 3;
// Moves shorter than this are done without a sweep.
constexpr btScalar kMinMove = 1e-5f;
// A surface stops the move only when the move heads into it by more than this cosine: the
// ground a runner already stands on, met along its plane, must not.
constexpr btScalar kGrazingCosine = 0.01f;

int layerOf(const btCollisionShape* shape) {
    const Collider* c = colliderOf(shape);
    return c ? c->sceneObject().layer() : kDefaultLayer;
}

// The nearest solid surface that one of the body's shapes, on `layer`, meets heading into it.
class NearestBlock : public btCollisionWorld::ConvexResultCallback {
public:
    NearestBlock(const Body& self, int layer, const btVector3& direction, const btVector3& low,
                 const btVector3& high)
        : self_(self), layer_(layer), direction_(direction), low_(low), high_(high) {
        m_collisionFilterGroup = static_cast<int>(1u << static_cast<unsigned>(layer));
        m_collisionFilterMask = static_cast<int>(collisionMask(layer));
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // The broadphase hands over every object: those the sweep's bounds miss stop here.
        if (!TestAabbAgainstAabb2(low_, high_, proxy->m_aabbMin, proxy->m_aabbMax))
            return false;
        if (!ConvexResultCallback::needsCollision(proxy))
            return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object->hasContactResponse() && bodyOf(object) != &self_;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                             bool normalInWorldSpace) override {
        // A compound body's proxy carries all its colliders' layers: check the one that was met.
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        const Collider* c = colliderOf(result.m_hitCollisionObject, child);
        if (c && (c->isTrigger() || !layersCollide(layer_, c->sceneObject().layer())))
            return m_closestHitFraction;
        const btVector3 normal = normalInWorldSpace
                                     ? result.m_hitNormalLocal
                                     : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                           result.m_hitNormalLocal;
        if (normal.length2() <= 0.0f || normal.normalized().dot(direction_) > -kGrazingCosine)
            return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        normal_ = normal.normalized();
        return m_closestHitFraction;
    }

    const btVector3& normal() const { return normal_; }

private:
    const Body& self_;
    int layer_;
    btVector3 direction_;
    btVector3 low_;
    btVector3 high_;
    btVector3 normal_{0.0f, 0.0f, 0.0f};
};

struct Block {
    btScalar fraction = 1.0f;
    btVector3 normal{0.0f, 0.0f, 0.0f};
};

void sweepShape(const btCollisionWorld& world, const Body& body, const btConvexShape& shape,
                const btTransform& from, const btTransform& to, const btVector3& direction,
                Block& block) {
    btVector3 low;
    btVector3 high;
    btVector3 toLow;
    btVector3 toHigh;
    shape.getAabb(from, low, high);
    shape.getAabb(to, toLow, toHigh);
    low.setMin(toLow);
    high.setMax(toHigh);
    NearestBlock nearest(body, layerOf(&shape), direction, low, high);
    nearest.m_closestHitFraction = block.fraction;
    world.convexSweepTest(&shape, from, to, nearest);
    if (nearest.m_closestHitFraction < block.fraction) {
        block.fraction = nearest.m_closestHitFraction;
        block.normal = nearest.normal();
    }
}

// The nearest block of all the body's solid shapes moved rigidly from `from` to `to`.
Block sweepAll(const btCollisionWorld& world, const Body& body, const btCollisionShape& shape,
               const btTransform& from, const btTransform& to, const btVector3& direction) {
    Block block;
    if (shape.isCompound()) {
        const auto& compound = static_cast<const btCompoundShape&>(shape);
        for (int i = 0; i < compound.getNumChildShapes(); ++i) {
            const btCollisionShape* child = compound.getChildShape(i);
            if (!child->isConvex())
                continue;
            const btTransform& local = compound.getChildTransform(i);
            sweepShape(world, body, static_cast<const btConvexShape&>(*child), from * local,
                       to * local, direction, block);
        }
    } else if (shape.isConvex()) {
        sweepShape(world, body, static_cast<const btConvexShape&>(shape), from, to, direction,
                   block);
    }
    return block;
}

}  // namespace

btTransform sweepBody(const btCollisionWorld& world, const Body& body, const btTransform& from,
                      const btTransform& to) {
    const btRigidBody* rb = body.handle();
    btVector3 remaining = to.getOrigin() - from.getOrigin();
    if (!rb || !rb->getCollisionShape() || remaining.length2() < kMinMove * kMinMove)
        return to;
    const btCollisionShape& shape = *rb->getCollisionShape();
    btTransform at(from.getBasis(), from.getOrigin());
    for (int pass = 0; pass <= kMaxSlides; ++pass) {
        const btScalar length = remaining.length();
        if (length < kMinMove)
            break;
        const btVector3 direction = remaining / length;
        btTransform end(to.getBasis(), at.getOrigin() + remaining);
        const Block block = sweepAll(world, body, shape, at, end, direction);
        if (block.fraction >= 1.0f) {
            // An open way ends exactly at the target.
            return pass == 0 ? to : end;
        }
        const btScalar travel = std::max(block.fraction * length - kSkin, btScalar(0.0f));
        at = btTransform(to.getBasis(), at.getOrigin() + direction * travel);
        if (pass == kMaxSlides)
            break;
        // What is left of the move runs along the surface met.
        const btVector3 left = remaining * (1.0f - travel / length);
        remaining = left - block.normal * left.dot(block.normal);
    }
    return at;
}

}  // namespace engine::physics::detail
