// The source editor's rows for a camera: the treatment of the background
// behind the person (softened, or replaced by a picture, a looping video or
// a flat colour) with its edge softness, and smart zoom. The rows only set
// the camera source's options; the compositor does the work.
#pragma once

#include "zevo-app/shell/file_dialogs.hpp"
#include "zevo-core/config/source.hpp"

#include <optional>
#include <string>

namespace zevo::ui {
class Ui;
}

namespace zevo::sources_panel {

// Where the rows' picture and video buttons ask for a file: the desktop's
// file dialog, and the status line that hears when it cannot be shown.
struct FileChoosers {
    file_dialogs::Seam seam{};
    file_dialogs::StatusSetter status = [](std::string) {};
};

// Draws the rows and applies this frame's input to `camera`; `changed` is
// set when a field changed. The settings of the modes not shown stay
// stored. `background_error` is shown only while the treatment is on. A
// picked file is stored as its path, never opened here.
void camera_rows(ui::Ui& ui, CameraSource& camera, const std::optional<std::string>& background_error,
                 const FileChoosers& files, bool& changed);

} // namespace zevo::sources_panel
