/*
 * Fills the level page on entry and then relays calls in both directions. Enter takes the level,
 * the failure count and the two interface flags from the game manager and falls back to defaults
 * without one. Later the InGameHud setters write single elements through small helpers that skip
 * unset references, while the button methods pass presses on to the game manager or the balance
 * controller, looked up at each press. Two things run over several frames: the tutorial hand,
 * whose direction is kept in moveDirection, and the coin burst, a routine on the page.
 */
#include "game/menus/HeaderInGame.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "framework/menus/MenuManager.h"
#include "framework/sound/SoundManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelBalance.h"
#include "game/menus/CoinParticleFlight.h"

namespace BrumelGame::Menus {

namespace {

// The hand swings between these local x bounds, turning back once past one.
constexpr float kHandBound = 300.0f;
constexpr int kCoinsPerFeverBonus = 5;
// nameAlive: element 0 is the player, the next four the CPU runners.
constexpr std::size_t kNamedCpuRunners = 4;
// The skip button shows after this many losses of the level in a row.
constexpr int kFailuresBeforeSkip = 1;

void setText(const engine::Ref<engine::ui::TextLabel>& label, std::string_view text) {
    if (engine::ui::TextLabel* l = label.get())
        l->text.assign(text);
}

void setFill(const engine::Ref<engine::ui::Image>& image, float amount) {
    if (engine::ui::Image* i = image.get())
        i->setFillAmount(amount);
}

// Switches the whole object, children included; the countdown and the race markers instead have
// just their component switched with setEnabled.
void setShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (engine::SceneObject* o = object.get())
        o->setActive(shown);
}

}  // namespace

// Each key is a string apart from its member pointer, so renaming a member leaves the key as it
// was, and changing a key breaks data that uses it.
void HeaderInGame::describe(engine::TypeInfo<HeaderInGame>& t) {
    t.field("levelText", &HeaderInGame::levelText)
        .field("nextLevel", &HeaderInGame::nextLevel)
        .field("nbGoldsText", &HeaderInGame::nbGoldsText)
        .field("currentScore", &HeaderInGame::currentScore)
        .field("feverElements", &HeaderInGame::feverElements)
        .field("fillFever", &HeaderInGame::fillFever)
        .field("fillLevel", &HeaderInGame::fillLevel)
        .field("feverSfx", &HeaderInGame::feverSfx)
        .field("tuto", &HeaderInGame::tuto)
        .field("tutoMove", &HeaderInGame::tutoMove)
        .field("tutoShoot", &HeaderInGame::tutoShoot)
        .field("moveHand", &HeaderInGame::moveHand)
        .field("moveSpeed", &HeaderInGame::moveSpeed)
        .field("moveDirection", &HeaderInGame::moveDirection)
        .field("startChrono", &HeaderInGame::startChrono)
        .field("controllerContainer", &HeaderInGame::controllerContainer)
        .field("stick", &HeaderInGame::stick)
        .field("indic", &HeaderInGame::indic)
        .field("nbAlive", &HeaderInGame::nbAlive)
        .field("nameAlive", &HeaderInGame::nameAlive)
        .field("ioBattleUiEelements", &HeaderInGame::ioBattleUiEelements)
        .field("poolOfName", &HeaderInGame::poolOfName)
        .field("buttonSkip", &HeaderInGame::buttonSkip)
        .field("countText", &HeaderInGame::countText)
        .field("animX2", &HeaderInGame::animX2)
        .field("animX3", &HeaderInGame::animX3)
        .method("Pause", &HeaderInGame::Pause)
        .method("FeverBonus", &HeaderInGame::FeverBonus)
        .method("SkipLevel", &HeaderInGame::SkipLevel)
        .method("Ready", &HeaderInGame::Ready);
}

// Default names for the CPU runners; poolOfName is also a registered field, so this list is not
// fixed, and resetRaceElements copes with an empty one.
HeaderInGame::HeaderInGame()
    : poolOfName{"Mia",   "Leo",   "Ana",  "Omar", "Yuki", "Ravi",  "Lina",
                 "Tomas", "Zoe",   "Ivan", "Nia",  "Kai",  "Sara",  "Amir",
                 "Elif",  "Jonas", "Mei",  "Luca", "Ines", "Tariq", "Noor"} {}

void HeaderInGame::onCreate() {
    // Set first, so that the ID is in place when the base creation runs.
    nameID = BrumelGameEngine::MenuManager::HelperGetMenuName<HeaderInGame>();
    Page::onCreate();
}

void HeaderInGame::onFrame() {
    engine::SceneObject* hint = tuto.get();
    engine::SceneObject* hand = moveHand.get();
    if (!hint || !hint->activeInHierarchy() || !hand)
        return;
    // The frame time already follows the time scale; the hand's speed follows it twice, so
    // it stands still while the game is paused.
    const float step =
        moveSpeed * engine::Time::deltaTime() * engine::Time::timeScale() * moveDirection;
    hand->transform().translate({step, 0.0f, 0.0f}, engine::Space::World);
    // The step is made in world space but the bounds are tested in local space, so a scaled parent
    // changes how long a swing takes. Past a bound the direction is set, not flipped: at x = 305
    // it becomes -1 and stays -1 on the next frame even if x is still 302, so the hand cannot get
    // stuck jittering at the edge.
    const float x = hand->transform().localPosition().x;
    if (x > kHandBound)
        moveDirection = -1.0f;
    else if (x < -kHandBound)
        moveDirection = 1.0f;
}

