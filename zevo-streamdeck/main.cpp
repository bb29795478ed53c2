#include "zevo-core/version.hpp"

#include <cstdio>

// The plugin's session is not built yet; the program says so and ends.
int main() {
    std::printf("zevo-streamdeck %.*s: the plugin is not built yet\n",
                static_cast<int>(zevo::version_text.size()), zevo::version_text.data());
    return 0;
}
