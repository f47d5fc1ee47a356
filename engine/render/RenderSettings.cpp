/*
 * Keeps enabled settings in one shared list and picks from it the ones that apply. An instance
 * enters through onEnabled() and leaves through onDisabled() or its destructor. current() searches
 * the list afresh on every call, so a change of active scene takes effect at the next call, and
 * currentOrCreate() adds a component only when the list is empty.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/World.h"
#include "engine/render/EnabledList.h"

namespace engine {

namespace {

render::EnabledList<RenderSettings>& enabledList() {
    return render::enabledListOf<RenderSettings, 8>();
}

}  // namespace

RenderSettings::~RenderSettings() {
    enabledList().remove(this);
}

void RenderSettings::describe(TypeInfo<RenderSettings>& t) {
    t.field("ambientColor", &RenderSettings::ambientColor)
        .field("skybox", &RenderSettings::skybox)
        .field("fog", &RenderSettings::fog)
        .field("fogColor", &RenderSettings::fogColor)
        .field("fogStart", &RenderSettings::fogStart, FieldHints{.unit = "metres"})
        .field("fogEnd", &RenderSettings::fogEnd, FieldHints{.unit = "metres"});
}

RenderSettings* RenderSettings::current() {
    const auto items = enabledList().items();
    if (items.empty())
        return nullptr;
    const World* world = World::currentOrNull();
    const Scene* active = world ? world->activeScene() : nullptr;
    // With A from scene 1 and B from scene 2 listed in that order, active scene 1 gives A; if a
    // third scene is active, nothing matches and B, the last entry, is returned.
    for (RenderSettings* settings : items)
        if (active && settings->sceneObject().scene() == active)
            return settings;
    return items.back();
}

RenderSettings& RenderSettings::currentOrCreate() {
    if (RenderSettings* settings = current())
        return *settings;
    return createObject("Render Settings").addComponent<RenderSettings>();
}

void RenderSettings::onEnabled() {
    enabledList().add(this);
}

void RenderSettings::onDisabled() {
    enabledList().remove(this);
}

}  // namespace engine
