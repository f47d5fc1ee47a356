#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationController.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "framework/menus/Page.h"
#include "framework/sound/AudioClipAttribute.h"
#include "game/flow/InGameHud.h"

namespace BrumelGame::Menus {

// The page shown while a level is played ("HeaderInGame"): level number, coin counter,
// score, fever gauge, the race's runner names and markers, the ready countdown, tutorial
// hints, the virtual joystick and the skip button.
//
// Mostly a passive view: Enter resets every element it owns; between two entries the game
// manager writes the counters, gauges and countdown through InGameHud, and the level's
// controllers drive the rest through the public fields:
// - the race controller: tutoMove, tutoShoot, tuto, indic, nbAlive, nameAlive (element 0 the
//   player, 1 to 4 the CPU runners, named by Enter from poolOfName);
// - the player control: controllerContainer and stick (hidden by Enter);
// - the balance controller: tuto, countText, fillFever, animX2, animX3, and ShowSkipButton.
// Every field may be unset; an unset element is skipped.
class HeaderInGame : public BrumelGameEngine::Page, public InGameHud {
    ENGINE_TYPE("BrumelGame::Menus::HeaderInGame", BrumelGameEngine::Page)
public:
    static void describe(engine::TypeInfo<HeaderInGame>& t);

    engine::Ref<engine::ui::TextLabel> levelText;     // "Level 3"
    engine::Ref<engine::ui::TextLabel> nextLevel;     // "4"
    engine::Ref<engine::ui::TextLabel> nbGoldsText;   // "x12"; the fever coins fly to it
    engine::Ref<engine::ui::TextLabel> currentScore;  // "X3"
    engine::Ref<engine::SceneObject> feverElements;   // shown with useFeverUiElements
    engine::Ref<engine::ui::Image> fillFever;         // filled image; the fever coins leave it
    engine::Ref<engine::ui::Image> fillLevel;         // filled image
    BrumelGameEngine::AudioClipAttribute feverSfx;    // after the fever coin burst
    engine::Ref<engine::SceneObject> tuto;            // while active, moveHand swings
    engine::Ref<engine::SceneObject> tutoMove;
    engine::Ref<engine::SceneObject> tutoShoot;
    engine::Ref<engine::SceneObject> moveHand;
    float moveSpeed = 1.0f;                          // world units per second
    float moveDirection = 1.0f;                      // +1 or -1, the hand's current way
    engine::Ref<engine::ui::TextLabel> startChrono;  // "READY!", "GOOO!"
    engine::Ref<engine::SceneObject> controllerContainer;
    engine::Ref<engine::SceneObject> stick;
    std::vector<engine::Ref<engine::ui::Image>> indic;
    engine::Ref<engine::ui::TextLabel> nbAlive;
    std::vector<engine::Ref<engine::ui::TextLabel>> nameAlive;
    engine::Ref<engine::SceneObject> ioBattleUiEelements;  // shown with useIoUiElements
    std::vector<std::string> poolOfName;                   // the CPU runners' display names
    engine::Ref<engine::SceneObject> buttonSkip;
    engine::Ref<engine::ui::TextLabel> countText;
    engine::Ref<engine::AnimationController> animX2;
    engine::Ref<engine::AnimationController> animX3;

    HeaderInGame();

    // Takes the class name as name ID, then the menu's creation.
    void onCreate() override;
    // Swings the tutorial hand while the hint shows.
    void onFrame() override;

    void Enter() override;
    // The back key does nothing here.
    void BackTrigger() override {}

    // For the pause button: opens the pause popup through the game manager, once the page
    // has finished opening.
    void Pause();
    // Starts the fever coin burst.
    void FeverBonus();
    // For the skip and ready buttons: forwarded to the balance controller; nothing in a
    // level without one.
    void SkipLevel();
    void Ready();
    // Shows or hides the skip button. It shows only in a level with a balance controller:
    // elsewhere skipping does nothing, and a button that does nothing stays hidden.
    void ShowSkipButton(bool shown);

    // Five coins from the fever gauge to the coin counter on five frames, then feverSfx.
    engine::Routine CollectAnimation();

    // ---- InGameHud ----
    void SetGoldsText(std::string_view text) override;
    void SetScoreText(std::string_view text) override;
    void SetCountdownText(std::string_view text) override;
    void SetCountdownShown(bool shown) override;
    void SetFeverFill(float amount) override;
    void SetLevelFill(float amount) override;
    void PlayCollectAnimation() override { FeverBonus(); }

private:
    void resetRaceElements(bool shown);
};

}  // namespace BrumelGame::Menus
