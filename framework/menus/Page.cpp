/*
 * Starts the page's own music on entry, after the base menu's entry work.
 */
#include "framework/menus/Page.h"

#include "framework/sound/SoundManager.h"

namespace BrumelGameEngine {

void Page::Enter() {
    Menu::Enter();
    SoundManager::Instance()->PlayMusic(musicAmbiance, musicVolume);
}

}  // namespace BrumelGameEngine
