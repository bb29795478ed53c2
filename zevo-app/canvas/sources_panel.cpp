#include "zevo-app/canvas/sources_panel.hpp"

#include "zevo-app/app/app.hpp"

#include <imgui.h>

namespace zevo::sources_panel {

bool show(App& app) {
    // Until the source library's editor is here, the panel lists what the
    // pickers will offer.
    for (const screen::DisplayInfo& display : app.displays())
        ImGui::TextUnformatted(display.label.c_str());
    for (const window_capture::WindowInfo& window : app.windows())
        ImGui::TextUnformatted(window.title.c_str());
    return false;
}

} // namespace zevo::sources_panel
