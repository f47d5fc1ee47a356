/*
 * Runs one screen's side of opening and closing. onCreate looks up the components, registers the
 * menu and leaves it locked and invisible. Enter and Leave then bracket its time on screen, and
 * the four animation hooks handle sounds, effects and the loading sprite in between. isReady
 * becomes true only in AnimationOpenEnded and is cleared by Enter, Leave and
 * AnimationClosedStarted, so the back action is refused during a transition. Calls that need other
 * menus, cameras or scenes go through the MenuManager singleton, which must exist before a menu is
 * created.
 */
#include "framework/menus/Menu.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "framework/core/CoreManager.h"
#include "framework/menus/MenuLog.h"
#include "framework/menus/MenuManager.h"
#include "framework/sound/SoundManager.h"

namespace BrumelGameEngine {

// canvas_, dependenciesCounted_ and foundEffects_ are not described: onCreate looks the canvas up
// itself, and the other two are working state.
void Menu::describe(engine::TypeInfo<Menu>& t) {
    t.field("_animator", &Menu::_animator, engine::Usage::Runtime)
        .field("_canvasGroup", &Menu::_canvasGroup, engine::Usage::Runtime)
        .field("menuTargetFPS", &Menu::menuTargetFPS)
        .field("_lastMenu", &Menu::_lastMenu)
        .field("nameID", &Menu::nameID)
        .field("isReady", &Menu::isReady, engine::Usage::Runtime)
        .field("showHideLoading", &Menu::showHideLoading)
        .field("camerName", &Menu::camerName)
        .field("IsClosed", &Menu::IsClosed)
        .field("AlwaysActive", &Menu::AlwaysActive)
        .field("AutoActiveParticules", &Menu::AutoActiveParticules)
        .field("defaultTransitionIndex", &Menu::defaultTransitionIndex)
        .field("buttons", &Menu::buttons)
        .field("particleSystems", &Menu::particleSystems)
        .field("musicAmbiance", &Menu::musicAmbiance)
        .field("musicVolume", &Menu::musicVolume)
        .field("soundOpen", &Menu::soundOpen)
        .field("soundClose", &Menu::soundClose)
        .field("sfxVolume", &Menu::sfxVolume)
        .field("haveFocus", &Menu::haveFocus, engine::Usage::Runtime)
        .field("menuDependencies", &Menu::menuDependencies)
        .method("Lock", &Menu::Lock)
        .method("Unlock", &Menu::Unlock)
        .method("BackTrigger", &Menu::BackTrigger)
        .method("ShowMenu", &Menu::ShowMenu)
        .method("ShowPopup", &Menu::ShowPopup);
}

bool Menu::IsOpen() const {
    if (!sceneObject().activeInHierarchy())
        return false;
    // A menu without a controller reads as closed.
    engine::AnimationController* controller = _animator.get();
    return controller && controller->getBool("IsOpen");
}

// Sets only the parameter that IsOpen reads back, so IsOpen tells the state asked for. Whether the
// animation has got there shows in isReady and IsClosed.
void Menu::setIsOpen(bool open) {
    if (engine::AnimationController* controller = _animator.get())
        controller->setBool("IsOpen", open);
}

void Menu::onCreate() {
    engine::SceneObject& self = sceneObject();
    _animator = self.getComponent<engine::AnimationController>();
    _canvasGroup = self.getComponent<engine::ui::CanvasGroup>();
    canvas_ = self.getComponent<engine::ui::Canvas>();
    if (engine::AnimationController* controller = _animator.get()) {
        controller->setBool("IsOpen", false);
        controller->setBool("Shown", false);
    }

    MenuManager* manager = MenuManager::Instance();
    // Registration goes by nameID, so the ID must be final by now. It also switches the object off
    // unless AlwaysActive is set, so the rest of this method may run on an inactive object.
    manager->RegisterMenu(this);
    if (engine::ui::CanvasGroup* group = _canvasGroup.get()) {
        group->blocksPointer = false;  // a new menu starts locked and invisible
        group->alpha = 0.0f;
    }

    engine::ui::Canvas* canvas = canvas_.get();
    if (!canvas)
        return;
    // Needed even though registration may switch the object off: an AlwaysActive menu keeps its
    // object active, and its canvas would otherwise be enabled before the menu is shown.
    canvas->setEnabled(false);
    // An overlay canvas draws straight to the screen, so it needs no camera here.
    if (canvas->renderMode == engine::ui::CanvasRenderMode::ScreenOverlay)
        return;
    if (engine::Camera* current = canvas->worldCamera.get()) {
        if (current->sceneObject().name() == camerName)
            return;
        // A camera left on the canvas from the menu's own scene would draw it twice.
        current->sceneObject().setActive(false);
    }
    // This is null when no camera of that name is registered yet; Enter then looks again.
    canvas->worldCamera = manager->GetCamera(camerName);
}

// Effects that start by themselves are silenced here, so that they first play when
// AnimationOpenEnded starts them.
void Menu::onFirstFrame() {
    if (AutoActiveParticules) {
        refreshParticleSystems();
        stopParticleSystems();
    }
}

void Menu::Lock() {
    if (engine::ui::CanvasGroup* group = _canvasGroup.get())
        group->blocksPointer = false;
}

void Menu::Unlock() {
    if (engine::ui::CanvasGroup* group = _canvasGroup.get())
        group->blocksPointer = true;
}

// Without a canvas group a menu never counts as locked, and Lock and Unlock do nothing to it.
bool Menu::isLocked() const {
    const engine::ui::CanvasGroup* group = _canvasGroup.get();
    return group && !group->blocksPointer;
}

void Menu::Enter() {
    MenuLog::plain("Enter ", nameID);
    // Second chance for a camera registered after onCreate ran. A camera already set is kept, and
    // "Main Camera" is tried only when camerName finds nothing.
    if (engine::ui::Canvas* canvas = canvas_.get(); canvas && !canvas->worldCamera) {
        MenuManager* manager = MenuManager::Instance();
        canvas->worldCamera = manager->GetCamera(camerName);
        if (!canvas->worldCamera)
            canvas->worldCamera = manager->GetCamera("Main Camera");
    }
    // Cleared again because the menu may be shown anew; canGoBack refuses until AnimationOpenEnded
    // sets it.
    isReady = false;
    // Chooses the pair of states to play: with defaultTransitionIndex 2 these are "OPEN_2" and
    // "CLOSED_2".
    if (engine::AnimationController* controller = _animator.get())
        controller->setInteger("TransitionIndex", defaultTransitionIndex);
    SoundManager::Instance()->PlayMusic(musicAmbiance, musicVolume);
    // Counted while the menu is on screen, so that every Leave has a count to give back
    // however often the menu is shown.
    if (!dependenciesCounted_) {
        // Two Enters in a row count each scene once, and the one Leave that follows takes that one
        // count back. The list of scenes must stay the same between the two, or the counts no
        // longer match.
        dependenciesCounted_ = true;
        for (const std::string& scene : menuDependencies.nameIDs)
            MenuManager::Instance()->AddDependencies(scene);
    }
}

void Menu::Leave() {
    MenuLog::plain("Leave ", nameID);
    haveFocus = false;
    isReady = false;
    // A Leave with no counted Enter before it gives nothing back, so it can't lower a count that
    // another menu holds.
    if (dependenciesCounted_) {
        dependenciesCounted_ = false;
        MenuManager* manager = MenuManager::Instance();
        for (const std::string& scene : menuDependencies.nameIDs)
            manager->RemoveDependencies(scene);
    }
}

void Menu::AnimationOpenStarted() {
    MenuLog::plain("AnimationStarted ", nameID);
    if (engine::ui::CanvasGroup* group = _canvasGroup.get())
        group->interactable = true;
    SoundManager::Instance()->PlaySingle(soundOpen, sfxVolume, false);
    // Paired with the hide in AnimationOpenEnded, so showHideLoading must not change while the
    // animation runs or the sprite may stay on.
    if (showHideLoading)
        MenuManager::Instance()->ShowLoadingSprite();
}

void Menu::AnimationOpenEnded() {
    MenuLog::plain("Animation Open ended ", nameID);
    isReady = true;
    IsClosed = false;
    if (showHideLoading)
        MenuManager::Instance()->HideLoadingSprite();
    // Applied only once the menu is fully open, so the opening animation still runs at the earlier
    // rate.
    applyMenuFrameRate(menuTargetFPS);
    if (engine::AnimationController* controller = _animator.get())
        controller->setBool("Shown", true);
    // Gathered again on each opening, since children may have come or gone since the last one.
    // This replaces whatever particleSystems held, even when AutoActiveParticules is off.
    refreshParticleSystems();
    if (AutoActiveParticules) {
        for (const auto& effect : particleSystems)
            if (effect)
                effect->play();
    }
}

void Menu::AnimationClosedStarted() {
    MenuLog::plain("Animation Close Started ", nameID);
    if (showHideLoading)
        MenuManager::Instance()->ShowLoadingSprite();
    // Refreshed before stopping, so that effects added while the menu was open are stopped too.
    refreshParticleSystems();
    if (AutoActiveParticules)
        stopParticleSystems();
    SoundManager::Instance()->PlaySingle(soundClose, sfxVolume, false);
    // From here until AnimationClosedEnded the menu is neither ready nor closed: isReady is false
    // and IsClosed keeps its old value.
    isReady = false;
}

void Menu::AnimationClosedEnded() {
    MenuLog::plain("Animation Close Ended ", nameID);
    IsClosed = true;
    if (showHideLoading)
        MenuManager::Instance()->HideLoadingSprite();
}

void Menu::BackTrigger() {
    if (!canGoBack())
        return;
    MenuManager* manager = MenuManager::Instance();
    // The menu's own _lastMenu wins over the manager's LastMenu: with "A" here and "B" there, back
    // goes to "A"; with "" here it goes to "B".
    const std::string& back = _lastMenu.empty() ? manager->LastMenu : _lastMenu;
    // On the first page there is no way back; asking for "" would log a missing menu on
    // every frame the back key is held.
    if (!back.empty())
        manager->ShowMenu(back);
}

void Menu::InactiveButtons(bool forceActive) {
    setButtonsInteractable(false, forceActive);
}

void Menu::ActiveButtons(bool forceActive) {
    setButtonsInteractable(true, forceActive);
}

void Menu::Focus(bool _focus) {
    haveFocus = _focus;
}

void Menu::ShowMenu(std::string menuID) {
    MenuManager::Instance()->ShowMenu(menuID);
}

void Menu::ShowPopup(std::string popupID) {
    MenuManager::Instance()->ShowPopup(popupID, false);
}

// Takes effect only when targetFPS is not -1 and vSyncCount is 0. With 60 and 0, a menu asking for
// 30 gets 30; with vSyncCount 1 the call changes nothing.
void Menu::applyMenuFrameRate(int fps) {
    const CoreManager* core = CoreManager::Instance();
    if (core->targetFPS != -1 && core->vSyncCount == 0)
        engine::Time::setTargetFrameRate(fps);
}

void Menu::setButtonsInteractable(bool interactable, bool forceActive) {
    // The children are searched only while the list is empty. A list filled in beforehand is used
    // as it stands, which lets a menu limit the switch to chosen buttons, and later calls reuse
    // the first result.
    if (buttons.empty()) {
        std::vector<engine::ui::Button*> found;
        sceneObject().getComponentsInChildren(found, true);
        buttons.assign(found.begin(), found.end());
    }
    for (const auto& ref : buttons) {
        engine::ui::Button* button = ref.get();
        // A button destroyed since the list was made leaves an empty reference behind.
        if (!button)
            continue;
        // forceActive shows hidden buttons whichever way interactable goes, so
        // InactiveButtons(true) makes them visible but unusable. Without it a hidden button stays
        // hidden and only its interactable flag changes.
        if (forceActive && !button->sceneObject().activeSelf())
            button->sceneObject().setActive(true);
        button->interactable = interactable;
    }
}

// The raw pointers in foundEffects_ are used only within this call. particleSystems keeps
// references instead, which its users test for null before touching an effect.
void Menu::refreshParticleSystems() {
    foundEffects_.clear();
    sceneObject().getComponentsInChildren(foundEffects_);
    particleSystems.assign(foundEffects_.begin(), foundEffects_.end());
}

void Menu::stopParticleSystems() {
    for (const auto& ref : particleSystems) {
        if (engine::ParticleEffect* effect = ref.get()) {
            effect->stop(true);
            effect->clear(true);
        }
    }
}

}  // namespace BrumelGameEngine
