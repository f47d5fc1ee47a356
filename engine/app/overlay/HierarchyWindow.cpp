/*
 * Draws the scenes as ImGui trees and turns clicks into the shared selection. The window walks the
 * loaded scenes and then the kept scene, each scene draws its root objects, and each object draws
 * its children by recursion.
 */
#include "engine/app/overlay/HierarchyWindow.h"

#include <imgui.h>

namespace engine::overlay {
namespace {

void drawObject(SceneObject& object, ObjectSelection& selection) {
    const auto children = object.transform().children();
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    // A leaf pushes nothing onto the tree stack even when it reports itself open, so the TreePop
    // below runs only for an object with children.
    if (children.empty())
        flags |= ImGuiTreeNodeFlags_Leaf | ImGuiTreeNodeFlags_NoTreePushOnOpen;
    if (selection.isSelected(object))
        flags |= ImGuiTreeNodeFlags_Selected;

    const bool inactive = !object.activeInHierarchy();
    if (inactive)
        ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    // The object id keeps tree state apart for objects that share a name.
    const ObjectId id = object.id();
    // Both halves of the id are pushed, so an object that reuses a slot does not inherit the open
    // state of the one before it.
    ImGui::PushID(static_cast<int>(id.index));
    ImGui::PushID(static_cast<int>(id.generation));
    const bool open = ImGui::TreeNodeEx("object", flags, "%s", object.name().c_str());
    ImGui::PopID();
    ImGui::PopID();
    // Popped before the children are drawn, since each object chooses its own text colour.
    if (inactive)
        ImGui::PopStyleColor();
    // Both calls refer to the tree node drawn last, so they must come before the children. A click
    // on the arrow only opens or closes the node.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen())
        selection.select(&object);

    if (open && !children.empty()) {
        for (Transform* child : children)
            drawObject(*child->sceneObject(), selection);
        ImGui::TreePop();
    }
}

void drawScene(const Scene& scene, bool active, ObjectSelection& selection) {
    ImGui::PushID(&scene);
    const bool open =
        ImGui::TreeNodeEx("scene", ImGuiTreeNodeFlags_DefaultOpen, "%s%s (%zu)",
                          scene.name().c_str(), active ? " [active]" : "", scene.objectCount());
    if (open) {
        for (SceneObject* root : scene.rootObjects())
            drawObject(*root, selection);
        ImGui::TreePop();
    }
    ImGui::PopID();
}

}  // namespace

void drawHierarchyWindow(World& world, ObjectSelection& selection) {
    ImGui::SetNextWindowPos(ImVec2(10, 130), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(280, 400), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Hierarchy")) {
        for (Scene* scene : world.loadedScenes())
            drawScene(*scene, scene == world.activeScene(), selection);
        drawScene(world.keptScene(), false, selection);
    }
    ImGui::End();
}

}  // namespace engine::overlay
