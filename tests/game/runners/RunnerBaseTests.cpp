// What every runner shares: damage and a single death, refills, the opponents it learns of,
// medics and the health bar.
#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include "engine/core/Gradient.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/runners/Medic.h"
#include "tests/game/runners/CombatTest.h"

namespace BrumelGame::tests {
namespace {

using RunnerBaseTest = CombatTest;

// Damage returns the life that is left, without stopping at zero: 5 - 4 = 1, then 1 - 3 = -2. The
// three hits cover a wound, the killing blow and a hit on a dead runner.
TEST_F(RunnerBaseTest, DiesOnceWhenLifeRunsOutAndTakesNoMoreDamageAfter) {
    CountingRunner& runner = makeRunner("Bot", {0, 0, 0}, 5);
    // makeRunner sets only maxLife. After one frame life must match it, as the sums below start
    // from 5.
    frames(1);
    ASSERT_EQ(runner.life, 5);
    runner.StartRace();
    EXPECT_EQ(runner.Damage(4), 1);
    EXPECT_EQ(runner.deaths, 0);
    EXPECT_EQ(runner.healthBar->maxHealth(), 5);

    EXPECT_EQ(runner.Damage(3), -2);
    EXPECT_EQ(runner.deaths, 1);
    EXPECT_FALSE(runner.running());
    EXPECT_EQ(race->deaths, std::vector<std::string>{"Bot"});
    ASSERT_EQ(handedOut(1).size(), 1u);  // one soul burst, where the runner fell
    EXPECT_EQ(handedOut(1)[0]->transform().position(), runner.transform().position());

    // The same hit again returns -2, not -5: a dead runner's life is frozen, and no second death,
    // race report or burst follows.
    EXPECT_EQ(runner.Damage(3), -2);
    EXPECT_EQ(runner.deaths, 1);
    EXPECT_EQ(race->deaths.size(), 1u);
    EXPECT_EQ(handedOut(1).size(), 1u);
}

TEST_F(RunnerBaseTest, ARunnerWithoutAnimatorOrBarStartsTakesDamageAndDies) {
    CountingRunner& runner = makeRunner("Bare", {0, 0, 0}, 2);
    // The bar goes before the first frame, so the runner meets a reference whose target is gone.
    // makeRunner adds no animator either. The empty error log at the end shows that both gaps are
    // tolerated quietly.
    engine::destroyImmediate(runner.healthBar->sceneObject());
    frames(1);
    runner.StartRace();
    // 2 - 2 = 0 already counts as death; life need not fall below zero.
    EXPECT_EQ(runner.Damage(2), 0);
    EXPECT_EQ(runner.deaths, 1);
    EXPECT_TRUE(log.errors().empty()) << testing::PrintToString(log.errors());
}

TEST_F(RunnerBaseTest, RefillBringsADeadRunnerToFullLifeWithoutRestartingIt) {
    CountingRunner& runner = makeRunner("Hero", {2, 0, 3}, 12);
    frames(1);
    runner.StartRace();
    // 12 - 20 leaves -8, so the refill has to set life to the maximum and not add to what is left.
    runner.Damage(20);
    runner.RefillLife();
    EXPECT_EQ(runner.life, 12);
    EXPECT_FALSE(runner.running());
    const auto labels = labelsShown();
    // Damage called directly puts up no label, so the single one here comes from the refill. It
    // stands one unit above the runner: (2, 0, 3) gives (2, 1, 3).
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(textOf(*labels[0]), "+Energy");
    EXPECT_EQ(engine::ui::textColorOf(labels[0]->damageText.get()), labels[0]->energyColor);
    EXPECT_EQ(labels[0]->transform().position(), glm::vec3(2, 1, 3));
}

TEST_F(RunnerBaseTest, LearnsOfLivingOpponentsOnce) {
    CountingRunner& hero = makeRunner("Hero", {0, 0, 0}, 12);
    CountingRunner& bot = makeRunner("Bot", {3, 0, 0}, 6);
    CountingRunner& out = makeRunner("Out", {6, 0, 0}, 6);
    frames(1);
    // Written straight to the field after the start-up frame, so Die() never runs and the runner
    // is turned down for its life value alone.
    out.life = 0;
    hero.AddPlayer(&bot);
    hero.AddPlayer(&bot);
    hero.AddPlayer(&out);
    hero.AddPlayer(nullptr);
    // Of four calls only the first adds an entry: the second is a duplicate, the third names a
    // runner at zero life and the fourth is null.
    ASSERT_EQ(hero.opponents().size(), 1u);
    EXPECT_EQ(hero.opponents()[0].get(), &bot);
}

TEST_F(RunnerBaseTest, AMedicRefillsOnlyAHurtRunnerAndThenStaysOff) {
    CountingRunner& runner = makeRunner("Hero", {0, 0, 0}, 12);
    auto& medicObject = engine::createObject("Medic");
    Medic& medic = medicObject.addComponent<Medic>();
    frames(1);
    // The test hands this collider to the medic's trigger hook itself, so no overlap or physics
    // step is needed. The medic has to find the runner from the collider.
    engine::Collider& capsule = *runner.sceneObject().getComponent<engine::Collider>();

    medic.onTriggerEntered(capsule);  // at full life
    EXPECT_TRUE(medicObject.activeSelf());
    EXPECT_TRUE(labelsShown().empty());

    // 12 - 7 = 5 makes the runner hurt. The race was never started here, so damage counts for a
    // runner that is not running too.
    runner.Damage(7);
    medic.onTriggerEntered(capsule);
    EXPECT_EQ(runner.life, 12);  // full life, never beyond it
    EXPECT_FALSE(medicObject.activeSelf());
    EXPECT_EQ(labelsShown().size(), 1u);
}

TEST_F(RunnerBaseTest, TheHealthBarFillsByLifeFractionInTheGradientsColour) {
    auto& barObject = engine::createObject("Bar");
    auto& image = barObject.addComponent<engine::ui::Image>();
    auto& bar = barObject.addComponent<HealthBar>();
    bar.health = &image;
    const engine::Color red{1, 0, 0, 1}, green{0, 1, 0, 1};
    bar.gradientcolor = engine::Gradient({{red, 0.0f}, {green, 1.0f}}, {});
    bar.SetMaxHealth(4);
    struct Row {
        // Against a maximum of 4, life 6 would be 1.5 and is held at 1, while 2 gives 0.5, halfway
        // between red and green. Life -2 is a real input, since Damage can leave a runner below
        // zero, and it must look the same as 0.
        int life;
        float fill;
        engine::Color color;
    };
    for (const Row& row : {Row{6, 1.0f, green}, Row{2, 0.5f, {0.5f, 0.5f, 0, 1}}, Row{0, 0.0f, red},
                           Row{-2, 0.0f, red}}) {
        SCOPED_TRACE(row.life);
        bar.SetHealth(row.life);
        EXPECT_FLOAT_EQ(image.fillAmount(), row.fill);
        EXPECT_NEAR(image.color.r, row.color.r, 1e-4f);
        EXPECT_NEAR(image.color.g, row.color.g, 1e-4f);
    }
}

}  // namespace
}  // namespace BrumelGame::tests
