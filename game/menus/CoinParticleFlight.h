#pragma once

#include <glm/vec3.hpp>

namespace engine {
class Behaviour;
}

namespace BrumelGame::Menus {

// Sends one "CoinParticles" clone of the object pool (made on demand when none rests) from
// `from` to `to`, world positions: the clone goes under `owner`'s transform at a fifth of its
// size and its MoveObjectUITo move runs as a routine of `owner`, so the flight ends with the
// move's callback even when the clone is deactivated on arrival. False, with an error line,
// when there is no pool, no such template or no mover on the clone.
bool LaunchCoinParticle(engine::Behaviour& owner, glm::vec3 from, glm::vec3 to);

}  // namespace BrumelGame::Menus
