/*
 * Keeps typed values in one in-memory map and moves them to and from a JSON file. The public
 * calls, apart from the test reload, go through loadedStore(), which reads the file on first use
 * or when the data folder has changed, so they need no set-up call. Reading a file either fills
 * the map completely or leaves it empty. Writing happens in save() alone, and a file that could
 * not be read blocks it.
 */
#include "engine/core/Preferences.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <variant>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

// File layout, one object per type so that a value's type survives the round trip:
//   { "ints": { "SFX": 1 }, "floats": { "volume": 0.5 }, "strings": { "name": "Ann" } }
// Floats that JSON cannot hold are written as the strings "NaN", "Infinity", "-Infinity".

namespace engine {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Value = std::variant<std::int32_t, float, std::string>;
using Values = std::map<std::string, Value, std::less<>>;

constexpr const char* kFileName = "preferences.json";

struct Store {
    Values values;
    // Both the file that save() writes and the path loadedStore() compares to notice a changed
    // folder.
    fs::path loadedFrom;
    bool loaded = false;
    // The file is there but could not be read (an I/O error, no file handle left): the
    // player's values are still in it, so nothing is written over it until a later load reads
    // it.
    bool holdingWrites = false;
    // Limits the refusal message in save() to one per load.
    bool holdLogged = false;
};

Store& store() {
    static Store instance;
    return instance;
}

// A file that is valid JSON but not a preferences file.
struct FormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

json floatToJson(float value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    // Every finite float is exact as a double, so floatFromJson() narrows it back to the same
    // value.
    return static_cast<double>(value);
}

float floatFromJson(const json& value, const std::string& field) {
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        if (text == "NaN") {
            return std::numeric_limits<float>::quiet_NaN();
        }
        if (text == "Infinity") {
            return std::numeric_limits<float>::infinity();
        }
        if (text == "-Infinity") {
            return -std::numeric_limits<float>::infinity();
        }
    } else if (value.is_number()) {
        const double number = value.get<double>();
        // Checked before the cast, because converting a double beyond the float range is
        // undefined: 1e39 is refused, while 0.1 becomes the nearest float. Whole numbers such as 1
        // are accepted too.
        if (std::abs(number) <= std::numeric_limits<float>::max()) {
            return static_cast<float>(number);
        }
        throw FormatError(field + " is out of the float range");
    }
    throw FormatError(field + " is not a float");
}

std::int32_t intFromJson(const json& value, const std::string& field) {
    if (value.is_number_integer()) {
        // Unsigned numbers above INT64_MAX are stored apart; check them before converting.
        if (value.is_number_unsigned() &&
            value.get<std::uint64_t>() > std::uint64_t{std::numeric_limits<std::int32_t>::max()}) {
            throw FormatError(field + " is out of the 32-bit integer range");
        }
        // Anything left fits a signed 64-bit integer, so the conversion is exact. 3000000000 was
        // refused above as unsigned; -3000000000 is refused below. A number written as 1.0 counts
        // as a float and does not get this far.
        const auto number = value.get<std::int64_t>();
        if (number < std::numeric_limits<std::int32_t>::min() ||
            number > std::numeric_limits<std::int32_t>::max()) {
            throw FormatError(field + " is out of the 32-bit integer range");
        }
        return static_cast<std::int32_t>(number);
    }
    throw FormatError(field + " is not an integer");
}

// Throws json::exception on malformed text and FormatError on valid JSON with the wrong layout;
// load() handles both. The map is local, so one bad entry rejects the whole file and no partial
// result escapes.
Values parseValues(const std::string& text) {
    const json document = json::parse(text);
    if (!document.is_object()) {
        throw FormatError("the top level is not an object");
    }
    Values values;
    for (const auto& [section, entries] : document.items()) {
        if (section != "ints" && section != "floats" && section != "strings") {
            throw FormatError("unknown section \"" + section + "\"");
        }
        if (!entries.is_object()) {
            throw FormatError("section \"" + section + "\" is not an object");
        }
        for (const auto& [key, value] : entries.items()) {
            // Names the entry in error messages, for example "ints.SFX".
            std::string field = section;
            field.append(".").append(key);
            Value parsed;
            if (section == "ints") {
                parsed = intFromJson(value, field);
            } else if (section == "floats") {
                parsed = floatFromJson(value, field);
            } else if (value.is_string()) {
                parsed = value.get<std::string>();
            } else {
                throw FormatError(field + " is not a string");
            }
            // Keys are unique within a parsed section, so a failed insert means another section
            // already supplied this one. Accepting it would leave the value's type to the order of
            // the sections.
            if (!values.emplace(key, std::move(parsed)).second) {
                throw FormatError("key \"" + key + "\" appears in more than one section");
            }
        }
    }
    return values;
}

