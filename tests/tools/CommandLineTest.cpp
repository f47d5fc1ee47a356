// brumel-save as a command: what it prints, the files it writes, its exit status and errors.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "framework/persistence/SSaveData.h"
#include "game/flow/SaveDatas.h"
#include "tests/engine/TempDir.h"
#include "tests/tools/SaveToolTest.h"
#include "tools/brumel-save/CommandLine.h"

namespace BrumelTools::Save {
namespace {

using BrumelGame::SaveDatas;
using BrumelGameEngine::SSaveData;
using Testing::Bytes;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Keeps the two streams apart, so that a test can require an empty standard output when a run
// fails.
struct Outcome {
    int status;
    std::string out;
    std::string err;
};

class SaveToolCommand : public ::testing::Test {
protected:
    // Runs the tool inside the test process with string streams in place of the standard ones. The
    // arguments start at the command, without a program name, and an empty input reads as end of
    // file at once.
    Outcome run(const std::vector<std::string>& args, const std::string& input = "") {
        std::istringstream in(input);
        std::ostringstream out;
        std::ostringstream err;
        const int status = runSaveTool(args, in, out, err);
        return {status, out.str(), err.str()};
    }
    // Only builds a path in this test's own folder; the file need not exist.
    std::string file(const char* name) const { return (dir / name).string(); }

