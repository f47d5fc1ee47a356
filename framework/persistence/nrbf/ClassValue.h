#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/persistence/nrbf/NrbfError.h"
#include "framework/persistence/nrbf/Value.h"

namespace BrumelGameEngine::Persistence::Nrbf {

// One member of a class record. Its type in the stream follows from the value it holds.
struct Member {
    std::string name;
    Value value;

    MemberType type() const { return typeOf(value); }
    friend bool operator==(const Member&, const Member&) = default;
};

// One object of a class with primitive, string and primitive-array members: the whole
// content of each of the game's save files.
struct ClassValue {
    std::string className;
    std::string libraryName;
    std::vector<Member> members;  // in stream order

    // nullptr when there is no member of that name.
    const Member* find(std::string_view name) const;

    // The member's value; throws NrbfError when it is missing or holds another type.
    template <class T>
    const T& get(std::string_view name) const {
        const Member& member = require(name);
        if (const T* held = std::get_if<T>(&member.value)) {
            return *held;
        }
        throw NrbfError("member '" + member.name + "' of class '" + className + "' is " +
                        describe(member.type()) + ", not " + describe(memberTypeOf<T>()));
    }

    friend bool operator==(const ClassValue&, const ClassValue&) = default;

private:
    const Member& require(std::string_view name) const;
};

}  // namespace BrumelGameEngine::Persistence::Nrbf
