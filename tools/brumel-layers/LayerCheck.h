#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace BrumelTools::Layers {

// One include that points up the layer order.
struct Violation {
    std::string file;  // relative to the checked root, with '/' separators
    int line = 0;
    std::string included;
    std::string rule;  // which rule it breaks, in words

    // "file:line: includes "header": rule", the form compilers use so editors can jump to it.
    std::string message() const;
};

// The module of an engine path ("engine/render/gl/GlRenderer.h" -> "render/gl"), or the
// layer name for framework/ and game/; empty for anything else.
std::string moduleOf(const std::string& path);

// Why `from` may not include `to` (both as moduleOf gives them, or "framework"/"game"), or
// an empty string when the include is allowed.
std::string brokenRule(const std::string& from, const std::string& to);

// Every include under root/engine, root/framework and root/game that breaks the order.
std::vector<Violation> findViolations(const std::filesystem::path& root);

// The command: prints every violation to `out` and returns the exit status (0 clean, 1
// violations, 2 when `root` holds no engine folder).
int run(const std::filesystem::path& root, std::ostream& out);

}  // namespace BrumelTools::Layers