    engine::tests::TempDir dir;
};

// The output is compared after parsing, so spacing and line breaks are free while keys, values and
// their types are fixed. The aggregate {7, 250, true} has to come out as level, coins and no_ads
// in that order.
TEST_F(SaveToolCommand, ShowPrintsTheFileAsOneJsonObject) {
    engine::files::writeAtomically(file("playerInfo.dat"), SaveDatas{7, 250, true}.encode());
    const Outcome shown = run({"show", file("playerInfo.dat")});
    EXPECT_EQ(shown.status, 0);
    EXPECT_EQ(shown.err, "");
    EXPECT_EQ(Json::parse(shown.out), Json::parse(R"({
        "class": "BrumelGame.GameManager+SaveDatas",
        "library": "BrumelGame, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null",
        "members": {"level": 7, "coins": 250, "no_ads": true},
        "trailing_bytes": 0})"));
}

TEST_F(SaveToolCommand, WriteReplacesTheFileWithTheObjectOnStandardInput) {
    // A longer old content, as a save written in place would leave.
    Bytes old = SSaveData{}.encode();
    // The filler makes the old file 64 bytes longer than a default save, so an overwrite that did
    // not cut the file would leave some of it behind and fail the last comparison.
    old.insert(old.end(), 64, 0xAB);
    engine::files::writeAtomically(file("newsavedata0.bin"), old);

    // The input also says trailing_bytes 64, as `show` would print for the old file. The expected
    // result is the bare encoding, so that count must be accepted without adding bytes to the new
    // file.
    const Outcome written = run({"write", file("newsavedata0.bin")}, R"({
        "class": "BrumelGameEngine.SSaveData",
        "members": {"<mCurrentStageReached>k__BackingField": 4, "<mName>k__BackingField": "Ada"},
        "trailing_bytes": 64})");
    EXPECT_EQ(written.status, 0);
    EXPECT_EQ(written.out, "");
    EXPECT_EQ(written.err, "");
    // Starts from a default object because the input names only two members; the others have to
    // come out with their default values.
    SSaveData expected;
    expected.mCurrentStageReached = 4;
    expected.mName = "Ada";
    EXPECT_EQ(engine::files::readAll(file("newsavedata0.bin")), expected.encode());
}

TEST_F(SaveToolCommand, ABrokenFileIsAnErrorAtItsOffset) {
    Bytes stream = SaveDatas{}.encode();
    const std::size_t noAdsAt = stream.size() - 2;  // the last value, before the end record
    // A boolean is stored as 0 or 1, so 2 breaks this one value and leaves the records before it
    // intact. In a stream of 100 bytes the changed byte is at 98, and the message has to give that
    // same offset along with the member's name.
    stream[noAdsAt] = 2;
    engine::files::writeAtomically(file("playerInfo.dat"), stream);
    const Outcome shown = run({"show", file("playerInfo.dat")});
    EXPECT_EQ(shown.status, kExitFileError);
    EXPECT_EQ(shown.out, "");
    EXPECT_THAT(shown.err, StartsWith("brumel-save: " + file("playerInfo.dat") + ": MS-NRBF: "));
    EXPECT_THAT(shown.err, HasSubstr("'no_ads'"));
    EXPECT_THAT(shown.err, HasSubstr("(at byte offset " + std::to_string(noAdsAt) + ")"));
}

// The same good save stays in place through the whole table, so every case, also those that name
// another path, can be checked for leaving it byte for byte as it was.
TEST_F(SaveToolCommand, FileAndJsonErrorsExitWithOneAndLeaveTheFile) {
    const Bytes old = SaveDatas{3, 30, false}.encode();
    engine::files::writeAtomically(file("playerInfo.dat"), old);
    // Left open on purpose: each case adds the members object and the closing brace, so the class
    // is valid and the error has to come from the members or from the path.
    const std::string progress = R"({"class": "BrumelGame.GameManager+SaveDatas", "members": )";
    const struct {
        std::vector<std::string> args;
        std::string input;
        const char* problem;
    } cases[] = {
        {{"show", file("missing.bin")}, "", "there is no such file"},
        {{"show", dir.path().string()}, "", ""},
        {{"write", file("playerInfo.dat")}, "{\"class\": ", "the input is not JSON: "},
        {{"write", file("playerInfo.dat")}, "", "the input is not JSON: "},
        {{"write", file("playerInfo.dat")},
         progress + R"({"level": 2, "lives": 1}})",
         "has no member 'lives'"},
        {{"write", file("playerInfo.dat")},
         progress + R"({"level": true}})",
         "member 'level' must be an integer"},
        {{"write", (dir / "no folder" / "playerInfo.dat").string()}, progress + "{}}", ""},
    };
    // The path has to be the last argument of each case, since args.back() is what the message
    // must start with. An empty `problem` matches any text, so for the folder given as a file and
    // for the missing parent folder only that prefix is checked.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back() + " with " + c.input);
        const Outcome failed = run(c.args, c.input);
        EXPECT_EQ(failed.status, kExitFileError);
        EXPECT_EQ(failed.out, "");
        EXPECT_THAT(failed.err, StartsWith("brumel-save: " + c.args.back() + ": "));
        EXPECT_THAT(failed.err, HasSubstr(c.problem));
        EXPECT_EQ(engine::files::readAll(file("playerInfo.dat")), old);
    }
}

// Covers no command, a missing path, one path too many, an unknown command and an unknown option.
// These have their own exit status, apart from file errors, and the message must point to --help.
TEST_F(SaveToolCommand, UsageErrorsExitWithTwo) {
    const std::vector<std::string> cases[] = {
        {}, {"show"}, {"write"}, {"show", "a", "b"}, {"dump", "a"}, {"--frames", "3"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const Outcome failed = run(args);
        EXPECT_EQ(failed.status, kExitUsageError);
        EXPECT_EQ(failed.out, "");
        EXPECT_THAT(failed.err, HasSubstr("--help"));
    }
}

TEST_F(SaveToolCommand, HelpExplainsBothCommands) {
    const Outcome help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* topic : {"show", "write", "\"members\"", "trailing_bytes", "delivery_time",
                              "notifications.bin", "Exit status"}) {
        EXPECT_THAT(help.out, HasSubstr(topic));
    }
    // --help after a command must win over the missing path, which without it is a usage error, as
    // the {"write"} case above shows.
    const Outcome writeHelp = run({"write", "--help"});
    EXPECT_EQ(writeHelp.status, 0);
    EXPECT_THAT(writeHelp.out, HasSubstr("standard input"));
}

}  // namespace
}  // namespace BrumelTools::Save
