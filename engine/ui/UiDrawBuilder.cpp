/*
 * Writes polygons into the draw list as transformed vertices plus triangle indices, and extends or
 * opens a batch so that index ranges follow drawing order.
 */
#include "engine/ui/UiDrawBuilder.h"

#include <cstdint>

namespace engine::ui {

UiBatch& UiDrawBuilder::batchFor(const Texture* texture) {
    auto& batches = list_->batches;
    if (!batches.empty()) {
        UiBatch& last = batches.back();
        // Only the last batch may be extended; joining an earlier one would draw the shape beneath
        // what was added since.
        if (last.texture == texture && last.clip == clip_)
            return last;
    }
    UiBatch& batch = batches.emplace_back();
    batch.texture = texture;
    batch.firstIndex = static_cast<std::uint32_t>(list_->indices.size());
    batch.indexCount = 0;
    batch.clip = clip_;
    return batch;
}

void UiDrawBuilder::addConvex(const Texture* texture, std::span<const glm::vec2> positions,
                              std::span<const glm::vec2> uvs, Color color) {
    const std::size_t count = positions.size() < uvs.size() ? positions.size() : uvs.size();
    if (count < 3)
        return;
    // Must come before the indices are pushed, because a new batch takes the current index count
    // as its firstIndex.
    UiBatch& batch = batchFor(texture);
    const auto base = static_cast<std::uint32_t>(list_->vertices.size());
    for (std::size_t i = 0; i < count; ++i) {
        const glm::vec4 p = transform_ * glm::vec4(positions[i], 0.0f, 1.0f);
        list_->vertices.push_back(UiVertex{{p.x, p.y}, uvs[i], color});
    }
    // Four points give the triangles 0-1-2 and 0-2-3, which is (4 - 2) * 3 = 6 indices.
    for (std::uint32_t i = 1; i + 1 < count; ++i) {
        list_->indices.push_back(base);
        list_->indices.push_back(base + i);
        list_->indices.push_back(base + i + 1);
    }
    batch.indexCount += static_cast<std::uint32_t>((count - 2) * 3);
}

}  // namespace engine::ui
