/*
 * Turns contact manifolds into per-pair events in two phases. collect() fills current_ with
 * touching pairs, sorts and merges them, then walks them against previous_ to queue what began,
 * stayed or ended. deliver() empties that queue and calls the hooks of both sides, checking before
 * each call that both colliders are still in the world. The pair lists hold raw pointers, so
 * forget() has to run before a collider goes away; events hold Ref instead, because hooks may
 * destroy objects while events are waiting.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>
#include <functional>

#include <btBulletCollisionCommon.h>

#include "engine/core/BehaviourCalls.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Body.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsObjects.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using physics::detail::colliderOf;
using physics::detail::toGlm;

namespace {

// A starting capacity, not a limit: the vectors still grow when a step has more pairs.
constexpr std::size_t kReservedPairs = 512;

// Pairs and events are ordered by the colliders' creation order, never by address: hooks
// run in this order and may destroy or create objects, which changes the solver's order from
// then on, so an order that follows the heap would make runs differ.
bool earlier(const Collider* x, const Collider* y) {
    if (x->creationOrder() != y->creationOrder())
        return x->creationOrder() < y->creationOrder();
    return std::less<const Collider*>()(x, y);  // only colliders never created tie
}

// Orders by a, then b, then solid before trigger (false < true). The sort and the walk in
// collect() share this order, and samePair() has to agree with it: two entries are the same pair
// exactly when neither comes before the other.
template <typename T>
bool before(const T& x, const T& y) {
    if (x.a != y.a)
        return earlier(x.a, y.a);
    if (x.b != y.b)
        return earlier(x.b, y.b);
    return x.trigger < y.trigger;
}

template <typename T>
bool samePair(const T& x, const T& y) {
    return x.a == y.a && x.b == y.b && x.trigger == y.trigger;
}

// Whether the pair may report anything: triggers need a body on one side, solid pairs a
// body that is not kinematic.
bool reports(const Collider& a, const Collider& b, bool trigger) {
    const Body* ba = a.attachedBody();
    const Body* bb = b.attachedBody();
    // Colliders riding on one body are parts of the same whole, so they report nothing about each
    // other.
    if (ba && ba == bb)
        return false;
    if (trigger)
        return ba || bb;
    return (ba && ba->isDynamic()) || (bb && bb->isDynamic());
}

}  // namespace

ContactTracker::ContactTracker() {
    current_.reserve(kReservedPairs);
    previous_.reserve(kReservedPairs);
    events_.reserve(kReservedPairs);
    delivering_.reserve(kReservedPairs);
}

// previous_ is the list that matters here: push() follows its pointers when a pair ends, so an
// entry left behind would be read in the next collect(). current_ is cleared there before anything
// reads it.
void ContactTracker::forget(const Collider& collider) {
    std::erase_if(previous_, [&](const Touch& t) { return t.a == &collider || t.b == &collider; });
}

void ContactTracker::addPoint(Collider* a, Collider* b, bool trigger, const PointData& point) {
    PointData p = point;
    // Puts the collider created first in a, so a pair has one form whichever way round the
    // manifold lists it. Swapping the sides flips the normal too, which keeps it pointing from b
    // towards a.
    if (earlier(b, a)) {
        std::swap(a, b);
        std::swap(p.onA, p.onB);
        p.normalOnB = -p.normalOnB;
    }
    // Only the last entry is compared, which is enough for a run of points from one pair. A pair
    // that turns up again later gets a second entry, and collect() merges the two after sorting.
    if (current_.empty() || current_.back().a != a || current_.back().b != b ||
        current_.back().trigger != trigger) {
        Touch touch;
        touch.a = a;
        touch.b = b;
        touch.trigger = trigger;
        current_.push_back(touch);
    }
    Touch& touch = current_.back();
    // Points beyond kMaxPoints are dropped, but the pair still counts as touching.
    if (touch.pointCount < Contact::kMaxPoints)
        touch.points[static_cast<std::size_t>(touch.pointCount++)] = p;
}

void ContactTracker::collect(btCollisionDispatcher& dispatcher) {
    current_.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const int count = manifold->getNumContacts();
        // Bullet can keep a manifold for objects that are near each other without touching, so an
        // empty one is no contact.
        if (count == 0)
            continue;
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        for (int i = 0; i < count; ++i) {
            const btManifoldPoint& point = manifold->getContactPoint(i);
            // Looked up for each point, not once per manifold: a body's shape can hold several
            // colliders, so points of one manifold may belong to different pairs.
            Collider* a = colliderOf(o0, point.m_index0);
            Collider* b = colliderOf(o1, point.m_index1);
            if (!a || !b || a == b)
                continue;
            const bool trigger = a->isTrigger() || b->isTrigger();
            // Solid pairs count from the solver's contact distance; triggers only when they
            // really overlap.
            if (trigger && point.getDistance() > 0.0f)
                continue;
            if (!reports(*a, *b, trigger))
                continue;
            addPoint(a, b, trigger,
                     {toGlm(point.getPositionWorldOnA()), toGlm(point.getPositionWorldOnB()),
                      toGlm(point.m_normalWorldOnB), point.getDistance()});
        }
    }
    // Sorting brings repeated pairs next to each other for the merge and gives the walk below the
    // order it depends on.
    std::sort(current_.begin(), current_.end(), before<Touch>);
    // One collider pair can show up in more than one manifold: merge them.
    std::size_t kept = 0;
    // Compacts in place: kept never passes i, so no unread entry is overwritten. Two entries of
    // one pair with 3 points each become one entry with 4, the first's 3 and one from the second.
    for (std::size_t i = 0; i < current_.size(); ++i) {
        if (kept > 0 && samePair(current_[kept - 1], current_[i])) {
            Touch& into = current_[kept - 1];
            const Touch& from = current_[i];
            for (int p = 0; p < from.pointCount && into.pointCount < Contact::kMaxPoints; ++p)
                into.points[static_cast<std::size_t>(into.pointCount++)] =
                    from.points[static_cast<std::size_t>(p)];
            continue;
        }
        current_[kept++] = current_[i];
    }
    current_.resize(kept);

    // Both lists are sorted: one walk finds what began, stayed and ended.
    std::size_t i = 0;
    std::size_t j = 0;
    // Say current_ holds P and R, previous_ holds P and Q, in alphabetical order: P is in both and
    // stayed, Q comes before R and so ended, and R is left over and began. The end-of-list tests
    // come first, so neither list is read past its end.
    while (i < current_.size() || j < previous_.size()) {
        if (j == previous_.size() || (i < current_.size() && before(current_[i], previous_[j]))) {
            push(Kind::Began, current_[i++]);
        } else if (i == current_.size() || before(previous_[j], current_[i])) {
            push(Kind::Ended, previous_[j++]);
        } else {
            push(Kind::Stayed, current_[i++]);
            ++j;
        }
    }
    // This step's pairs become the baseline for the next step, and the older buffer is reused for
    // its storage.
    std::swap(current_, previous_);
}

void ContactTracker::push(Kind kind, const Touch& touch) {
    Event event;
    event.kind = kind;
    event.trigger = touch.trigger;
    event.a = Ref<Collider>(touch.a);
    event.b = Ref<Collider>(touch.b);
    // Velocities are copied now because hooks run later and may change them. A side without a body
    // keeps zero, so static ground counts as at rest.
    if (const Body* body = touch.a->attachedBody())
        event.velocityA = body->meetingVelocity();
    if (const Body* body = touch.b->attachedBody())
        event.velocityB = body->meetingVelocity();
    // An ended pair comes from previous_, so its points belong to an earlier step and are left
    // out.
    if (kind != Kind::Ended && !touch.trigger) {
        event.pointCount = touch.pointCount;
        event.points = touch.points;
    }
    events_.push_back(event);
}

// ---- delivery ----

namespace {

const char* hookName(bool trigger, int kind) {
    // Indexed by the value of Kind, so both tables must keep the order Began, Stayed, Ended.
    static constexpr const char* kTrigger[] = {"onTriggerEntered", "onTriggerStayed",
                                               "onTriggerLeft"};
    static constexpr const char* kContact[] = {"onContactBegan", "onContactStayed",
                                               "onContactEnded"};
    return trigger ? kTrigger[kind] : kContact[kind];
}

}  // namespace

void ContactTracker::deliver(const PhysicsWorld& world) {
    // The step's events leave the buffer before the first hook runs: whatever a hook does
    // (throw, step the world, destroy either side), no event is delivered twice.
    delivering_.clear();
    std::swap(delivering_, events_);
    for (std::size_t i = 0; i < delivering_.size(); ++i) {
        // Taken as a copy, because a hook that leads back into deliver() changes delivering_ and
        // would leave a reference dangling.
        const Event event = delivering_[i];
        deliver(world, event, true);
        deliver(world, event, false);
    }
    delivering_.clear();
}

void ContactTracker::deliver(const PhysicsWorld& world, const Event& event, bool fromA) {
    const Ref<Collider>& self = fromA ? event.a : event.b;
    const Ref<Collider>& other = fromA ? event.b : event.a;
    // Existing is not enough: a collider that has left this world no longer takes part, and the
    // event is dropped for both sides.
    auto live = [&world](const Ref<Collider>& c) { return c && c->physicsWorld() == &world; };
    if (!live(self) || !live(other))
        return;
    Contact contact;
    auto refreshContact = [&] {
        contact.collider = other.get();
        contact.thisCollider = self.get();
        contact.body = other->attachedBody();
        contact.thisBody = self->attachedBody();
    };
    if (!event.trigger) {
        refreshContact();
        // The other side's velocity minus the receiver's. If a falls at -5 along Y onto a static
        // b, a reads +5 and b reads -5.
        contact.relativeVelocity =
            fromA ? event.velocityB - event.velocityA : event.velocityA - event.velocityB;
        contact.pointCount = event.pointCount;
        for (int i = 0; i < event.pointCount; ++i) {
            const PointData& p = event.points[static_cast<std::size_t>(i)];
            ContactPoint& out = contact.points[static_cast<std::size_t>(i)];
            out.point = (p.onA + p.onB) * 0.5f;
            // The normal on b points towards a: that is from the other towards a.
            out.normal = fromA ? p.normalOnB : -p.normalOnB;
            out.separation = p.distance;
        }
    }
    auto call = [&](Behaviour& b) {
        // An earlier hook may have disabled or destroyed either side.
        if (!live(self) || !live(other))
            return;
        if (event.trigger) {
            switch (event.kind) {
                case Kind::Began:
                    b.onTriggerEntered(*other);
                    break;
                case Kind::Stayed:
                    b.onTriggerStayed(*other);
                    break;
                case Kind::Ended:
                    b.onTriggerLeft(*other);
                    break;
            }
            return;
        }
        // An earlier hook may have moved a collider to another body, so the pointers are read
        // again before each call.
        refreshContact();
        switch (event.kind) {
            case Kind::Began:
                b.onContactBegan(contact);
                break;
            case Kind::Stayed:
                b.onContactStayed(contact);
                break;
            case Kind::Ended:
                b.onContactEnded(contact);
                break;
        }
    };
    const char* hook = hookName(event.trigger, static_cast<int>(event.kind));
    // Held as Refs because the hooks on the collider's own object may destroy that object or the
    // body.
    const Ref<SceneObject> own(&self->sceneObject());
    const Ref<Body> body(self->attachedBody());
    forEachActiveBehaviour(own, hook, call);
    // The body's object hears the event too, but only if the collider still rides on the same body
    // after the first round. When both sit on one object it is skipped, or its behaviours would be
    // called twice.
    if (live(self) && body && body.get() == self->attachedBody() &&
        &body->sceneObject() != own.get()) {
        forEachActiveBehaviour(Ref<SceneObject>(&body->sceneObject()), hook, call);
    }
}

}  // namespace engine
