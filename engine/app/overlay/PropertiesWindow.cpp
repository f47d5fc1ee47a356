/*
 * Draws the selected object's header, transform and components, and writes each edit to the live
 * object at once. Values are read anew from the object every frame, so the widgets follow changes
 * made by the game. Edits can run hooks that destroy what is being drawn, so handles taken
 * beforehand decide whether drawing may go on. A problem message is held in lastProblem_ until it
 * is dismissed or replaced.
 */
#include "engine/app/overlay/PropertiesWindow.h"

#include <SDL2/SDL.h>
#include <imgui.h>
#include <imgui_stdlib.h>

#include "engine/app/overlay/FieldEditor.h"
#include "engine/core/Behaviour.h"
#include "engine/scene/ObjectWriter.h"

namespace engine::overlay {

void PropertiesWindow::draw(ObjectSelection& selection) {
    ImGui::SetNextWindowPos(ImVec2(300, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(380, 640), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Properties")) {
        if (SceneObject* object = selection.object()) {
            // Taken before any widget can run a hook; the raw pointer alone could not tell that
            // the object is gone.
            const Ref<SceneObject> selected(object);
            // Keyed by the object, so widget state such as a half-typed text does not carry over
            // to the next selection.
            ImGui::PushID(object);
            drawObjectHeader(*object);
            // Activation hooks run by the header may have destroyed the object at once.
            if (selected)
                drawTransform(object->transform());
            // By index and re-checked: a hook run by an edit may add components.
            for (std::size_t i = 0; selected && i < object->components().size(); ++i) {
                // Once a component is gone the index may no longer match the list, so the
                // remaining components wait for the next frame.
                if (!drawComponent(*object->components()[i]))
                    break;
            }
            ImGui::PopID();
            if (!lastProblem_.empty()) {
                ImGui::Separator();
                ImGui::TextColored(ImVec4(1.0f, 0.4f, 0.4f, 1.0f), "%s", lastProblem_.c_str());
                if (ImGui::SmallButton("Dismiss"))
                    lastProblem_.clear();
            }
        } else {
            ImGui::TextDisabled("Select an object in the hierarchy.");
        }
    }
    ImGui::End();
}

void PropertiesWindow::drawObjectHeader(SceneObject& object) {
    bool active = object.activeSelf();
    if (ImGui::Checkbox("##active", &active))
        object.setActive(active);
    ImGui::SameLine();
    // Refilled from the object each frame; InputText returns true on every change, so the name is
    // set as it is typed, not on Enter.
    nameBuffer_ = object.name();
    if (ImGui::InputText("Name", &nameBuffer_))
        object.setName(nameBuffer_);
    tagBuffer_ = object.tag();
    if (ImGui::InputText("Tag", &tagBuffer_))
        object.setTag(tagBuffer_);
    int layer = object.layer();
    if (ImGui::SliderInt("Layer", &layer, 0, 31))
        object.setLayer(layer);
    ImGui::TextDisabled("%s", object.path().c_str());
    if (ImGui::SmallButton("Copy as JSON")) {
        // Scene-file form with defaults left out, ready to paste into a scene or template.
        const std::string text = objectFileText(object);
        // SDL returns 0 on success.
        if (SDL_SetClipboardText(text.c_str()) != 0)
            lastProblem_ = std::string("copy failed: ") + SDL_GetError();
    }
}

void PropertiesWindow::drawTransform(Transform& transform) {
    if (!ImGui::CollapsingHeader("Transform", ImGuiTreeNodeFlags_DefaultOpen))
        return;
    glm::vec3 position = transform.localPosition();
    // The widget edits three consecutive floats starting at x, which matches the layout of
    // glm::vec3.
    if (ImGui::DragFloat3("Position", &position.x, 0.05f))
        transform.setLocalPosition(position);
    glm::vec3 euler = transform.localEulerAngles();
    // Equal minimum and maximum mean no limit to ImGui, so angles can be dragged past a full turn.
    if (ImGui::DragFloat3("Rotation", &euler.x, 0.5f, 0.0f, 0.0f, "%.1f deg"))
        transform.setLocalEulerAngles(euler);
    glm::vec3 scale = transform.localScale();
    if (ImGui::DragFloat3("Scale", &scale.x, 0.01f))
        transform.setLocalScale(scale);
}

// The handle is made while the component still exists. After an edit only the handle is consulted,
// and the ImGui calls that follow do not touch the component, so the indent and id stacks are
// balanced even when it is gone.
bool PropertiesWindow::drawComponent(Component& component) {
    const Ref<Component> handle(component);
    ImGui::PushID(&component);
    bool keepGoing = true;
    if (ImGui::CollapsingHeader(component.typeDesc().name().c_str(),
                                ImGuiTreeNodeFlags_DefaultOpen)) {
        ImGui::Indent();
        // An edit runs setters, and their hooks may take the component away.
        if (editFields(fieldOwnerOf(component), true, lastProblem_))
            keepGoing = static_cast<bool>(handle);
        ImGui::Unindent();
    }
    ImGui::PopID();
    return keepGoing;
}

}  // namespace engine::overlay
