// The sources panel's host and the lists it shows.
#include "zevo-app/app/app_state.hpp"
#include "zevo-app/ui/region.hpp"
#include "zevo-app/canvas/sources_panel.hpp"
#include "zevo-app/ui/context_scope.hpp"

#include <imgui.h>

namespace zevo {

void App::show_sources_panel(const UiRegion& region, Clock::time_point now) {
    State& s = *state_;
    if (now - s.lists_refreshed > std::chrono::seconds(2)) {
        s.displays = s.parts.list_displays();
        s.windows = s.parts.list_windows();
        s.lists_refreshed = now;
    }
    if (region.context == nullptr)
        return;
    bool changed = false;
    {
        ImGuiContextScope current(region.context);
        ImGui::SetCursorScreenPos(ImVec2(region.x, region.y));
        if (ImGui::BeginChild("sources", ImVec2(region.width, region.height)))
            changed = sources_panel::show(*this);
        ImGui::EndChild();
    }
    if (changed) {
        publish_scene();
        save_config();
    }
}

const std::vector<std::pair<std::string, std::string>>& App::installed_fonts() const {
    return state_->installed_fonts;
}
const std::vector<screen::DisplayInfo>& App::displays() const {
    return state_->displays;
}
const std::vector<window_capture::WindowInfo>& App::windows() const {
    return state_->windows;
}

} // namespace zevo
