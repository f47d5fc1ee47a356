/*
 * Gives the menu its class name as ID before the base creation runs.
 */
#include "game/menus/Header.h"

#include "framework/menus/MenuManager.h"

namespace BrumelGame::Menus {

void Header::onCreate() {
    nameID = BrumelGameEngine::MenuManager::HelperGetMenuName<Header>();
    Menu::onCreate();
}

}  // namespace BrumelGame::Menus
