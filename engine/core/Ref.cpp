#include "engine/core/Ref.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace engine::detail {
namespace {

// "T* engine::Ref<T>::checked() const [with T = Game::Runner]" (GCC) or
// "T *engine::Ref<Game::Runner>::checked() const [T = Game::Runner]" (Clang): the part after
// "T = ".
std::string_view targetTypeOf(std::string_view signature) {
    const auto at = signature.find("T = ");
    if (at == std::string_view::npos)
        return "?";
    signature.remove_prefix(at + 4);
    return signature.substr(0, signature.find_first_of(";]"));
}

}  // namespace

void emptyRefDereferenced(const char* signature) {
    const std::string message = "Dereferenced an empty engine::Ref<" +
                                std::string(targetTypeOf(signature)) +
                                ">: its target was never set or has been destroyed; test the "
                                "Ref before use";
#ifndef NDEBUG
    // An assertion: stop where the fault is, with the line on the console even when the
    // console sink is off.
    logError(message);
    if (!isConsoleLogEnabled())
        std::fprintf(stderr, "%s\n", message.c_str());
    std::abort();
#else
    throw std::logic_error(message);
#endif
}

}  // namespace engine::detail
