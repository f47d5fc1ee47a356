/*
 * Runs a Box2D world as a system of the engine's current World and keeps it in step with
 * transforms. Bodies and colliders register themselves when enabled, and each holds back pointers
 * that are cleared when it leaves or this world is destroyed. A step pushes outside moves into
 * Box2D, advances it, gathers contact and trigger events and writes poses back. The events wait in
 * events_ until deliverPhysicsEvents calls the hooks, so hooks run when Box2D is no longer
 * stepping and may add or remove bodies.
 */
#include "engine/physics2d/Physics2DWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <box2d/box2d.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/BehaviourCalls.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics2d/Body2D.h"
#include "engine/physics2d/Collider2D.h"

namespace engine {

namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Used per axis for positions and in radians for angles; a larger difference counts as an outside
// move.
constexpr float kPoseTolerance = 1e-5f;

// One world exists at a time. A world torn down without hooks leaves this system behind; it is
// replaced as soon as a body or collider is enabled in the next world.
Physics2DWorld*& theSystem() {
    static Physics2DWorld* system = nullptr;
    return system;
}

// Comparing World pointers is not enough, because a new World can be created at the address of a
// destroyed one. Being in its system list shows that the system belongs to this one.
bool joined(const World& world, const FrameSystem* system) {
    const auto& systems = world.systems();
    return std::find(systems.begin(), systems.end(), system) != systems.end();
}

glm::vec2 planePosition(const Transform& t) {
    const glm::vec3 p = t.position();
    return {p.x, p.y};
}

float planeAngle(const Transform& t) {
    return glm::radians(t.eulerAngles().z);
}

bool samePose(glm::vec2 p, float angle, glm::vec2 q, float otherAngle) {
    // Wraps the difference into -pi to pi, so that pi and -pi, which describe the same turn,
    // compare as equal.
    const float turn = std::remainder(angle - otherAngle, 2.0f * b2_pi);
    return std::abs(p.x - q.x) <= kPoseTolerance && std::abs(p.y - q.y) <= kPoseTolerance &&
           std::abs(turn) <= kPoseTolerance;
}

Collider2D* colliderOf(b2Fixture* fixture) {
    // attach stored the address as a Collider2D pointer, so it has to be read back as exactly that
    // type and not as a derived class.
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

// The Body2D of the nearest active object up the hierarchy that is in the physics world.
Body2D* nearestBody(const Collider2D& collider) {
    for (const Transform* t = &collider.transform(); t; t = t->parent()) {
        const SceneObject* o = t->sceneObject();
        if (!o || !o->activeInHierarchy())
            continue;
        for (const auto& c : o->components()) {
            auto* body = dynamic_cast<Body2D*>(c.get());
            // A body without a handle is not in the physics world yet or has left it, so the
            // search goes on to the next component or parent. If an object has several bodies, the
            // first in its component list wins.
            if (body && body->handle())
                return body;
        }
    }
    return nullptr;
}

bool isDynamic(const b2Fixture* fixture) {
    return fixture->GetBody()->GetType() == b2_dynamicBody;
}

}  // namespace

// Box2D calls these during Step, but it also calls EndContact when a fixture or body with a
// touching contact is destroyed; record tells the two apart by stepping_.
class Physics2DWorld::Listener : public b2ContactListener {
public:
    explicit Listener(Physics2DWorld& owner) : owner_(owner) {}
    void BeginContact(b2Contact* contact) override { owner_.record(EventKind::Began, contact); }
    void EndContact(b2Contact* contact) override { owner_.record(EventKind::Ended, contact); }

private:
    Physics2DWorld& owner_;
};

Physics2DWorld::Physics2DWorld()
    : world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))),
      listener_(std::make_unique<Listener>(*this)) {
    world_->SetContactListener(listener_.get());
    bodies_.reserve(256);
    colliders_.reserve(256);
    events_.reserve(256);
    delivering_.reserve(256);
    begunThisStep_.reserve(256);
    overlaps_.reserve(64);
    previousOverlaps_.reserve(64);
}

// Destroying the b2World frees its bodies and fixtures in one go, so the components only need
// their pointers cleared. Their later onDisabled or destructor then finds no world and does
// nothing.
Physics2DWorld::~Physics2DWorld() {
    for (Body2D* body : bodies_) {
        body->world_ = nullptr;
        body->body_ = nullptr;
    }
    for (Collider2D* collider : colliders_) {
        collider->world_ = nullptr;
        collider->fixture_ = nullptr;
        collider->ownBody_ = nullptr;
        collider->attachedBody_ = nullptr;
    }
    if (engineWorld_ && World::currentOrNull() == engineWorld_)
        engineWorld_->removeSystem(*this);
}

