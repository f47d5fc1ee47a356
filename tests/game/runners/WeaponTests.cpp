// Weapons and bullets: the cadence and the climbing shot pitch, fans, hits with their
// off-centre cut and damage labels, kills scored for the player only, bullets that drop or
// pass through, and bullets going back to the pool.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/SceneObject.h"
#include "tests/game/runners/CombatTest.h"

namespace BrumelGame::tests {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

using WeaponTest = CombatTest;

TEST_F(WeaponTest, FiresOnItsCadenceWithAPitchThatClimbsWrapsAndRestartsAfterAPause) {
    CountingRunner& shooter = makeRunner("Hero", {0, 0, 0}, 12);
    Weapon& gun = giveWeapon(shooter);
    gun.cadenceShoot = 0.34f;
    frames(1);
    std::vector<int> shotFrames;
    std::vector<float> pitches;
    for (int frame = 0; shotFrames.size() < 12; ++frame) {
        gun.UpdateTimer();
        const float pitch = gun.nextShotPitch();
        if (gun.Shoot(gun.transform().forward(), &shooter.sceneObject(), eCOLOR_POINT::BLUE)) {
            shotFrames.push_back(frame);
            pitches.push_back(pitch);
        }
        frames(1);
        ASSERT_LT(frame, 1000);
    }
    for (std::size_t i = 1; i < shotFrames.size(); ++i) {
        const int gap = shotFrames[i] - shotFrames[i - 1];
        EXPECT_TRUE(gap == 20 || gap == 21) << "shot " << i << " after " << gap << " frames";
    }
    for (std::size_t i = 0; i < 11; ++i)
        EXPECT_NEAR(pitches[i], 1.0f + 0.05f * static_cast<float>(i), 1e-4f) << "shot " << i;
    EXPECT_FLOAT_EQ(pitches[11], 1.0f);

    // A pause: 0.68 s and a frame without a shot bring the pitch back to 1.
    EXPECT_GT(gun.nextShotPitch(), 1.0f);
    for (int frame = 0; frame < 42; ++frame) {
        gun.UpdateTimer();
        frames(1);
    }
    EXPECT_FLOAT_EQ(gun.nextShotPitch(), 1.0f);
    EXPECT_NEAR(gun.cadenceTimer(), -0.34f, kFrame);  // the timer stops there
}

TEST_F(WeaponTest, ShotsTakeBulletsFromThePoolOneOrAFanThatLeansToOneSide) {
    struct Row {
        int nbBullets;
        std::vector<float> offsets;  // degrees from the aim, in firing order
    };
    const Row rows[] = {
        {0, {0.0f}}, {1, {0.0f}}, {3, {-35.0f, -35.0f + 70.0f / 3, -35.0f + 140.0f / 3}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.nbBullets);
        CountingRunner& shooter = makeRunner("Hero", {0, 0, 0}, 12);
        Weapon& gun = giveWeapon(shooter);
        gun.nbBullets = row.nbBullets;
        gun.damage = 2;
        frames(1);
        EXPECT_EQ(gun.nbBullets, std::max(row.nbBullets, 1));
        ASSERT_TRUE(gun.Shoot({}, &shooter.sceneObject(), eCOLOR_POINT::RED));
        const auto bullets = handedOut(3);
        ASSERT_EQ(bullets.size(), row.offsets.size());
        for (std::size_t i = 0; i < bullets.size(); ++i) {
            const Bullet& bullet = *bullets[i]->getComponent<Bullet>();
            EXPECT_EQ(bullet.damage, 2);
            EXPECT_EQ(bullet.pointColor, eCOLOR_POINT::RED);
            EXPECT_NEAR(glm::distance(bullets[i]->transform().position(), glm::vec3(0, 1, 0.65f)),
                        0.0f, 1e-4f);
        }
        frames(1);  // the bullets fly one frame from the muzzle
        for (std::size_t i = 0; i < bullets.size(); ++i) {
            const glm::vec3 moved = bullets[i]->transform().position() - glm::vec3(0, 1, 0.65f);
            const float heading = glm::degrees(std::atan2(moved.z, moved.x));
            EXPECT_NEAR(heading, 90.0f + row.offsets[i], 0.01f) << "bullet " << i;  // aim: +Z
        }
        pool->RepoolAllObject();
        engine::destroyImmediate(shooter.sceneObject());
        frames(1);
    }
}

TEST_F(WeaponTest, AHitCutsDamageOffCentreAndShowsIt) {
    CountingRunner& shooter = makeRunner("Bot", {-5, 0, 0}, 6);
    CountingRunner& victim = makeRunner("Hero", {0, 0, 0}, 12);
    frames(1);
    Bullet& bullet = flyingBullet({-0.6f, 1.0f, 0.0f}, &shooter.sceneObject(), 5);
    bullet.onTriggerEntered(*victim.sceneObject().getComponent<engine::Collider>());
    EXPECT_EQ(victim.life, 12 - 4);  // 5 - int(0.6 * 5 / 2)
    EXPECT_TRUE(bullet.destroying());
    EXPECT_FALSE(bullet.collider->isTrigger());
    EXPECT_FALSE(bullet.body->isKinematic());
    const auto labels = labelsShown();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(textOf(*labels[0]), "-4");
    EXPECT_EQ(engine::ui::textColorOf(labels[0]->damageText.get()), labels[0]->damageColor);
    EXPECT_EQ(labels[0]->transform().parent(), nullptr);
    EXPECT_NEAR(glm::distance(labels[0]->transform().position(), glm::vec3(-0.6f, 2.0f, 0)), 0.0f,
                1e-4f);

    // A second touch of the falling bullet hurts nobody.
    bullet.onTriggerEntered(*victim.sceneObject().getComponent<engine::Collider>());
    EXPECT_EQ(victim.life, 8);
}

TEST_F(WeaponTest, KillsScoreForThePlayersBulletsOnly) {
    GameManager& game = makeGameManager();
    CountingRunner& hero = makeRunner("Hero", {-5, 0, 0}, 12);
    CountingRunner& bot = makeRunner("Bot", {5, 0, 0}, 6);
    CountingRunner& victimOfHero = makeRunner("Bot 2", {0, 0, 0}, 1);
    CountingRunner& victimOfBot = makeRunner("Bot 3", {0, 0, 4}, 1);
    race->player = &hero;
    frames(1);
    const int scoreBefore = game.score;

    flyingBullet({0, 1, 4}, &bot.sceneObject(), 1)
        .onTriggerEntered(*victimOfBot.sceneObject().getComponent<engine::Collider>());
    EXPECT_EQ(victimOfBot.deaths, 1);
    EXPECT_EQ(game.score, scoreBefore);

    flyingBullet({0, 1, 0}, &hero.sceneObject(), 1)
        .onTriggerEntered(*victimOfHero.sceneObject().getComponent<engine::Collider>());
    EXPECT_EQ(victimOfHero.deaths, 1);
    EXPECT_EQ(game.score, scoreBefore + 1);
    EXPECT_TRUE(log.contains("Haptics: success"));

    // A dead runner is hit again: no damage, no score, but the bullet drops and shows its label.
    const std::size_t labels = labelsShown().size();
    Bullet& again = flyingBullet({0, 1, 0}, &hero.sceneObject(), 1);
    again.onTriggerEntered(*victimOfHero.sceneObject().getComponent<engine::Collider>());
    EXPECT_EQ(victimOfHero.life, 0);
    EXPECT_EQ(game.score, scoreBefore + 1);
    EXPECT_TRUE(again.destroying());
    EXPECT_EQ(labelsShown().size(), labels + 1);
}

TEST_F(WeaponTest, WhatABulletTouchesBesidesAnotherRunner) {
    // Everything stands apart, so that only the touches the test makes happen.
    CountingRunner& shooter = makeRunner("Hero", {0, 0, 0}, 12);
    auto& leaves = engine::createObject("Bush");
    leaves.setTag("Vegetable");
    leaves.transform().setPosition({0, 0, -30});
    leaves.addComponent<engine::BoxCollider>().setTrigger(true);
    auto& wall = engine::createObject("Wall");
    wall.transform().setPosition({0, 0, 30});
    wall.addComponent<engine::BoxCollider>();
    frames(1);

    Bullet& own = flyingBullet({0, 1, 10}, &shooter.sceneObject(), 3);
    own.onTriggerEntered(*shooter.sceneObject().getComponent<engine::Collider>());
    EXPECT_TRUE(own.destroying());
    EXPECT_EQ(shooter.life, 12);

    Bullet& through = flyingBullet({0, 1, 15}, &shooter.sceneObject(), 3);
    through.onTriggerEntered(*leaves.getComponent<engine::Collider>());
    EXPECT_FALSE(through.destroying());
    EXPECT_EQ(handedOut(2).size(), 1u);  // a leaf burst
    frames(1);
    EXPECT_NEAR(through.transform().position().x, 10.0f / 60.0f, 1e-4f);  // still flying

    through.onTriggerEntered(*wall.getComponent<engine::Collider>());
    EXPECT_TRUE(through.destroying());
    EXPECT_TRUE(labelsShown().empty());
    const float stoppedAt = through.transform().position().x;
    frames(1);
    EXPECT_NEAR(through.transform().position().x, stoppedAt, 1e-4f);  // it only falls
    EXPECT_LT(through.transform().position().y, 1.0f);
}

TEST_F(WeaponTest, BulletsFlyIntoRunnersAndGoBackToThePoolOnTime) {
    CountingRunner& shooter = makeRunner("Hero", {0, 0, 0}, 12);
    CountingRunner& victim = makeRunner("Bot", {0, 0, 5}, 6);
    Weapon& gun = giveWeapon(shooter);
    gun.damage = 1;
    gun.shootMoveSpeed = 18.0f;
    gun.bulletLostAfterSecondes = 0.55f;
    frames(1);

    // Fired at the bot 5 m ahead: the physics reports the touch and the bullet hits.
    ASSERT_TRUE(gun.Shoot({}, &shooter.sceneObject(), eCOLOR_POINT::BLUE));
    engine::SceneObject* hitting = handedOut(3).at(0);
    frames(20);  // 0.33 s: far enough at 18 m/s
    EXPECT_EQ(victim.life, 5);
    EXPECT_TRUE(hitting->getComponent<Bullet>()->destroying());
    frames(30);  // 0.5 s after the hit
    EXPECT_FALSE(hitting->activeSelf());

    // Fired into the empty side: back 0.55 s after the shot.
    victim.sceneObject().setActive(false);
    for (int frame = 0; frame < 30; ++frame) {  // the cadence runs out
        gun.UpdateTimer();
        frames(1);
    }
    ASSERT_TRUE(gun.Shoot({}, &shooter.sceneObject(), eCOLOR_POINT::BLUE));
    engine::SceneObject* missing = handedOut(3).at(0);
    frames(31);
    EXPECT_TRUE(missing->activeSelf());
    frames(4);
    EXPECT_FALSE(missing->activeSelf());
    frames(1);
    EXPECT_TRUE(handedOut(3).empty());
    EXPECT_TRUE(log.errors().empty()) << testing::PrintToString(log.errors());
}

}  // namespace
}  // namespace BrumelGame::tests
