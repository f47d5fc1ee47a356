#pragma once

#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/TypeInfo.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class Body;
class PhysicsWorld;

// A shape of the 3D physics world. It belongs to the Body of the nearest active object up
// the hierarchy (its own object first) and moves with it; without one it is static: it stands
// where its object is and follows the object when something moves it.
//
// `center` is in the object's local frame; the object's world scale applies to the centre and
// to the shape's size (read when the collider is enabled or a setting changes). Rotations come
// from the object. The object's layer (SceneObject::layer) decides, through the layers file's
// collision matrix, what the collider touches and which ray casts see it.
//
// A trigger does not collide: it reports overlaps through onTriggerEntered/Stayed/Left with
// any other collider, as long as one of the two has a body (kinematic or not). Solid colliders
// report onContactBegan/Stayed/Ended when at least one of the two has a non-kinematic body.
// Disabling a collider (or deactivating its object) ends its pairs silently: neither side
// gets a left or ended event, and re-enabling it starts them afresh.
class Collider : public Behaviour {
    ENGINE_TYPE("engine::Collider", engine::Behaviour)
public:
    ~Collider() override;
    static void describe(TypeInfo<Collider>& t);

    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);
    glm::vec3 center() const { return center_; }
    void setCenter(glm::vec3 center);

    // The body it moves with; nullptr when it is static (or not in the physics world).
    Body* attachedBody() const { return attachedBody_; }

    void onEnabled() override;
    void onDisabled() override;

    // ---- for the physics world ----
    PhysicsWorld* physicsWorld() const { return world_; }
    btCollisionShape* shape() const { return shape_.get(); }
    btCollisionObject* ownObject() const { return object_.get(); }
    // The shape's volume in cubic metres, for sharing a body's mass between its colliders.
    virtual float volume() const = 0;

protected:
    Collider();
    // The shape, axes along the object's, with the absolute world scale of the object applied.
    // `offset` receives where the shape's origin lies from the centre (object axes, metres);
    // shapes built around their centre leave it at zero. nullptr when no shape can be made
    // (the reason is logged). attachedBody() already names the body the shape will ride on.
    virtual std::unique_ptr<btCollisionShape> createShape(glm::vec3 scale,
                                                          glm::vec3& offset) const = 0;
    // Rebuilds the shape after a setting changed.
    void refresh();

private:
    friend class PhysicsWorld;

    bool isTrigger_ = false;
    glm::vec3 center_{0.0f};

    PhysicsWorld* world_ = nullptr;
    Body* attachedBody_ = nullptr;
    std::unique_ptr<btCollisionShape> shape_;
    // Static colliders and triggers stand in the world as objects of their own; solid colliders
    // of a body are part of the body's shape instead.
    std::unique_ptr<btCollisionObject> object_;
    // Pose of the shape in the attached body's object frame, or in its own object's frame when
    // static.
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    // The object's pose last written to a static collider's object.
    glm::vec3 syncedPosition_{0.0f};
    glm::quat syncedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    int layer_ = 0;        // the object's layer as last filtered
    int childIndex_ = -1;  // index in the attached body's shapes
};

}  // namespace engine
