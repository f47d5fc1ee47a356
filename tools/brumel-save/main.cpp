// brumel-save: shows and writes the game's save files as JSON, for debugging saves.

#include <iostream>
#include <string>
#include <vector>

#include "tools/brumel-save/CommandLine.h"

int main(int argc, char** argv) {
    return BrumelTools::Save::runSaveTool(std::vector<std::string>(argv + 1, argv + argc), std::cin,
                                          std::cout, std::cerr);
}
