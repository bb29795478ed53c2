/*
 * Hands the arguments to zevo::plugin::main and returns its result as exit code.
 */
#include "zevo-streamdeck/plugin.hpp"

int main(int argc, char** argv) {
    return zevo::plugin::main(argc, argv);
}
