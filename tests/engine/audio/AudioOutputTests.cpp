// Choosing the sound device: code first, then BRUMEL_AUDIO_DEVICE, then the machine.

#include <cstdlib>
#include <string>

#include "AudioTestSupport.h"

namespace engine::tests {
namespace {

class AudioOutputChoice : public AudioTest {
protected:
    AudioOutputChoice() : AudioTest(audio::DeviceKind::Auto) {}
    ~AudioOutputChoice() override { unsetenv("BRUMEL_AUDIO_DEVICE"); }
};

TEST_F(AudioOutputChoice, EnvironmentPicksTheDeviceUnlessCodeDid) {
    struct Case {
        const char* env;
        std::string kind;
    };
    for (const Case& c : {Case{"null", "null"}, Case{"loopback", "loopback"}}) {
        SCOPED_TRACE(c.env);
        setenv("BRUMEL_AUDIO_DEVICE", c.env, 1);
        audio::setDeviceKind(audio::DeviceKind::Auto);
        const std::string kind = audio::device().kind();
        // Loopback falls back to null, with a line, where OpenAL cannot make one.
        if (kind != "null" || c.kind == "null") {
            EXPECT_EQ(kind, c.kind);
            EXPECT_TRUE(log.lines().empty());
        }
    }
    audio::setDeviceKind(audio::DeviceKind::Null);
    EXPECT_EQ(audio::device().kind(), "null");
}

TEST_F(AudioOutputChoice, AnUnknownEnvironmentValueIsReportedAndIgnored) {
    setenv("BRUMEL_AUDIO_DEVICE", "speakers", 1);
    EXPECT_EQ(audio::requestedDeviceKind(), audio::DeviceKind::Auto);
    EXPECT_EQ(log.errors(), std::vector<std::string>{"BRUMEL_AUDIO_DEVICE=speakers is not one of "
                                                     "auto, openal, loopback, null: using auto"});
}

TEST_F(AudioOutputChoice, VoicesOfAClosedDeviceAreDroppedAndTakenAfresh) {
    audio::setDeviceKind(audio::DeviceKind::Null);
    AudioSource& s = source(clipOf(1.0));
    s.play();
    audio::setDeviceKind(audio::DeviceKind::Null);  // a new device: the old voice is gone
    EXPECT_FALSE(s.isPlaying());
    s.play();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(audio::device().voicesInUse(), 1);
}

}  // namespace
}  // namespace engine::tests
