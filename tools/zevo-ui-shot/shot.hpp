// A whole run of zevo-ui-shot from its command line: the options, the
// surface on the windows `open` gives, the script, the pictures, the tree
// and the texts met without a translation. What it has to say goes to
// standard output and error; the result is the exit status.
#pragma once

#include "tools/zevo-ui-shot/windows.hpp"

#include <string_view>
#include <vector>

namespace zevo::ui_shot {

enum Exit { done = 0, failure = 1, usage = 2, script_failed = 3, no_display = 4 };

int shot_main(const std::vector<std::string_view>& args, const OpenWindows& open);

} // namespace zevo::ui_shot
