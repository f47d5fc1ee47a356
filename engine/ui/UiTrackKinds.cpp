/*
 * Lets animation tracks read and write the alpha of a CanvasGroup and the colour of a Graphic. Two
 * stateless TrackKind objects do the work, handed by name to the TrackKinds registry. The
 * component is looked up on the target at each call, so nothing is kept between a read and a
 * write.
 */
#include "engine/ui/UiTrackKinds.h"

#include <memory>

#include "engine/anim/AnimationTrack.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

namespace {

class CanvasGroupAlphaKind : public TrackKind {
public:
    int componentCount() const override { return 1; }
    glm::vec4 read(SceneObject& target) const override {
        const auto* group = target.getComponent<CanvasGroup>();
        // Without a group the track reads 1. The number fills the whole vector, though only x
        // counts.
        return glm::vec4(group ? group->alpha : 1.0f);
    }
    void write(SceneObject& target, const glm::vec4& value) const override {
        if (auto* group = target.getComponent<CanvasGroup>())
            group->alpha = value.x;
    }
};

class GraphicColorKind : public TrackKind {
public:
    int componentCount() const override { return 4; }
    glm::vec4 read(SceneObject& target) const override {
        const auto* graphic = target.getComponent<Graphic>();
        // A missing graphic reads as opaque white.
        if (!graphic)
            return glm::vec4(1.0f);
        const Color c = graphic->color;
        return {c.r, c.g, c.b, c.a};
    }
    void write(SceneObject& target, const glm::vec4& value) const override {
        if (auto* graphic = target.getComponent<Graphic>())
            graphic->color = Color{value.x, value.y, value.z, value.w};
    }
};

}  // namespace

void registerUiTrackKinds() {
    // Registration runs once per world in tests and tools: adding again would only retire a
    // working implementation for an identical one.
    TrackKinds& kinds = TrackKinds::instance();
    // Each name is checked by itself, so one already present does not keep the other out.
    if (!kinds.find("canvasGroupAlpha"))
        kinds.add("canvasGroupAlpha", std::make_unique<CanvasGroupAlphaKind>());
    if (!kinds.find("imageColor"))
        kinds.add("imageColor", std::make_unique<GraphicColorKind>());
}

}  // namespace engine::ui
