#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Image.h"

namespace BrumelGame {

// The bar of a loading screen (the boot screen and the scene "Loading"). The game manager
// finds the one in the loaded scenes and fills its image with the load's progress.
class ProgressBar : public engine::Behaviour {
    ENGINE_TYPE("BrumelGame::ProgressBar", engine::Behaviour)
public:
    static void describe(engine::TypeInfo<ProgressBar>& t);

    engine::Ref<engine::ui::Image> progressBar;  // a filled image

    // Sets the image's fill (0 to 1); nothing when the image is not set.
    void SetProgress(float amount);
};

}  // namespace BrumelGame
