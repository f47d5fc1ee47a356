// Screenshot files: PNG pictures the right way up, and names that never overwrite.

#include "engine/app/Screenshot.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <ctime>
#include <stdexcept>
#include <string_view>

#include <stb_image.h>

#include "engine/TempDir.h"
#include "engine/core/Files.h"

namespace engine {
namespace {

// Checks screenshots by writing real files into a temporary folder. A small picture goes through
// writePng and is decoded again with stb_image, pictures with impossible sizes must throw and
// leave no file, and the naming function is called repeatedly with one fixed time while the folder
// fills up.
TEST(Screenshot, PngHoldsTheTopRowFirstAndEveryChannel) {
    tests::TempDir dir;
    // 3 x 2, rows from the bottom as the frame buffer gives them.
    Picture picture{3, 2, {}};
    // Each pixel tells its place: x 2, y 1 becomes (20, 100, 7, 202), so swapped rows, columns or
    // channels would not match.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            picture.pixels.insert(
                picture.pixels.end(),
                {std::uint8_t(10 * x), std::uint8_t(100 * y), 7, std::uint8_t(200 + x)});
    writePng(dir / "shot.png", picture);

    int w = 0, h = 0, channels = 0;
    // The last argument makes stb_image return four bytes a pixel whatever the file holds, which
    // the index arithmetic below relies on.
    stbi_uc* read = stbi_load((dir / "shot.png").c_str(), &w, &h, &channels, 4);
    ASSERT_NE(read, nullptr) << stbi_failure_reason();
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    for (int row = 0; row < 2; ++row) {
        for (int x = 0; x < 3; ++x) {
            const stbi_uc* p = read + (row * 3 + x) * 4;
            const auto expected = picture.at(x, 1 - row);  // file row 0 is the top
            EXPECT_EQ((std::array{p[0], p[1], p[2], p[3]}),
                      (std::array{expected[0], expected[1], expected[2], expected[3]}))
                << "file row " << row << ", column " << x;
        }
    }
    stbi_image_free(read);
}

TEST(Screenshot, APictureWhoseSizeDoesNotMatchItsPixelsIsRefused) {
    tests::TempDir dir;
    // 2 x 2 needs 16 bytes and gets 15. For 0 x 4 the empty pixel list does match the size, so the
    // zero width itself must be refused.
    const Picture broken[] = {{2, 2, std::vector<std::uint8_t>(15)}, {0, 4, {}}, {-1, 1, {}}};
    for (const Picture& picture : broken) {
        EXPECT_THROW(writePng(dir / "bad.png", picture), std::invalid_argument);
        EXPECT_FALSE(files::exists(dir / "bad.png"));
    }
}

TEST(Screenshot, NamesCarryTheLocalTimeAndNeverReplaceAnEarlierPicture) {
    tests::TempDir dir;
    std::tm local{};
    local.tm_year = 2024 - 1900;
    // Months count from 0, so 4 is May.
    local.tm_mon = 4;
    local.tm_mday = 1;
    local.tm_hour = 14;
    local.tm_min = 3;
    local.tm_sec = 59;
    // -1 lets mktime work out whether summer time applies, so the hour stays 14 in the local time
    // zone.
    local.tm_isdst = -1;
    const auto when = std::chrono::system_clock::from_time_t(std::mktime(&local));

    const std::filesystem::path first = timestampedScreenshotPath(dir.path(), when);
    EXPECT_EQ(first, dir / "screenshot-2024-05-01_14-03-59.png");
    // The file has to exist before the next call, since a name counts as taken only once it is in
    // the folder.
    files::writeAtomically(first, std::string_view("x"));
    const std::filesystem::path second = timestampedScreenshotPath(dir.path(), when);
    EXPECT_EQ(second, dir / "screenshot-2024-05-01_14-03-59-2.png");
    files::writeAtomically(second, std::string_view("x"));
    EXPECT_EQ(timestampedScreenshotPath(dir.path(), when),
              dir / "screenshot-2024-05-01_14-03-59-3.png");
}

}  // namespace
}  // namespace engine
