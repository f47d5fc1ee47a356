#pragma once

#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/Material.h"

namespace engine {

// A strip through a list of points, facing the camera, drawn with `material`. The width and
// colour go linearly from their start values at the first point to their end values at the
// last, by the distance along the line. `loop` joins the last point back to the first.
// Points are world positions with `useWorldSpace`, else positions in the object's own space.
// `numCapVertices` rounds the two ends and `numCornerVertices` the joints (0: square ends and
// mitred joints). Lines of higher `sortingOrder` draw over lower ones in the same queue.
// A disabled renderer draws nothing. It has no per-frame work.
class LineRenderer : public Behaviour {
    ENGINE_TYPE("engine::LineRenderer", engine::Behaviour)
public:
    ~LineRenderer() override;
    static void describe(TypeInfo<LineRenderer>& t);
    // The active and enabled lines, in enabling order, for drawing.
    static std::span<LineRenderer* const> enabledLines();

    float startWidth = 1.0f;  // world units
    float endWidth = 1.0f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    bool loop = false;
    bool useWorldSpace = true;
    int numCapVertices = 0;
    int numCornerVertices = 0;
    int sortingOrder = 0;
    AssetRef<Material> material;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // New points start at the origin; points beyond the count are dropped. Negative: 0.
    void setPositionCount(int count);
    // Out of range: logs an error naming the object and changes nothing (or reads zero).
    void setPosition(int index, glm::vec3 position);
    glm::vec3 getPosition(int index) const;
    // Replaces every point (and the count).
    void setPositions(std::span<const glm::vec3> positions);
    // As authored: in world space or the object's own, per useWorldSpace.
    std::span<const glm::vec3> positions() const { return positions_; }

    // For the drawing: point `index` in world space.
    glm::vec3 worldPosition(int index) const;
    // Width and colour at `t`, 0 at the first point and 1 at the last (the end of the closing
    // segment for a loop).
    float widthAt(float t) const;
    Color colorAt(float t) const;

    void onEnabled() override;
    void onDisabled() override;

private:
    bool checkIndex(int index) const;

    std::vector<glm::vec3> positions_;
};

}  // namespace engine
