// Preference toggles: the state read from the preferences at creation, with the sound group
// muted to match at once; every change written, saved and applied to the group.

#include <gtest/gtest.h>

#include <optional>

#include "UiTestSupport.h"
#include "engine/audio/AudioGroup.h"
#include "engine/core/Preferences.h"
#include "engine/ui/PreferenceToggle.h"

namespace engine::tests {
namespace {

class PreferenceToggleTest : public UiTest {
protected:
    PreferenceToggleTest() : root(canvas().sceneObject()), group(AudioGroup::named("Effects")) {
        Preferences::deleteAll();
    }

    // A sound switch made as a file would make it: the toggle and its preference side by side,
    // the object inactive until every field is set.
    ui::PreferenceToggle& soundSwitch(const std::string& key = "SFX") {
        SceneObject& o = box("Sound", root, {0, 0}, {100, 60});
        o.setActive(false);
        o.addComponent<ui::Image>();
        o.addComponent<ui::Toggle>();
        auto& p = o.addComponent<ui::PreferenceToggle>();
        p.key = key;
        p.outputGroup = group;
        o.setActive(true);
        return p;
    }

    SceneObject& root;
    std::shared_ptr<AudioGroup> group;
};

TEST_F(PreferenceToggleTest, AtCreationTheStoredValueSetsTheToggleAndTheGroupAtOnce) {
    struct Case {
        const char* name;
        std::optional<int> stored;
        bool on;
    };
    const Case cases[] = {
        {"nothing stored: on", std::nullopt, true},
        {"stored 1", 1, true},
        {"stored 0", 0, false},
        {"any other number counts as on", 7, true},
    };
    for (const Case& k : cases) {
        Preferences::deleteAll();
        if (k.stored)
            Preferences::setInt("SFX", *k.stored);
        group->setMute(!k.on ? false : true);  // the opposite, to see it change
        ui::PreferenceToggle& p = soundSwitch();
        EXPECT_EQ(p.usedToggle()->isOn(), k.on) << k.name;
        EXPECT_EQ(group->mute(), !k.on) << k.name << ": before any frame";
        p.sceneObject().setActive(false);
    }
}

TEST_F(PreferenceToggleTest, ClickingWritesTheKeySavesItAndMutesTheGroup) {
    ui::PreferenceToggle& p = soundSwitch("BGM");
    eventSystem();
    frames(1);
    ASSERT_TRUE(p.usedToggle()->isOn());

    for (const bool on : {false, true}) {
        touches.tap(static_cast<long>(Time::frameCount()) + 1, {270, 480});
        playScript();
        EXPECT_EQ(p.usedToggle()->isOn(), on);
        EXPECT_EQ(group->mute(), !on);
        Preferences::reloadForTesting();  // what the file holds
        EXPECT_EQ(Preferences::getInt("BGM", -1), on ? 1 : 0);
    }
}

TEST_F(PreferenceToggleTest, ItCanDriveAToggleElsewhereAndStopsListeningWhenDisabled) {
    SceneObject& switchObject = box("Music", root, {0, 0}, {100, 60});
    switchObject.addComponent<ui::Image>();
    ui::Toggle& toggle = switchObject.addComponent<ui::Toggle>();
    SceneObject& holder = createObject("Settings");
    holder.setActive(false);
    auto& p = holder.addComponent<ui::PreferenceToggle>();
    p.key = "BGM";
    p.outputGroup = group;
    p.toggle = Ref<ui::Toggle>(toggle);
    Preferences::setInt("BGM", 0);
    holder.setActive(true);
    EXPECT_FALSE(toggle.isOn());
    EXPECT_TRUE(group->mute());

    toggle.setIsOn(true);
    EXPECT_FALSE(group->mute()) << "a change made by code counts as well";
    EXPECT_EQ(Preferences::getInt("BGM"), 1);

    holder.setActive(false);
    toggle.setIsOn(false);
    EXPECT_FALSE(group->mute());
    EXPECT_EQ(Preferences::getInt("BGM"), 1) << "a disabled preference toggle writes nothing";
}

}  // namespace
}  // namespace engine::tests
