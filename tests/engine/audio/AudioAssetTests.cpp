// Clips and output groups as assets: loading by name from the packaged data folder.

#include <string>

#include "AudioTestSupport.h"
#include "engine/audio/AudioGroup.h"
#include "engine/core/DataError.h"

namespace engine::tests {
namespace {

class AudioAssets : public AudioTest {};

TEST_F(AudioAssets, ClipLoadsItsWaveFileWithLengthAndFormat) {
    auto clip = AssetLibrary::instance().load<AudioClip>("beep");
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), 8000);
    // 4000 samples at 8000 per second last 0.5 s, which is exact in binary.
    EXPECT_EQ(clip->samples(), 4000);
    EXPECT_DOUBLE_EQ(clip->length(), 0.5);
    EXPECT_EQ(clip->assetName(), "beep");
    // A second load of the name, while the first clip is still held, returns the same object and
    // not another copy.
    EXPECT_EQ(AssetLibrary::instance().load<AudioClip>("beep"), clip);
}

TEST_F(AudioAssets, ClipErrorsNameTheFileOrTheName) {
    struct Case {
        const char* name;
        const char* message;
    };
    // The cases fail at different points: no such file, a file of the wrong form, and a name
    // refused as a name. Each message is looked up as a substring, so an entry may stop before the
    // end of the full text.
    const Case cases[] = {
        {"missing", "sounds/missing.wav: sound file not found"},
        {"broken", "sounds/broken.wav: not a WAVE file (offset 8: form 'AVI '"},
        {"../beep", "clip name \"../beep\" is not a plain name"},
    };
    for (const Case& c : cases) {
        try {
            AssetLibrary::instance().load<AudioClip>(c.name);
            // This records the failure without leaving the test, so the remaining names are still
            // tried.
            ADD_FAILURE() << c.name << " loaded";
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST_F(AudioAssets, GroupsAreSharedByNameAndReadTheirFile) {
    auto master = AudioGroup::named("Master");
    auto sfx = AudioGroup::named("SFX");  // no file: defaults under Master
    EXPECT_EQ(AudioGroup::named("SFX"), sfx);
    EXPECT_EQ(master->parent(), nullptr);
    EXPECT_EQ(sfx->parent(), master);
    EXPECT_EQ(sfx->volume(), 1.0f);

    auto quiet = AudioGroup::named("Quiet");  // 0.5 under Music, itself 0.5 under Master
    EXPECT_EQ(quiet->parent(), AudioGroup::named("Music"));
    EXPECT_FLOAT_EQ(quiet->effectiveVolume(), 0.25f);
    // Groups are shared, so a change made through this pointer reaches every group below Master:
    // Quiet becomes 0.5 x 0.5 x 0.5 = 0.125.
    master->setVolume(0.5f);
    EXPECT_FLOAT_EQ(quiet->effectiveVolume(), 0.125f);
    // Muting cuts off the branch below Music and nothing else. SFX hangs directly under Master and
    // keeps 1 x 0.5.
    AudioGroup::named("Music")->setMute(true);
    EXPECT_EQ(quiet->effectiveVolume(), 0.0f);
    EXPECT_FLOAT_EQ(sfx->effectiveVolume(), 0.5f);
}

TEST_F(AudioAssets, BrokenGroupFileNamesTheFileAndTheField) {
    try {
        // The group's file is read inside this call, so a bad field surfaces here as an exception.
        AudioGroup::named("Loud");
        FAIL() << "loaded";
    } catch (const DataError& e) {
        EXPECT_NE(e.file().find("sounds/Loud.group.json"), std::string::npos) << e.what();
        EXPECT_EQ(e.field(), "volume") << e.what();
    }
}

TEST_F(AudioAssets, AGroupCannotBecomeItsOwnAncestor) {
    auto master = AudioGroup::named("Master");
    auto sfx = AudioGroup::named("SFX");
    // SFX already sits under Master, so this link would close a loop. It is refused with a return
    // of false and an error line, and Master's parent stays as it was.
    EXPECT_FALSE(master->setParent(sfx));
    EXPECT_EQ(master->parent(), nullptr);
    EXPECT_TRUE(
        log.containsError("Audio group Master cannot take SFX as its parent: that would "
                          "make a cycle or a chain deeper than 16"));
    // Once SFX is detached from Master, the reverse link no longer makes a cycle and is accepted.
    EXPECT_TRUE(sfx->setParent(nullptr));
    EXPECT_TRUE(master->setParent(sfx));
}

}  // namespace
}  // namespace engine::tests
