#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Ray.h"
#include "engine/core/TypeInfo.h"

namespace engine {

// What a camera draws before the scene.
enum class CameraClearFlags {
    Skybox = 0,      // the scene's sky material (the background colour when there is none)
    SolidColor = 1,  // backgroundColor
    Nothing = 2,     // keeps what cameras of lower depth drew
};

template <typename E>
struct EnumTraits;
template <>
struct EnumTraits<CameraClearFlags> {
    static constexpr std::array<std::pair<std::string_view, CameraClearFlags>, 3> entries{{
        {"Skybox", CameraClearFlags::Skybox},
        {"SolidColor", CameraClearFlags::SolidColor},
        {"Nothing", CameraClearFlags::Nothing},
    }};
};

// A view of the world drawn into a rectangle of the screen.
//
// Spaces used by the conversions:
// - world: left-handed, Y up, +Z forward (engine/core/Transform.h);
// - viewport: x and y from 0 to 1 across the camera's rectangle, (0, 0) its bottom-left corner;
//   z is the distance in world units in front of the camera, along its forward direction;
// - screen: pixels of the whole screen (engine/core/Screen.h), origin bottom-left, y up, the
//   same convention as touches; z as for the viewport.
// Points outside the rectangle, or behind the camera (negative z), convert all the same.
//
// The camera's placement is its object's world position and rotation; the object's scale is
// ignored. All fields may be changed at any time and take effect on the next call.
class Camera : public Behaviour {
    ENGINE_TYPE("engine::Camera", engine::Behaviour)
public:
    static constexpr std::string_view kMainCameraTag = "MainCamera";

    static void describe(TypeInfo<Camera>& t);
    ~Camera() override;

    // ---- settings ----

    // Vertical field of view of a perspective camera, degrees.
    float fieldOfView = 60.0f;
    // Orthographic cameras draw without perspective; orthographicSize is half the height of
    // the view in world units.
    bool orthographic = false;
    float orthographicSize = 5.0f;
    // Distances of the clip planes in front of the camera, world units.
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    // The rectangle drawn into, in normalised screen coordinates: x, y of its bottom-left
    // corner, then width and height. (0, 0, 1, 1) is the whole screen; the part outside the
    // screen is cut off.
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};
    // Drawing order: cameras of lower depth draw first.
    float depth = 0.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
    // Bit n set: objects on layer n are drawn. All layers by default; 0 draws nothing.
    std::uint32_t cullingMask = 0xFFFFFFFFu;

    // Width over height of the view: the pixel rectangle's unless set. setAspect with 0 or
    // less goes back to the pixel rectangle's, as does resetAspect.
    float aspect() const;
    void setAspect(float aspect);
    void resetAspect() { aspectOverride_ = 0.0f; }

    // The rectangle in screen pixels (x, y, width, height), cut to the screen.
    glm::vec4 pixelRect() const;

    // ---- matrices for drawing ----

    // World to view space: the camera at the origin looking along +Z, +Y up, +X right (still
    // left-handed; the camera's scale is left out).
    glm::mat4 viewMatrix() const;
    // View space to OpenGL clip space: after the divide by w, x and y run from -1 to 1 across
    // the rectangle (+Y up) and z from -1 at the near plane to +1 at the far plane. No axis is
    // mirrored, so triangles keep their winding on screen: front faces of meshes (clockwise,
    // engine/core/Mesh.h) stay clockwise.
    glm::mat4 projectionMatrix() const;

    // ---- conversions ----

    glm::vec3 worldToViewportPoint(glm::vec3 world) const;
    glm::vec3 viewportToWorldPoint(glm::vec3 viewport) const;
    glm::vec3 worldToScreenPoint(glm::vec3 world) const;
    // The point `screen.z` world units in front of the camera under the screen point.
    glm::vec3 screenToWorldPoint(glm::vec3 screen) const;
    glm::vec3 viewportToScreenPoint(glm::vec3 viewport) const;
    glm::vec3 screenToViewportPoint(glm::vec3 screen) const;

    // The ray from the near plane through the point (z ignored), with a unit direction: away
    // from the camera's position for a perspective camera, along its forward direction for an
    // orthographic one.
    Ray viewportPointToRay(glm::vec3 viewport) const;
    Ray screenPointToRay(glm::vec3 screen) const;

    // ---- the cameras of the running world ----

    // The first enabled camera, in the order they were enabled, whose object is tagged
    // "MainCamera"; nullptr when there is none.
    static Camera* main();
    // Every active and enabled camera, in the order they were enabled.
    static std::span<Camera* const> allCameras();
    // The same cameras in drawing order (depth ascending, ties in enable order), written to
    // `out` (cleared first). Reserve `out` to keep it free of allocations.
    static void camerasInDrawOrder(std::vector<Camera*>& out);

    void onEnabled() override;
    void onDisabled() override;

private:
    // Half the view's height and width at a distance of 1 (perspective) or in world units
    // (orthographic).
    glm::vec2 halfExtent() const;
    void leaveRegistry();

    float aspectOverride_ = 0.0f;  // 0: from the pixel rectangle
    bool registered_ = false;
};

}  // namespace engine
