#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "framework/menus/Page.h"
#include "framework/sound/AudioClipAttribute.h"

namespace BrumelGame::Menus {

// The page of a won level ("EndLevelMenu"). Entering it advances the saved level, counts the
// game played, saves and clears the run of failures. With a collect phase the player then
// banks the level's coins times the score (at least 1) with a flight of at most 20 coins from
// the collect button to the coin total, after which the next button shows; it leads on
// through QuitToMain.
class EndLevelMenu : public BrumelGameEngine::Page {
    ENGINE_TYPE("BrumelGame::Menus::EndLevelMenu", BrumelGameEngine::Page)
public:
    static void describe(engine::TypeInfo<EndLevelMenu>& t);

    // The saved coin total; its parent object is the coin-total panel.
    engine::Ref<engine::ui::TextLabel> coins;
    engine::Ref<engine::ui::TextLabel> coinsCollected;  // the level's coins
    engine::Ref<engine::ui::TextLabel> score;           // "X3"
    engine::Ref<engine::ui::Button> buttonCollect;
    engine::Ref<engine::ui::Button> buttonNext;
    engine::Ref<engine::SceneObject> gotoCoins;  // where the coins fly to
    BrumelGameEngine::AudioClipAttribute coinsSfx;
    // Collect button and coin total first, next button after collecting. Without it only the
    // next button shows and this screen banks nothing.
    bool haveCollectGoldPhase = true;

    // Takes the class name as name ID, then the menu's creation.
    void onCreate() override;
    void Enter() override;
    // The back key does nothing here.
    void BackTrigger() override {}

    // For the collect button: banks level coins x score once per visit and starts the flight.
    void Collect();
    // For the next button: back to the main menu with the next level loaded.
    void QuitToMain();

    // The coins to fly: at most 20, one per frame; then coinsSfx, 1.8 real seconds, and the
    // next button replaces the collect button.
    engine::Routine CollectAnimation();

    // The level's coins noted on entry.
    int levelCoins() const { return levelCoins_; }

private:
    int levelCoins_ = 0;
    int multiplier_ = 1;
    bool banked_ = false;
};

}  // namespace BrumelGame::Menus
