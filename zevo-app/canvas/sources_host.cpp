// The sources panel's host: what follows a change.
#include "zevo-app/canvas/sources_host.hpp"

#include "zevo-app/canvas/sources_panel.hpp"
#include "zevo-app/ui/ui.hpp"

namespace zevo::canvas {

void show_sources_panel(App& app, ui::Ui& ui, App::Clock::time_point now) {
    app.refresh_source_lists(now);
    bool changed = false;
    ui.push_id("sources", [&](ui::Ui& panel) { changed = sources_panel::show(app, panel); });
    if (changed)
        app.publish_scene();
}

} // namespace zevo::canvas
