#pragma once

#include <string_view>

namespace BrumelGameEngine::MenuLog {

// A log line made of a fixed text and a name ("Show Menu " + name). The line is put together
// on the stack, so logging a page change does not reach the heap; only names too long for the
// buffer take a heap string.
void plain(std::string_view text, std::string_view name);
void error(std::string_view text, std::string_view name);

}  // namespace BrumelGameEngine::MenuLog
