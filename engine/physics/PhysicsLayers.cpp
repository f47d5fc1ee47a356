/*
 * Keeps one process-wide table of layer names and a 32 by 32 collision matrix, filled from a JSON
 * file on first query or on request. Queries go through loadedTable(), which loads the file if
 * nothing has been loaded yet; loading parses into a separate table and copies the result over, so
 * a failed parse leaves the defaults. Changes to the names or the matrix raise a revision number,
 * which the physics world compares to learn that its collision filters are out of date. The end of
 * the code reads and writes layer masks as authored fields, using the same names.
 */
#include "engine/physics/PhysicsLayers.h"

#include <array>
#include <nlohmann/json.hpp>

#include "engine/core/DataError.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/scene/SceneLoader.h"

namespace engine::physics {

namespace {

constexpr std::string_view kDefaultName = "Default";

// Bit b of rows[a] says whether layers a and b collide. The matrix is symmetric, so bit a of
// rows[b] has to agree; setPair keeps it so. An empty string in names marks a layer without a
// name.
struct LayerTable {
    std::array<std::string, kLayerCount> names;
    std::array<std::uint32_t, kLayerCount> rows{};
    bool loaded = false;
    std::uint64_t revision = 1;

    // The state of a project without a layers file: layer 0 is named and each pair collides, a
    // layer with itself included.
    void reset() {
        for (auto& name : names)
            name.clear();
        names[kDefaultLayer] = kDefaultName;
        rows.fill(kAllLayers);
    }
};

LayerTable& table() {
    static LayerTable t;
    return t;
}

// reloadLayers() works on table() directly, so this does not call itself. A missing or rejected
// file also sets loaded, so later queries do not read the disk again.
LayerTable& loadedTable() {
    LayerTable& t = table();
    if (!t.loaded)
        reloadLayers();
    return t;
}

bool validLayer(int layer) {
    return layer >= 0 && layer < kLayerCount;
}

// Writes both halves of the pair: with a = 3, b = 5 and collide false, bit 5 of rows[3] and bit 3
// of rows[5] are cleared. When a equals b, both lines touch the same bit.
void setPair(LayerTable& t, int a, int b, bool collide) {
    if (collide) {
        t.rows[a] |= 1u << b;
        t.rows[b] |= 1u << a;
    } else {
        t.rows[a] &= ~(1u << b);
        t.rows[b] &= ~(1u << a);
    }
}

// Fills `t` from the file; throws DataError naming the file and the field.
void parseLayers(const std::filesystem::path& file, LayerTable& t) {
    const std::string label = file.string();
    const DataDocument doc = readDataFile(file);
    auto fail = [&](const std::string& field, const std::string& problem) {
        throw DataError(label, "", field, problem);
    };
    if (!doc.IsObject())
        fail("", "the layers file is an object with \"layers\" and \"ignoreCollisions\"");
    // Unknown keys are errors, so a misspelt field is reported instead of being silently ignored.
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
        const std::string_view key = dataString(it->name);
        if (key != "layers" && key != "ignoreCollisions")
            fail(std::string(key), "unknown field (expected \"layers\" or \"ignoreCollisions\")");
    }
    if (const DataValue* layers = findMember(doc, "layers")) {
        if (!layers->IsObject())
            fail("layers",
                 "expected an object of layer names and numbers, got " + describeData(*layers));
        for (auto it = layers->MemberBegin(); it != layers->MemberEnd(); ++it) {
            const std::string name(dataString(it->name));
            const std::string field = "layers." + name;
            if (name.empty())
                fail(field, "a layer name cannot be empty");
            if (!it->value.IsInt() || !validLayer(it->value.GetInt()))
                fail(field, "expected a layer number from 0 to 31, got " + describeData(it->value));
            const int number = it->value.GetInt();
            if (number == kDefaultLayer && name != kDefaultName)
                fail(field, "layer 0 is \"Default\"");
            // reset() has already named layer 0, so a file that lists "Default": 0 must not count
            // as naming it twice.
            if (!t.names[number].empty() && !(number == kDefaultLayer && name == kDefaultName))
                fail(field, "layer " + std::to_string(number) + " is already named \"" +
                                t.names[number] + "\"");
            // Names have to be unique because nameToLayer returns the first match.
            for (int other = 0; other < kLayerCount; ++other) {
                if (other != number && t.names[other] == name)
                    fail(field, "the name is already used by layer " + std::to_string(other));
            }
            t.names[number] = name;
        }
    }
    // Read after "layers" whatever their order in the file, because the pairs are looked up among
    // the names stored above.
    if (const DataValue* ignored = findMember(doc, "ignoreCollisions")) {
        if (!ignored->IsArray())
            fail("ignoreCollisions",
                 "expected a list of layer name pairs, got " + describeData(*ignored));
        for (rapidjson::SizeType i = 0; i < ignored->Size(); ++i) {
            const DataValue& pair = (*ignored)[i];
            const std::string field = "ignoreCollisions[" + std::to_string(i) + "]";
            if (!pair.IsArray() || pair.Size() != 2 || !pair[0].IsString() || !pair[1].IsString())
                fail(field, "expected two layer names, got " + describeData(pair));
            int numbers[2];
            for (rapidjson::SizeType k = 0; k < 2; ++k) {
                const std::string_view name = dataString(pair[k]);
                numbers[k] = -1;
                for (int n = 0; n < kLayerCount; ++n) {
                    if (t.names[n] == name)
                        numbers[k] = n;
                }
                if (numbers[k] < 0)
                    fail(field, "no layer is named \"" + std::string(name) + "\"");
            }
            // The matrix starts with all pairs colliding, so the file can only take pairs away. A
            // name paired with itself stops objects of that layer from hitting each other.
            setPair(t, numbers[0], numbers[1], false);
        }
    }
}

}  // namespace

