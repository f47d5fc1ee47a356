/*
 * Maps a held value to its stream type and turns a stream type into text for error messages.
 */
#include "framework/persistence/nrbf/Value.h"

namespace BrumelGameEngine::Persistence::Nrbf {

MemberType typeOf(const Value& value) {
    return std::visit([](const auto& held) { return memberTypeOf<std::decay_t<decltype(held)>>(); },
                      value);
}

std::string describe(MemberType type) {
    switch (type.binary) {
        case BinaryType::Primitive:
            return describe(type.primitive);
        case BinaryType::PrimitiveArray:
            return describe(type.primitive) + "[]";
        // Types such as String carry no primitive type, so the binary type alone names them.
        default:
            return describe(type.binary);
    }
}

}  // namespace BrumelGameEngine::Persistence::Nrbf