// Creates the system on first use and replaces one left over from an earlier World. Use
// ofCurrentWorld where a lookup must not create anything, as the component destructors do.
Physics2DWorld& Physics2DWorld::forCurrentWorld() {
    World& world = World::current();
    auto& system = theSystem();
    if (!system || system->engineWorld_ != &world || !joined(world, system)) {
        delete system;
        system = new Physics2DWorld();
        system->engineWorld_ = &world;
        world.addSystem(*system);
    }
    return *system;
}

Physics2DWorld* Physics2DWorld::ofCurrentWorld() {
    World* world = World::currentOrNull();
    auto* system = theSystem();
    if (!world || !system || system->engineWorld_ != world || !joined(*world, system))
        return nullptr;
    return system;
}

glm::vec2 Physics2DWorld::gravity() const {
    const b2Vec2 g = world_->GetGravity();
    return {g.x, g.y};
}

void Physics2DWorld::setGravity(glm::vec2 gravity) {
    world_->SetGravity({gravity.x, gravity.y});
}

// ---- membership ----

void Physics2DWorld::addBody(Body2D& body) {
    if (body.body_)
        return;
    const Transform& t = body.transform();
    b2BodyDef def;
    def.position = {planePosition(t).x, planePosition(t).y};
    def.angle = planeAngle(t);
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&body);
    body.world_ = this;
    body.body_ = world_->CreateBody(&def);
    body.syncedPosition_ = planePosition(t);
    body.syncedAngle_ = def.angle;
    body.hasMove_ = false;
    bodies_.push_back(&body);
    // The type is set before any collider is attached, and body_ must already be set because
    // nearestBody skips bodies without a handle. reattachAll then takes over colliders that stood
    // alone or belonged to a body further up.
    body.applySettings();
    reattachAll();
    body.applyMass();
}

void Physics2DWorld::removeBody(Body2D& body, bool reattach) {
    if (!body.body_)
        return;
    // DestroyBody would free the fixtures too and leave the colliders with dangling pointers, so
    // they are detached while the body still exists.
    for (Collider2D* collider : colliders_) {
        if (collider->attachedBody_ == &body)
            detach(*collider);
    }
    world_->DestroyBody(body.body_);
    body.body_ = nullptr;
    body.world_ = nullptr;
    body.hasMove_ = false;
    std::erase(bodies_, &body);
    // body_ is null by now, so nearestBody passes over this body and its colliders move to one
    // further up or to a static body of their own. Without reattach they stay without a fixture
    // until the next reattachAll.
    if (reattach)
        reattachAll();
}

void Physics2DWorld::addCollider(Collider2D& collider) {
    if (collider.world_)
        return;
    collider.world_ = this;
    colliders_.push_back(&collider);
    attach(collider);
}

void Physics2DWorld::removeCollider(Collider2D& collider) {
    if (collider.world_ != this)
        return;
    detach(collider);
    collider.world_ = nullptr;
    std::erase(colliders_, &collider);
}

// detach also forgets the remembered overlaps, so a trigger pair tracked by
// updateKinematicTriggers that still overlaps is reported as Began again after a rebuild.
void Physics2DWorld::rebuild(Collider2D& collider) {
    detach(collider);
    attach(collider);
}

void Physics2DWorld::reattachAll() {
    for (Collider2D* collider : colliders_) {
        Body2D* nearest = nearestBody(*collider);
        // Colliders whose nearest body is unchanged keep their fixture, and with it their running
        // contacts.
        if (!collider->fixture_ || nearest != collider->attachedBody_)
            rebuild(*collider);
    }
}

