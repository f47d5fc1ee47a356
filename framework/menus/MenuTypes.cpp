/*
 * Hands the five menu classes to the engine's type registry in a single call, with Menu ahead of
 * Page and Popup, which derive from it.
 */
#include "framework/menus/MenuTypes.h"

#include "engine/core/TypeInfo.h"
#include "framework/menus/Menu.h"
#include "framework/menus/MenuManager.h"
#include "framework/menus/Page.h"
#include "framework/menus/Popup.h"
#include "framework/menus/RegisterUICamera.h"

namespace BrumelGameEngine {

void registerMenuTypes() {
    engine::registerType<Menu>();
    engine::registerType<Page>();
    engine::registerType<Popup>();
    engine::registerType<RegisterUICamera>();
    engine::registerType<MenuManager>();
}

}  // namespace BrumelGameEngine
