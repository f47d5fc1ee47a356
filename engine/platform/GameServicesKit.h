#pragma once

#include <cstdint>

// The publisher's game-services kit, told when a game starts and ends. The game reaches it
// through gameServices(). Until a real kit is installed the default one is inert: it sends
// nothing and logs what it would send.
namespace engine::platform {

class GameServicesKit {
public:
    virtual ~GameServicesKit() = default;
    virtual void gameStarted(std::int32_t levelNumber) = 0;
    virtual void gameFinished(bool won, std::int32_t coins) = 0;
};

// Logs "Game services (inert): game started, level 3" and
// "Game services (inert): game finished, won, 120 coins" (or "lost").
class InertGameServices final : public GameServicesKit {
public:
    void gameStarted(std::int32_t levelNumber) override;
    void gameFinished(bool won, std::int32_t coins) override;
};

// The installed kit; the inert one unless a kit was installed. Main thread.
GameServicesKit& gameServices();
// Installs a kit the caller keeps alive; nullptr goes back to the inert kit.
void setGameServices(GameServicesKit* kit);

}  // namespace engine::platform
