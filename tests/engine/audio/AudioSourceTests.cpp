// Audio sources on the null device (and on OpenAL's loopback device where it opens): the
// clip runs out at its pitch, pause keeps the place, looping wraps, groups scale volume.

#include <cmath>
#include <string>

#include "AudioTestSupport.h"
#include "engine/audio/AudioGroup.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneLoader.h"

namespace engine::tests {
namespace {

// Twenty frames make one second. The float is not exactly 0.05, so frame counts derived from it
// have to be rounded.
constexpr float kFrame = 0.05f;

// Frames of kFrame seconds that end one frame before `seconds` of real time.
int framesBefore(double seconds) {
    // Rounding matters: 1.0 divided by the float 0.05 is slightly under 20, and truncating it
    // would lose a frame. For 1 s the result is 20 - 1 = 19 frames, or 0.95 s.
    return static_cast<int>(std::lround(seconds / kFrame)) - 1;
}

// ---- the same rules on every device that runs frame-locked ----

class AudioSourceOnDevice : public AudioTest,
                            public ::testing::WithParamInterface<audio::DeviceKind> {
protected:
    // Asking for loopback can leave the null device open where loopback is not available.
    // Comparing the names catches this, so the loopback tests do not quietly run on the null
    // device.
    AudioSourceOnDevice() : AudioTest(GetParam()) {
        if (audio::device().kind() != expectedKind())
            skip_ = true;
    }
    // GTEST_SKIP returns from the function it stands in, which a constructor does not allow, so
    // the constructor only sets the flag and the skip happens here.
    void SetUp() override {
        if (skip_)
            GTEST_SKIP() << "no " << expectedKind() << " device here";
    }
    std::string expectedKind() const {
        return GetParam() == audio::DeviceKind::Null ? "null" : "loopback";
    }

    // OpenAL steps through a clip in fixed point; at the mixing rate every pitch used here
    // is exact, so its times match the null device's to the sample.
    static constexpr int kDeviceRate = 48000;
    bool skip_ = false;
};

struct LengthCase {
    float pitch;
    float timeScale;
    double realSeconds;  // a 1 s clip lasts this long
};

TEST_P(AudioSourceOnDevice, StopsOnceTheClipHasRunOutAtItsPitch) {
    const LengthCase cases[] = {{1.0f, 1.0f, 1.0},
                                {2.0f, 1.0f, 0.5},
                                {0.5f, 1.0f, 2.0},
                                {1.0f, 0.0f, 1.0}};  // time scale 0: sound follows real time
    for (const LengthCase& c : cases) {
        SCOPED_TRACE("pitch " + std::to_string(c.pitch) + ", time scale " +
                     std::to_string(c.timeScale));
        Time::setTimeScale(c.timeScale);
        AudioSource& s = source(clipOf(1.0, kDeviceRate), c.pitch);
        s.play();
        frames(framesBefore(c.realSeconds), kFrame);
        EXPECT_TRUE(s.isPlaying());
        // The position counts in clip seconds, not real ones. At pitch 2 the clip lasts 0.5 s, so
        // one frame before the end it stands at (0.5 - 0.05) x 2 = 0.9.
        EXPECT_NEAR(s.time(), (c.realSeconds - kFrame) * c.pitch, 0.002);
        // The first of these frames reaches the end of the clip and the second goes past it, so
        // the check does not hang on the exact boundary.
        frames(2, kFrame);
        EXPECT_FALSE(s.isPlaying());
        EXPECT_EQ(s.time(), 0.0);
        destroy(s.sceneObject());
    }
}

TEST_P(AudioSourceOnDevice, PauseKeepsThePositionAndResumeGoesOnFromIt) {
    AudioSource& s = source(clipOf(1.0, kDeviceRate));
    s.play();
    frames(6, kFrame);  // 0.3 s
    s.pause();
    const double pausedAt = s.time();
    EXPECT_NEAR(pausedAt, 0.3, 0.002);
    // Two seconds, twice the clip's length: a source that kept running while paused would have
    // reached its end.
    frames(40, kFrame);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(s.isPaused());
    EXPECT_DOUBLE_EQ(s.time(), pausedAt);

    s.resume();
    // 0.7 s of the clip is left. Thirteen frames bring it to 0.95 s, still playing, and the two
    // after that go beyond the end.
    frames(framesBefore(0.7), kFrame);
    EXPECT_TRUE(s.isPlaying());
    frames(2, kFrame);
    EXPECT_FALSE(s.isPlaying());
}

TEST_P(AudioSourceOnDevice, LoopingWrapsAndNeverStopsUntilLoopIsSwitchedOff) {
    AudioSource& s = source(clipOf(1.0, kDeviceRate), 1.0f, true);
    s.play();
    // Ten full rounds and a quarter of the next.
    frames(205, kFrame);  // 10.25 s
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.25, 0.002);

