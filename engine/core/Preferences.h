#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The preferences store: small typed values by key (sound switches, the selected weapon,
// notification ids), kept in memory and written to "preferences.json" in the persistent
// data folder by save().
//
// - Typed: a key holds an int, a float or a string. Reading it as another type gives the
//   default, and setting it with another type replaces the value and its type.
// - Loaded from the file on first use, and loaded again whenever the persistent data
//   folder has changed since; changes not saved by then are dropped.
// - Nothing is written until save() (callers save after a change that must last, and the
//   app saves on quit).
// - A file that cannot be parsed is moved aside to "preferences.json.unreadable" (or -2, ...),
//   an error naming it is logged and the store starts empty.
// - A file that exists but cannot be read (an I/O error, no file handle left) stays where it
//   is: the store starts empty and save() refuses to write over it (one error line) until a
//   later load reads it.
// Main thread only.
namespace engine {

class Preferences {
public:
    Preferences() = delete;

    static void setInt(std::string_view key, std::int32_t value);
    static std::int32_t getInt(std::string_view key, std::int32_t defaultValue = 0);
    static void setFloat(std::string_view key, float value);
    static float getFloat(std::string_view key, float defaultValue = 0.0f);
    // Strings are saved as UTF-8; invalid UTF-8 sequences are replaced by U+FFFD in the file.
    static void setString(std::string_view key, std::string_view value);
    static std::string getString(std::string_view key, std::string_view defaultValue = "");

    static bool hasKey(std::string_view key);
    static void deleteKey(std::string_view key);
    static void deleteAll();

    // Writes the store atomically. On failure, or while an unread file is held, logs an error
    // naming the file and returns false; the values stay in memory.
    static bool save();

    // Drops the values in memory and loads the file again.
    static void reloadForTesting();
};

}  // namespace engine