// Expects a detached collider: the body and fixture pointers are overwritten without releasing
// what they held.
void Physics2DWorld::attach(Collider2D& collider) {
    const Transform& t = collider.transform();
    const glm::vec3 scale3 = t.lossyScale();
    const glm::vec2 scale{scale3.x, scale3.y};
    b2FixtureDef def;
    // The density only sets how the shapes of one body share its mass, by area; applyMass scales
    // the total afterwards.
    def.density = 1.0f;
    def.friction = 0.4f;
    def.isSensor = collider.isTrigger_;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&collider);

    Body2D* body = nearestBody(collider);
    if (body) {
        // The anchor goes through world space because the collider may sit on a descendant with
        // its own offset, turn and scale. With an unturned body at (3, 0), an anchor at (5, 0)
        // becomes local (2, 0); a collider at 90 degrees on a body at 30 gets 60.
        const glm::vec3 anchor = t.transformPoint(glm::vec3(collider.offset_, 0.0f));
        const b2Vec2 local = body->body_->GetLocalPoint({anchor.x, anchor.y});
        const float angle = planeAngle(t) - body->body_->GetAngle();
        collider.attachedBody_ = body;
        collider.fixture_ =
            collider.createFixture(*body->body_, def, {local.x, local.y}, angle, scale);
        // Creating a fixture with a density makes Box2D recompute the body's mass, so the wanted
        // mass is applied again.
        body->applyMass();
    } else {
        b2BodyDef bodyDef;
        bodyDef.type = b2_staticBody;
        bodyDef.position = {planePosition(t).x, planePosition(t).y};
        bodyDef.angle = planeAngle(t);
        collider.ownBody_ = world_->CreateBody(&bodyDef);
        collider.syncedPosition_ = planePosition(t);
        collider.syncedAngle_ = bodyDef.angle;
        // The static body already carries the object's position and turn but has no scale, so only
        // the scale is applied to the offset: (1, 0) at scale 2 becomes (2, 0), with angle 0.
        collider.fixture_ =
            collider.createFixture(*collider.ownBody_, def, collider.offset_ * scale, 0.0f, scale);
    }
}

void Physics2DWorld::detach(Collider2D& collider) {
    // Destroying the own body frees its fixture as well. On a shared body only the fixture goes,
    // and the mass is applied again because Box2D recomputes it from what is left.
    if (collider.ownBody_) {
        world_->DestroyBody(collider.ownBody_);
    } else if (collider.fixture_ && collider.attachedBody_ && collider.attachedBody_->body_) {
        collider.attachedBody_->body_->DestroyFixture(collider.fixture_);
        collider.attachedBody_->applyMass();
    }
    // Pairs hold plain pointers, so no pair may outlive the collider's attachment.
    std::erase_if(overlaps_, [&](const Pair& p) { return p.a == &collider || p.b == &collider; });
    std::erase_if(previousOverlaps_,
                  [&](const Pair& p) { return p.a == &collider || p.b == &collider; });
    collider.ownBody_ = nullptr;
    collider.fixture_ = nullptr;
    collider.attachedBody_ = nullptr;
}

// ---- stepping ----

void Physics2DWorld::physicsStep(float fixedDelta) {
    // pushTransforms divides by the step length, so it must be positive. A pending move is kept
    // for the next real step.
    if (fixedDelta <= 0.0f)
        return;
    pushTransforms(fixedDelta);
    begunThisStep_.clear();
    // record accepts events only while this is set, so collectStayed has to run before it is
    // cleared.
    stepping_ = true;
    world_->Step(fixedDelta, kVelocityIterations, kPositionIterations);
    collectStayed();
    updateKinematicTriggers();
    stepping_ = false;
    pullTransforms();
}

void Physics2DWorld::pushTransforms(float fixedDelta) {
    for (Body2D* body : bodies_) {
        const Transform& t = body->transform();
        const glm::vec2 p = planePosition(t);
        const float angle = planeAngle(t);
        // The transform is compared with the pose last synced, not with the body, so a body moved
        // directly through movePosition is not pulled back to its old place.
        if (!samePose(p, angle, body->syncedPosition_, body->syncedAngle_)) {
            body->body_->SetTransform({p.x, p.y}, angle);
            body->body_->SetAwake(true);
            body->syncedPosition_ = p;
            body->syncedAngle_ = angle;
        }
        // Comes after the snap above, so the velocity starts from the corrected position. Going
        // from x = 1 to 1.5 in a step of 0.02 s needs 25 units per second.
        if (body->hasMove_) {
            const b2Vec2 from = body->body_->GetPosition();
            const glm::vec2 v = (body->moveTarget_ - glm::vec2(from.x, from.y)) / fixedDelta;
            body->body_->SetLinearVelocity({v.x, v.y});
            body->body_->SetAwake(true);
        }
    }
    for (Collider2D* collider : colliders_) {
        // Colliders on a Body2D are placed in its body space and move with it; only those with a
        // static body of their own are followed here.
        if (!collider->ownBody_)
            continue;
        const Transform& t = collider->transform();
        const glm::vec2 p = planePosition(t);
        const float angle = planeAngle(t);
        if (!samePose(p, angle, collider->syncedPosition_, collider->syncedAngle_)) {
            collider->ownBody_->SetTransform({p.x, p.y}, angle);
            collider->syncedPosition_ = p;
            collider->syncedAngle_ = angle;
        }
    }
}

