#pragma once

#include "framework/menus/Menu.h"

namespace BrumelGameEngine {

// A full-screen menu: the page slot of the manager holds one at a time.
class Page : public Menu {
    ENGINE_TYPE("BrumelGameEngine::Page", Menu)
public:
    static void describe(engine::TypeInfo<Page>&) {}

    void Enter() override;
};

}  // namespace BrumelGameEngine
