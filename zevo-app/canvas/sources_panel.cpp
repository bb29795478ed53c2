#include "zevo-app/canvas/sources_panel.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"

namespace zevo::sources_panel {

bool show(App& app, ui::Ui& ui) {
    // Until the source library's editor is here, the panel lists what the
    // pickers will offer.
    for (const screen::DisplayInfo& display : app.displays())
        ui::label(ui, display.label);
    for (const window_capture::WindowInfo& window : app.windows())
        ui::label(ui, window.title);
    return false;
}

} // namespace zevo::sources_panel