    // Switching the loop off lets the current round play out. With 0.75 s left, 14 frames reach
    // 0.95 s and two more end it.
    s.setLoop(false);
    frames(framesBefore(0.75), kFrame);
    EXPECT_TRUE(s.isPlaying());
    frames(2, kFrame);
    EXPECT_FALSE(s.isPlaying());
}

TEST_P(AudioSourceOnDevice, TimeSetWhilePlayingSeeksAndBeforePlayIsWhereItStarts) {
    AudioSource& s = source(clipOf(1.0, kDeviceRate));
    // Set before playing, the time is kept as the starting point: 0.6 plus one frame is 0.65. Set
    // again during play, it moves the running voice, and 0.2 plus two frames is 0.3.
    s.setTime(0.6);
    s.play();
    frames(1, kFrame);
    EXPECT_NEAR(s.time(), 0.65, 0.002);
    s.setTime(0.2);
    frames(2, kFrame);
    EXPECT_NEAR(s.time(), 0.3, 0.002);

    s.play();  // restarts from the beginning
    frames(1, kFrame);
    EXPECT_NEAR(s.time(), 0.05, 0.002);
}

INSTANTIATE_TEST_SUITE_P(Devices, AudioSourceOnDevice,
                         ::testing::Values(audio::DeviceKind::Null, audio::DeviceKind::Loopback),
                         [](const auto& info) {
                             // GoogleTest appends this to each test's name, so it must be unique
                             // for each device and made of characters allowed there.
                             return info.param == audio::DeviceKind::Null ? "Null" : "Loopback";
                         });

// ---- null device only: what reaches the voices ----

class AudioSourceTest : public AudioTest {
protected:
    // The summed gain of every voice that plays: what a listener would hear.
    static float heard() {
        // Casting to a reference throws if another kind of device is open, so a wrong setup fails
        // the test at once.
        auto& device = dynamic_cast<audio::NullAudioDevice&>(audio::device());
        float total = 0.0f;
        for (int i = 0; i < device.voiceCount(); ++i)
            total += device.gain(i);
        return total;
    }
};

TEST_F(AudioSourceTest, GroupVolumesScaleTheSourceVolumeDownTheChain) {
    // A long looping clip keeps its voice busy throughout. As the only source, its gain is the
    // whole sum that heard() returns.
    AudioSource& s = source(clipOf(5.0), 1.0f, true);
    auto sfx = AudioGroup::named("SFX");
    s.setVolume(0.5f);
    s.setOutputGroup(sfx);
    s.play();
    frames(1, kFrame);
    EXPECT_FLOAT_EQ(heard(), 0.5f);

    sfx->setVolume(0.4f);
    AudioGroup::named("Master")->setVolume(0.5f);
    frames(1, kFrame);  // group changes reach the voice with the next frame
    // 0.5 for the source x 0.4 for SFX x 0.5 for Master.
    EXPECT_FLOAT_EQ(s.effectiveVolume(), 0.1f);
    EXPECT_FLOAT_EQ(heard(), 0.1f);

    AudioGroup::named("Master")->setMute(true);
    frames(1, kFrame);
    EXPECT_EQ(heard(), 0.0f);
    EXPECT_TRUE(s.isPlaying());  // muted, not stopped

    AudioGroup::named("Master")->setMute(false);
    // No frame runs before the next check: the source's own mute reaches its voice at once, unlike
    // a change to a group.
    s.setMute(true);
    EXPECT_EQ(heard(), 0.0f);
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioSourceTest, SourceVolumeAndPitchAreClamped) {
    AudioSource& s = source(clipOf(1.0));
    s.setVolume(3.0f);
    EXPECT_EQ(s.volume(), 1.0f);
    s.setVolume(-1.0f);
    EXPECT_EQ(s.volume(), 0.0f);
    // A pitch of zero would never get through the clip, so it is raised to the lowest allowed.
    s.setPitch(0.0f);
    EXPECT_EQ(s.pitch(), AudioSource::kMinPitch);
    s.setPitch(100.0f);
    EXPECT_EQ(s.pitch(), AudioSource::kMaxPitch);
}

TEST_F(AudioSourceTest, ChangingTheClipStopsTheOldOne) {
    AudioSource& s = source(clipOf(1.0));
    s.play();
    frames(2, kFrame);
    s.setClip(clipOf(2.0));
    EXPECT_FALSE(s.isPlaying());
    s.play();
    // 39 frames are 1.95 s, well past the end of the old 1 s clip, so a source still playing must
    // be on the new one.
    frames(framesBefore(2.0), kFrame);
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioSourceTest, PlayWithoutAClipDoesNothingAndStopRewinds) {
    AudioSource& s = source(nullptr);
    s.play();
    EXPECT_FALSE(s.isPlaying());
    s.setClip(clipOf(1.0));
    s.play();
    frames(4, kFrame);
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0);
    s.resume();  // a stopped source does not resume
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, DisablingStopsAndGivesTheVoiceBack) {
    AudioSource& s = source(clipOf(1.0));
    s.play();
    EXPECT_EQ(audio::device().voicesInUse(), 1);
    // The voice is given back immediately, without waiting for a frame. Activating the object
    // again does not bring the sound back, so play() has to be called.
    s.sceneObject().setActive(false);
    EXPECT_EQ(audio::device().voicesInUse(), 0);
    s.sceneObject().setActive(true);
    EXPECT_FALSE(s.isPlaying());
    s.play();
    destroy(s.sceneObject());
    frames(1, kFrame);
    EXPECT_EQ(audio::device().voicesInUse(), 0);
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysEachTimeTheSourceIsEnabled) {
    SceneObject& o = createObject("Jingle");
    // Keeping the object inactive lets the source get its clip before it is first enabled. Play on
    // awake is not set here, so the test relies on it being on by default.
    o.setActive(false);
    auto& s = o.addComponent<AudioSource>();
    s.setClip(clipOf(1.0));
    o.setActive(true);
    EXPECT_TRUE(s.isPlaying());
    s.setEnabled(false);
    s.setEnabled(true);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0);
}

