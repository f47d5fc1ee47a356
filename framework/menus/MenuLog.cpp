/*
 * Joins a text and a name into one line and passes it to the engine's log; plain and error differ
 * only in the function they hand to joined.
 */
#include "framework/menus/MenuLog.h"

#include <array>
#include <cstring>
#include <string>

#include "engine/core/Log.h"

namespace BrumelGameEngine::MenuLog {
namespace {

template <typename Write>
void joined(std::string_view text, std::string_view name, Write write) {
    std::array<char, 256> buffer;
    // A line of exactly 256 characters still fits: "Enter " takes 6 and leaves 250 for the name.
    if (text.size() + name.size() <= buffer.size()) {
        std::memcpy(buffer.data(), text.data(), text.size());
        // An empty view may hold a null pointer, which memcpy must not be given even for zero
        // bytes.
        if (!name.empty())
            std::memcpy(buffer.data() + text.size(), name.data(), name.size());
        // The view points into the local buffer, so write must finish with it before returning.
        write(std::string_view(buffer.data(), text.size() + name.size()));
        return;
    }
    std::string line(text);
    line.append(name);
    write(line);
}

}  // namespace

void plain(std::string_view text, std::string_view name) {
    joined(text, name, [](std::string_view line) { engine::log(line); });
}

void error(std::string_view text, std::string_view name) {
    joined(text, name, [](std::string_view line) { engine::logError(line); });
}

}  // namespace BrumelGameEngine::MenuLog
