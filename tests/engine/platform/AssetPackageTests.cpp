// The asset package container: what the writer puts in comes back out, and damaged or
// hostile files are refused with a message that says where and why.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/packages/AssetPackage.h"
#include "engine/platform/packages/Crc32.h"

namespace engine::platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds asset packages in memory, opens them again, and checks both the contents and the
// refusals. Several tests share one sample package, and the damage cases overwrite bytes at fixed
// offsets in it, so its paths and their sorted order matter to them. Opening a bad package throws
// AssetPackageError, and a helper turns that into its message so tests can search the text. The
// last test holds the writer to the path rules that the validity check applies.
Bytes bytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// "empty.txt" is listed last but written first, since entries are sorted by path. A new path that
// sorts before it would shift the bytes the damage cases aim at.
Bytes samplePackage() {
    return writeAssetPackage({
        {"templates/Coin.template.json", bytesOf("{\"objects\": []}")},
        {"sounds/click.wav", Bytes{0, 1, 2, 3, 255}},
        {"templates/ui/Banner.template.json", bytesOf("{}")},
        {"empty.txt", {}},
    });
}

// Returns the refusal message, or an empty string if the package opened. Other exception types
// pass through and fail the test.
std::string openError(Bytes bytes) {
    try {
        AssetPackage::open(std::move(bytes), "test.pack");
    } catch (const AssetPackageError& e) {
        return e.what();
    }
    return "";
}

TEST(AssetPackage, ReadsBackWhatWasWritten) {
    const AssetPackage package = AssetPackage::open(samplePackage(), "test.pack");
    ASSERT_EQ(package.entries().size(), 4u);
    EXPECT_EQ(package.readText("templates/Coin.template.json"), "{\"objects\": []}");
    EXPECT_EQ(
        Bytes(package.read("sounds/click.wav")->begin(), package.read("sounds/click.wav")->end()),
        (Bytes{0, 1, 2, 3, 255}));
    // An empty file is present with size 0, unlike the missing path below, which yields nothing.
    EXPECT_EQ(package.read("empty.txt")->size(), 0u);
    EXPECT_FALSE(package.read("templates/Missing.template.json"));
    // A folder is just part of a path, not an entry.
    EXPECT_FALSE(package.contains("templates"));
    EXPECT_EQ(package.pathsUnder("templates", ".template.json"),
              (std::vector<std::string>{"templates/Coin.template.json",
                                        "templates/ui/Banner.template.json"}));
    EXPECT_EQ(package.pathsUnder("", ".wav"), (std::vector<std::string>{"sounds/click.wav"}));
}

TEST(AssetPackage, SameFilesInAnyOrderGiveTheSameBytes) {
    const Bytes a = writeAssetPackage({{"b.txt", bytesOf("b")}, {"a.txt", bytesOf("a")}});
    const Bytes b = writeAssetPackage({{"a.txt", bytesOf("a")}, {"b.txt", bytesOf("b")}});
    EXPECT_EQ(a, b);
}

TEST(AssetPackage, Crc32MatchesTheStandardCheckValue) {
    const Bytes check = bytesOf("123456789");
    EXPECT_EQ(crc32(check), 0xCBF43926u);
    EXPECT_EQ(crc32({}), 0u);
}

TEST(AssetPackage, TruncatedAtAnyOffsetIsRefused) {
    const Bytes whole = samplePackage();
    // Tries each length from an empty file to one byte short of the whole.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        const std::string error =
            openError(Bytes(whole.begin(), whole.begin() + static_cast<long>(size)));
        EXPECT_NE(error.find("test.pack: "), std::string::npos) << "cut at " << size;
    }
}

TEST(AssetPackage, DamagedOrHostileFilesAreRefusedWithTheReason) {
    struct Case {
        const char* name;
        // An entry is a 2-byte path length, the path, then 16 bytes that begin with an 8-byte
        // offset and the size. Numbers are stored low byte first, so with the 9-letter path, 14 +
        // 9 + 7 is the offset's top byte, and 0x7F there makes it enormous.
        void (*damage)(Bytes&);
        const char* expected;
    };
    // Offsets into the sample: header 12 bytes, then the first entry (sorted: "empty.txt").
    const Case cases[] = {
        {"bad magic", [](Bytes& b) { b[0] = 'X'; }, "not an asset package"},
        {"newer format", [](Bytes& b) { b[4] = 9; }, "package format version 9 is not supported"},
        {"huge entry count", [](Bytes& b) { std::memset(b.data() + 8, 0xFF, 4); },
         "entries cannot fit"},
        {"zero path length",
         [](Bytes& b) {
             b[12] = 0;
             b[13] = 0;
         },
         "path length of 0"},
        {"path climbing out", [](Bytes& b) { std::memcpy(b.data() + 14, "../../tx", 8); },
         "not a plain relative path"},
        {"absolute path", [](Bytes& b) { b[14] = '/'; }, "not a plain relative path"},
        {"offset past the end", [](Bytes& b) { b[14 + 9 + 7] = 0x7F; }, "lies outside the data"},
        {"size past the end", [](Bytes& b) { b[14 + 9 + 8 + 3] = 0x7F; }, "lies outside the data"},
        {"content changed", [](Bytes& b) { b.back() ^= 0x01; }, "is damaged"},
    };
    for (const Case& c : cases) {
        // A fresh package for each case, so damage does not add up.
        Bytes bytes = samplePackage();
        c.damage(bytes);
        const std::string error = openError(std::move(bytes));
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
        // The message must also give the byte position.
        EXPECT_NE(error.find("(at byte "), std::string::npos) << c.name << ": " << error;
    }
}

TEST(AssetPackage, RepeatedPathIsRefused) {
    Bytes bytes = writeAssetPackage({{"a.txt", bytesOf("1")}, {"b.txt", bytesOf("2")}});
    // The second entry starts after the 12-byte header and the 23-byte first entry.
    ASSERT_EQ(bytes[12 + 23 + 2], 'b');
    // Patched by hand because the writer itself refuses a repeated path. The 23 bytes are 2 for
    // the length, 5 for "a.txt" and 16 for the rest.
    bytes[12 + 23 + 2] = 'a';
    EXPECT_NE(openError(std::move(bytes)).find("\"a.txt\" appears twice"), std::string::npos);
}

TEST(AssetPackage, WriterRefusesPathsAReaderWouldRefuse) {
    // Covers empty, absolute and climbing paths, empty and "." segments, backslashes, drive
    // letters and a trailing slash.
    const char* bad[] = {"", "/etc/passwd", "a/../b", "a//b", "a\\b", "C:/x", "./a", "a/"};
    for (const char* path : bad) {
        EXPECT_THROW(writeAssetPackage({{path, {}}}), AssetPackageError) << path;
        EXPECT_FALSE(isValidPackagePath(path)) << path;
    }
    EXPECT_THROW(writeAssetPackage({{"a.txt", {}}, {"a.txt", {}}}), AssetPackageError);
    // Spaces and letters outside ASCII are allowed.
    EXPECT_TRUE(isValidPackagePath("sprites/é coin.png"));
}

}  // namespace
}  // namespace engine::platform
