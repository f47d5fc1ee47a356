/*
 * Exercises a typed key-value store that lives in memory and reaches its JSON file only through
 * save. Reloading throws the memory away and reads the file again, so a save followed by a reload
 * proves what was really written. The store sits in the persistent data folder, which each test's
 * TempDir takes over, and the captured log shows whether a problem was reported. Damaged files are
 * set aside, while files that merely could not be read are left alone and block saving.
 */
#include "engine/core/Preferences.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/TempDir.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Every test starts from an empty store in a folder of its own.
class PreferencesTest : public ::testing::Test {
protected:
    // The temporary folder is already in place when this runs, so the reload finds no file and
    // drops values an earlier test left in memory.
    void SetUp() override { Preferences::reloadForTesting(); }

    fs::path file() const { return dir_ / "preferences.json"; }

    // Becomes the persistent data folder on construction, which is why file() names the very file
    // the store uses.
    tests::TempDir dir_;
    LogCapture log_;
};

TEST_F(PreferencesTest, SavedValuesOfEachTypeSurviveAReload) {
    const float inf = std::numeric_limits<float>::infinity();
    Preferences::setInt("SFX", 1);
    Preferences::setInt("min", std::numeric_limits<std::int32_t>::min());
    Preferences::setInt("max", std::numeric_limits<std::int32_t>::max());
    Preferences::setFloat("tenth", 0.1f);
    Preferences::setFloat("tiny", std::numeric_limits<float>::denorm_min());
    Preferences::setFloat("big", -std::numeric_limits<float>::max());
    Preferences::setFloat("whole", 5.0f);  // must stay a float, not become an int
    // JSON has no number for infinity or NaN, so these two values need some other form in the file
    // to survive.
    Preferences::setFloat("inf", inf);
    Preferences::setFloat("nan", std::nanf(""));
    Preferences::setString("name", "Zoé \"the\" runner\n");
    Preferences::setString("empty", "");
    ASSERT_TRUE(Preferences::save());

    Preferences::reloadForTesting();
    EXPECT_EQ(Preferences::getInt("SFX"), 1);
    EXPECT_EQ(Preferences::getInt("min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(Preferences::getInt("max"), std::numeric_limits<std::int32_t>::max());
    // Exact comparison on purpose: the text must hold enough digits to give back the same float.
    EXPECT_EQ(Preferences::getFloat("tenth"), 0.1f);
    EXPECT_EQ(Preferences::getFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(Preferences::getFloat("big"), -std::numeric_limits<float>::max());
    // The default differs from the stored value, so a lost key cannot pass for a correct one.
    EXPECT_EQ(Preferences::getFloat("whole", -1.0f), 5.0f);
    EXPECT_EQ(Preferences::getInt("whole", -1), -1);
    EXPECT_EQ(Preferences::getFloat("inf"), inf);
    // NaN never equals itself, so an equality check would fail even on a correct value.
    EXPECT_TRUE(std::isnan(Preferences::getFloat("nan")));
    EXPECT_EQ(Preferences::getString("name"), "Zoé \"the\" runner\n");
    EXPECT_TRUE(Preferences::hasKey("empty"));
    // An empty string is a stored value, not a missing one, so the default is not used.
    EXPECT_EQ(Preferences::getString("empty", "default"), "");
    EXPECT_TRUE(log_.errors().empty());
}

TEST_F(PreferencesTest, ValuesAreTypedAndMissingKeysGiveTheDefault) {
    Preferences::setInt("WeaponSelected", 3);
    // The stored 3 is not converted to 3.0; asking for another type acts as if the key were
    // missing.
    EXPECT_EQ(Preferences::getFloat("WeaponSelected", 9.5f), 9.5f);
    EXPECT_EQ(Preferences::getString("WeaponSelected", "none"), "none");
    EXPECT_EQ(Preferences::getInt("absent"), 0);
    EXPECT_EQ(Preferences::getInt("absent", -1), -1);
    EXPECT_EQ(Preferences::getString("absent"), "");
    EXPECT_FALSE(Preferences::hasKey("absent"));

    Preferences::setString("WeaponSelected", "sword");  // a new type replaces the old one
    EXPECT_EQ(Preferences::getInt("WeaponSelected", -1), -1);
    EXPECT_EQ(Preferences::getString("WeaponSelected"), "sword");
}

TEST_F(PreferencesTest, OnlySaveWritesTheFile) {
    Preferences::setInt("BGM", 0);
    EXPECT_FALSE(files::exists(file()));
    // Nothing was saved, so the reload forgets the value.
    Preferences::reloadForTesting();
    EXPECT_FALSE(Preferences::hasKey("BGM"));

    Preferences::setInt("kept", 1);
    Preferences::setInt("dropped", 2);
    ASSERT_TRUE(Preferences::save());
    Preferences::deleteKey("dropped");
    // Deleting an unknown key does nothing and does not stop the save that follows.
    Preferences::deleteKey("never there");
    ASSERT_TRUE(Preferences::save());
    Preferences::reloadForTesting();
    EXPECT_TRUE(Preferences::hasKey("kept"));
    EXPECT_FALSE(Preferences::hasKey("dropped"));

    Preferences::deleteAll();
    EXPECT_FALSE(Preferences::hasKey("kept"));
    Preferences::reloadForTesting();  // deleteAll without save changed nothing on disk
    EXPECT_TRUE(Preferences::hasKey("kept"));
    Preferences::deleteAll();
    ASSERT_TRUE(Preferences::save());
    Preferences::reloadForTesting();
    EXPECT_FALSE(Preferences::hasKey("kept"));
}

TEST_F(PreferencesTest, ReadsAFileWrittenByHand) {
    // The zero under "floats" is written as a JSON integer, as a person might type it, and must
    // still be read as a float.
    files::writeAtomically(file(), std::string_view(R"({"ints": {"SFX": 0, "BGM": 1},
        "floats": {"volume": 0.25, "zero": 0}, "strings": {"lang": "fr"}})"));
    Preferences::reloadForTesting();
    EXPECT_EQ(Preferences::getInt("SFX", 1), 0);
    EXPECT_EQ(Preferences::getInt("BGM"), 1);
    EXPECT_EQ(Preferences::getFloat("volume"), 0.25f);
    EXPECT_EQ(Preferences::getFloat("zero", 1.0f), 0.0f);  // a float section value
    EXPECT_EQ(Preferences::getString("lang"), "fr");
}

TEST_F(PreferencesTest, CorruptFileIsMovedAsideAndTheStoreStartsEmpty) {
    // One bad entry condemns the whole file. The integer case is one above the largest 32-bit
    // value, 2147483647, and 1e39 lies beyond the largest float, about 3.4e38.
    const char* cases[] = {
        "{\"ints\": {\"SFX\": 1",                        // cut short
        "not json at all",                               //
        "[1, 2]",                                        // not an object
        R"({"ints": {"SFX": "1"}})",                     // wrong type
        R"({"ints": {"SFX": 1.5}})",                     // not an integer
        R"({"ints": {"big": 2147483648}})",              // out of range
        R"({"floats": {"f": 1e39}})",                    // out of float range
        R"({"ints": {"k": 1}, "strings": {"k": "x"}})",  // one key, two types
        R"({"settings": {}})",                           // unknown section
        "{\"strings\": {\"s\": \"\xff\"}}",              // invalid UTF-8
    };
    const fs::path aside = dir_ / "preferences.json.unreadable";
    for (const char* content : cases) {
        SCOPED_TRACE(content);
        // Cleared in each round, so the single error counted below belongs to this case.
        log_.clear();
        files::removeFile(aside);  // each case is kept under the first name
        files::writeAtomically(file(), std::string_view(content));
        Preferences::reloadForTesting();

        // Several cases contain an SFX entry, the first even a well-formed one before the cut, yet
        // nothing from a rejected file is kept.
        EXPECT_FALSE(Preferences::hasKey("SFX"));
        ASSERT_EQ(log_.errors().size(), 1u);
        EXPECT_NE(log_.errors()[0].find(file().string()), std::string::npos) << log_.errors()[0];
        EXPECT_FALSE(files::exists(file()));
        EXPECT_EQ(files::readText(aside), content);  // kept for a person to look at
    }

    Preferences::setInt("SFX", 1);  // the store works again afterwards
    ASSERT_TRUE(Preferences::save());
    Preferences::reloadForTesting();
    EXPECT_EQ(Preferences::getInt("SFX"), 1);
}

TEST_F(PreferencesTest, FollowsAChangeOfThePersistentDataFolder) {
    Preferences::setInt("where", 1);
    ASSERT_TRUE(Preferences::save());

    {
        // No reload is called here: the store notices by itself that the folder has changed and
        // starts from the new one, which is empty.
        tests::TempDir other;  // now the persistent data folder
        EXPECT_FALSE(Preferences::hasKey("where"));
        Preferences::setInt("where", 2);
        ASSERT_TRUE(Preferences::save());
        EXPECT_TRUE(files::exists(other / "preferences.json"));
    }
    paths::setPersistentDataPath(dir_.path());  // the inner folder's end reset it
    // Gives 1 and not 2, so the value saved in the inner folder neither stayed in memory nor
    // reached this file.
    EXPECT_EQ(Preferences::getInt("where"), 1);
}

TEST_F(PreferencesTest, FailedSaveLogsAnErrorAndKeepsTheValues) {
    // A folder with something in it takes the file's own name, so no file can be put in its place.
    fs::create_directories(file() / "in the way");
    Preferences::setInt("SFX", 0);
    EXPECT_FALSE(Preferences::save());
    ASSERT_EQ(log_.errors().size(), 1u);
    EXPECT_NE(log_.errors()[0].find(file().string()), std::string::npos) << log_.errors()[0];
    // The value set before the failed save is still in memory, so a later save could try again.
    EXPECT_EQ(Preferences::getInt("SFX", 1), 0);
}

// A passing read error is not a broken file: the player's values must survive it.
TEST_F(PreferencesTest, AFileThatCannotBeReadIsNeitherMovedNorSavedOver) {
    Preferences::setInt("WeaponSelected", 3);
    ASSERT_TRUE(Preferences::save());
    const std::string saved = *files::readText(file());

    // Makes reads fail with an I/O error while the file itself stays intact.
    files::setReadFaultForTesting([](const fs::path&) { return EIO; });
    Preferences::reloadForTesting();
    // Lifted before the saves, so their refusal comes from the failed load and not from reads that
    // still fail.
    files::setReadFaultForTesting({});
    EXPECT_EQ(Preferences::getInt("WeaponSelected", -1), -1);
    Preferences::setInt("SFX", 0);
    // The store knows only SFX at this point, so writing it out would wipe the weapon saved
    // earlier.
    EXPECT_FALSE(Preferences::save());
    EXPECT_FALSE(Preferences::save());
    EXPECT_EQ(log_.errors().size(), 2u);  // the failed read, then one line for the held saves
    EXPECT_EQ(*files::readText(file()), saved);
    EXPECT_FALSE(fs::exists(file().string() + ".unreadable"));

    // A reload that succeeds brings back the saved value and lifts the block on saving.
    Preferences::reloadForTesting();
    EXPECT_EQ(Preferences::getInt("WeaponSelected"), 3);
    Preferences::setInt("SFX", 0);
    EXPECT_TRUE(Preferences::save());
}

TEST_F(PreferencesTest, SavedFileIsPlainTypedJson) {
    Preferences::setInt("SFX", 1);
    Preferences::setFloat("volume", 0.5f);
    Preferences::setString("lang", "fr");
    ASSERT_TRUE(Preferences::save());
    const auto text = files::readText(file());
    ASSERT_TRUE(text);
    // Compares parsed values, so spacing and key order are free to change. The 0.5 is exact in
    // binary, so float and double agree on it.
    EXPECT_EQ(nlohmann::json::parse(*text),
              nlohmann::json::parse(
                  R"({"ints": {"SFX": 1}, "floats": {"volume": 0.5}, "strings": {"lang": "fr"}})"));
}

}  // namespace
}  // namespace engine
