// brumel-layers ROOT: names every include under ROOT/engine, ROOT/framework and ROOT/game that
// breaks the layer order (game -> framework -> engine, and the engine's module order).
#include <iostream>

#include "tools/brumel-layers/LayerCheck.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: brumel-layers SOURCE_ROOT\n";
        return 2;
    }
    return BrumelTools::Layers::run(argv[1], std::cout);
}
