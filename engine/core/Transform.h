#pragma once

#include <span>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

class SceneObject;
class Transform;

// Which axes a rotation or translation is expressed in.
enum class Space { Self, World };

// Called after a transform that has an owner moved to a different parent; defined next to
// SceneObject, which updates what depends on the hierarchy (activation in hierarchy, ...).
void onTransformParentChanged(SceneObject& owner, Transform* oldParent);

// Placement of a scene object and its place in the hierarchy. Left-handed, Y up, +Z forward,
// +X right. Euler angles are degrees applied Z, then X, then Y about the fixed axes, and read
// back in [0, 360).
//
// Local values are stored; world values are computed through the parent chain on each call.
// Only re-parenting touches the heap.
class Transform {
public:
    // The owner may be null (a bare transform); then no parent-change hook is called.
    explicit Transform(SceneObject* owner);
    // Leaves the parent and turns the children into roots so no pointer dangles. No hooks.
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;
    Transform(Transform&&) = delete;
    Transform& operator=(Transform&&) = delete;

    SceneObject* sceneObject() const { return owner_; }

    // ---- hierarchy ----

    Transform* parent() const { return parent_; }
    // Moves under `newParent` (null for a root) as its last child. With keepWorldPlacement the
    // world position and rotation stay and the world scale stays as far as a per-axis scale can
    // express it; otherwise the local values stay. Returns false and changes nothing when
    // `newParent` is this transform or one of its descendants.
    bool setParent(Transform* newParent, bool keepWorldPlacement = true);

    int childCount() const { return static_cast<int>(children_.size()); }
    // Null when the index is out of range.
    Transform* child(int index) const;
    // Invalidated when a child is added, removed or reordered.
    std::span<Transform* const> children() const { return children_; }

    // Position among the parent's children. A root reads 0 and ignores the setters: the order of
    // roots belongs to the scene.
    int siblingIndex() const;
    // Clamped into the valid range.
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling();

    // True if this is `ancestor` itself or lies anywhere below it.
    bool isChildOf(const Transform& ancestor) const;
    Transform& root();
    const Transform& root() const;

    // ---- local values (relative to the parent) ----

    glm::vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(glm::vec3 position) { localPosition_ = position; }
    glm::quat localRotation() const { return localRotation_; }
    // Normalised on the way in; a zero quaternion becomes identity.
    void setLocalRotation(glm::quat rotation);
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(glm::vec3 degrees);
    glm::vec3 localScale() const { return localScale_; }
    void setLocalScale(glm::vec3 scale) { localScale_ = scale; }

    // ---- world values ----

    glm::vec3 position() const;
    void setPosition(glm::vec3 position);
    glm::quat rotation() const;
    void setRotation(glm::quat rotation);
    glm::vec3 eulerAngles() const;
    void setEulerAngles(glm::vec3 degrees);
    // Per-axis product of the local scales up the chain; ignores the shear that rotated,
    // non-uniformly scaled parents really produce.
    glm::vec3 lossyScale() const;

    glm::mat4 localToWorldMatrix() const;
    // A zero scale axis maps to 0 instead of infinity.
    glm::mat4 worldToLocalMatrix() const;

    // Points go through position, rotation and scale; directions through rotation only;
    // vectors through rotation and scale.
    glm::vec3 transformPoint(glm::vec3 localPoint) const;
    glm::vec3 inverseTransformPoint(glm::vec3 worldPoint) const;
    glm::vec3 transformDirection(glm::vec3 localDirection) const;
    glm::vec3 inverseTransformDirection(glm::vec3 worldDirection) const;
    glm::vec3 transformVector(glm::vec3 localVector) const;
    glm::vec3 inverseTransformVector(glm::vec3 worldVector) const;

    // ---- world directions ----

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;
    // Faces `direction` keeping the top towards world up; a zero direction changes nothing.
    void setForward(glm::vec3 direction);
    // Shortest turn from an unrotated transform that makes up point along `direction`; a zero
    // direction changes nothing.
    void setUp(glm::vec3 direction);

    // ---- motion ----

    // Turns so forward points at `worldTarget`, top towards `worldUp`. A target at the position
    // changes nothing; when the target lies along `worldUp` the current heading decides the
    // roll, as a straight pitch up or down would leave it.
    void lookAt(glm::vec3 worldTarget, glm::vec3 worldUp = {0.0f, 1.0f, 0.0f});
    // Euler angles in degrees (Z, X, Y order). Self turns about the own axes, World about the
    // world axes.
    void rotate(glm::vec3 eulerDegrees, Space space = Space::Self);
    // A zero axis changes nothing.
    void rotate(glm::vec3 axis, float degrees, Space space = Space::Self);
    // Swings the position around `worldPoint` and turns the rotation by the same amount.
    void rotateAround(glm::vec3 worldPoint, glm::vec3 worldAxis, float degrees);
    // Self moves along the own axes (rotation only, so distances stay in world units).
    void translate(glm::vec3 offset, Space space = Space::Self);

private:
    void detachFromParent();

    SceneObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
};

}  // namespace engine
