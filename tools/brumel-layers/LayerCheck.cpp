/*
 * Finds includes that go against the layer order by reading source text line by line, without
 * running a preprocessor. The run function checks the root and hands it to findViolations, which
 * gathers the source files, takes the header name from each include line and turns both the file
 * and the header into module names. brokenRule then compares the two modules, by layer first and
 * by engine level second, and answers with a sentence or an empty string. An empty string means
 * "nothing to report" throughout these helpers.
 */
#include "tools/brumel-layers/LayerCheck.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <ostream>
#include <string_view>
#include <system_error>

namespace BrumelTools::Layers {
namespace fs = std::filesystem;

namespace {

// The engine's modules from the bottom up; modules on one level are independent of each
// other. "render" is the render data (cameras, meshes, materials, sprites, effects),
// "render/gl" the back end that draws it. A new engine folder must be placed here.
const std::array<std::vector<std::string_view>, 8> kEngineLevels = {{
    {"core"},
    {"scene", "input"},
    {"physics", "physics2d", "nav", "anim", "audio"},
    {"render"},
    {"ui"},
    {"render/gl"},
    {"platform"},
    {"app"},
}};

// The order as messages print it. It is not derived from kEngineLevels, so a change to one must be
// made in the other.
constexpr std::string_view kEngineOrder =
    "core < scene, input < physics, physics2d, nav, anim, audio < render < ui < render/gl < "
    "platform < app";

// Gives the index of the module's level, 0 for "core" up to 7 for "app", or -1 for a module that
// is not placed.
int levelOf(std::string_view module) {
    for (std::size_t i = 0; i < kEngineLevels.size(); ++i) {
        if (std::find(kEngineLevels[i].begin(), kEngineLevels[i].end(), module) !=
            kEngineLevels[i].end())
            return static_cast<int>(i);
    }
    return -1;
}

// Counts unlisted folders as engine modules too, so that a new one reaches the "not in the module
// order" message instead of passing unnoticed.
bool isEngineModule(const std::string& module) {
    return module != "framework" && module != "game" && !module.empty();
}

// The header named by an #include line, or empty when the line is not one.
std::string includedHeader(std::string_view line) {
    // Blanks are allowed before the '#', after it and before the name, so "  #  include <a/b.h>"
    // gives "a/b.h". Each search can run off the end of the line, hence the npos test before the
    // position is used.
    std::size_t i = line.find_first_not_of(" \t");
    if (i == std::string_view::npos || line[i] != '#')
        return {};
    i = line.find_first_not_of(" \t", i + 1);
    constexpr std::string_view kInclude = "include";
    if (i == std::string_view::npos || line.substr(i, kInclude.size()) != kInclude)
        return {};
    i = line.find_first_not_of(" \t", i + kInclude.size());
    if (i == std::string_view::npos || (line[i] != '"' && line[i] != '<'))
        return {};
    const char close = line[i] == '"' ? '"' : '>';
    const std::size_t end = line.find(close, i + 1);
    if (end == std::string_view::npos)
        return {};
    return std::string(line.substr(i + 1, end - i - 1));
}

bool isSource(const fs::path& file) {
    const std::string ext = file.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".inl";
}

}  // namespace

std::string Violation::message() const {
    return file + ":" + std::to_string(line) + ": includes \"" + included + "\": " + rule;
}

std::string moduleOf(const std::string& path) {
    // A name without a slash, such as "vector", has no module, and brokenRule lets it through.
    const std::size_t first = path.find('/');
    if (first == std::string::npos)
        return {};
    const std::string top = path.substr(0, first);
    if (top == "framework" || top == "game")
        return top;
    if (top != "engine")
        return {};
    const std::size_t second = path.find('/', first + 1);
    if (second == std::string::npos)
        return {};  // a file directly under engine/ belongs to no module
    std::string module = path.substr(first + 1, second - first - 1);
    // The slash in "gl/" matters: engine/render/gl/X.h belongs to "render/gl", while a file
    // engine/render/glX.h stays in "render".
    if (module == "render" && path.compare(second + 1, 3, "gl/") == 0)
        module = "render/gl";
    return module;
}

// The order of the tests counts, since later ones rely on what earlier ones have ruled out. Layers
// come first, and levels are compared once both sides are known to be engine modules.
std::string brokenRule(const std::string& from, const std::string& to) {
    if (to.empty() || from.empty() || from == to)
        return {};
    const std::string layers = "layers depend one way: game -> framework -> engine";
    if (isEngineModule(from) && !isEngineModule(to))
        return "the engine may not include " + to + " (" + layers + ")";
    if (from == "framework" && to == "game")
        return "framework may not include game (" + layers + ")";
    if (!isEngineModule(to))
        return {};  // game includes framework
    if (!isEngineModule(from))
        return {};  // framework and game may use any engine module
    const int fromLevel = levelOf(from);
    const int toLevel = levelOf(to);
    // Has to precede the level comparisons, where -1 would pass for a level below "core". If
    // neither module is placed, the including one is named.
    if (fromLevel < 0 || toLevel < 0) {
        const std::string& unknown = fromLevel < 0 ? from : to;
        return "engine/" + unknown + " is not in the module order; place it in " +
               "tools/brumel-layers/LayerCheck.cpp (" + std::string(kEngineOrder) + ")";
    }
    // For example, "ui" (level 4) may include "render" (3) but not "platform" (6).
    if (toLevel > fromLevel)
        return from + " is below " + to + " and may not include it (engine modules depend " +
               "downward only: " + std::string(kEngineOrder) + ")";
    if (toLevel == fromLevel)
        return from + " and " + to + " are on the same level and independent (" +
               std::string(kEngineOrder) + ")";
    return {};
}

std::vector<Violation> findViolations(const fs::path& root) {
    std::vector<fs::path> files;
    for (const char* layer : {"engine", "framework", "game"}) {
        std::error_code ec;
        if (!fs::is_directory(root / layer, ec))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / layer)) {
            if (entry.is_regular_file() && isSource(entry.path()))
                files.push_back(entry.path());
        }
    }
    // Directory iteration has no set order; sorting keeps the report the same from run to run.
    std::sort(files.begin(), files.end());

    std::vector<Violation> found;
    for (const fs::path& file : files) {
        // Made relative with '/' separators, the form moduleOf splits. Included names are judged
        // as written, not looked up on disk.
        const std::string relative = file.lexically_relative(root).generic_string();
        const std::string from = moduleOf(relative);
        std::ifstream in(file);
        std::string text;
        // The count goes up for skipped lines as well, so it stays the real line number.
        for (int line = 1; std::getline(in, text); ++line) {
            const std::string included = includedHeader(text);
            if (included.empty())
                continue;
            std::string rule = brokenRule(from, moduleOf(included));
            if (!rule.empty())
                found.push_back({relative, line, included, std::move(rule)});
        }
    }
    return found;
}

int run(const fs::path& root, std::ostream& out) {
    std::error_code ec;
    // Only the engine folder is required; findViolations passes over a missing framework or game.
    if (!fs::is_directory(root / "engine", ec)) {
        out << "brumel-layers: " << root.string() << " has no engine folder\n";
        return 2;
    }
    const std::vector<Violation> found = findViolations(root);
    for (const Violation& v : found)
        out << v.message() << '\n';
    if (!found.empty())
        out << found.size() << " include(s) break the layer order\n";
    return found.empty() ? 0 : 1;
}

}  // namespace BrumelTools::Layers