void Physics2DWorld::pullTransforms() {
    for (Body2D* body : bodies_) {
        // The velocity set for the move was meant for one step; without this a kinematic body
        // would keep travelling past its target.
        if (body->hasMove_) {
            body->body_->SetLinearVelocity(
                {body->velocityBeforeMove_.x, body->velocityBeforeMove_.y});
            body->hasMove_ = false;
        }
        // The solver does not move static bodies, so their transforms are left untouched.
        if (body->body_->GetType() == b2_staticBody)
            continue;
        const b2Vec2 p = body->body_->GetPosition();
        const float angle = body->body_->GetAngle();
        Transform& t = body->transform();
        t.setPosition({p.x, p.y, t.position().z});
        t.setRotation(glm::angleAxis(angle, glm::vec3(0.0f, 0.0f, 1.0f)));
        // Read back, so the next step sees no outside move.
        body->syncedPosition_ = planePosition(t);
        // The body's angle can grow past a full turn: 7 radians reads back from the transform as
        // about 0.717. Storing the value read keeps the next comparison between like values.
        body->syncedAngle_ = planeAngle(t);
    }
}

void Physics2DWorld::record(EventKind kind, void* contactPointer) {
    // Drops the EndContact calls that Box2D makes while a fixture or body is destroyed between
    // steps.
    if (!stepping_)
        return;
    auto* contact = static_cast<b2Contact*>(contactPointer);
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Event event;
    event.kind = kind;
    event.trigger = fa->IsSensor() || fb->IsSensor();
    event.a = Ref<Collider2D>(colliderOf(fa));
    event.b = Ref<Collider2D>(colliderOf(fb));
    // Sensor contacts have no contact points in Box2D, and an ended contact has none left, so
    // normal and points keep their initial values.
    if (!event.trigger && kind != EventKind::Ended) {
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        event.normal = {manifold.normal.x, manifold.normal.y};
        event.pointCount = std::min(contact->GetManifold()->pointCount, 2);
        for (int i = 0; i < event.pointCount; ++i)
            event.points[i] = {manifold.points[i].x, manifold.points[i].y};
    }
    events_.push_back(event);
    // Remembered by address so that collectStayed does not report the same contact a second time
    // in this step.
    if (kind == EventKind::Began)
        begunThisStep_.push_back(contact);
}

void Physics2DWorld::collectStayed() {
    // Sorted for the binary search below. A contact that begins in one step is reported as Began
    // there and as Stayed from the following step on.
    std::sort(begunThisStep_.begin(), begunThisStep_.end());
    for (b2Contact* c = world_->GetContactList(); c; c = c->GetNext()) {
        if (!c->IsTouching() || !c->IsEnabled())
            continue;
        if (std::binary_search(begunThisStep_.begin(), begunThisStep_.end(), static_cast<void*>(c)))
            continue;
        record(EventKind::Stayed, c);
    }
}

void Physics2DWorld::updateKinematicTriggers() {
    // The solver makes no contacts unless a dynamic body takes part; triggers between other
    // bodies are found here by overlap tests.
    struct Query : b2QueryCallback {
        b2Fixture* self = nullptr;
        std::vector<Pair>* found = nullptr;
        bool ReportFixture(b2Fixture* other) override {
            // Pairs with a dynamic body already get a Box2D contact and would be reported twice.
            // The other fixture need not be a trigger, since self is one.
            if (other == self || other->GetBody() == self->GetBody() || isDynamic(other))
                return true;
            Collider2D* a = colliderOf(self);
            Collider2D* b = colliderOf(other);
            // Ordering by address makes (a, b) and (b, a) the same pair, so two overlapping
            // triggers that find each other are listed once.
            if (b < a)
                std::swap(a, b);
            const Pair pair{a, b};
            if (std::find(found->begin(), found->end(), pair) != found->end())
                return true;
            // The query only compares bounding boxes, so the real shapes are tested here. Boxes
            // and circles have a single child shape, index 0.
            if (b2TestOverlap(self->GetShape(), 0, other->GetShape(), 0,
                              self->GetBody()->GetTransform(), other->GetBody()->GetTransform()))
                found->push_back(pair);
            // Returning true tells Box2D to continue the query; false would stop it at this
            // fixture.
            return true;
        }
    };
    overlaps_.clear();
    Query query;
    query.found = &overlaps_;
    for (Collider2D* collider : colliders_) {
        b2Fixture* fixture = collider->fixture_;
        if (!fixture || !fixture->IsSensor() || isDynamic(fixture))
            continue;
        query.self = fixture;
        world_->QueryAABB(&query, fixture->GetAABB(0));
    }
    auto push = [&](EventKind kind, const Pair& pair) {
        Event event;
        event.kind = kind;
        event.trigger = true;
        event.a = Ref<Collider2D>(pair.a);
        event.b = Ref<Collider2D>(pair.b);
        events_.push_back(event);
    };
    // The pairs of this step are compared with those of the last: from {A, B} to {B, C}, B is
    // Stayed, C is Began and A is Ended.
    for (const Pair& pair : overlaps_) {
        const bool before = std::find(previousOverlaps_.begin(), previousOverlaps_.end(), pair) !=
                            previousOverlaps_.end();
        push(before ? EventKind::Stayed : EventKind::Began, pair);
    }
    for (const Pair& pair : previousOverlaps_) {
        if (std::find(overlaps_.begin(), overlaps_.end(), pair) == overlaps_.end())
            push(EventKind::Ended, pair);
    }
    // This step's pairs become the previous ones; the older list is cleared at the start of the
    // next call and its memory reused.
    std::swap(overlaps_, previousOverlaps_);
}

