// The sources panel's host: the region it is drawn into, and what follows a
// change.
#include "zevo-app/canvas/sources_host.hpp"

#include "zevo-app/canvas/sources_panel.hpp"
#include "zevo-app/ui/imgui_context_scope.hpp"
#include "zevo-app/ui/region.hpp"

#include <imgui.h>

namespace zevo::canvas {

void show_sources_panel(App& app, const UiRegion& region, App::Clock::time_point now) {
    app.refresh_source_lists(now);
    if (region.context == nullptr)
        return;
    bool changed = false;
    {
        ImGuiContextScope current(region.context);
        ImGui::SetCursorScreenPos(ImVec2(region.x, region.y));
        if (ImGui::BeginChild("sources", ImVec2(region.width, region.height)))
            changed = sources_panel::show(app);
        ImGui::EndChild();
    }
    if (changed)
        app.publish_scene();
}

} // namespace zevo::canvas
