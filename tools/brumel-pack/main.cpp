// brumel-pack: makes asset packages from folders and lists what a package holds.
//
//   brumel-pack make FOLDER OUT.pack    every file under FOLDER, by its path relative to it
//   brumel-pack list FILE.pack          one line per file: size, CRC, path
//
// Errors go to standard error with a non-zero exit.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "engine/core/Files.h"
#include "engine/platform/packages/AssetPackage.h"

namespace fs = std::filesystem;
using engine::platform::AssetPackage;
using engine::platform::AssetPackageError;
using engine::platform::AssetPackageFile;

namespace {

// Reads the whole folder into memory before anything is written, so an unreadable file ends the
// command without touching the output.
int makePackage(const fs::path& folder, const fs::path& out) {
    if (!fs::is_directory(folder)) {
        std::cerr << "brumel-pack: " << folder.string() << " is not a folder\n";
        return 1;
    }
    std::vector<AssetPackageFile> files;
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        if (!item.is_regular_file())
            continue;
        auto content = engine::files::readAll(item.path());
        if (!content) {
            std::cerr << "brumel-pack: cannot read " << item.path().string() << "\n";
            return 1;
        }
        // Paths are stored relative to the folder with '/' separators on every platform: packing
        // "assets" stores assets/ui/a.png as "ui/a.png".
        files.push_back({fs::relative(item.path(), folder).generic_string(), std::move(*content)});
    }
    // Taken now because the list is moved into the writer on the next line and cannot be counted
    // afterwards.
    const std::size_t count = files.size();
    const auto bytes = engine::platform::writeAssetPackage(std::move(files));
    engine::files::writeAtomically(out, bytes);
    std::cout << "brumel-pack: " << out.string() << ": " << count << " files, " << bytes.size()
              << " bytes\n";
    return 0;
}

// An unreadable file is reported here; a package error thrown while opening goes up to main.
int listPackage(const fs::path& file) {
    auto bytes = engine::files::readAll(file);
    if (!bytes) {
        std::cerr << "brumel-pack: cannot read " << file.string() << "\n";
        return 1;
    }
    const AssetPackage package = AssetPackage::open(std::move(*bytes), file.string());
    for (const auto& entry : package.entries()) {
        // Eight hex digits and the closing null. Zero padding keeps the column even, so 0x1a2b
        // prints as 00001a2b.
        char crc[9];
        std::snprintf(crc, sizeof crc, "%08x", entry.crc);
        std::cout << entry.size << "\t" << crc << "\t" << entry.path << "\n";
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Makes and lists asset packages"};
    // Exactly one subcommand must be given, which is why "not make" can be taken as "list" below.
    app.require_subcommand(1);
    std::string folder, out, file;
    auto* make = app.add_subcommand("make", "Packs every file under a folder");
    make->add_option("FOLDER", folder)->required();
    make->add_option("OUT", out)->required();
    auto* list = app.add_subcommand("list", "Lists the files of a package");
    list->add_option("FILE", file)->required();
    // Returns from main by itself on bad arguments or a help request, so the code below runs with
    // the required options filled in.
    CLI11_PARSE(app, argc, argv);
    // Exceptions from the file system or the package code end as one line on standard error, then
    // fall through to the exit status 1 at the end.
    try {
        if (*make)
            return makePackage(folder, out);
        return listPackage(file);
    } catch (const AssetPackageError& e) {
        std::cerr << "brumel-pack: " << e.what() << "\n";
    } catch (const std::exception& e) {
        std::cerr << "brumel-pack: " << e.what() << "\n";
    }
    return 1;
}
