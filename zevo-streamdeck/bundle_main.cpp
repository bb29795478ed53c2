// Build-time helper: writes the plugin's bundle folder.
#include "zevo-core/version.hpp"
#include "zevo-streamdeck/bundle.hpp"

#include <cstdio>
#include <string>

// Exits with 2 for a wrong argument count and 1 for a failed write, so a build step can stop.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zevo-streamdeck-bundle FOLDER\n");
        return 2;
    }
    auto written = zevo::plugin::write_bundle(argv[1], std::string(zevo::version_text) + ".0");
    if (!written) {
        std::fprintf(stderr, "%s\n", written.error().c_str());
        return 1;
    }
    return 0;
}
