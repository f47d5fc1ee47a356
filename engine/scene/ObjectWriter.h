#pragma once

#include <string>

namespace engine {

class SceneObject;

// The object and its children as a scene or template file writes one object entry: name,
// tag, layer, active flag, placement, components and children, with every value that equals
// its default left out. A template file holds exactly this; a scene file lists such entries
// under "objects". References into the object's own tree are written from it as the root
// ("/Runner/Body#engine::BoxCollider"); references outside it keep their scene paths.
// Reading the text back (Template::fromText, or pasted into a scene) builds the same object.
std::string objectFileText(const SceneObject& object);

}  // namespace engine
