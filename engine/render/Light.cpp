/*
 * Registers the light's file fields and keeps the list of enabled lights: onEnabled adds the
 * light, onDisabled and the destructor remove it, and enabledLights exposes the list.
 */
#include "engine/render/Light.h"

#include "engine/core/SceneObject.h"
#include "engine/render/EnabledList.h"

namespace engine {

namespace {

render::EnabledList<Light>& enabledList() {
    return render::enabledListOf<Light, 16>();
}

}  // namespace

Light::~Light() {
    enabledList().remove(this);
}

void Light::describe(TypeInfo<Light>& t) {
    t.field("lightType", &Light::type)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity, FieldHints{.min = 0, .max = 8});
}

glm::vec3 Light::direction() const {
    return transform().forward();
}

void Light::onEnabled() {
    enabledList().add(this);
}

void Light::onDisabled() {
    enabledList().remove(this);
}

// The span points into the list's own storage, so fetch it again after a light is enabled or
// disabled.
std::span<Light* const> Light::enabledLights() {
    return enabledList().items();
}

}  // namespace engine
