#include "zevo-app/window/pass_windows.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/canvas/source_picker.hpp"
#include "zevo-app/live/output_windows.hpp"
#include "zevo-app/live/remote_ui.hpp"
#include "zevo-app/live/stream_window.hpp"
#include "zevo-app/net/guide.hpp"
#include "zevo-app/scenes/scene_dialogs.hpp"
#include "zevo-app/scenes/sets_window.hpp"
#include "zevo-app/settings/settings_window.hpp"
#include "zevo-app/settings/shortcuts.hpp"
#include "zevo-app/settings/support.hpp"
#include "zevo-app/settings/wizard/tour_window.hpp"
#include "zevo-app/window/template_picker.hpp"
#include "zevo-app/window/tool_windows.hpp"
#include "zevo-app/window/update_prompt.hpp"

#include <optional>
#include <string>
#include <utility>

namespace zevo::window {

namespace {

// The guide opens from the Help menu, the tour and "Learn more" links as
// well as from the settings: its failure is told whatever is open.
void guide_failure_to_status(App& app) {
    if (std::optional<std::string> failure = help_doc::take_failure())
        app.set_status(std::move(*failure));
}

} // namespace

void output_windows(App& app, ui::Ctx& ctx) {
    live::show_output_windows(app, ctx);
}

void stacked_windows(App& app, ui::Ctx& ctx) {
    // The automatic New scene, once per run, after the tour has closed; it
    // shows in this same pass.
    scene_dialogs::offer_new_scene(app);
    guide_failure_to_status(app);

    // Bottom first.
    template_picker::show_template_picker(app, ctx);
    canvas::show_source_picker(app, ctx);
    stream_ui::show_stream_window(app, ctx);
    scene_dialogs::show_rename(app, ctx);
    sets_ui::show_sets_window(app, ctx);
    settings::show(app, ctx);
    remote_ui::show_remote_window(app, ctx);
    scene_dialogs::show_new_scene(app, ctx);
    support::show(app, ctx);
    wizard::show(app, ctx);
    update_prompt::show(app, ctx);
    shortcuts::show_rebind_window(app, ctx);
}

void tool_windows(App& app, ui::Ctx& ctx) {
    viewports::show_tool_windows(app, ctx);
}

void interact_window(App& app, ui::Ctx& ctx) {
    live::show_interact_window(app, ctx);
}

} // namespace zevo::window
