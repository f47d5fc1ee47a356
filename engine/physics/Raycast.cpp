/*
 * Turns a ray into a finite segment, runs it through Bullet's ray test and reports the nearest
 * collider that passes the layer mask and trigger choice. The other raycast forms forward to the
 * one that does the work, which applies pending collider changes before it tests. Bullet calls
 * NearestHit twice per candidate: needsCollision discards whole objects by their bounds, then
 * addSingleResult judges each surface hit. Positions along the ray are fractions of the segment
 * from 0 to 1 until the end, when the segment's length turns the winning fraction back into
 * metres.
 */
#include "engine/physics/Raycast.h"

#include <algorithm>
#include <cmath>

#include <LinearMath/btAabbUtil2.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/SceneObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsObjects.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics {

using detail::bodyOf;
using detail::colliderOf;
using detail::ownerCollider;
using detail::toBt;
using detail::toGlm;

namespace {

// Keeps the nearest hit on an accepted collider. Bodies made of several colliders are tested
// shape by shape, so each collider's own layer and trigger flag count.
class NearestHit : public btCollisionWorld::RayResultCallback {
public:
    NearestHit(const btVector3& from, const btVector3& to, std::uint32_t mask, TriggerHits triggers)
        : from_(from), mask_(mask), triggers_(triggers) {
        const btVector3 direction = to - from;
        // An axis the ray does not move along gets a huge inverse instead of a division by zero. A
        // ray of (0, -10, 0) gives -0.1 for y and BT_LARGE_FLOAT for x and z.
        for (int axis = 0; axis < 3; ++axis) {
            inverseDirection_[axis] =
                direction[axis] == 0.0f ? BT_LARGE_FLOAT : 1.0f / direction[axis];
        }
        // btRayAabb2 uses these as indices into the bounds pair: 1 means the ray runs towards the
        // low side of that axis and so enters through the high face.
        signs_[0] = inverseDirection_[0] < 0.0f;
        signs_[1] = inverseDirection_[1] < 0.0f;
        signs_[2] = inverseDirection_[2] < 0.0f;
    }

    bool accepts(const Collider& c) const {
        if (c.isTrigger() && triggers_ == TriggerHits::Ignore)
            return false;
        // The range test must come before the shift, since shifting by a negative or too large
        // count is undefined. With a mask of binary 100 only layer 2 passes.
        const int layer = c.sceneObject().layer();
        return layer >= 0 && layer < kLayerCount && (mask_ >> layer) & 1u;
    }

    // The limit shrinks as hits are found: once a hit at fraction 0.3 is kept, an object whose
    // bounds are entered at 0.5 is skipped without testing its shape.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // The broadphase hands over every object (it keeps no tree for rays), so objects whose
        // bounds the ray misses, or meets beyond the nearest hit so far, are left out here.
        btScalar entry = 0.0f;
        const btVector3 bounds[2] = {proxy->m_aabbMin, proxy->m_aabbMax};
        if (!btRayAabb2(from_, inverseDirection_, signs_, bounds, entry, 0.0f,
                        m_closestHitFraction))
            return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // An object owned by one collider is decided by that collider alone.
        if (const Collider* c = ownerCollider(object))
            return accepts(*c);
        const Body* body = bodyOf(object);
        if (!body)
            return false;
        // One acceptable collider is enough to let a shared body through; addSingleResult then
        // checks the collider that was really struck.
        return std::any_of(body->solidColliders().begin(), body->solidColliders().end(),
                           [this](const Collider* c) { return accepts(*c); });
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override {
        // For a compound shape Bullet puts the index of the struck child in m_triangleIndex; -1
        // stands for a hit that carries no shape information.
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = colliderOf(result.m_collisionObject, child);
        // Returning the old fraction leaves the search limit as it was, so a rejected collider
        // does not hide one behind it. On a tie the first hit found stays.
        if (!c || !accepts(*c) || result.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        // A normal given in the object's own space has to be turned by the object's rotation
        // before it can be reported.
        normal_ = normalInWorldSpace
                      ? result.m_hitNormalLocal
                      : m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        collider_ = c;
        return m_closestHitFraction;
    }

    // Stays null when nothing acceptable was hit, which is how raycast recognises a miss.
    Collider* collider() const { return collider_; }
    const btVector3& normal() const { return normal_; }

private:
    btVector3 from_;
    btVector3 inverseDirection_;  // of the whole ray, so that fractions are the hit fractions
    unsigned int signs_[3];
    std::uint32_t mask_;
    TriggerHits triggers_;
    Collider* collider_ = nullptr;
    btVector3 normal_{0.0f, 0.0f, 0.0f};
};

// An endless ray ends just past the farthest corner of everything in the world, which keeps
// hit fractions precise.
float reachOf(btDiscreteDynamicsWorld& world, glm::vec3 origin) {
    btVector3 low;
    btVector3 high;
    world.getBroadphase()->getBroadphaseAabb(low, high);
    float farthest = 0.0f;
    // The three low bits of the corner number choose low or high on x, y and z: corner 5, binary
    // 101, is high x, low y, high z.
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 p((corner & 1) ? high.x() : low.x(), (corner & 2) ? high.y() : low.y(),
                          (corner & 4) ? high.z() : low.z());
        farthest = std::max(farthest, glm::length(p - origin));
    }
    return farthest + 1.0f;
}

}  // namespace

