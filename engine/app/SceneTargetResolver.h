#pragma once

#include "engine/input/TargetResolver.h"

namespace engine {

class World;

// Aims scripted actions at objects of the running world, at the frame they play:
// - a UI element under a screen canvas (overlay or camera): the centre of its rectangle as
//   laid out at that moment (its pivot's place when it has no RectTransform);
// - an element of a world canvas, or any other object: its centre or position through the
//   main camera (a world canvas's own camera first).
// The path is looked up as World::findObject does (every loaded scene, the one of objects kept
// across loads included): the first active object at it wins; an inactive one in a loaded scene
// makes it Inactive. A point behind the camera or outside the screen is OffScreen.
class SceneTargetResolver final : public input::TargetResolver {
public:
    explicit SceneTargetResolver(World& world) : world_(world) {}
    input::TargetPoint resolve(std::string_view path) override;

private:
    World& world_;
};

}  // namespace engine
