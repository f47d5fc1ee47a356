/*
 * Ties the record to its stream form through one constant layout; encoding and decoding both pass
 * through a ClassValue.
 */
#include "framework/persistence/nrbf/records/SaveDatasRecord.h"

#include "framework/persistence/nrbf/Reader.h"
#include "framework/persistence/nrbf/RecordLayout.h"
#include "framework/persistence/nrbf/Writer.h"

namespace BrumelGameEngine::Persistence {

namespace {

using Nrbf::field;

// Field order here is member order in the stream. No field states a presence, so all three are
// required and a stream lacking one is refused.
constexpr Nrbf::RecordLayout kLayout{
    SaveDatasRecord::kClassName,
    SaveDatasRecord::kLibraryName,
    field("level", &SaveDatasRecord::level),
    field("coins", &SaveDatasRecord::coins),
    field("no_ads", &SaveDatasRecord::no_ads),
};

}  // namespace

Nrbf::ClassValue SaveDatasRecord::to_class() const {
    return kLayout.to_class(*this);
}

SaveDatasRecord SaveDatasRecord::from_class(const Nrbf::ClassValue& object) {
    return kLayout.from_class(object);
}

// Built on the first call and shared by later ones.
const Nrbf::Schema& SaveDatasRecord::schema() {
    static const Nrbf::Schema schema = kLayout.schema();
    return schema;
}

std::vector<std::uint8_t> SaveDatasRecord::encode() const {
    return Nrbf::write(to_class());
}

SaveDatasRecord SaveDatasRecord::decode(std::span<const std::uint8_t> bytes) {
    return from_class(Nrbf::read(bytes, schema()));
}

}  // namespace BrumelGameEngine::Persistence
