#include "zevo-core/version.hpp"

#include <cstdio>

// The application object is not built yet; the program says so and ends, so
// that the build and run steps already work end to end.
int main() {
    std::printf("zevo-app %.*s: the application is not built yet\n",
                static_cast<int>(zevo::version_text.size()), zevo::version_text.data());
    return 0;
}
