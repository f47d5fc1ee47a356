/*
 * Holds the points, widths and colours of a line and works out what the drawing needs from them.
 * Enabling puts the object in a list shared by the class, which enabledLines() hands out;
 * disabling or destroying it takes it out again. Access to a single point goes through checkIndex,
 * so a bad index logs an error instead of touching memory outside the vector. World positions,
 * widths and colours are worked out from the current fields at each call.
 */
#include "engine/render/effects/LineRenderer.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/EnabledList.h"

namespace engine {
namespace {

render::EnabledList<LineRenderer>& enabledList() {
    return render::enabledListOf<LineRenderer, 256>();
}

}  // namespace

// Removal here as well as in onDisabled keeps a destroyed line from staying in the list as a
// dangling pointer.
LineRenderer::~LineRenderer() {
    enabledList().remove(this);
}

std::span<LineRenderer* const> LineRenderer::enabledLines() {
    return enabledList().items();
}

void LineRenderer::onEnabled() {
    enabledList().add(this);
}

void LineRenderer::onDisabled() {
    enabledList().remove(this);
}

void LineRenderer::describe(TypeInfo<LineRenderer>& t) {
    t.field("positions", &LineRenderer::positions_)
        .field("startWidth", &LineRenderer::startWidth)
        .field("endWidth", &LineRenderer::endWidth)
        .field("startColor", &LineRenderer::startColor)
        .field("endColor", &LineRenderer::endColor)
        .field("loop", &LineRenderer::loop)
        .field("useWorldSpace", &LineRenderer::useWorldSpace)
        .field("numCapVertices", &LineRenderer::numCapVertices, FieldHints{.min = 0, .max = 90})
        .field("numCornerVertices", &LineRenderer::numCornerVertices,
               FieldHints{.min = 0, .max = 90})
        .field("sortingOrder", &LineRenderer::sortingOrder)
        .field("material", &LineRenderer::material);
}

void LineRenderer::setPositionCount(int count) {
    // The clamp comes before the cast, since a negative count would turn into a huge unsigned
    // size.
    positions_.resize(static_cast<std::size_t>(std::max(count, 0)), glm::vec3(0.0f));
}

bool LineRenderer::checkIndex(int index) const {
    if (index >= 0 && index < positionCount())
        return true;
    logError("LineRenderer on " + sceneObject().path() + ": position index " +
             std::to_string(index) + " is outside 0.." + std::to_string(positionCount() - 1));
    return false;
}

void LineRenderer::setPosition(int index, glm::vec3 position) {
    if (checkIndex(index))
        positions_[static_cast<std::size_t>(index)] = position;
}

glm::vec3 LineRenderer::getPosition(int index) const {
    return checkIndex(index) ? positions_[static_cast<std::size_t>(index)] : glm::vec3(0.0f);
}

void LineRenderer::setPositions(std::span<const glm::vec3> positions) {
    // The span must not view this line's own points: assign may not read from the vector it is
    // replacing.
    positions_.assign(positions.begin(), positions.end());
}

glm::vec3 LineRenderer::worldPosition(int index) const {
    const glm::vec3 p = getPosition(index);
    // In the object's own space a bad index gives the object's origin in world space, as
    // getPosition falls back to zero.
    return useWorldSpace ? p : transform().transformPoint(p);
}

float LineRenderer::widthAt(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    // Widths 1 and 0.5 give 0.75 at t = 0.5.
    return startWidth + (endWidth - startWidth) * t;
}

Color LineRenderer::colorAt(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    return {startColor.r + (endColor.r - startColor.r) * t,
            startColor.g + (endColor.g - startColor.g) * t,
            startColor.b + (endColor.b - startColor.b) * t,
            startColor.a + (endColor.a - startColor.a) * t};
}

}  // namespace engine
