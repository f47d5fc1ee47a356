// brumel-reference: the component reference of docs/component-reference.md.
//
//   brumel-reference write FILE    writes the reference worked out from the code
//   brumel-reference check FILE    exits non-zero, saying how to fix it, when FILE differs
//
// Errors go to standard error with a non-zero exit.
#include <filesystem>
#include <iostream>
#include <string>

#include <CLI/CLI.hpp>

#include "ComponentReference.h"
#include "engine/core/Files.h"
#include "game/GameTypes.h"

int main(int argc, char** argv) {
    CLI::App app("The component reference for level makers, from the type descriptions");
    app.require_subcommand(1);
    std::string file;
    CLI::App* write = app.add_subcommand("write", "write the reference to FILE");
    write->add_option("FILE", file)->required();
    CLI::App* check = app.add_subcommand("check", "fail when FILE is not the current reference");
    check->add_option("FILE", file)->required();
    CLI11_PARSE(app, argc, argv);

    BrumelGame::registerGameTypes();
    const std::string reference = brumel::tools::componentReference();
    try {
        if (write->parsed()) {
            engine::files::writeAtomically(file, std::string_view(reference));
            return 0;
        }
        const auto current = engine::files::readText(file);
        if (current && *current == reference)
            return 0;
        std::cerr << "brumel-reference: " << file << (current ? " is out of date" : " is missing")
                  << ": a type description changed. Regenerate it with\n"
                     "  build/default/tools/brumel-reference write docs/component-reference.md\n"
                     "and commit the result.\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "brumel-reference: " << e.what() << "\n";
        return 1;
    }
}