void reloadLayers() {
    const auto file = paths::packagedDataPath() / "resources" / "PhysicsLayers.json";
    std::error_code ec;
    // With the error code overload, a failed query does not throw; it counts as a missing file.
    if (!std::filesystem::is_regular_file(file, ec)) {
        LayerTable& t = table();
        t.reset();
        t.loaded = true;
        ++t.revision;
        return;
    }
    loadLayersFile(file);
}

bool loadLayersFile(const std::filesystem::path& file) {
    LayerTable& t = table();
    // Parsing into a fresh table keeps a half-read file out of the live one. It also drops earlier
    // setLayersCollide changes, since all rows are replaced below.
    LayerTable parsed;
    parsed.reset();
    bool ok = true;
    try {
        parseLayers(file, parsed);
    } catch (const DataError& e) {
        logError(e.what());
        // The error may have come after some names and pairs were stored, so those are wiped too.
        parsed.reset();
        ok = false;
    }
    // The revision is not copied: the parsed table's starts again at 1, and going back could
    // repeat a number the physics world has already seen.
    t.names = parsed.names;
    t.rows = parsed.rows;
    t.loaded = true;
    ++t.revision;
    return ok;
}

std::uint64_t layersRevision() {
    return loadedTable().revision;
}

int nameToLayer(std::string_view name) {
    const LayerTable& t = loadedTable();
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty())
        return -1;
    for (int n = 0; n < kLayerCount; ++n) {
        if (t.names[n] == name)
            return n;
    }
    return -1;
}

// The view points into the table, so it must not be kept across a reload.
std::string_view layerToName(int layer) {
    if (!validLayer(layer))
        return {};
    return loadedTable().names[layer];
}

// With "FloorObstacle" as 8 and "Ground" as 11, naming both gives 256 + 2048 = 2304. An unknown
// name comes back as -1 and is skipped before the shift.
std::uint32_t layerMask(std::initializer_list<std::string_view> names) {
    std::uint32_t bits = 0;
    for (std::string_view name : names) {
        const int layer = nameToLayer(name);
        if (layer >= 0)
            bits |= 1u << layer;
    }
    return bits;
}

std::uint32_t layerMask(const std::vector<std::string>& names) {
    std::uint32_t bits = 0;
    for (const std::string& name : names) {
        const int layer = nameToLayer(name);
        if (layer >= 0)
            bits |= 1u << layer;
    }
    return bits;
}

bool layersCollide(int a, int b) {
    if (!validLayer(a) || !validLayer(b))
        return false;
    return (loadedTable().rows[a] >> b) & 1u;
}

void setLayersCollide(int a, int b, bool collide) {
    if (!validLayer(a) || !validLayer(b))
        return;
    LayerTable& t = loadedTable();
    setPair(t, a, b, collide);
    // The new revision makes the physics world filter its objects again at its next step.
    ++t.revision;
}

std::uint32_t collisionMask(int layer) {
    return validLayer(layer) ? loadedTable().rows[layer] : 0u;
}

}  // namespace engine::physics

namespace engine {

void ValueTraits<physics::LayerMask>::readValue(physics::LayerMask& v, const DataValue& d,
                                                ReadContext& ctx) const {
    if (d.IsUint()) {
        v.bits = d.GetUint();
        return;
    }
    if (d.IsInt() && d.GetInt() == -1) {  // "every layer", as bits of a signed number
        v.bits = physics::kAllLayers;
        return;
    }
    if (!d.IsArray())
        ctx.fail("expected a list of layer names or a number, got " + describeData(d));
    // Cleared first, so the list replaces the field's earlier value instead of adding to it.
    v.bits = 0;
    for (const DataValue& item : d.GetArray()) {
        if (!item.IsString())
            ctx.fail("expected a layer name, got " + describeData(item));
        const int layer = physics::nameToLayer(dataString(item));
        if (layer < 0)
            ctx.fail("no layer is named \"" + std::string(dataString(item)) + "\"");
        v.bits |= 1u << layer;
    }
}

void ValueTraits<physics::LayerMask>::writeValue(const physics::LayerMask& v, nlohmann::json& out,
                                                 const WriteContext&) const {
    // Names where every set layer has one, so files stay readable; else the number.
    nlohmann::json names = nlohmann::json::array();
    // Bits 2304 become ["FloorObstacle", "Ground"] when layers 8 and 11 have those names; no bits
    // give an empty list, which reads back as 0.
    for (int layer = 0; layer < physics::kLayerCount; ++layer) {
        if (!v.contains(layer))
            continue;
        const std::string_view name = physics::layerToName(layer);
        // One unnamed layer turns the whole mask into a number, since a list of names would lose
        // that bit.
        if (name.empty()) {
            out = v.bits;
            return;
        }
        names.push_back(std::string(name));
    }
    out = std::move(names);
}

}  // namespace engine
