// zevo-ui-shot: runs the real program or a gallery surface from a script
// and writes what its windows show as PNG and its accessibility tree as
// JSON. Exit 0 done (also after a warning), 2 usage, an unknown surface or
// an unreadable file, 3 a failed script line, 4 no display or no OpenGL
// 3.3, 1 any other failure.
#include "tools/zevo-ui-shot/shot.hpp"
#include "tools/zevo-ui-shot/windows.hpp"

#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    using namespace zevo::ui_shot;
    return shot_main(std::vector<std::string_view>(argv + 1, argv + argc), open_host_windows);
}
