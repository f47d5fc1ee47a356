// The sound manager: channels made once, the channel choice when all are busy, the effect
// and music switches, re-pitching and stopping channels, the music channel, and effects played
// from wired events.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "framework/core/FrameworkTypes.h"
#include "framework/sound/SoundManager.h"
#include "framework/ui/AnimationCallback.h"
#include "support/EngineTest.h"

namespace BrumelGameEngine {
namespace {

// A silent mono clip of `seconds` at 1 kHz.
engine::AssetRef<engine::AudioClip> clipOf(double seconds) {
    // The last argument is the sample buffer: at 1000 samples a second, clipOf(0.05) holds 50
    // zeros. The cast drops a fraction of a sample.
    return std::make_shared<engine::AudioClip>(
        1, 1000, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 1000)));
}

// Supplies a sound manager that is past its first frame. The framework types are registered before
// a test body runs, because the wired-event test loads a scene that names its components by
// string.
class SoundManagerTest : public engine::tests::EngineTest {
protected:
    SoundManagerTest() { registerFrameworkTypes(); }

    // A preference that should affect the switches has to be stored before this call, since the
    // frame run here is when they are read. Later calls return the same instance, and cost one
    // more frame, for as long as it has not been destroyed.
    SoundManager& manager() {
        SoundManager* sound = SoundManager::Instance();
        frames(1);  // the switches are read before the first frame
        return *sound;
    }
};

TEST_F(SoundManagerTest, MakesItsChannelsOnceAndPlaysOnTheFirstIdleOne) {
    SoundManager& sound = manager();
    EXPECT_TRUE(log.contains("Awake Sound Manager"));
    ASSERT_EQ(sound.efxSource.size(), 8u);
    ASSERT_TRUE(sound.musicSource);
    EXPECT_TRUE(sound.musicSource->loop());

    const auto longClip = clipOf(10.0);
    EXPECT_EQ(sound.PlaySingle(longClip, 0.5f, false), 0);
    EXPECT_EQ(sound.PlaySingle(longClip, 0.5f, true), 1);
    EXPECT_TRUE(sound.efxSource[1]->loop());
    EXPECT_FLOAT_EQ(sound.efxSource[1]->volume(), 0.5f);
    sound.StopCanal(0);
    // Channel 1 is still looping and 2 to 7 are idle, so getting 0 shows that the search starts
    // from the lowest index and not after the last channel used.
    EXPECT_EQ(sound.PlaySingle(longClip, 1.0f, false), 0);  // the first idle one again
    // PlaySingle returns -1 when it plays nothing, so its result can be handed to StopCanal
    // without a check.
    sound.StopCanal(-1);                                    // nothing to stop
    EXPECT_EQ(sound.PlaySingle(nullptr, 1.0f, false), -1);
    EXPECT_EQ(sound.PlaySound(nullptr), -1);
}

TEST_F(SoundManagerTest, WithEveryChannelBusyANewEffectTakesARandomOne) {
    SoundManager& sound = manager();
    const auto longClip = clipOf(10.0);
    // No frame runs between these calls and the clips last ten seconds, so the channels fill in
    // order from 0 to 7 and stay busy for the next effect.
    for (int i = 0; i < 8; ++i)
        ASSERT_EQ(sound.PlaySingle(longClip, 1.0f, false), i);

    // The first draw predicts the channel, and seeding again rewinds the generator so that
    // PlaySingle makes the same draw. This holds as long as the manager draws from the same range
    // and takes no other random number before it.
    engine::Random::initState(42);
    const int expected = engine::Random::range(0, 8);
    engine::Random::initState(42);
    const auto shortClip = clipOf(0.1);
    const int taken = sound.PlaySingle(shortClip, 1.0f, false);
    EXPECT_EQ(taken, expected);
    // The new effect replaces the clip on the chosen channel: when all are busy, a running sound
    // is cut off and the new one is not dropped.
    EXPECT_EQ(sound.efxSource[static_cast<std::size_t>(taken)]->clip(), shortClip);
}

TEST_F(SoundManagerTest, PitchChannelLeavesAFinishedChannelAlone) {
    SoundManager& sound = manager();
    const int shot = sound.PlaySingle(clipOf(0.05), 1.0f, false);
    sound.PitchChannel(shot, 1.05f);
    EXPECT_FLOAT_EQ(sound.efxSource[static_cast<std::size_t>(shot)]->pitch(), 1.05f);
    frames(10);  // the clip has run out
    ASSERT_FALSE(sound.efxSource[static_cast<std::size_t>(shot)]->isPlaying());
    // A caller may keep a channel number after its sound has ended. The idle channel ignores the
    // request, so its pitch stays at 1.05.
    sound.PitchChannel(shot, 1.5f);
    EXPECT_FLOAT_EQ(sound.efxSource[static_cast<std::size_t>(shot)]->pitch(), 1.05f);
    sound.PitchChannel(99, 2.0f);  // no such channel
}

TEST_F(SoundManagerTest, StoredSwitchesOtherThanOneSilenceTheirSide) {
    // The value 2 shows that the switch is compared with one and not merely tested for being
    // non-zero. Music stays on through BGM, which proves the two switches independent.
    for (int stored : {0, 2}) {
        engine::Preferences::setInt("SFX", stored);
        engine::Preferences::setInt("BGM", 1);
        // An existing manager has already read its switches, so it must go before the stored value
        // can count. Instance() makes one if there is none, and manager() then creates a fresh one
        // that reads the new preferences.
        engine::World::current().destroyImmediate(SoundManager::Instance()->sceneObject());
        SoundManager& sound = manager();
        EXPECT_FALSE(sound.canPlaySFX) << stored;
        EXPECT_EQ(sound.PlaySingle(clipOf(1.0), 1.0f, false), -1) << stored;
        const std::vector clips{clipOf(1.0)};
        EXPECT_EQ(sound.RandomizeSfx(1.0f, clips), -1) << stored;
        sound.PlayMusic(clipOf(5.0), 0.7f);
        EXPECT_TRUE(sound.musicSource->isPlaying()) << stored;
    }
}