// Everything written here replaces what the previous level left on the page. The interface flags
// are read just here, so a change to them shows at the next entry.
void HeaderInGame::Enter() {
    Page::Enter();
    setFill(fillLevel, 0.0f);
    setText(nbGoldsText, "x0");
    GameManager* game = GameManager::Existing();
    // Without a game manager the page shows level 1; with a saved level of 3 the labels read
    // "Level 3" and "4".
    const int level = game ? game->saveDatas().level : 1;
    setText(levelText, "Level " + std::to_string(level));
    setText(nextLevel, std::to_string(level + 1));
    setText(currentScore, "X0");
    SetCountdownShown(false);
    setShown(controllerContainer, false);

    resetRaceElements(game && game->useIoUiElements);

    const bool fever = game && game->useFeverUiElements;
    if (fever)
        setFill(fillFever, 0.0f);
    setShown(feverElements, fever);

    // The comparison is strict: with nbFailed at 1 the button stays hidden, at 2 it is asked for.
    // LooseMenu::Enter raises that count.
    ShowSkipButton(game && game->nbFailed > kFailuresBeforeSkip);
}

// When the race elements are hidden, the markers and names keep their old content, as the next
// entry that shows them resets them first.
void HeaderInGame::resetRaceElements(bool shown) {
    setShown(ioBattleUiEelements, shown);
    if (!shown)
        return;
    for (const auto& image : indic)
        if (engine::ui::Image* marker = image.get())
            marker->setEnabled(false);
    if (!nameAlive.empty())
        setText(nameAlive[0], "Player One");
    // An empty pool would leave no valid index to draw; the labels then keep the text they have.
    if (poolOfName.empty())
        return;
    const int names = static_cast<int>(poolOfName.size());
    // Starts at 1 because element 0 is the player, and stops at the shorter of four runners and
    // the labels present: with three labels, just 1 and 2 are named. The draws are independent, so
    // two runners can get the same name.
    for (std::size_t i = 1; i <= kNamedCpuRunners && i < nameAlive.size(); ++i)
        setText(nameAlive[i],
                poolOfName[static_cast<std::size_t>(engine::Random::range(0, names))]);
}

// Only ever pauses; the way back is PausePopup::Resume, which calls Pause(false).
void HeaderInGame::Pause() {
    if (!isReady)
        return;
    if (GameManager* game = GameManager::Existing())
        game->Pause(true);
}

void HeaderInGame::FeverBonus() {
    startRoutine(CollectAnimation());
}

void HeaderInGame::SkipLevel() {
    if (LevelBalance* balance = LevelBalance::Instance())
        balance->SkipLevel();
}

void HeaderInGame::Ready() {
    if (LevelBalance* balance = LevelBalance::Instance())
        balance->Ready();
}

// A request made while there is no balance controller is not remembered, so it has to be repeated
// once one exists.
void HeaderInGame::ShowSkipButton(bool shown) {
    setShown(buttonSkip, shown && LevelBalance::Instance() != nullptr);
}

// Sends one coin per frame. The gauge and the counter are looked up again for each coin, since
// either may disappear while the routine waits; a coin without both ends is left out, but its
// frame still passes.
engine::Routine HeaderInGame::CollectAnimation() {
    for (int i = 0; i < kCoinsPerFeverBonus; ++i) {
        const engine::ui::Image* gauge = fillFever.get();
        const engine::ui::TextLabel* counter = nbGoldsText.get();
        if (gauge && counter)
            LaunchCoinParticle(*this, gauge->transform().position(),
                               counter->transform().position());
        co_await engine::nextFrame();
    }
    // The wait also follows the last coin, so the sound comes one frame after the fifth and plays
    // even if no coin could be launched.
    BrumelGameEngine::SoundManager::Instance()->PlaySound(&feverSfx);
}

void HeaderInGame::SetGoldsText(std::string_view text) {
    setText(nbGoldsText, text);
}

void HeaderInGame::SetScoreText(std::string_view text) {
    setText(currentScore, text);
}

void HeaderInGame::SetCountdownText(std::string_view text) {
    setText(startChrono, text);
}

// Disables the label component but leaves its text, so the text should be set before the label is
// shown again.
void HeaderInGame::SetCountdownShown(bool shown) {
    if (engine::ui::TextLabel* label = startChrono.get())
        label->setEnabled(shown);
}

void HeaderInGame::SetFeverFill(float amount) {
    setFill(fillFever, amount);
}

void HeaderInGame::SetLevelFill(float amount) {
    setFill(fillLevel, amount);
}

}  // namespace BrumelGame::Menus
