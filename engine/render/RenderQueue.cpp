/*
 * Builds the sorted list of things to draw for one view. gather() walks the enabled mesh
 * renderers, sprite renderers and texts, drops those on hidden layers or wholly behind the camera,
 * and adds one item per non-empty sub-mesh, sprite or text. Sorting then puts opaque items ahead
 * of blended ones, and opaqueCount_ marks the boundary. Items point to renderers, texts and
 * materials without owning them, so the list must not be used after those objects are gone.
 */
#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldBounds.h"
#include "engine/render/WorldText.h"

namespace engine::render {

namespace {

bool layerDrawn(const RenderView& view, const SceneObject& object) {
    // Bit N of the mask stands for layer N: mask 8 shows layer 3, since 8 >> 3 is 1. Layers must
    // lie in 0 to 31, because shifting a 32-bit value further is undefined.
    return ((view.cullingMask >> static_cast<unsigned>(object.layer())) & 1u) != 0;
}

// Depth of the box's centre along the view; false when the whole box (its bounding sphere)
// lies behind the camera.
bool inFront(const RenderView& view, const Bounds& bounds, float& depth) {
    // The forward vector must have unit length for this to be a distance. A centre 1 behind the
    // camera with extents (1, 1, 1) gives -1 + 1.73, so the box is kept. Nothing is tested against
    // the sides of the view.
    depth = glm::dot(bounds.center - view.position, view.forward);
    return depth + glm::length(bounds.extents) >= 0.0f;
}

// Opaque items go nearest first, so that hidden pixels behind them can fail the depth test; their
// sortingOrder is ignored. Blended items go by sortingOrder, then farthest first, because blending
// needs what lies behind to be drawn already. A blended item with order 1 at depth 10 thus follows
// one with order 0 at depth 4.
bool drawsBefore(const DrawItem& a, const DrawItem& b) {
    if (a.blended != b.blended)
        return !a.blended;
    if (a.blended) {
        if (a.sortingOrder != b.sortingOrder)
            return a.sortingOrder < b.sortingOrder;
        if (a.depth != b.depth)
            return a.depth > b.depth;
    } else if (a.depth != b.depth) {
        return a.depth < b.depth;
    }
    if (a.creationOrder != b.creationOrder)
        return a.creationOrder < b.creationOrder;
    return a.subMesh < b.subMesh;
}

}  // namespace

RenderView RenderView::fromTransform(const Transform& transform, std::uint32_t cullingMask) {
    return {transform.position(), transform.forward(), cullingMask};
}

RenderView RenderView::fromCamera(const Camera& camera) {
    return fromTransform(camera.transform(), camera.cullingMask);
}

void RenderQueue::gather(const RenderView& view) {
    items_.clear();

    for (const MeshRenderer* renderer : MeshRenderer::enabledRenderers()) {
        if (!renderer->mesh || !layerDrawn(view, renderer->sceneObject()))
            continue;
        const glm::mat4 localToWorld = renderer->transform().localToWorldMatrix();
        float depth = 0.0f;
        // The test uses the bounds of the whole mesh, so its sub-meshes are kept or dropped
        // together and share one depth. Among them the order comes from blending and finally the
        // sub-mesh index.
        if (!inFront(view, transformBounds(renderer->mesh->bounds, localToWorld), depth))
            continue;
        const std::size_t subMeshes = renderer->mesh->subMeshCount();
        for (std::size_t i = 0; i < subMeshes; ++i) {
            if (renderer->mesh->subMesh(i).indexCount == 0)
                continue;
            const Material& material = renderer->materialForSubMesh(i);
            DrawItem& item = items_.emplace_back();
            item.kind = DrawKind::Mesh;
            item.blended = material.isBlended();
            item.subMesh = static_cast<std::uint32_t>(i);
            item.sortingOrder = renderer->sortingOrder;
            item.depth = depth;
            item.material = &material;
            item.meshRenderer = renderer;
            item.localToWorld = localToWorld;
            item.creationOrder = renderer->creationOrder();
        }
    }

    for (const SpriteRenderer* renderer : SpriteRenderer::enabledRenderers()) {
        if (!renderer->sprite || !layerDrawn(view, renderer->sceneObject()))
            continue;
        float depth = 0.0f;
        if (!inFront(view, renderer->worldBounds(), depth))
            continue;
        DrawItem& item = items_.emplace_back();
        item.kind = DrawKind::Sprite;
        // Sprites count as blended whatever their material says, so sortingOrder applies to each
        // of them.
        item.blended = true;
        item.sortingOrder = renderer->sortingOrder;
        item.depth = depth;
        item.material = &renderer->drawMaterial();
        item.spriteRenderer = renderer;
        item.localToWorld = renderer->transform().localToWorldMatrix();
        item.creationOrder = renderer->creationOrder();
    }

    for (const WorldText* text : WorldText::enabledTexts()) {
        if (text->text.empty() || !layerDrawn(view, text->sceneObject()))
            continue;
        const Transform& transform = text->transform();
        // The glyphs are laid out later; a box as wide as every character side by side at
        // one line's height each way holds them whatever the alignment.
        const glm::vec3 scale = glm::abs(transform.lossyScale());
        // With font size 0.5, 10 characters and a largest scale of 2, the reach is 10 units each
        // way from the text's position. The largest axis is used because the box ignores rotation.
        const float reach = text->fontSize * static_cast<float>(text->text.size()) *
                            std::max({scale.x, scale.y, scale.z});
        float depth = 0.0f;
        if (!inFront(view, Bounds{transform.position(), glm::vec3(reach)}, depth))
            continue;
        DrawItem& item = items_.emplace_back();
        item.kind = DrawKind::Text;
        item.blended = true;
        item.sortingOrder = text->sortingOrder;
        item.depth = depth;
        item.text = text;
        item.localToWorld = transform.localToWorldMatrix();
        item.creationOrder = text->creationOrder();
    }

    // std::sort works in place; a stable sort would allocate. The keys end in creation order
    // and sub-mesh, so no two items compare equal and the order is the same every frame.
    std::sort(items_.begin(), items_.end(), drawsBefore);
    // The search depends on the sort above: the index of the first blended item is the number of
    // opaque ones. With no blended item it reaches the end and counts the whole list.
    opaqueCount_ = static_cast<std::size_t>(
        std::find_if(items_.begin(), items_.end(), [](const DrawItem& i) { return i.blended; }) -
        items_.begin());
}

}  // namespace engine::render
