/*
 * Describes the stored form of the user data record once, and lets conversion, schema, encoding
 * and decoding all go through that layout. A new stored member therefore needs its entry in
 * kLayout, or it is neither written nor read.
 */
#include "game/flow/MyUserDatasManager.h"

#include "framework/persistence/nrbf/RecordLayout.h"

namespace BrumelGame {

namespace {

namespace Nrbf = BrumelGameEngine::Persistence::Nrbf;
using Nrbf::field;
using Record = MyUserDatasManager::sSaveUserData;

constexpr Nrbf::RecordLayout kLayout{
    Record::kClassName,
    Record::kLibraryName,
    field("weaponUnlocked", &Record::weaponUnlocked),
    field("nbGamePlayed", &Record::nbGamePlayed),
};

}  // namespace

Nrbf::ClassValue Record::toClass() const {
    return kLayout.toClass(*this);
}

Record Record::fromClass(const Nrbf::ClassValue& object) {
    return kLayout.fromClass(object);
}

const Nrbf::Schema& Record::schema() {
    // Made on first use and then shared by each decode.
    static const Nrbf::Schema schema = kLayout.schema();
    return schema;
}

std::vector<std::uint8_t> Record::encode() const {
    return kLayout.encode(*this);
}

Record Record::decode(std::span<const std::uint8_t> bytes) {
    return kLayout.decode(bytes, schema());
}

}  // namespace BrumelGame