std::string serialize(const Values& values) {
    // All three sections are written even when empty, and parseValues() accepts them in that form.
    json document = {
        {"ints", json::object()}, {"floats", json::object()}, {"strings", json::object()}};
    for (const auto& [key, value] : values) {
        if (const auto* number = std::get_if<std::int32_t>(&value)) {
            document["ints"][key] = *number;
        } else if (const auto* real = std::get_if<float>(&value)) {
            document["floats"][key] = floatToJson(*real);
        } else {
            document["strings"][key] = std::get<std::string>(value);
        }
    }
    // Replacing invalid UTF-8 keeps save() from failing on a bad string.
    return document.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

void load(Store& s, fs::path file) {
    s.values.clear();
    s.loadedFrom = std::move(file);
    // Set before reading, so a failed read is not repeated, and logged again, on each access.
    s.loaded = true;
    s.holdingWrites = false;
    s.holdLogged = false;
    std::optional<std::string> text;
    try {
        text = files::readText(s.loadedFrom);
    } catch (const files::FileError& e) {
        logError(std::string("Cannot load the preferences: ") + e.what() +
                 "; the file is kept as it is and not saved over");
        s.holdingWrites = true;
        return;
    }
    // No text without a FileError leaves the store empty but free to save.
    if (!text) {
        return;
    }
    try {
        // If this throws, the assignment does not happen and the values stay empty from the clear
        // above. Writes are not held in that case, so a later save() can create a new file.
        s.values = parseValues(*text);
    } catch (const json::exception& e) {
        files::keepAside(s.loadedFrom, "Preferences file", e.what(),
                         "started with empty preferences");
    } catch (const FormatError& e) {
        files::keepAside(s.loadedFrom, "Preferences file", e.what(),
                         "started with empty preferences");
    }
}

Store& loadedStore() {
    Store& s = store();
    // Worked out on each access, which is how a changed folder is noticed. Values not yet saved
    // for the old folder are lost in the load.
    fs::path file = paths::persistentDataPath() / kFileName;
    if (!s.loaded || file != s.loadedFrom) {
        load(s, std::move(file));
    }
    return s;
}

// The pointer leads into the store and is good only until the entry changes or a load clears the
// map, so the getters copy from it at once. std::get_if gives nullptr for another type, which
// turns a type mismatch into the default value.
template <typename T>
const T* find(std::string_view key) {
    const Values& values = loadedStore().values;
    const auto it = values.find(key);
    return it != values.end() ? std::get_if<T>(&it->second) : nullptr;
}

void set(std::string_view key, Value value) {
    Values& values = loadedStore().values;
    if (const auto it = values.find(key); it != values.end()) {
        // Assigning the variant replaces the type as well: after setInt("a", 1) and setFloat("a",
        // 0.5f), getInt("a", 7) returns 7.
        it->second = std::move(value);
    } else {
        values.emplace(std::string(key), std::move(value));
    }
}

}  // namespace

void Preferences::setInt(std::string_view key, std::int32_t value) {
    set(key, value);
}

std::int32_t Preferences::getInt(std::string_view key, std::int32_t defaultValue) {
    const auto* value = find<std::int32_t>(key);
    return value != nullptr ? *value : defaultValue;
}

void Preferences::setFloat(std::string_view key, float value) {
    set(key, value);
}

float Preferences::getFloat(std::string_view key, float defaultValue) {
    const auto* value = find<float>(key);
    return value != nullptr ? *value : defaultValue;
}

void Preferences::setString(std::string_view key, std::string_view value) {
    set(key, std::string(value));
}

std::string Preferences::getString(std::string_view key, std::string_view defaultValue) {
    const auto* value = find<std::string>(key);
    return value != nullptr ? *value : std::string(defaultValue);
}

// True whatever the type, so a typed getter can still return its default for a key found here.
bool Preferences::hasKey(std::string_view key) {
    const Values& values = loadedStore().values;
    return values.find(key) != values.end();
}

void Preferences::deleteKey(std::string_view key) {
    Values& values = loadedStore().values;
    if (const auto it = values.find(key); it != values.end()) {
        values.erase(it);
    }
}

// A hold on writes survives this: after an unreadable file, save() keeps refusing even though the
// store was emptied on purpose.
void Preferences::deleteAll() {
    loadedStore().values.clear();
}

bool Preferences::save() {
    // If the folder has changed since the last access, this loads the new folder's file first, and
    // those values are the ones written.
    Store& s = loadedStore();
    if (s.holdingWrites) {
        if (!s.holdLogged) {
            logError("Not saving the preferences over " + s.loadedFrom.string() +
                     ", which could not be read");
            s.holdLogged = true;
        }
        return false;
    }
    try {
        files::writeAtomically(s.loadedFrom, serialize(s.values));
        return true;
    } catch (const files::FileError& e) {
        logError(std::string("Cannot save the preferences: ") + e.what());
        return false;
    }
}

void Preferences::reloadForTesting() {
    // Calls load() directly, since loadedStore() would skip the read when the path is unchanged.
    load(store(), paths::persistentDataPath() / kFileName);
}

}  // namespace engine
