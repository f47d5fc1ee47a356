#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` (metres, along the object's axes) centred on `center`. Default 1 x 1 x 1.
class BoxCollider : public Collider {
    ENGINE_TYPE("engine::BoxCollider", engine::Collider)
public:
    static void describe(TypeInfo<BoxCollider>& t);
    glm::vec3 size() const { return size_; }
    void setSize(glm::vec3 size);
    float volume() const override;

protected:
    std::unique_ptr<btCollisionShape> createShape(glm::vec3 scale,
                                                  glm::vec3& offset) const override;

private:
    glm::vec3 size_{1.0f};
    mutable glm::vec3 builtScale_{1.0f};
};

// A sphere of `radius` (metres, default 0.5), scaled by the largest axis of the object's scale.
class SphereCollider : public Collider {
    ENGINE_TYPE("engine::SphereCollider", engine::Collider)
public:
    static void describe(TypeInfo<SphereCollider>& t);
    float radius() const { return radius_; }
    void setRadius(float radius);
    float volume() const override;

protected:
    std::unique_ptr<btCollisionShape> createShape(glm::vec3 scale,
                                                  glm::vec3& offset) const override;

private:
    float radius_ = 0.5f;
    mutable float builtRadius_ = 0.5f;
};

// The object axis a capsule runs along.
enum class CapsuleDirection { X = 0, Y = 1, Z = 2 };

template <typename E>
struct EnumTraits;
template <>
struct EnumTraits<CapsuleDirection> {
    static constexpr std::array<std::pair<std::string_view, CapsuleDirection>, 3> entries{{
        {"X", CapsuleDirection::X},
        {"Y", CapsuleDirection::Y},
        {"Z", CapsuleDirection::Z},
    }};
};

// A capsule along `direction` (default Y): `height` is the whole length, caps included
// (default 2), `radius` that of the caps (default 0.5). A height below twice the radius gives
// a sphere. The height scales with the direction axis, the radius with the larger other axis.
class CapsuleCollider : public Collider {
    ENGINE_TYPE("engine::CapsuleCollider", engine::Collider)
public:
    static void describe(TypeInfo<CapsuleCollider>& t);
    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    CapsuleDirection direction() const { return direction_; }
    void setDirection(CapsuleDirection direction);
    float volume() const override;

protected:
    std::unique_ptr<btCollisionShape> createShape(glm::vec3 scale,
                                                  glm::vec3& offset) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    CapsuleDirection direction_ = CapsuleDirection::Y;
    mutable float builtRadius_ = 0.5f;
    mutable float builtHeight_ = 2.0f;
};

}  // namespace engine
