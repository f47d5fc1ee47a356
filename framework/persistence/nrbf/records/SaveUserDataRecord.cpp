/*
 * Converts the user-data record to and from bytes through one shared layout. Encoding goes from
 * record to class value to bytes; decoding reads the bytes against the schema and builds the
 * record from the resulting class value.
 */
#include "framework/persistence/nrbf/records/SaveUserDataRecord.h"

#include "framework/persistence/nrbf/Reader.h"
#include "framework/persistence/nrbf/RecordLayout.h"
#include "framework/persistence/nrbf/Writer.h"

namespace BrumelGameEngine::Persistence {

namespace {

using Nrbf::field;

// The strings are the stored field names, given separately from the C++ members, so renaming a
// member need not change them.
constexpr Nrbf::RecordLayout kLayout{
    SaveUserDataRecord::kClassName,
    SaveUserDataRecord::kLibraryName,
    field("weaponUnlocked", &SaveUserDataRecord::weaponUnlocked),
    field("nbGamePlayed", &SaveUserDataRecord::nbGamePlayed),
};

}  // namespace

Nrbf::ClassValue SaveUserDataRecord::to_class() const {
    return kLayout.to_class(*this);
}

SaveUserDataRecord SaveUserDataRecord::from_class(const Nrbf::ClassValue& object) {
    return kLayout.from_class(object);
}

const Nrbf::Schema& SaveUserDataRecord::schema() {
    // Built on the first call and shared afterwards, so the returned reference stays valid.
    static const Nrbf::Schema schema = kLayout.schema();
    return schema;
}

std::vector<std::uint8_t> SaveUserDataRecord::encode() const {
    return Nrbf::write(to_class());
}

SaveUserDataRecord SaveUserDataRecord::decode(std::span<const std::uint8_t> bytes) {
    return from_class(Nrbf::read(bytes, schema()));
}

}  // namespace BrumelGameEngine::Persistence
