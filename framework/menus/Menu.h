#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationController.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Asset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/effects/ParticleEffect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/menus/MenuDependenciesProperty.h"

namespace BrumelGameEngine {

// One screen: a behaviour on the root object of a UI canvas that opens and closes through its
// own animation controller. A menu never moves itself on or off the screen; the menu manager
// calls the hooks below in a fixed order from its transition routine.
//
// The controller must have the bool parameters "IsOpen" and "Shown", the int parameter
// "TransitionIndex", and on layer 0 the states "OPEN_n" and "CLOSED_n" for every transition
// index n the menu uses.
class Menu : public engine::Behaviour {
    ENGINE_TYPE("BrumelGameEngine::Menu", engine::Behaviour)
public:
    static void describe(engine::TypeInfo<Menu>& t);

    engine::Ref<engine::AnimationController> _animator;
    engine::Ref<engine::ui::CanvasGroup> _canvasGroup;
    int menuTargetFPS = 60;
    std::string _lastMenu;
    std::string nameID = "MENU_DEFAULT";
    bool isReady = false;
    bool showHideLoading = true;
    std::string camerName = "Main UI Camera";
    bool IsClosed = true;
    bool AlwaysActive = false;
    bool AutoActiveParticules = true;
    int defaultTransitionIndex = 0;
    std::vector<engine::Ref<engine::ui::Button>> buttons;
    std::vector<engine::Ref<engine::ParticleEffect>> particleSystems;
    engine::AssetRef<engine::AudioClip> musicAmbiance;
    float musicVolume = 1.0f;
    engine::AssetRef<engine::AudioClip> soundOpen;
    engine::AssetRef<engine::AudioClip> soundClose;
    float sfxVolume = 1.0f;
    bool haveFocus = false;
    MenuDependenciesProperty menuDependencies;

    // False whenever the menu's object is inactive, whatever the controller holds.
    bool IsOpen() const;
    void setIsOpen(bool open);
    engine::AnimationController* animator() const { return _animator.get(); }
    const std::string& lastMenu() const { return _lastMenu; }
    void setLastMenu(std::string_view name) { _lastMenu.assign(name); }
    engine::ui::Canvas* _canvas() const { return canvas_.get(); }
    void set_canvas(engine::ui::Canvas* canvas) { canvas_ = canvas; }

    void onCreate() override;
    void onFirstFrame() override;

    virtual void Lock();
    virtual void Unlock();
    virtual void UpdateContent() {}
    virtual void Enter();
    virtual void Leave();
    virtual void AnimationOpenStarted();
    virtual void AnimationOpenEnded();
    virtual void AnimationClosedStarted();
    virtual void AnimationClosedEnded();
    virtual void BackTrigger();
    virtual void InactiveButtons(bool forceActive);
    virtual void ActiveButtons(bool forceActive);
    virtual void Focus(bool _focus);

    // Locked: touches pass through the menu to what lies behind it.
    bool isLocked() const;
    // For buttons wired in a menu's file.
    void ShowMenu(std::string menuID);
    void ShowPopup(std::string popupID);

protected:
    // The back action works only on a menu that has finished opening and takes touches.
    bool canGoBack() const { return isReady && !isLocked(); }
    // Sets the app's frame rate to `fps` unless the core manager leaves the rate alone.
    static void applyMenuFrameRate(int fps);

private:
    void setButtonsInteractable(bool interactable, bool forceActive);
    void refreshParticleSystems();
    void stopParticleSystems();

    engine::Ref<engine::ui::Canvas> canvas_;
    // The scenes of menuDependencies are counted from Enter to Leave.
    bool dependenciesCounted_ = false;
    // Reused by every refresh so that gathering effects does not reach the heap once warm.
    std::vector<engine::ParticleEffect*> foundEffects_;
};

}  // namespace BrumelGameEngine
