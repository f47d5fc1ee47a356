/*
 * Names, loads, saves and copies a chunk list entry that is held in one of two references. Reading
 * looks at the text's prefix to choose which one to fill; writing and naming test the template
 * first and fall back to the placed chunk. An entry as read has at most one of them set.
 */
#include "game/race/ChunkTemplate.h"

#include <string_view>

#include "engine/core/DataValue.h"
#include "engine/core/SceneObject.h"

namespace BrumelGame {

std::string ChunkTemplate::name() const {
    if (asset)
        return asset->name();
    if (const TerrainChunk* chunk = placed.get())
        return chunk->sceneObject().name();
    return {};
}

}  // namespace BrumelGame

namespace engine {

void ValueTraits<BrumelGame::ChunkTemplate>::readValue(BrumelGame::ChunkTemplate& v,
                                                       const DataValue& d, ReadContext& ctx) const {
    // Clears both references first, so an entry read over an old one keeps no leftover of the
    // other kind.
    v = {};
    constexpr std::string_view kTemplatePrefix = "template:";
    if (d.IsString() && dataString(d).starts_with(kTemplatePrefix)) {
        codecOf<AssetRef<Template>>().read(&v.asset, d, ctx);
        // Checked while loading because RaceTrack needs a TerrainChunk on each clone's root and
        // leaves out a clone without one.
        if (v.asset && !v.asset->root().getComponent<BrumelGame::TerrainChunk>())
            ctx.fail("template:" + v.asset->name() + " has no " +
                     std::string(BrumelGame::TerrainChunk::kTypeName) + " on its root");
        return;
    }
    codecOf<Ref<BrumelGame::TerrainChunk>>().read(&v.placed, d, ctx);
}

void ValueTraits<BrumelGame::ChunkTemplate>::writeValue(const BrumelGame::ChunkTemplate& v,
                                                        nlohmann::json& out,
                                                        const WriteContext& ctx) const {
    if (v.asset)
        codecOf<AssetRef<Template>>().write(&v.asset, out, ctx);
    else
        codecOf<Ref<BrumelGame::TerrainChunk>>().write(&v.placed, out, ctx);
}

void ValueTraits<BrumelGame::ChunkTemplate>::copyValue(BrumelGame::ChunkTemplate& dst,
                                                       const BrumelGame::ChunkTemplate& src,
                                                       const CloneContext& ctx) const {
    dst.asset = src.asset;
    codecOf<Ref<BrumelGame::TerrainChunk>>().copy(&dst.placed, &src.placed, ctx);
}

}  // namespace engine
