#pragma once

#include <string>

#include "engine/app/overlay/ObjectSelection.h"

namespace engine::overlay {

// The window showing the selected object: name, tag, layer, active flag, local transform,
// and each component's reflected fields (editable settings, read-only state), and a button
// that copies the object to the clipboard as scene-file JSON.
// Must be called between ImGui::NewFrame and ImGui::Render.
class PropertiesWindow {
public:
    void draw(ObjectSelection& selection);

private:
    void drawObjectHeader(SceneObject& object);
    void drawTransform(Transform& transform);
    // False when an enabled hook took the component away while it was drawn.
    bool drawComponent(Component& component);

    std::string nameBuffer_;
    std::string tagBuffer_;
    std::string lastProblem_;
};

}  // namespace engine::overlay
