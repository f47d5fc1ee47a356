#pragma once

#include <string_view>

namespace engine {
class Collider;
}

namespace BrumelGame {

class BasePlayerEntity;

// Tags that runners, bullets and pick-ups react to.
inline constexpr std::string_view kPlayerTag = "Player";
inline constexpr std::string_view kBulletTag = "Bullet";
inline constexpr std::string_view kVegetableTag = "Vegetable";
inline constexpr std::string_view kMoneyTag = "Money";

// The runner a collider belongs to: on the collider's object or above it (a capsule on a
// child). nullptr for colliders tagged "Player" that are no runner (the balance's forms).
BasePlayerEntity* runnerOf(const engine::Collider& collider);

}  // namespace BrumelGame
