/*
 * Looks members up by name with a linear search in stream order, so the first match wins if a name
 * is repeated; require turns a failed search into an exception.
 */
#include "framework/persistence/nrbf/ClassValue.h"

namespace BrumelGameEngine::Persistence::Nrbf {

const Member* ClassValue::find(std::string_view name) const {
    for (const Member& member : members) {
        if (member.name == name) {
            return &member;
        }
    }
    return nullptr;
}

const Member& ClassValue::require(std::string_view name) const {
    if (const Member* member = find(name)) {
        return *member;
    }
    throw NrbfError("class '" + className + "' has no member '" + std::string(name) + "'");
}

}  // namespace BrumelGameEngine::Persistence::Nrbf
