#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {
class Camera;
class Material;
class MeshRenderer;
class SpriteRenderer;
class Transform;
class WorldText;
}  // namespace engine

namespace engine::render {

// Where a camera looks from, as far as choosing and ordering draws needs: its world position,
// its forward axis (unit length) and which object layers it draws (bit n set: layer n drawn).
struct RenderView {
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    std::uint32_t cullingMask = 0xFFFFFFFFu;

    static RenderView fromTransform(const Transform& transform,
                                    std::uint32_t cullingMask = 0xFFFFFFFFu);
    // The camera's object's placement and the camera's culling mask.
    static RenderView fromCamera(const Camera& camera);
};

enum class DrawKind : std::uint8_t { Mesh, Sprite, Text };

// One thing to draw. The pointers are valid until the scene changes (the end of the frame at
// the latest): the back end uses them while drawing the frame they were gathered in and keeps
// none.
struct DrawItem {
    DrawKind kind = DrawKind::Mesh;
    bool blended = false;
    std::uint32_t subMesh = 0;  // meshes: which sub-mesh
    int sortingOrder = 0;
    // Distance of the bounds' centre in front of the camera, along its forward axis (metres;
    // negative behind it).
    float depth = 0.0f;
    // Never null for meshes and sprites; null for text.
    const Material* material = nullptr;
    const MeshRenderer* meshRenderer = nullptr;      // kind Mesh
    const SpriteRenderer* spriteRenderer = nullptr;  // kind Sprite
    const WorldText* text = nullptr;                 // kind Text
    glm::mat4 localToWorld{1.0f};
    std::uint64_t creationOrder = 0;  // tie-break, so equal keys keep one order every frame
};

// The draws of one camera for one frame, in drawing order:
// 1. opaque draws (mesh sub-meshes whose material is not blended), front to back (nearest
//    first, which lets the depth test skip hidden pixels);
// 2. blended draws (transparent meshes, sprites, world texts) by sortingOrder, lowest first,
//    then back to front (farthest first), so nearer transparent things cover farther ones.
// Equal keys fall back to creation order, so the order is the same every frame.
//
// Gathered: enabled renderers and texts on active objects whose layer is in the view's culling
// mask, that have something to draw (a mesh, a sprite, non-empty text), and whose bounds are
// not wholly behind the camera. One draw per sub-mesh for meshes.
//
// The queue keeps its storage between frames: after the first frames of a level, gathering
// allocates nothing unless the scene grows beyond what it has seen.
class RenderQueue {
public:
    explicit RenderQueue(std::size_t reserve = 1024) { items_.reserve(reserve); }

    void gather(const RenderView& view);

    std::span<const DrawItem> items() const { return items_; }
    std::span<const DrawItem> opaque() const { return {items_.data(), opaqueCount_}; }
    std::span<const DrawItem> blended() const {
        return {items_.data() + opaqueCount_, items_.size() - opaqueCount_};
    }

private:
    std::vector<DrawItem> items_;
    std::size_t opaqueCount_ = 0;
};

}  // namespace engine::render
