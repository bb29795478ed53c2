/*
 * Hands the arguments to zevo::app::main and returns its exit code.
 */
#include "zevo-app/entry/app_main.hpp"

int main(int argc, char** argv) {
    return zevo::app::main(argc, argv);
}
