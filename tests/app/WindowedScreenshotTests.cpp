// The real game executable on a virtual X server, as CI runs it: it opens its window on that
// display (Mesa's software renderer), draws the demo scene and writes a screenshot, whose
// picture is checked region by region: the UI's title, gauge and button and the scene's
// meshes each show their colours where the layout and the camera put them. Tolerant colour
// classes and regions, not a pixel-exact image.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <stb_image.h>

namespace {

namespace fs = std::filesystem;

// The window's default size, which the picture must have (no scaling on a virtual display).
constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kFrames = 30;

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// The PNG as loaded: rows from the top, as the file holds them.
struct Png {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;

    Rgb at(int x, int y) const {
        const unsigned char* p = rgba.data() + (std::size_t(y) * std::size_t(width) + x) * 4;
        return {p[0], p[1], p[2]};
    }
};

// A rectangle in picture pixels from the top-left corner: [x0, x1) x [y0, y1).
struct Region {
    int x0, y0, x1, y1;
    int area() const { return (x1 - x0) * (y1 - y0); }
};

std::ostream& operator<<(std::ostream& out, const Region& r) {
    return out << "x " << r.x0 << ".." << r.x1 << ", y " << r.y0 << ".." << r.y1;
}

using ColourClass = std::function<bool(Rgb)>;

// Colour classes, wide enough for shading, fog, the vignette and the rasteriser's rounding.
bool whiteish(Rgb c) {
    return c.r > 215 && c.g > 215 && c.b > 215;
}
bool red(Rgb c) {
    return c.r > 100 && c.g * 5 < c.r * 2 && c.b * 5 < c.r * 2;
}
bool blue(Rgb c) {
    return c.b > 90 && c.r * 5 < c.b * 2 && c.g * 5 < c.b * 4;
}
bool yellow(Rgb c) {
    return c.r > 140 && c.g > 110 && c.b < 70 && c.g * 10 > c.r * 6;
}
bool orange(Rgb c) {
    return c.r > 200 && c.g > 80 && c.g < 170 && c.b < 70;
}
bool green(Rgb c) {
    return c.g > c.r + 25 && c.g > c.b + 25;
}

int count(const Png& png, Region r, const ColourClass& test) {
    int n = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x)
            n += test(png.at(x, y)) ? 1 : 0;
    return n;
}

double share(const Png& png, Region r, const ColourClass& test) {
    return double(count(png, r, test)) / r.area();
}

// The mean position of the pixels of a colour over the whole picture, and how many there are.
struct Spot {
    double x = 0.0, y = 0.0;
    int pixels = 0;
};

Spot spotOf(const Png& png, const ColourClass& test) {
    Spot s;
    for (int y = 0; y < png.height; ++y)
        for (int x = 0; x < png.width; ++x)
            if (test(png.at(x, y))) {
                s.x += x;
                s.y += y;
                ++s.pixels;
            }
    if (s.pixels > 0) {
        s.x /= s.pixels;
        s.y /= s.pixels;
    }
    return s;
}

std::string shellQuoted(const std::string& text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs `command` through the shell; its standard output and error together, and its exit
// status (-1 when it did not exit normally).
struct Finished {
    int status = -1;
    std::string output;
};

Finished runCommand(const std::string& command) {
    Finished f;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        f.output = "popen failed for: " + command;
        return f;
    }
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        f.output.append(buffer, got);
    const int raw = pclose(pipe);
    f.status = raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return f;
}

// One run of the game for the whole suite: a virtual X server costs seconds to start, and
// the checks all read the same picture.
class WindowedScreenshotTest : public ::testing::Test {
protected:
    struct GameRun {
        fs::path folder;
        std::string command;
        Finished result;
        std::string log;  // log.txt of the run's data folder
        std::string why;  // why there is no picture, if there is none
        std::optional<Png> png;

