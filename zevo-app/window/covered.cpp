#include "zevo-app/window/covered.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/panel_state.hpp"
#include "zevo-app/net/support.hpp"
#include "zevo-app/net/update.hpp"

#include <variant>

namespace zevo::window {

namespace {

// The tour's step while it is closed.
constexpr int tour_closed = 6;

} // namespace

bool update_prompt_open(const App& app) {
    // Nothing records an answer to the prompt yet: every known update is
    // one still waiting, the mandatory ones among them.
    return std::holds_alternative<update::Available>(app.update_state().current());
}

bool covered(const App& app) {
    const PanelState& p = app.panels();
    return p.settings_open || p.remote_window_open || app.pending_confirm().has_value() ||
           p.new_scene_open || app.tour_step() < tour_closed ||
           update_prompt_open(app) || app.support().window_open || app.stream_window_open() ||
           p.sets_window_open || p.rename_scene_index.has_value();
}

} // namespace zevo::window
