#pragma once

#include "framework/menus/Menu.h"

namespace BrumelGame::Menus {

// A plain header menu: the game shows it under its class name.
class Header : public BrumelGameEngine::Menu {
    ENGINE_TYPE("BrumelGame::Menus::Header", BrumelGameEngine::Menu)
public:
    static void describe(engine::TypeInfo<Header>&) {}

    void onCreate() override;
};

}  // namespace BrumelGame::Menus