TEST_F(AudioSourceTest, WhenEveryVoiceIsTakenPlayLogsOnceAndOthersKeepPlaying) {
    const auto clip = clipOf(1.0);
    // Each call makes a source of its own, and together they use up the device's voices.
    for (int i = 0; i < audio::AudioDevice::kVoiceCount; ++i)
        source(clip).play();
    AudioSource& extra = source(clip);
    extra.play();
    // The second attempt fails like the first, yet the exact comparison of the log below allows
    // one line only. That line spells out 64, so it has to change together with kVoiceCount.
    extra.play();
    EXPECT_FALSE(extra.isPlaying());
    EXPECT_EQ(log.errors(), std::vector<std::string>{"AudioSource on /Speaker cannot play: all 64 "
                                                     "voices are in use"});
    // The count is still full, so the refused source took no voice from another.
    EXPECT_EQ(audio::device().voicesInUse(), audio::AudioDevice::kVoiceCount);
}

TEST_F(AudioSourceTest, PlayingADisabledSourceIsAnError) {
    AudioSource& s = source(clipOf(1.0));
    s.setEnabled(false);
    s.play();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(
        log.containsError("AudioSource on /Speaker cannot play: it is not active and "
                          "enabled"));
}

TEST_F(AudioSourceTest, AppPausePausesPlayingSourcesAndResumesOnlyThose) {
    AudioSource& playing = source(clipOf(1.0));
    AudioSource& pausedByGame = source(clipOf(1.0));
    playing.play();
    pausedByGame.play();
    frames(2, kFrame);
    // Paused by the game before the app pauses, so the two sources are stopped for different
    // reasons and only one may come back.
    pausedByGame.pause();

    loop.setPaused(true);
    // Half a second of frames with the app paused. The playing source stays at 0.1 s, where its
    // first two frames left it.
    frames(10, kFrame);
    EXPECT_FALSE(playing.isPlaying());
    EXPECT_NEAR(playing.time(), 0.1, 0.002);

    loop.setPaused(false);
    EXPECT_TRUE(playing.isPlaying());
    EXPECT_TRUE(pausedByGame.isPaused());
}

TEST_F(AudioSourceTest, ASourceReadFromAFilePlaysOnAwakeThroughItsGroup) {
    const char* text = R"({ "objects": [ { "name": "Music", "components": [
        { "type": "engine::AudioSource", "clip": "clip:beep", "volume": 0.8, "loop": true,
          "pitch": 2, "outputGroup": "audiogroup:Music" } ] } ] })";
    // The source starts as its scene joins the world, with no call to play(). The text does not
    // mention play on awake, so the default applies here too.
    world().addLoadedScene(SceneLoader::loadText(text, "music.scene.json", "Music"));
    auto* s = world().findObjectOfType<AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_TRUE(s->loop());
    // 0.8 from the scene text x 0.5 from the Music group, with Master at full volume.
    EXPECT_FLOAT_EQ(s->effectiveVolume(), 0.4f);  // Music.group.json is at 0.5
    frames(7, kFrame);  // 0.7 s of clip time at pitch 2: once round the 0.5 s beep
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.2, 0.002);
}

}  // namespace
}  // namespace engine::tests
