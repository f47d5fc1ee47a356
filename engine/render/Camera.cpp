/*
 * Keeps the list of enabled cameras and turns a camera's fields and transform into matrices, point
 * conversions and rays. Conversions meet in viewport space, where the camera's rectangle runs from
 * (0, 0) at the bottom-left to (1, 1) and z is the distance along the view direction. halfExtent
 * links viewport and view space, pixelRect links viewport and screen, and the world-to-screen
 * functions chain the two. View space is left-handed: the camera looks along its own +z.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"

namespace engine {

namespace {

// Enabled cameras in enable order. One world runs at a time, and every camera leaves the list
// when it is disabled or deleted, so the list never outlives its cameras.
std::vector<Camera*>& registry() {
    static std::vector<Camera*> cameras = [] {
        std::vector<Camera*> list;
        list.reserve(16);
        return list;
    }();
    return cameras;
}

// A view depth of exactly 0 has no perspective image; a tiny one keeps the results finite.
float safeDepth(float z) {
    constexpr float kMinDepth = 1e-6f;
    // The sign survives, so a point just behind the camera stays behind: -1e-9 becomes -1e-6, and
    // 0 becomes 1e-6.
    if (std::fabs(z) >= kMinDepth)
        return z;
    return z < 0.0f ? -kMinDepth : kMinDepth;
}

}  // namespace

void Camera::describe(TypeInfo<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView, FieldHints{.min = 1, .max = 179})
        .field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("rect", &Camera::rect)
        .field("depth", &Camera::depth)
        .field("clearFlags", &Camera::clearFlags)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("cullingMask", &Camera::cullingMask)
        .field("aspect", &Camera::aspectOverride_);
}

Camera::~Camera() {
    // Covers a camera deleted while enabled, which would leave a dangling pointer in the list;
    // after onDisabled it does nothing.
    leaveRegistry();
}

void Camera::onEnabled() {
    // Being enabled twice must not list the camera twice.
    if (!registered_) {
        registry().push_back(this);
        registered_ = true;
    }
}

void Camera::onDisabled() {
    leaveRegistry();
}

void Camera::leaveRegistry() {
    if (!registered_)
        return;
    auto& list = registry();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    registered_ = false;
}

Camera* Camera::main() {
    // The first match in enable order wins, whatever its depth; with no tagged camera enabled the
    // result is null.
    for (Camera* camera : registry()) {
        if (camera->sceneObject().compareTag(kMainCameraTag))
            return camera;
    }
    return nullptr;
}

std::span<Camera* const> Camera::allCameras() {
    // The span looks straight into the list, so enabling or disabling a camera while walking it
    // can invalidate it.
    return registry();
}

void Camera::camerasInDrawOrder(std::vector<Camera*>& out) {
    out.clear();
    // Insertion sort: stable, allocation-free, and there are only a few cameras.
    for (Camera* camera : registry()) {
        auto at = out.end();
        // Strictly greater keeps equal depths in enable order: depths 1, 0, 1 come out as the
        // second, first and third camera.
        while (at != out.begin() && (*(at - 1))->depth > camera->depth)
            --at;
        out.insert(at, camera);
    }
}

// ---- view ----

float Camera::aspect() const {
    if (aspectOverride_ > 0.0f)
        return aspectOverride_;
    // A full rectangle on a 540 x 960 screen gives 0.5625; a rectangle without height gives 1
    // rather than a division by zero.
    const glm::vec4 pixels = pixelRect();
    return pixels.w > 0.0f ? pixels.z / pixels.w : 1.0f;
}

void Camera::setAspect(float aspect) {
    // 0 stands for "no override", so zero or a negative value returns the camera to its
    // rectangle's own ratio.
    aspectOverride_ = aspect > 0.0f ? aspect : 0.0f;
}

glm::vec4 Camera::pixelRect() const {
    // The edges are clamped, not the size, so a rectangle partly off screen loses its outer part:
    // x = -0.25 with width 0.5 runs from 0 to 0.25, which is 135 pixels of 540.
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f);
    const float y0 = std::clamp(rect.y, 0.0f, 1.0f);
    const float x1 = std::clamp(rect.x + rect.z, 0.0f, 1.0f);
    const float y1 = std::clamp(rect.y + rect.w, 0.0f, 1.0f);
    const auto w = static_cast<float>(Screen::width());
    const auto h = static_cast<float>(Screen::height());
    return {x0 * w, y0 * h, std::max(x1 - x0, 0.0f) * w, std::max(y1 - y0, 0.0f) * h};
}

glm::vec2 Camera::halfExtent() const {
    // For perspective this is half the view's size at depth 1, to be scaled by the depth; for
    // orthographic it holds at any depth. A 90 degree field of view gives a half height of
    // tan(45°) = 1.
    const float halfHeight =
        orthographic ? orthographicSize : std::tan(glm::radians(fieldOfView) * 0.5f);
    return {halfHeight * aspect(), halfHeight};
}

glm::mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    // Built from position and rotation alone, so a scaled transform does not stretch the picture.
    const glm::mat4 cameraToWorld =
        glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(cameraToWorld);
}

glm::mat4 Camera::projectionMatrix() const {
    if (orthographic) {
        const glm::vec2 half = halfExtent();
        return glm::orthoLH_NO(-half.x, half.x, -half.y, half.y, nearClipPlane, farClipPlane);
    }
    // LH_NO matches the +z view direction and OpenGL's -1 to 1 depth range. The near plane must be
    // above 0 here, unlike in the orthographic case.
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

// ---- conversions ----

glm::vec3 Camera::worldToViewportPoint(glm::vec3 world) const {
    const Transform& t = transform();
    const glm::vec3 view = glm::inverse(t.rotation()) * (world - t.position());
    const glm::vec2 half = halfExtent();
    // With a 90 degree view and aspect 1, view point (1, 0, 2) gives x = 0.5 + 0.5 * 1 / 2 = 0.75.
    // Behind the camera x and y come out mirrored, so callers have to check the returned z, which
    // is the unadjusted depth.
    const float scale = orthographic ? 1.0f : safeDepth(view.z);
    return {0.5f + 0.5f * view.x / (half.x * scale), 0.5f + 0.5f * view.y / (half.y * scale),
            view.z};
}

glm::vec3 Camera::viewportToWorldPoint(glm::vec3 viewport) const {
    const glm::vec2 half = halfExtent();
    // Undoes worldToViewportPoint: x = 0.75 at depth 2 gives (1.5 - 1) * 1 * 2 = 1 in that same
    // view. In perspective, depth 0 lands on the camera's position for any x and y.
    const float scale = orthographic ? 1.0f : viewport.z;
    const glm::vec3 view{(viewport.x * 2.0f - 1.0f) * half.x * scale,
                         (viewport.y * 2.0f - 1.0f) * half.y * scale, viewport.z};
    const Transform& t = transform();
    return t.position() + t.rotation() * view;
}

glm::vec3 Camera::viewportToScreenPoint(glm::vec3 viewport) const {
    const glm::vec4 pixels = pixelRect();
    return {pixels.x + viewport.x * pixels.z, pixels.y + viewport.y * pixels.w, viewport.z};
}

glm::vec3 Camera::screenToViewportPoint(glm::vec3 screen) const {
    const glm::vec4 pixels = pixelRect();
    // An empty rectangle has no inside; its corner maps to 0.
    const float w = pixels.z > 0.0f ? pixels.z : 1.0f;
    const float h = pixels.w > 0.0f ? pixels.w : 1.0f;
    return {(screen.x - pixels.x) / w, (screen.y - pixels.y) / h, screen.z};
}

glm::vec3 Camera::worldToScreenPoint(glm::vec3 world) const {
    return viewportToScreenPoint(worldToViewportPoint(world));
}

glm::vec3 Camera::screenToWorldPoint(glm::vec3 screen) const {
    return viewportToWorldPoint(screenToViewportPoint(screen));
}

Ray Camera::viewportPointToRay(glm::vec3 viewport) const {
    const Transform& t = transform();
    const glm::quat rotation = t.rotation();
    const glm::vec2 half = halfExtent();
    const glm::vec2 offset{(viewport.x * 2.0f - 1.0f) * half.x,
                           (viewport.y * 2.0f - 1.0f) * half.y};
    Ray ray;
    // Both kinds of ray start on the near plane and ignore viewport.z. Orthographic rays are
    // parallel and differ in origin; perspective rays run from the camera through the point at
    // depth 1, which times nearClipPlane is the start.
    if (orthographic) {
        ray.origin = t.position() + rotation * glm::vec3(offset, nearClipPlane);
        ray.direction = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    } else {
        const glm::vec3 through{offset, 1.0f};
        ray.origin = t.position() + rotation * (through * nearClipPlane);
        ray.direction = glm::normalize(rotation * through);
    }
    return ray;
}

Ray Camera::screenPointToRay(glm::vec3 screen) const {
    return viewportPointToRay(screenToViewportPoint(screen));
}

}  // namespace engine