        // What to show with a failed check: how the game was run and what it said.
        std::string report() const {
            return "\ncommand: " + command + "\nexit status: " + std::to_string(result.status) +
                   "\noutput:\n" + result.output + "\nxvfb errors:\n" +
                   readText(folder / "xvfb-errors.txt") + "\nfiles kept in " + folder.string();
        }
    };

    static void SetUpTestSuite() {
        game_ = GameRun{};
        std::string pattern = (fs::temp_directory_path() / "brumel-app-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            game_.why = "cannot create a folder from " + pattern;
            return;
        }
        game_.folder = pattern;
        const fs::path shot = game_.folder / "demo.png";
        const fs::path data = game_.folder / "data";

        // A display or video driver named by the machine running the tests must not decide
        // where the window goes: xvfb-run names its own display, and the game picks X from it.
        // The fixed clock of a screenshot run makes the frame the same on every machine.
        std::ostringstream game;
        game << "timeout 300 " << shellQuoted(BRUMEL_GAME_EXECUTABLE) << " --scene demo"
             << " --frames " << kFrames << " --screenshot " << shellQuoted(shot.string())
             << " --data-dir " << shellQuoted(data.string());
        game_.command =
            "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER"
            " LIBGL_ALWAYS_SOFTWARE=1 BRUMEL_ASSETS_DIR=" +
            shellQuoted(BRUMEL_ASSETS_FOLDER) + " xvfb-run -a -e " +
            shellQuoted((game_.folder / "xvfb-errors.txt").string()) +
            " -s '-screen 0 1280x1024x24' " + game.str();
        game_.result = runCommand(game_.command);
        game_.log = readText(data / "log.txt");

        int w = 0, h = 0, channels = 0;
        unsigned char* pixels = stbi_load(shot.c_str(), &w, &h, &channels, 4);
        if (pixels == nullptr) {
            game_.why = "no readable picture at " + shot.string() + ": " + stbi_failure_reason();
            return;
        }
        game_.png = Png{w, h, std::vector<unsigned char>(pixels, pixels + std::size_t(w) * h * 4)};
        stbi_image_free(pixels);
    }

    static void TearDownTestSuite() {
        // The picture and the log stay behind when a check failed, for a look at them.
        const ::testing::TestSuite* suite =
            ::testing::UnitTest::GetInstance()->current_test_suite();
        if (suite != nullptr && suite->Passed() && !game_.folder.empty()) {
            std::error_code ignored;
            fs::remove_all(game_.folder, ignored);
        }
    }

    // The picture, or a failure that says why there is none (the game's output included).
    static const Png* picture() {
        EXPECT_TRUE(game_.png.has_value()) << game_.why << game_.report();
        if (game_.png && (game_.png->width != kWidth || game_.png->height != kHeight)) {
            ADD_FAILURE() << "the picture is " << game_.png->width << " x " << game_.png->height
                          << ", not the window's " << kWidth << " x " << kHeight << game_.report();
            return nullptr;
        }
        return game_.png ? &*game_.png : nullptr;
    }

    static inline GameRun game_;
};

TEST_F(WindowedScreenshotTest, TheGameRunsInAWindowOnTheVirtualXDisplay) {
    // No silent skip: a machine that runs the tests must have the virtual X server.
    ASSERT_EQ(runCommand("command -v xvfb-run").status, 0)
        << "xvfb-run is not installed: the packages xvfb and xauth provide it "
           "(tools/install-deps installs them)";
    ASSERT_EQ(game_.result.status, 0) << game_.report();
    EXPECT_NE(game_.log.find("Window on x11:"), std::string::npos)
        << "the game must draw through an X window, not offscreen or headless:\n"
        << game_.log << game_.report();
    EXPECT_EQ(game_.log.find("ERROR: "), std::string::npos) << game_.log << game_.report();
    EXPECT_NE(game_.log.find("Windowed run ended after " + std::to_string(kFrames) + " frames"),
              std::string::npos)
        << game_.log;
}

