// The scene's sky: render settings, the sky changer and the sky rotator.

#include <gtest/gtest.h>

#include "RenderTest.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkyChanger.h"
#include "engine/render/SkyRotator.h"

namespace engine::tests {
namespace {

using render::SkyChanger;
using render::SkyRotator;

// Drives the sky through a scene that holds render settings, a rotator and a changer. The changer
// swaps the settings' sky material and resets its rotation, and the rotator turns whichever sky is
// current as frames pass. Both act on the shared day and dusk materials, so the tests read the
// outcome from those assets' "_Rotation" value. The random generator and the time scale are
// global, so tests seed the one and restore the other.
class RenderSky : public RenderTest {
protected:
    // Members are initialised before this body runs, so day and dusk are loaded first and the
    // scene's references resolve to the same shared assets. The race pointer can be set only once
    // the scene exists.
    RenderSky() {
        loadScene(R"({ "objects": [
            { "name": "Render Settings", "components": [
                { "type": "engine::RenderSettings", "ambientColor": [0.2, 0.2, 0.2],
                  "skybox": "material:Sky_Day" } ] },
            { "name": "Race", "components": [
                { "type": "engine::render::SkyRotator", "speed": 6 },
                { "type": "engine::render::SkyChanger",
                  "skyMaterials": ["material:Sky_Day", "material:Sky_Dusk"] } ] } ] })");
        race = world().findObject("Race");
    }
    // The time scale is global. Restoring it here covers a test that ends early while time is
    // stopped, which would otherwise freeze the tests after it.
    ~RenderSky() override { Time::setTimeScale(1.0f); }

    AssetRef<Material> day = AssetLibrary::instance().load<Material>("Sky_Day");
    AssetRef<Material> dusk = AssetLibrary::instance().load<Material>("Sky_Dusk");
    SceneObject* race = nullptr;
};

TEST_F(RenderSky, TheSceneFileSetsTheSky) {
    RenderSettings* settings = RenderSettings::current();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->skybox, day);
    // The file gives three channels, and alpha is filled in as 1.
    EXPECT_EQ(settings->ambientColor, (Color{0.2f, 0.2f, 0.2f, 1.0f}));
    EXPECT_FALSE(settings->fog);
    EXPECT_EQ(day->shader, ShaderKind::Sky);
}

TEST_F(RenderSky, TheChangerPicksASkyWithTheSharedGeneratorAndUnturnsIt) {
    auto* changer = race->getComponent<SkyChanger>();
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        Random::initState(seed);
        // A separate generator with the same seed predicts the pick, 0 or 1, without touching the
        // shared one.
        const int expected = RandomGenerator(seed).range(0, 2);
        // Both skies start turned, so the zero checked below can only come from the changer.
        day->setFloat("_Rotation", 45.0f);
        dusk->setFloat("_Rotation", 120.0f);
        EXPECT_EQ(changer->chooseRandomSky(), expected) << "seed " << seed;
        const AssetRef<Material>& chosen = expected == 0 ? day : dusk;
        EXPECT_EQ(RenderSettings::current()->skybox, chosen);
        EXPECT_EQ(chosen->getFloat("_Rotation"), 0.0f);
        EXPECT_EQ(changer->currentIndex(), expected);
        // Exactly one draw was taken.
        EXPECT_EQ(Random::state(), [&] {
            // A fresh generator is advanced by one draw and its state compared. An extra draw in
            // the changer would shift every later result of a seeded run.
            RandomGenerator g(seed);
            g.range(0, 2);
            return g.state();
        }());
    }
}

