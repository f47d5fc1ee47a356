/*
 * Advances the angle of the current sky material each frame. The angle is stored in the material
 * and the sky is looked up anew every time, so rotation follows a change of sky at once.
 */
#include "engine/render/SkyRotator.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/RenderSettings.h"

namespace engine::render {

void SkyRotator::describe(TypeInfo<SkyRotator>& t) {
    t.field("rotating", &SkyRotator::rotating)
        .field("speed", &SkyRotator::speed, FieldHints{.unit = "degrees per second"})
        .method("ToggleRotation", &SkyRotator::toggleRotation)
        .method("SetRotating", &SkyRotator::setRotating);
}

void SkyRotator::onFrame() {
    if (!rotating)
        return;
    RenderSettings* settings = RenderSettings::current();
    Material* sky = settings ? settings->skybox.get() : nullptr;
    if (!sky)
        return;
    float angle = std::fmod(sky->getFloat("_Rotation") + speed * Time::deltaTime(), 360.0f);
    // fmod keeps the sign of its first operand, so a negative speed can leave the angle below 0:
    // -2 becomes 358.
    if (angle < 0.0f)
        angle += 360.0f;
    sky->setFloat("_Rotation", angle);
}

}  // namespace engine::render
