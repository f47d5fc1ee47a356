/*
 * Hands out the installed game-services kit, or a log-only one while the unowned pointer is null.
 */
#include "engine/platform/GameServicesKit.h"

#include <string>

#include "engine/core/Log.h"

namespace engine::platform {

namespace {

GameServicesKit* g_installed = nullptr;

}  // namespace

void InertGameServices::gameStarted(std::int32_t levelNumber) {
    log("Game services (inert): game started, level " + std::to_string(levelNumber));
}

void InertGameServices::gameFinished(bool won, std::int32_t coins) {
    log(std::string("Game services (inert): game finished, ") + (won ? "won" : "lost") + ", " +
        std::to_string(coins) + " coins");
}

GameServicesKit& gameServices() {
    if (g_installed != nullptr) {
        return *g_installed;
    }
    // Created on first need and kept until exit, so setting the pointer back to null always has a
    // kit to fall back on.
    static InertGameServices inert;
    return inert;
}

void setGameServices(GameServicesKit* kit) {
    g_installed = kit;
}

}  // namespace engine::platform
