/*
 * Shows the installed version with a button to check now, the switch for the check at start, and
 * the outcome of the latest check. The drawing is kept apart from the decision: updates_view turns
 * a status and the progress lines into plain texts, and updates_card draws them. The card works on
 * copies taken once per frame, while the checks and the installer act on the shared UpdateState.
 */
#include "zevo-app/app/app.hpp"
#include "zevo-app/settings/guide_support_card.hpp"
#include "zevo-app/settings/settings_pages/general.hpp"
#include "zevo-app/settings/settings_pages/metrics.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/labels.hpp"
#include "zevo-app/ui2/rows.hpp"
#include "zevo-app/ui2/toggle_row.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/notices.hpp"
#include "zevo-core/config/app_config.hpp"

#include <variant>

namespace zevo::settings_pages {

namespace {

constexpr float version_cap = 110;
constexpr float answer_space = 12;
constexpr float progress_space = 8;

} // namespace

// Reads nothing but its arguments. A status that is none of the three alternatives tested here
// leaves the answer as the view was constructed, and the card then relies on None to draw nothing
// for it.
UpdatesView updates_view(const update::UpdateStatus& status, const std::vector<std::string>& progress) {
    UpdatesView view;
    if (std::holds_alternative<update::UpToDate>(status)) {
        view.answer = UpdatesView::Answer::UpToDate;
    } else if (const auto* offer = std::get_if<update::Available>(&status)) {
        view.answer = UpdatesView::Answer::Offer;
        view.title = i18n::tr_fill("Version {} is available.", offer->manifest.version);
        view.text = offer->manifest.notes;
    } else if (const auto* failed = std::get_if<update::Failed>(&status)) {
        view.answer = UpdatesView::Answer::Failed;
        view.title = std::string(i18n::tr("Could not check:")) + " " + failed->text;
    }
    // Just the newest line is shown. The test is needed because back() on an empty vector is
    // undefined.
    if (!progress.empty())
        view.progress = progress.back();
    return view;
}

void updates_card(std::string_view version, App& app, ui::Ui& ui) {
    ui2_widgets::card_row(
        ui, i18n::tr_fill("Version {}", version),
        i18n::tr("One request to the update server; it carries nothing about you or your scenes"),
        version_cap,
        [&](ui::Ui& cell) { check_now_button(cell, app.config().server_url, app.update_state()); });

    // The switch edits this local copy, so the settings are opened for writing and saved only in a
    // frame where it changed.
    bool check_at_start = app.config().check_updates;
    // Takes effect at the next start: no check starts or stops now.
    if (ui2_widgets::toggle_row(
            ui, i18n::tr("Check for a newer version when the app starts"),
            i18n::tr("Turn it off and the app never contacts the server unless you press Check now"),
            check_at_start)
            .changed) {
        app.config_mut().check_updates = check_at_start;
        app.save_config();
    }

    // Copies: the check and installer threads write under their own locks.
    update::UpdateState& state = app.update_state();
    // Kept for the whole frame: the installer branch below takes the manifest out of this same
    // copy. Asking the state again there could return another alternative, and std::get would
    // throw.
    const update::UpdateStatus status = state.current();
    const UpdatesView view = updates_view(status, state.progress_lines());
    switch (view.answer) {
    // Each answer adds its own space, so a card without an answer leaves no gap under the switch.
    case UpdatesView::Answer::None:
        break;
    case UpdatesView::Answer::UpToDate:
        ui.add_space(answer_space);
        ui5::ok_line(ui, i18n::tr("Up to date"));
        break;
    case UpdatesView::Answer::Offer:
        ui.add_space(answer_space);
        // One installer at a time: a click while one runs is ignored.
        if (ui5::notice_banner(ui, ui5::NoticeKind::Info, "update", view.title, view.text,
                               i18n::tr("Download and install…")))
            (void)update::run_installer(state, std::get<update::Available>(status).manifest);
        break;
    case UpdatesView::Answer::Failed:
        ui.add_space(answer_space);
        ui2_widgets::hint_label(ui, view.title);
        break;
    }
    // Independent of the answer above: progress lines are shown under an offer, a failure or no
    // answer alike.
    if (view.progress) {
        ui.add_space(progress_space);
        ui2_widgets::hint_label(ui, *view.progress);
    }
}

// Draws the button at the right end of the cell that updates_card hands it. The address is the one
// in the settings in the frame of the click.
void check_now_button(ui::Ui& ui, std::string_view server_url, update::UpdateState& state) {
    at_right_end(ui, [&](ui::Ui& end) {
        if (ui5::button(end, i18n::tr("Check now"), ui5::ButtonKind::Secondary, button_height).clicked)
            update::restart_check(state, server_url);
    });
}

} // namespace zevo::settings_pages
