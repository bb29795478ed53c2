#include "zevo-app/window/covered.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/panel_state.hpp"
#include "zevo-app/net/support.hpp"
#include "zevo-app/net/update.hpp"
#include "zevo-app/net/update_manifest.hpp"
#include "zevo-core/version.hpp"

#include <variant>

namespace zevo::window {

namespace {

// The tour's step while it is closed.
constexpr int tour_closed = 6;

} // namespace

bool update_prompt_open(const App& app) {
    // A known update stays open until answered; a mandatory one until the
    // program closes.
    const update::UpdateStatus status = app.update_state().current();
    const auto* offer = std::get_if<update::Available>(&status);
    if (offer == nullptr)
        return false;
    return !app.panels().update_prompt_done ||
           update_manifest::below_min_version(offer->manifest, version_text);
}

bool covered(const App& app) {
    const PanelState& p = app.panels();
    return p.settings_open || p.remote_window_open || app.pending_confirm().has_value() ||
           p.new_scene_open || app.tour_step() < tour_closed ||
           update_prompt_open(app) || app.support().window_open || app.stream_window_open() ||
           p.sets_window_open || p.rename_scene_index.has_value();
}

} // namespace zevo::window