void RaycastHit::describe(TypeInfo<RaycastHit>& t) {
    t.field("point", &RaycastHit::point)
        .field("normal", &RaycastHit::normal)
        .field("distance", &RaycastHit::distance)
        .field("collider", &RaycastHit::collider)
        .field("body", &RaycastHit::body);
}

bool raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, std::uint32_t layerMask,
             RaycastHit& hit, TriggerHits triggers) {
    const float length = glm::length(direction);
    // The negated comparisons also reject NaN, which would pass a plain "length <= 0" test. An
    // infinite length is refused because dividing by it gives no usable unit vector.
    if (!(length > 0.0f) || !(maxDistance >= 0.0f) || !std::isfinite(length))
        return false;
    PhysicsWorld* physicsWorld = PhysicsWorld::ofCurrentWorld();
    if (!physicsWorld)
        return false;
    physicsWorld->flushChanges();
    btDiscreteDynamicsWorld& world = physicsWorld->handle();
    const glm::vec3 unit = direction / length;
    // This makes an infinite maxDistance finite. If the farthest corner is 50 m away the segment
    // is 51 m long, and a hit at fraction 0.5 lies at 25.5 m.
    const float reach = std::min(maxDistance, reachOf(world, origin));
    const btVector3 from = toBt(origin);
    const btVector3 to = toBt(origin + unit * reach);
    NearestHit nearest(from, to, layerMask, triggers);
    world.rayTest(from, to, nearest);
    // The caller's hit is written only past this point, so a miss leaves it unchanged.
    if (!nearest.collider())
        return false;
    const float fraction = nearest.m_closestHitFraction;
    hit.distance = fraction * reach;
    hit.point = origin + unit * hit.distance;
    const btVector3 n = nearest.normal();
    // A zero normal cannot be normalized, so the direction back along the ray takes its place.
    hit.normal = n.length2() > 0.0f ? toGlm(n.normalized()) : -unit;
    hit.collider = Ref<Collider>(nearest.collider());
    hit.body = Ref<Body>(nearest.collider()->attachedBody());
    return true;
}

// The hit is filled in and dropped; only the yes or no answer is returned.
bool raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, std::uint32_t layerMask,
             TriggerHits triggers) {
    RaycastHit hit;
    return raycast(origin, direction, maxDistance, layerMask, hit, triggers);
}

bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
             TriggerHits triggers) {
    return raycast(ray.origin, ray.direction, maxDistance, layerMask, hit, triggers);
}

bool raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask, TriggerHits triggers) {
    RaycastHit hit;
    return raycast(ray.origin, ray.direction, maxDistance, layerMask, hit, triggers);
}

}  // namespace engine::physics
