/*
 * Checks the two-way mapping between Key values and their names: each value below kKeyCount must
 * have a name that reads back as the same key, and input outside the set must give an empty
 * result.
 */
#include "engine/input/Keys.h"

#include <gtest/gtest.h>

namespace engine::input {
namespace {

TEST(Keys, EveryKeyHasAUniqueNameThatReadsBack) {
    for (std::size_t i = 0; i < kKeyCount; ++i) {
        const Key key = static_cast<Key>(i);
        ASSERT_FALSE(keyName(key).empty()) << "key " << i;
        // Two keys sharing a name would fail here, because the lookup can return only one of them.
        EXPECT_EQ(keyFromName(keyName(key)), key) << keyName(key);
    }
}

TEST(Keys, NamesAreTheEnumeratorSpellings) {
    const std::pair<Key, std::string_view> cases[] = {
        {Key::Escape, "Escape"},
        {Key::P, "P"},
        {Key::Space, "Space"},
        {Key::Return, "Return"},
        {Key::LeftArrow, "LeftArrow"},
        {Key::DownArrow, "DownArrow"},
        {Key::Digit0, "Digit0"},
        {Key::F1, "F1"},
        {Key::F12, "F12"},
        {Key::LeftShift, "LeftShift"},
        {Key::LeftControl, "LeftControl"},
    };
    for (const auto& [key, name] : cases) {
        EXPECT_EQ(keyName(key), name);
    }
}

TEST(Keys, UnknownNamesAndValuesAreRejected) {
    for (std::string_view name : {"", "escape", "Esc", "F13", "P ", "LeftArrowX"}) {
        EXPECT_FALSE(keyFromName(name).has_value()) << '"' << name << '"';
    }
    // kKeyCount is one past the last valid value.
    EXPECT_TRUE(keyName(static_cast<Key>(kKeyCount)).empty());
}

}  // namespace
}  // namespace engine::input
