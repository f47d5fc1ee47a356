/*
 * Runs the page shown after a won level. Enter notes the level's coins and score, saves the
 * progress and chooses which button shows. Collect adds the product to the saved total and starts
 * CollectAnimation, which only presents what is already banked and finally swaps the buttons. The
 * noted values are shared by all three, so Enter has to come before Collect.
 */
#include "game/menus/EndLevelMenu.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "framework/menus/MenuManager.h"
#include "framework/sound/SoundManager.h"
#include "game/flow/GameManager.h"
#include "game/menus/CoinParticleFlight.h"

namespace BrumelGame::Menus {

namespace {

constexpr int kMostCoinsInFlight = 20;
constexpr float kPauseAfterFlight = 1.8f;  // real seconds

void setShown(engine::SceneObject* object, bool shown) {
    if (object)
        object->setActive(shown);
}

// Lets setShown take a button that is unset or gone, as a null object is skipped there.
engine::SceneObject* objectOf(const engine::Ref<engine::ui::Button>& button) {
    engine::ui::Button* b = button.get();
    return b ? &b->sceneObject() : nullptr;
}

}  // namespace

void EndLevelMenu::describe(engine::TypeInfo<EndLevelMenu>& t) {
    t.field("coins", &EndLevelMenu::coins)
        .field("coinsCollected", &EndLevelMenu::coinsCollected)
        .field("score", &EndLevelMenu::score)
        .field("buttonCollect", &EndLevelMenu::buttonCollect)
        .field("buttonNext", &EndLevelMenu::buttonNext)
        .field("gotoCoins", &EndLevelMenu::gotoCoins)
        .field("coinsSfx", &EndLevelMenu::coinsSfx)
        .field("haveCollectGoldPhase", &EndLevelMenu::haveCollectGoldPhase)
        .method("Collect", &EndLevelMenu::Collect)
        .method("QuitToMain", &EndLevelMenu::QuitToMain);
}

void EndLevelMenu::onCreate() {
    // Set before the base creation runs, so that the page already has its name ID by then.
    nameID = BrumelGameEngine::MenuManager::HelperGetMenuName<EndLevelMenu>();
    Page::onCreate();
}

void EndLevelMenu::Enter() {
    Page::Enter();
    // Opens banking again for this visit; without it a page entered twice would pay out only once.
    banked_ = false;
    GameManager* game = GameManager::Existing();
    if (!game) {
        engine::logError("EndLevelMenu: no game manager, nothing to bank");
        return;
    }
    // Noted here so that Collect and the animation work with the same figures the labels show,
    // even if the manager's values change meanwhile.
    levelCoins_ = game->nbGolds;
    multiplier_ = game->GetScore();
    if (engine::ui::TextLabel* label = score.get())
        label->text = "X" + std::to_string(multiplier_);
    if (engine::ui::TextLabel* label = coins.get())
        label->text = std::to_string(game->saveDatas().coins);
    if (engine::ui::TextLabel* label = coinsCollected.get())
        label->text = std::to_string(levelCoins_);

    // Progress is saved on entry rather than on collecting, so a player who leaves without
    // collecting still keeps the next level.
    game->saveDatas().level += 1;
    if (game->myUserDatasManager)
        game->myUserDatasManager->IncreaseGamePlayed(1);
    game->Save();

    setShown(objectOf(buttonCollect), haveCollectGoldPhase);
    setShown(objectOf(buttonNext), !haveCollectGoldPhase);
    // The label's parent is the whole coin panel, so hiding that object hides the label with it.
    if (engine::ui::TextLabel* label = coins.get())
        if (engine::Transform* panel = label->transform().parent())
            setShown(panel->sceneObject(), haveCollectGoldPhase);
    game->nbFailed = 0;
}

void EndLevelMenu::Collect() {
    if (engine::ui::Button* button = buttonCollect.get())
        button->interactable = false;
    // Once per visit, whatever calls it: a second press, or a wired call besides the button.
    if (banked_)
        return;
    GameManager* game = GameManager::Existing();
    if (!game) {
        engine::logError("EndLevelMenu: no game manager, nothing to bank");
        return;
    }
    // Set only once a manager is found, so a call that failed for lack of one does not use up the
    // visit's payout.
    banked_ = true;
    // Banked and saved before the flight starts, so cutting the animation short costs no coins.
    // With 15 coins and a score of 3, 45 are added.
    game->saveDatas().coins += levelCoins_ * multiplier_;
    game->Save();
    startRoutine(CollectAnimation());
}

void EndLevelMenu::QuitToMain() {
    if (GameManager* game = GameManager::Existing())
        game->StartQuitToMainMenu();
}

engine::Routine EndLevelMenu::CollectAnimation() {
    // The cap limits the show, not the payout: 7 coins times 2 sends 14, while 15 times 3 sends
    // 20. With zero coins the loop is skipped, but the sound and pause still follow.
    const int flying = std::clamp(levelCoins_ * multiplier_, 0, kMostCoinsInFlight);
    for (int i = 0; i < flying; ++i) {
        // Both references are looked up again on each pass, since either object may go away while
        // the routine waits for the next frame.
        const engine::ui::Button* from = buttonCollect.get();
        const engine::SceneObject* to = gotoCoins.get();
        if (from && to)
            LaunchCoinParticle(*this, from->transform().position(), to->transform().position());
        co_await engine::nextFrame();
    }
    BrumelGameEngine::SoundManager::Instance()->PlaySound(&coinsSfx);
    co_await engine::realSeconds(kPauseAfterFlight);
    setShown(objectOf(buttonCollect), false);
    setShown(objectOf(buttonNext), true);
    // Until now the label has shown the total from entry; it catches up with the banked amount
    // only after the flight.
    if (engine::ui::TextLabel* label = coins.get())
        if (const GameManager* game = GameManager::Existing())
            label->text = std::to_string(game->saveDatas().coins);
}

}  // namespace BrumelGame::Menus
