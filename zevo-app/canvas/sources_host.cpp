// The sources panel's host: what follows a change.
#include "zevo-app/canvas/sources_host.hpp"

#include "zevo-app/canvas/sources_panel.hpp"
#include "zevo-app/ui/guide_link.hpp"
#include "zevo-app/ui/ui.hpp"

namespace zevo::canvas {

void show_sources_panel(App& app, ui::Ui& ui) {
    show_sources_panel(app, ui, app.now());
}

void show_sources_panel(App& app, ui::Ui& ui, App::Clock::time_point now) {
    // Refreshed before drawing, since the editor inside the panel reads the App's display and
    // window lists in this same frame.
    app.refresh_source_lists(now);
    bool changed = false;
    ui.push_id("sources", [&](ui::Ui& panel) {
        help_doc::learn_more_link(panel, "sources");
        const ui::Style& style = panel.style();
        ui::FrameStyle group;
        group.stroke = ui::Stroke{1, style.noninteractive.outline};
        group.radius = style.noninteractive.rounding;
        group.margins(6);
        changed = sources_panel::show_closure(group, panel, app);
    });
    // Tested once the panel is finished, so a shown source, a deletion and an edit made in one
    // frame share a single publish.
    if (changed)
        app.publish_scene();
}

} // namespace zevo::canvas
