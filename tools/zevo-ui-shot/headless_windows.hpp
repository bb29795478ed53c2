// The run's windows without a display or a renderer: the toolkit's headless
// frames (fake textures, the real fonts), their input clock following the
// real time between passes as the window host's does. The main window takes
// the sizes its frames ask for; nothing is drawn, so there are no pictures.
#pragma once

#include "tools/zevo-ui-shot/windows.hpp"

namespace zevo::ui_shot {

Result<std::unique_ptr<Windows>> open_headless_windows(const ui::MainWindowSetup& setup);

} // namespace zevo::ui_shot
