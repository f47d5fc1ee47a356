/*
 * Ties the members of SaveDatas to their stored names in one layout, from which the class value,
 * the schema and the byte stream all come, so reading and writing cannot drift apart.
 */
#include "game/flow/SaveDatas.h"

#include "framework/persistence/nrbf/RecordLayout.h"

namespace BrumelGame {

namespace {

namespace Nrbf = BrumelGameEngine::Persistence::Nrbf;
using Nrbf::field;

constexpr Nrbf::RecordLayout kLayout{
    SaveDatas::kClassName,
    SaveDatas::kLibraryName,
    field("level", &SaveDatas::level),
    field("coins", &SaveDatas::coins),
    field("no_ads", &SaveDatas::no_ads),
};

}  // namespace

Nrbf::ClassValue SaveDatas::toClass() const {
    return kLayout.toClass(*this);
}

SaveDatas SaveDatas::fromClass(const Nrbf::ClassValue& object) {
    return kLayout.fromClass(object);
}

const Nrbf::Schema& SaveDatas::schema() {
    // Built on the first call and kept, so later decodes reuse it and the returned reference stays
    // valid.
    static const Nrbf::Schema schema = kLayout.schema();
    return schema;
}

std::vector<std::uint8_t> SaveDatas::encode() const {
    return kLayout.encode(*this);
}

SaveDatas SaveDatas::decode(std::span<const std::uint8_t> bytes) {
    return kLayout.decode(bytes, schema());
}

}  // namespace BrumelGame
