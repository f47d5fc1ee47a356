/*
 * Runs one command line from start to end and turns its outcome into an exit status. After CLI11
 * has parsed the arguments, control goes either to show, which reads a file's bytes and prints
 * them as JSON, or to write, which reads JSON from the given input and replaces the file. Both
 * report failure by throwing, and runSaveTool catches that in one place, where the message gets
 * the tool's and the file's name. Input and output go through the streams passed in.
 */
#include "tools/brumel-save/CommandLine.h"

#include <CLI/CLI.hpp>

#include <exception>
#include <istream>
#include <iterator>
#include <optional>
#include <ostream>
#include <stdexcept>

#include "engine/core/Files.h"
#include "tools/brumel-save/JsonInput.h"
#include "tools/brumel-save/SaveTool.h"

namespace BrumelTools::Save {

namespace {

constexpr const char* kDescription =
    "Shows the game's save files and notifications.bin as JSON, and writes them from JSON.";

constexpr const char* kFooter = R"(The kind of file is told from its content, not from its name:
  newsavedata<N>.bin    settings of profile N   class BrumelGameEngine.SSaveData
  playerInfo.dat        progress                class BrumelGame.GameManager+SaveDatas
  saveuserdata<N>.bin   user data of profile N  class BrumelGame.MyUserDatasManager+sSaveUserData
  notifications.bin     pending notifications

A save file is shown as
  {"class": "...", "library": "...", "members": {"<member as named in the file>": value, ...},
   "trailing_bytes": N}
A member is a number, true/false, a string or null, or an array such as [true, false] or null.
trailing_bytes counts the bytes after the stream's end record, which the game ignores.

notifications.bin is shown as
  {"notifications": [{"id": N or null, "title": "...", "body": "...", "subtitle": "...",
                      "group": "<channel>", "badge": N or null,
                      "delivery_time": "2025-03-14T09:30:00"}, ...],
   "trailing_bytes": N}
delivery_time is the player's local date and time (no time zone), with up to 7 digits of a
second's fraction when it has one.

write reads such an object. For a save file, "class" picks the record, "library" defaults to
the game's own, a member left out keeps the record's default and an unknown member is an
error. For notifications, a left-out id or badge is none and a left-out text is empty.
trailing_bytes may be given and is not written. The file is replaced atomically.

Exit status: 0 done; 1 the file or the JSON is wrong (the message says what and where) or
the file cannot be read or written; 2 the command line is wrong.)";

int show(const std::string& file, std::ostream& out) {
    const std::optional<std::vector<std::uint8_t>> bytes = engine::files::readAll(file);
    if (!bytes) {
        throw std::runtime_error("there is no such file");
    }
    // The replace handler puts U+FFFD where a string is not valid UTF-8; the default handler would
    // throw and nothing could be shown. Text replaced this way does not come back as the original
    // bytes when the output is given to write.
    out << showFile(*bytes).dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
    return 0;
}

int write(const std::string& file, std::istream& in) {
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The whole JSON is parsed and converted before writeAtomically is entered, so input that is
    // refused leaves an existing file as it was.
    engine::files::writeAtomically(file, writeFile(parseJsonInput(text)));
    return 0;
}

}  // namespace

int runSaveTool(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                std::ostream& err) {
    CLI::App app{kDescription, "brumel-save"};
    app.footer(kFooter);
    // Exactly one subcommand must be given, which is why, further down, "not show" can be taken to
    // mean write.
    app.require_subcommand(1);
    // Both subcommands bind their FILE to this one variable; since only one of them can be parsed,
    // they cannot overwrite each other.
    std::string file;
    CLI::App* showCommand = app.add_subcommand("show", "Print FILE as one JSON object");
    showCommand->add_option("FILE", file, "A save file or notifications.bin")->required();
    CLI::App* writeCommand = app.add_subcommand(
        "write", "Read one JSON object from standard input and write FILE from it");
    writeCommand->add_option("FILE", file, "The file to write")->required();
    try {
        // CLI11 takes the arguments last first.
        app.parse(std::vector<std::string>(args.rbegin(), args.rend()));
    } catch (const CLI::ParseError& error) {
        // CLI11 also throws for --help, with exit code 0 and the text on `out`. Its various
        // non-zero codes are folded into the one usage status.
        return app.exit(error, out, err) == 0 ? 0 : kExitUsageError;
    }
    try {
        return showCommand->parsed() ? show(file, out) : write(file, in);
    } catch (const std::exception& error) {
        err << "brumel-save: " << file << ": " << error.what() << '\n';
        return kExitFileError;
    }
}

}  // namespace BrumelTools::Save