TEST_F(SoundManagerTest, PlayMusicKeepsTheCurrentTrackAndResumesAPausedOne) {
    SoundManager& sound = manager();
    const auto ambience = clipOf(30.0);
    sound.PlayMusic(ambience, 0.5f);
    frames(30);
    const double playedFor = sound.musicSource->time();
    EXPECT_GT(playedFor, 0.0);

    sound.PlayMusic(ambience, 0.8f);  // the same track: only the volume changes
    EXPECT_NEAR(sound.musicSource->time(), playedFor, 1e-6);
    EXPECT_FLOAT_EQ(sound.musicSource->volume(), 0.8f);

    // Thirty frames pass while paused, yet the position must still equal playedFor after the
    // resume. A stop and restart would put it back near zero.
    sound.PauseMusic();
    frames(30);
    sound.PlayMusic(nullptr, 0.8f);  // no clip: resumes what the channel holds
    EXPECT_TRUE(sound.musicSource->isPlaying());
    EXPECT_NEAR(sound.musicSource->time(), playedFor, 1e-6);

    const auto other = clipOf(30.0);
    // A different clip takes over the channel at once and starts from zero, with no need to stop
    // the old track first.
    sound.PlayMusic(other, 0.8f);
    EXPECT_EQ(sound.musicSource->clip(), other);
    EXPECT_NEAR(sound.musicSource->time(), 0.0, 1e-6);
}

TEST_F(SoundManagerTest, PausingCanalsPausesOnlyLoopingEffects) {
    SoundManager& sound = manager();
    const int once = sound.PlaySingle(clipOf(10.0), 1.0f, false);
    const int looping = sound.PlaySingle(clipOf(10.0), 1.0f, true);
    sound.PauseCanals();
    EXPECT_TRUE(sound.efxSource[static_cast<std::size_t>(once)]->isPlaying());
    // The looping channel is held as paused, not stopped, which is what lets UnPauseCanals
    // continue it.
    EXPECT_TRUE(sound.efxSource[static_cast<std::size_t>(looping)]->isPaused());
    sound.UnPauseCanals();
    EXPECT_TRUE(sound.efxSource[static_cast<std::size_t>(looping)]->isPlaying());
}

// A button's click and an animation's callback reach the sound manager through data alone.
TEST_F(SoundManagerTest, ButtonsAndAnimationCallbacksPlayClipsNamedInTheirWiredEvents) {
    SoundManager& sound = manager();
    auto& assets = engine::AssetLibrary::instance();
    const auto click = clipOf(1.0);
    const auto theme = clipOf(30.0);
    // Clips are registered under the names the scene uses: "clip:Theme" is the kind "clip" and the
    // name "Theme". The library is reached through a shared instance, so both names are removed
    // again at the end.
    assets.add("clip", "Click", click);
    assets.add("clip", "Theme", theme);
    world().addLoadedScene(engine::SceneLoader::loadText(
        R"({ "objects": [ { "name": "Play", "components": [
               { "type": "BrumelGameEngine::PlaySFX", "volume": 0.5 },
               { "type": "engine::ui::Button", "onClick": [
                   { "target": "/Play#BrumelGameEngine::PlaySFX", "method": "PlayAudioClip",
                     "arg": "clip:Click" },
                   { "target": "/Play#BrumelGameEngine::PlaySFX", "method": "PlayAudioClip",
                     "arg": "clip:Nope" } ] },
               { "type": "BrumelGameEngine::AnimationCallback", "action": [
                   { "target": "/Play#BrumelGameEngine::PlaySFX", "method": "PlayMusic",
                     "arg": "clip:Theme" } ] } ] } ] })",
        "menu.scene.json", "Menu"));
    engine::SceneObject* play = world().findObject("/Play");
    ASSERT_NE(play, nullptr);

    // One click runs both wired handlers. The first plays Click on channel 0 at the PlaySFX volume
    // of 0.5. The second names an unknown clip, which logs one error and leaves channel 1 idle
    // without disturbing the first.
    play->getComponent<engine::ui::Button>()->click();
    EXPECT_EQ(sound.efxSource[0]->clip(), click);
    EXPECT_TRUE(sound.efxSource[0]->isPlaying());
    EXPECT_FLOAT_EQ(sound.efxSource[0]->volume(), 0.5f);
    EXPECT_FALSE(sound.efxSource[1]->isPlaying()) << "a clip that is not there plays nothing";
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("\"clip:Nope\""), std::string::npos) << log.errors()[0];

    play->getComponent<AnimationCallback>()->AnimEnded();
    EXPECT_EQ(sound.musicSource->clip(), theme);
    EXPECT_TRUE(sound.musicSource->isPlaying());
    // Music started through PlaySFX also takes that component's volume.
    EXPECT_FLOAT_EQ(sound.musicSource->volume(), 0.5f);
    assets.remove("clip", "Click");
    assets.remove("clip", "Theme");
}

}  // namespace
}  // namespace BrumelGameEngine
