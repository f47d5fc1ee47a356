#include "game/runners/HealthBar.h"

#include "engine/ui/Image.h"

namespace BrumelGame {

void HealthBar::describe(engine::TypeInfo<HealthBar>& t) {
    t.field("health", &HealthBar::health)
        .field("gradientcolor", &HealthBar::gradientcolor)
        .field("nameOfPlayer", &HealthBar::nameOfPlayer)
        .field("max", &HealthBar::max, engine::Usage::Runtime)
        .method("SetMaxHealth", &HealthBar::SetMaxHealth)
        .method("SetHealth", &HealthBar::SetHealth);
}

void HealthBar::SetMaxHealth(int maxValue) {
    max = maxValue;
}

void HealthBar::SetHealth(int healthValue) {
    engine::ui::Image* image = health.get();
    if (!image)
        return;
    // A maximum of 0 gives an infinite or undefined fraction, which the image reads as full
    // or empty.
    image->setFillAmount(static_cast<float>(healthValue) / static_cast<float>(max));
    image->color = gradientcolor.evaluate(image->fillAmount());
}

}  // namespace BrumelGame
