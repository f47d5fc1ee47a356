#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Gradient.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace engine::ui {
class Image;
}

namespace BrumelGame {

// A runner's life over its head: a filled image whose fill is the life fraction and whose
// colour is the gradient at that fill, and the runner's name (written by the race).
class HealthBar : public engine::Behaviour {
    ENGINE_TYPE("BrumelGame::HealthBar", engine::Behaviour)
public:
    static void describe(engine::TypeInfo<HealthBar>& t);

    engine::Ref<engine::ui::Image> health;
    engine::Gradient gradientcolor;               // over the fill, 0 (empty) to 1 (full)
    engine::Ref<engine::Behaviour> nameOfPlayer;  // a TextLabel or a WorldText

    void SetMaxHealth(int maxValue);
    // The image keeps the fill within 0 to 1, so life above the maximum shows a full bar.
    void SetHealth(int healthValue);

    int maxHealth() const { return max; }

private:
    int max = 1;
};

}  // namespace BrumelGame
