// The reference save files, written by another implementation of the format, through both
// commands: `show` gives the values of their JSON, `write` gives their bytes back.

#include <gtest/gtest.h>

#include "tests/tools/SaveToolTest.h"
#include "tools/brumel-save/SaveTool.h"

namespace BrumelTools::Save {
namespace {

using Testing::Bytes;
using Testing::ReferenceSave;

class ReferenceSaveFiles : public ::testing::Test {
protected:
    void SetUp() override {
        files = Testing::referenceSaves();
        if (files.empty()) {
            GTEST_SKIP() << "the reference save files are not in this build";
        }
    }
    std::vector<ReferenceSave> files;
};

TEST_F(ReferenceSaveFiles, ShowGivesTheClassLibraryAndValuesOfTheirJson) {
    for (const ReferenceSave& file : files) {
        SCOPED_TRACE(file.name);
        const Json shown = showFile(file.bytes);
        EXPECT_EQ(shown.at("class"), file.json.at("class"));
        EXPECT_EQ(shown.at("library"), file.json.at("library"));
        EXPECT_EQ(shown.at("members"), file.members());
        EXPECT_EQ(shown.at("trailing_bytes"), file.json.at("trailing_bytes"));
    }
}

TEST_F(ReferenceSaveFiles, WriteFromTheirValuesGivesTheirBytes) {
    for (const ReferenceSave& file : files) {
        SCOPED_TRACE(file.name);
        Json input = Json::object();
        input["class"] = file.json.at("class");
        input["library"] = file.json.at("library");
        input["members"] = file.members();
        EXPECT_EQ(writeFile(input), file.stream());
    }
}

TEST_F(ReferenceSaveFiles, ShowCountsTheBytesAfterTheEndRecord) {
    for (const ReferenceSave& file : files) {
        SCOPED_TRACE(file.name);
        // What a longer earlier save leaves behind, here a whole stream after a stray byte.
        Bytes longer = file.stream();
        longer.push_back(0x0B);
        longer.insert(longer.end(), file.bytes.begin(), file.bytes.end());
        const Json shown = showFile(longer);
        EXPECT_EQ(shown.at("members"), file.members());
        EXPECT_EQ(shown.at("trailing_bytes"), longer.size() - file.stream().size());
    }
}

}  // namespace
}  // namespace BrumelTools::Save
