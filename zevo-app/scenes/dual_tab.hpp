// The scene's picture editors: the main picture and the split screen.
#pragma once

namespace zevo::dual_tab {} // namespace zevo::dual_tab