TEST_F(RenderSky, TheChangerRefusesBadIndicesAndEmptyLists) {
    auto* changer = race->getComponent<SkyChanger>();
    // The list holds two skies, so 2 is the first index past the end.
    EXPECT_FALSE(changer->setSky(2));
    EXPECT_FALSE(changer->setSky(-1));
    EXPECT_EQ(RenderSettings::current()->skybox, day);
    // A refused index must leave everything as it was: the sky keeps the turn it had and is not
    // reset to 0.
    EXPECT_EQ(day->getFloat("_Rotation"), 45.0f);
    EXPECT_TRUE(log.containsError("SkyChanger on Race: no sky material at index 2 (it holds 2)"));

    changer->skyMaterials.clear();
    const auto before = Random::state();
    // With nothing to choose from, the result is -1 and no random number is used up.
    EXPECT_EQ(changer->chooseRandomSky(), -1);
    EXPECT_EQ(Random::state(), before);
}

TEST_F(RenderSky, TheChangerMakesRenderSettingsWhenTheSceneHasNone) {
    destroyImmediate(*world().findObject("Render Settings"));
    // This confirms that the scene really has no settings left, so the ones found below were made
    // by setSky.
    ASSERT_EQ(RenderSettings::current(), nullptr);
    ASSERT_TRUE(race->getComponent<SkyChanger>()->setSky(1));
    ASSERT_NE(RenderSettings::current(), nullptr);
    EXPECT_EQ(RenderSettings::current()->skybox, dusk);
    // The new settings sit on an object with the usual name, so lookups by name still work.
    EXPECT_NE(world().findObject("Render Settings"), nullptr);
}

TEST_F(RenderSky, TheRotatorTurnsTheCurrentSkyOnlyWhileToggledOn) {
    auto* rotator = race->getComponent<SkyRotator>();
    // Starting from 0 lets the later angles be read directly as degrees turned.
    day->setFloat("_Rotation", 0.0f);
    frames(30);
    EXPECT_EQ(day->getFloat("_Rotation"), 0.0f) << "still until toggled";

    rotator->toggleRotation();
    frames(30);  // half a second at 6 degrees per second
    EXPECT_NEAR(day->getFloat("_Rotation"), 3.0f, 1e-3f);

    // Frames still run at a time scale of 0, but the scaled time they pass on is zero, so the
    // angle holds at 3.
    Time::setTimeScale(0.0f);
    frames(30);
    EXPECT_NEAR(day->getFloat("_Rotation"), 3.0f, 1e-3f) << "game time stands still";
    Time::setTimeScale(1.0f);

    // Turning follows the sky the changer makes current, and wraps at a full turn.
    race->getComponent<SkyChanger>()->setSky(1);
    // Half a second adds 3 degrees: 359 + 3 = 362, which wraps to 2. The day sky is no longer
    // current and keeps its 3.
    dusk->setFloat("_Rotation", 359.0f);
    frames(30);
    EXPECT_NEAR(dusk->getFloat("_Rotation"), 2.0f, 1e-3f);
    EXPECT_NEAR(day->getFloat("_Rotation"), 3.0f, 1e-3f);

    // The same call switches turning off again, leaving the angle where it is.
    rotator->toggleRotation();
    frames(30);
    EXPECT_NEAR(dusk->getFloat("_Rotation"), 2.0f, 1e-3f);
}

TEST_F(RenderSky, SettingsOfTheActiveSceneApply) {
    // This scene is loaded second, so its settings, the only ones with fog, are enabled last.
    Scene& other = loadScene(R"({ "objects": [
        { "name": "Other Settings", "components": [
            { "type": "engine::RenderSettings", "fog": true } ] } ] })",
                             "Other");
    // Neither is in the active scene ("Main"): the one enabled last applies.
    EXPECT_TRUE(RenderSettings::current()->fog);
    RenderSettings* first = world().findObject("Render Settings")->getComponent<RenderSettings>();
    // Settings in the active scene take precedence over ones enabled later elsewhere.
    world().setActiveScene(*first->sceneObject().scene());
    EXPECT_EQ(RenderSettings::current(), first);
    // Switching back shows that the choice follows the active scene and is not fixed by the first
    // lookup.
    world().setActiveScene(other);
    EXPECT_TRUE(RenderSettings::current()->fog);
}

}  // namespace
}  // namespace engine::tests
