#pragma once

#include <array>
#include <string_view>

#include "framework/persistence/SSaveData.h"
#include "framework/persistence/nrbf/Schema.h"

namespace BrumelGameEngine::Persistence::Nrbf::Testing {

// How the reader sees each of the game's three save records. The framework knows only its
// own record; the game layer's two are restated here by class name and member types, so
// that the codec's tests and its fuzz target cover every file the game writes.
inline const Schema& progressSchema() {
    static const Schema schema{"BrumelGame.GameManager+SaveDatas",
                               {{"level", MemberType::primitiveOf(PrimitiveType::Int32), {}},
                                {"coins", MemberType::primitiveOf(PrimitiveType::Int32), {}},
                                {"no_ads", MemberType::primitiveOf(PrimitiveType::Boolean), {}}}};
    return schema;
}

inline const Schema& userDataSchema() {
    static const Schema schema{
        "BrumelGame.MyUserDatasManager+sSaveUserData",
        {{"weaponUnlocked", MemberType::primitiveArrayOf(PrimitiveType::Boolean), {}},
         {"nbGamePlayed", MemberType::primitiveOf(PrimitiveType::Int32), {}}}};
    return schema;
}

inline std::array<const Schema*, 3> recordSchemas() {
    return {&SSaveData::schema(), &progressSchema(), &userDataSchema()};
}

// nullptr when no record of the game has that class.
inline const Schema* schemaOfClass(std::string_view className) {
    for (const Schema* schema : recordSchemas()) {
        if (schema->className == className) {
            return schema;
        }
    }
    return nullptr;
}

}  // namespace BrumelGameEngine::Persistence::Nrbf::Testing
