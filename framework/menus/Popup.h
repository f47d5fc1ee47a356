#pragma once

#include "framework/menus/Menu.h"

namespace BrumelGameEngine {

// A window stacked above the page, header and footer. It renders with the camera
// "CameraNoBlurPrincipale" and never shows the loading indicator.
class Popup : public Menu {
    ENGINE_TYPE("BrumelGameEngine::Popup", Menu)
public:
    static void describe(engine::TypeInfo<Popup>&) {}

    void onCreate() override;
    void onFirstFrame() override;
    void AnimationClosedEnded() override;
    void BackTrigger() override;
};

}  // namespace BrumelGameEngine
