/*
 * Places objects in a tree by storing position, rotation and scale relative to the parent and
 * working out world values by walking the parent pointers. Nothing is cached, so a change to a
 * parent shows in the next world read of its descendants, and such reads cost more the deeper the
 * transform lies. World setters run the other way: they undo the parent's placement and store the
 * local result. A child's parent pointer and its entry in the parent's child list form one link
 * and must change together, without cycles, or the walks would not end.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <iterator>

#include "engine/core/MathUtil.h"

namespace engine {

namespace {

// Compared with a squared length, so vectors shorter than 1e-6 count as zero.
constexpr float kMinLengthSquared = 1e-12f;

bool isNearlyZero(glm::vec3 v) {
    return glm::dot(v, v) < kMinLengthSquared;
}

// A zero scale axis collapses space; mapping it back to 0 keeps results finite.
glm::vec3 safeReciprocal(glm::vec3 v) {
    return {v.x != 0.0f ? 1.0f / v.x : 0.0f, v.y != 0.0f ? 1.0f / v.y : 0.0f,
            v.z != 0.0f ? 1.0f / v.z : 0.0f};
}

// Divides per axis, keeping `fallback` where the divisor is zero.
glm::vec3 safeDivide(glm::vec3 value, glm::vec3 divisor, glm::vec3 fallback) {
    // Value (6, 5, 2) over divisor (2, 0, 4) with fallback (1, 1, 1) gives (3, 1, 0.5).
    return {divisor.x != 0.0f ? value.x / divisor.x : fallback.x,
            divisor.y != 0.0f ? value.y / divisor.y : fallback.y,
            divisor.z != 0.0f ? value.z / divisor.z : fallback.z};
}

}  // namespace

Transform::Transform(SceneObject* owner) : owner_(owner) {}

// The children's pointers are cleared directly, because detachFromParent on a child would erase
// from the list this loop is walking. Children keep their local values, which from then on read as
// world values.
Transform::~Transform() {
    detachFromParent();
    for (Transform* child : children_) {
        child->parent_ = nullptr;
    }
}

void Transform::detachFromParent() {
    if (parent_ == nullptr) {
        return;
    }
    auto& siblings = parent_->children_;
    // Relies on this transform being in its parent's list: erasing the end iterator is undefined.
    // The erase keeps the order of the remaining siblings.
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    parent_ = nullptr;
}

// ---- hierarchy ----

bool Transform::setParent(Transform* newParent, bool keepWorldPlacement) {
    // Leaving early keeps the place among the siblings and calls no hook.
    if (newParent == parent_) {
        return true;
    }
    // isChildOf also counts the transform itself, so this one test rejects both self-parenting and
    // a loop through a descendant.
    if (newParent != nullptr && newParent->isChildOf(*this)) {
        return false;
    }

    // Read before the links change, since these values are computed through the old parent.
    const glm::vec3 worldPosition = position();
    const glm::quat worldRotation = rotation();
    const glm::vec3 worldScale = lossyScale();

    Transform* const oldParent = parent_;
    detachFromParent();
    if (newParent != nullptr) {
        newParent->children_.push_back(this);
        parent_ = newParent;
    }

    if (keepWorldPlacement) {
        if (parent_ == nullptr) {
            localPosition_ = worldPosition;
            localRotation_ = worldRotation;
            localScale_ = worldScale;
        } else {
            // parent_ is already the new parent here. With an unrotated parent at (10, 0, 0)
            // scaled by 2, world (14, 0, 0) becomes local (2, 0, 0).
            localPosition_ = parent_->inverseTransformPoint(worldPosition);
            localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * worldRotation);
            // On an axis where the new parent's world scale is 0, no local scale can restore the
            // old size, so the previous local scale stays.
            localScale_ = safeDivide(worldScale, parent_->lossyScale(), localScale_);
        }
    }

    // Runs last so the hook sees the finished links and local values.
    if (owner_ != nullptr) {
        onTransformParentChanged(*owner_, oldParent);
    }
    return true;
}

Transform* Transform::child(int index) const {
    if (index < 0 || index >= childCount()) {
        return nullptr;
    }
    return children_[static_cast<std::size_t>(index)];
}

int Transform::siblingIndex() const {
    if (parent_ == nullptr) {
        return 0;
    }
    const auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::setSiblingIndex(int index) {
    if (parent_ == nullptr) {
        return;
    }
    auto& siblings = parent_->children_;
    const auto from = siblings.begin() + siblingIndex();
    // The list holds at least this transform, so the upper bound is never below 0, as std::clamp
    // requires.
    const auto to = siblings.begin() + std::clamp(index, 0, parent_->childCount() - 1);
    // Rotating the range between the two slots shifts the others by one and keeps their order.
    if (from < to) {
        // Moving A to index 2 in A B C D gives B C A D.
        std::rotate(from, std::next(from), std::next(to));
    } else if (to < from) {
        // Moving D to index 1 in A B C D gives A D B C.
        std::rotate(to, from, std::next(from));
    }
}

void Transform::setAsLastSibling() {
    if (parent_ != nullptr) {
        setSiblingIndex(parent_->childCount() - 1);
    }
}

bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_ != nullptr) {
        t = t->parent_;
    }
    return *t;
}

const Transform& Transform::root() const {
    // Casting const away is harmless because the other overload only follows pointers and writes
    // nothing.
    return const_cast<Transform*>(this)->root();
}

// ---- local values ----

void Transform::setLocalRotation(glm::quat rotation) {
    const float lengthSquared = glm::dot(rotation, rotation);
    localRotation_ = lengthSquared > 0.0f ? rotation / std::sqrt(lengthSquared)
                                          : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

glm::vec3 Transform::localEulerAngles() const {
    return quatToEuler(localRotation_);
}

void Transform::setLocalEulerAngles(glm::vec3 degrees) {
    setLocalRotation(eulerToQuat(degrees));
}

// ---- world values ----

glm::vec3 Transform::position() const {
    return parent_ != nullptr ? parent_->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(glm::vec3 position) {
    localPosition_ = parent_ != nullptr ? parent_->inverseTransformPoint(position) : position;
}

glm::quat Transform::rotation() const {
    return parent_ != nullptr ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(glm::quat rotation) {
    // Solves parentRotation * localRotation = rotation for the local part.
    setLocalRotation(parent_ != nullptr ? glm::inverse(parent_->rotation()) * rotation : rotation);
}

glm::vec3 Transform::eulerAngles() const {
    return quatToEuler(rotation());
}

void Transform::setEulerAngles(glm::vec3 degrees) {
    setRotation(eulerToQuat(degrees));
}

glm::vec3 Transform::lossyScale() const {
    return parent_ != nullptr ? parent_->lossyScale() * localScale_ : localScale_;
}

glm::mat4 Transform::localToWorldMatrix() const {
    const glm::mat3 rotationMatrix = glm::mat3_cast(localRotation_);
    glm::mat4 local(1.0f);
    for (int axis = 0; axis < 3; ++axis) {
        // Scaling each column of the rotation matrix gives R * S, so scale acts before rotation.
        local[axis] = glm::vec4(rotationMatrix[axis] * localScale_[axis], 0.0f);
    }
    local[3] = glm::vec4(localPosition_, 1.0f);
    return parent_ != nullptr ? parent_->localToWorldMatrix() * local : local;
}

glm::mat4 Transform::worldToLocalMatrix() const {
    // (T R S)^-1 = S^-1 R^-1 T^-1, built per level so a zero scale stays finite.
    const glm::mat3 inverseRotation = glm::mat3_cast(glm::conjugate(localRotation_));
    const glm::vec3 inverseScale = safeReciprocal(localScale_);
    glm::mat3 linear;
    for (int column = 0; column < 3; ++column) {
        // The component-wise product scales rows here, giving S^-1 * R^-1, the reverse order of
        // localToWorldMatrix.
        linear[column] = inverseScale * inverseRotation[column];
    }
    glm::mat4 inverseLocal(linear);
    inverseLocal[3] = glm::vec4(-(linear * localPosition_), 1.0f);
    // The parent's inverse stands on the right so that it is applied to a world point first.
    return parent_ != nullptr ? inverseLocal * parent_->worldToLocalMatrix() : inverseLocal;
}

glm::vec3 Transform::transformPoint(glm::vec3 localPoint) const {
    // Scale, rotate, then move: with scale 2, a 90 degree turn about Z and position (5, 0, 0), the
    // point (1, 0, 0) lands at (5, 2, 0).
    const glm::vec3 inParent = localPosition_ + localRotation_ * (localScale_ * localPoint);
    return parent_ != nullptr ? parent_->transformPoint(inParent) : inParent;
}

glm::vec3 Transform::inverseTransformPoint(glm::vec3 worldPoint) const {
    // The recursion undoes the root's placement first and this transform's last. An axis with zero
    // scale comes back as 0, so the round trip through transformPoint loses that coordinate.
    const glm::vec3 inParent =
        parent_ != nullptr ? parent_->inverseTransformPoint(worldPoint) : worldPoint;
    return safeReciprocal(localScale_) *
           (glm::conjugate(localRotation_) * (inParent - localPosition_));
}

glm::vec3 Transform::transformDirection(glm::vec3 localDirection) const {
    return rotation() * localDirection;
}

glm::vec3 Transform::inverseTransformDirection(glm::vec3 worldDirection) const {
    // The conjugate equals the inverse only for unit quaternions, which is why setLocalRotation
    // normalises.
    return glm::conjugate(rotation()) * worldDirection;
}

glm::vec3 Transform::transformVector(glm::vec3 localVector) const {
    // Position is left out because a vector is a difference between two points, where it cancels.
    const glm::vec3 inParent = localRotation_ * (localScale_ * localVector);
    return parent_ != nullptr ? parent_->transformVector(inParent) : inParent;
}

glm::vec3 Transform::inverseTransformVector(glm::vec3 worldVector) const {
    const glm::vec3 inParent =
        parent_ != nullptr ? parent_->inverseTransformVector(worldVector) : worldVector;
    return safeReciprocal(localScale_) * (glm::conjugate(localRotation_) * inParent);
}

// ---- world directions ----

glm::vec3 Transform::forward() const {
    return rotation() * kWorldForward;
}

glm::vec3 Transform::right() const {
    return rotation() * kWorldRight;
}

glm::vec3 Transform::up() const {
    return rotation() * kWorldUp;
}

void Transform::setForward(glm::vec3 direction) {
    if (!isNearlyZero(direction)) {
        setRotation(lookRotation(direction, kWorldUp));
    }
}

void Transform::setUp(glm::vec3 direction) {
    if (!isNearlyZero(direction)) {
        setRotation(fromToRotation(kWorldUp, direction));
    }
}

// ---- motion ----

void Transform::lookAt(glm::vec3 worldTarget, glm::vec3 worldUp) {
    const glm::vec3 direction = worldTarget - position();
    if (isNearlyZero(direction)) {
        return;
    }
    glm::vec3 upHint = worldUp;
    if (nearlyParallel(upHint, direction)) {
        // Looking along the up axis: put the top where a straight pitch from the current
        // heading would leave it.
        const float towardsUp = glm::dot(direction, worldUp) > 0.0f ? -1.0f : 1.0f;
        // Facing +Z with the target straight above, the hint is -Z, as the top tips backwards when
        // pitching up; with the target straight below it is +Z.
        upHint = towardsUp * forward();
        if (nearlyParallel(upHint, direction)) {
            upHint = up();  // already facing that way: keep the roll
        }
    }
    setRotation(lookRotation(direction, upHint));
}

void Transform::rotate(glm::vec3 eulerDegrees, Space space) {
    const glm::quat turn = eulerToQuat(eulerDegrees);
    if (space == Space::Self) {
        // rotation * turn == parentRotation * (localRotation * turn)
        setLocalRotation(localRotation_ * turn);
    } else {
        // A turn about world axes multiplies on the left of the world rotation, while a turn about
        // the own axes multiplies on the right.
        setRotation(turn * rotation());
    }
}

void Transform::rotate(glm::vec3 axis, float degrees, Space space) {
    // Normalising a zero axis would divide by zero and put NaN into the stored rotation.
    if (isNearlyZero(axis)) {
        return;
    }
    const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    if (space == Space::Self) {
        setLocalRotation(localRotation_ * turn);
    } else {
        setRotation(turn * rotation());
    }
}

void Transform::rotateAround(glm::vec3 worldPoint, glm::vec3 worldAxis, float degrees) {
    if (isNearlyZero(worldAxis)) {
        return;
    }
    const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(worldAxis));
    // Only the offset from the pivot is turned: position (3, 0, 0) around (1, 0, 0) by 90 degrees
    // about Z goes to (1, 2, 0).
    setPosition(worldPoint + turn * (position() - worldPoint));
    setRotation(turn * rotation());
}

void Transform::translate(glm::vec3 offset, Space space) {
    const glm::vec3 worldOffset = space == Space::Self ? rotation() * offset : offset;
    // Going through the world position keeps a parent's scale from stretching the step: under a
    // parent scaled by 2, a step of 1 changes the local position by 0.5.
    setPosition(position() + worldOffset);
}

}  // namespace engine