// ---- delivery ----

namespace {

// The kind indexes the tables directly, so EventKind has to count Began, Stayed, Ended from 0.
const char* hookName(bool trigger, int kind) {
    static constexpr const char* kTrigger[] = {"onTrigger2DEntered", "onTrigger2DStayed",
                                               "onTrigger2DLeft"};
    static constexpr const char* kContact[] = {"onContact2DBegan", "onContact2DStayed",
                                               "onContact2DEnded"};
    return trigger ? kTrigger[kind] : kContact[kind];
}

}  // namespace

void Physics2DWorld::deliverPhysicsEvents() {
    // The step's events leave the buffer before the first hook runs: whatever a hook does
    // (throw, step the world, destroy either side), no event is delivered twice.
    delivering_.clear();
    // Events from a step that a hook starts collect in events_ and wait for another delivery. If a
    // hook throws, the clear above drops the rest of this batch on the next call.
    std::swap(delivering_, events_);
    for (std::size_t i = 0; i < delivering_.size(); ++i) {
        deliver(delivering_[i], true);
        deliver(delivering_[i], false);
    }
    delivering_.clear();
}

void Physics2DWorld::deliver(const Event& event, bool fromA) {
    const Ref<Collider2D>& self = fromA ? event.a : event.b;
    const Ref<Collider2D>& other = fromA ? event.b : event.a;
    // A collider that was disabled since the step has no world any more, so its events are
    // dropped, Ended included.
    auto live = [this](const Ref<Collider2D>& c) { return c && c->world_ == this; };
    if (!live(self) || !live(other))
        return;
    Contact2D contact;
    if (!event.trigger) {
        contact.collider = other.get();
        contact.otherCollider = self.get();
        contact.body = other->attachedBody_;
        // The recorded normal points from a towards b; the receiver wants it towards itself.
        contact.normal = fromA ? -event.normal : event.normal;
        contact.points = event.points;
        contact.pointCount = event.pointCount;
    }
    auto call = [&](Behaviour& b) {
        // Checked before each behaviour, because an earlier one may have destroyed or disabled the
        // other collider.
        if (!live(other))
            return;
        if (event.trigger) {
            switch (event.kind) {
                case EventKind::Began:
                    b.onTrigger2DEntered(*other);
                    break;
                case EventKind::Stayed:
                    b.onTrigger2DStayed(*other);
                    break;
                case EventKind::Ended:
                    b.onTrigger2DLeft(*other);
                    break;
            }
        } else {
            switch (event.kind) {
                case EventKind::Began:
                    b.onContact2DBegan(contact);
                    break;
                case EventKind::Stayed:
                    b.onContact2DStayed(contact);
                    break;
                case EventKind::Ended:
                    b.onContact2DEnded(contact);
                    break;
            }
        }
    };
    const char* hook = hookName(event.trigger, static_cast<int>(event.kind));
    SceneObject& own = self->sceneObject();
    // Read before the hooks run, to notice afterwards whether they changed the attachment.
    Body2D* body = self->attachedBody_;
    forEachActiveBehaviour(Ref<SceneObject>(&own), hook, call);
    // The body's object is told too, unless it is the collider's own object, which would then be
    // called twice. The body is dereferenced only after it is found to be still the attached one,
    // since a hook may have removed it.
    if (live(self) && body && body == self->attachedBody_ && &body->sceneObject() != &own)
        forEachActiveBehaviour(Ref<SceneObject>(&body->sceneObject()), hook, call);
}

}  // namespace engine
