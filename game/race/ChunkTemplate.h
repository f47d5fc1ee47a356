#pragma once

#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Codecs.h"
#include "engine/core/Ref.h"
#include "engine/scene/Template.h"
#include "game/race/TerrainChunk.h"

namespace BrumelGame {

// One entry of a race's chunk list: either the start piece placed in the level scene
// ("/Track/Chunk_Start#BrumelGame::TerrainChunk") or a chunk template ("template:E_Open")
// whose root carries a TerrainChunk.
struct ChunkTemplate {
    engine::Ref<TerrainChunk> placed;
    engine::AssetRef<engine::Template> asset;

    // The template's name (what the pool knows it by), or the placed piece's object name.
    std::string name() const;
};

}  // namespace BrumelGame

namespace engine {

// A chunk list entry is written as a reference: "template:NAME" for a template, a path to a
// TerrainChunk of the same file otherwise. A template without a TerrainChunk on its root is
// an error naming it.
template <>
struct ValueTraits<BrumelGame::ChunkTemplate> : detail::TypedCodec<BrumelGame::ChunkTemplate> {
    ValueKind kind() const override { return ValueKind::AssetRef; }
    std::string typeName() const override { return "chunk template or placed chunk"; }
    void readValue(BrumelGame::ChunkTemplate& v, const DataValue& d,
                   ReadContext& ctx) const override;
    void writeValue(const BrumelGame::ChunkTemplate& v, nlohmann::json& out,
                    const WriteContext& ctx) const override;
    void copyValue(BrumelGame::ChunkTemplate& dst, const BrumelGame::ChunkTemplate& src,
                   const CloneContext& ctx) const override;
};

}  // namespace engine