TEST_F(WindowedScreenshotTest, ThePictureIsNotBlank) {
    const Png* png = picture();
    ASSERT_NE(png, nullptr);
    std::set<int> colours;
    std::size_t mostCommon = 0;
    std::map<int, std::size_t> counts;
    for (int y = 0; y < png->height; y += 4)
        for (int x = 0; x < png->width; x += 4) {
            const Rgb c = png->at(x, y);
            const int key = c.r << 16 | c.g << 8 | c.b;
            colours.insert(key);
            mostCommon = std::max(mostCommon, ++counts[key]);
        }
    EXPECT_GT(colours.size(), 500u) << "a sky, a floor, shaded meshes and a UI make many colours";
    const std::size_t samples = std::size_t(png->width / 4) * (png->height / 4);
    EXPECT_LT(mostCommon * 2, samples) << "no one colour covers half the picture";
}

TEST_F(WindowedScreenshotTest, TheTitleGaugeAndButtonAreWhereTheLayoutPutsThem) {
    const Png* png = picture();
    ASSERT_NE(png, nullptr);
    // Title "BRUMEL": white letters, 72 pixels high, centred in the band 40 to 130 pixels
    // below the top; the sky around them has none of that white.
    const Region title{90, 45, 450, 125};
    const Region skyBelowTitle{160, 135, 380, 200};
    EXPECT_GT(share(*png, title, whiteish), 0.15) << "the title's letters in " << title;
    EXPECT_LT(share(*png, skyBelowTitle, whiteish), 0.01) << skyBelowTitle;

    // Gauge: an orange square 110 pixels wide, 30 from the left and 150 from the top, filled
    // radially to 70 %; nothing of it mirrored on the right.
    const Region gauge{30, 150, 140, 260};
    const Region mirrored{400, 150, 510, 260};
    EXPECT_GT(share(*png, gauge, orange), 0.5) << "the orange gauge in " << gauge;
    EXPECT_LT(share(*png, mirrored, orange), 0.01) << mirrored;

    // PLAY: a green button 260 x 96, centred, 80 pixels above the bottom, with white letters
    // in its middle.
    const Region button{140, kHeight - 176, 400, kHeight - 80};
    const Region label{190, kHeight - 150, 350, kHeight - 106};
    EXPECT_GT(share(*png, button, green), 0.6) << "the button's face in " << button;
    EXPECT_GT(share(*png, label, whiteish), 0.1) << "its label's letters in " << label;
    EXPECT_LT(share(*png, label, whiteish), 0.6) << "letters, not a white block, in " << label;
}

TEST_F(WindowedScreenshotTest, EachMeshShowsItsColourWhereItBelongs) {
    const Png* png = picture();
    ASSERT_NE(png, nullptr);
    // Where the camera puts each primitive: the whole picture's pixels of its colour must
    // gather there, in the middle band, in thirds from left to right.
    struct Case {
        const char* what;
        ColourClass colour;
        Region centre;
        int minimumPixels;
    };
    const int third = kWidth / 3;
    const Case cases[] = {
        {"red cube on the left", red, {0, 380, third, 620}, 8000},
        {"blue sphere in the middle", blue, {third, 380, 2 * third, 560}, 5000},
        {"yellow cylinder on the right", yellow, {2 * third, 330, kWidth, 600}, 6000},
    };
    for (const Case& k : cases) {
        const Spot s = spotOf(*png, k.colour);
        EXPECT_GT(s.pixels, k.minimumPixels) << k.what;
        EXPECT_TRUE(s.x >= k.centre.x0 && s.x < k.centre.x1 && s.y >= k.centre.y0 &&
                    s.y < k.centre.y1)
            << k.what << ": its pixels gather at (" << s.x << ", " << s.y << "), not in "
            << k.centre;
    }

    // The green ground fills the lower half below the meshes and is nowhere in the sky.
    const Region ground{0, 620, kWidth, 730};
    const Region sky{0, 0, kWidth, 200};
    EXPECT_GT(share(*png, ground, green), 0.8) << "the ground in " << ground;
    EXPECT_LT(share(*png, sky, green), 0.01) << "the sky in " << sky;
}

}  // namespace
