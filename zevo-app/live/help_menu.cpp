/*
 * Builds and runs the Help menu. help_rows turns its inputs into a list of rows, help_menu_body
 * draws them and notes the entry clicked, and help_menu, called from the title bar, wraps this in
 * a popup and acts on the choice once the popup is drawn. The choice travels out through the
 * layers as an optional HelpAction, so the code that draws the rows needs no App. open_start_guide
 * opens the guide and reports a failure itself.
 */
#include "zevo-app/live/help_menu.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/live/header.hpp"
#include "zevo-app/net/guide.hpp"
#include "zevo-app/settings/support.hpp"
#include "zevo-app/settings/wizard/tour_state.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/icons.hpp"
#include "zevo-app/ui/menu.hpp"
#include "zevo-app/ui/popup.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/choosers.hpp"
#include "zevo-app/ui5/menu_rows.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/version.hpp"

#include <algorithm>
#include <utility>

namespace zevo::header {

namespace {

// The badge and the two key hints are shown as they stand.
constexpr std::string_view suggested_badge = "Suggested";

// Takes the title as the English key and translates it here, but expects detail already
// translated, since some details are filled with a version number. A row without a choice does
// nothing when clicked.
HelpRow entry(std::string_view icon, std::string_view title, std::string detail,
              std::optional<std::string> shortcut, std::optional<HelpAction> choice) {
    HelpRow row;
    row.icon = std::string(icon);
    row.title = std::string(i18n::tr(title));
    row.detail = std::move(detail);
    row.shortcut = std::move(shortcut);
    row.choice = choice;
    return row;
}

// A suggested entry: marked and shown disabled, so it chooses nothing.
HelpRow suggestion(std::string_view icon, std::string_view title, std::string detail,
                   std::optional<std::string> shortcut = std::nullopt) {
    HelpRow row = entry(icon, title, std::move(detail), std::move(shortcut), std::nullopt);
    row.badge = std::string(suggested_badge);
    row.enabled = false;
    return row;
}

std::string detail(std::string_view english) {
    return std::string(i18n::tr(english));
}

constexpr float help_button = 36;
constexpr float help_icon = 20;

// What a choice of the menu does, once the menu is drawn.
void carry_out(App& app, HelpAction action) {
    // There is no default, so a compiler that checks switches can point out a HelpAction added
    // without a case.
    switch (action) {
    case HelpAction::Guide:
        open_start_guide(app);
        return;
    case HelpAction::QuickStart:
        // Also while the tour shows: it goes back to its first page.
        wizard::open_tour(app);
        return;
    case HelpAction::ReportProblem:
        support::open_report_window(app);
        return;
    }
}

} // namespace

// Gives four rows when suggested is false (Guide, Quick Start, a separator, Report a problem) and
// eight when it is true: two more before the separator and two at the end.
std::vector<HelpRow> help_rows(bool suggested, std::string_view version, support::ProbeStatus probe) {
    std::vector<HelpRow> rows;
    rows.push_back(entry("guide", i18n::key("Guide"),
                         detail(i18n::key("How everything works, with pictures")), "F1", HelpAction::Guide));
    rows.push_back(entry("rocket", i18n::key("Quick Start"),
                         detail(i18n::key("Replay the welcome tour (about a minute)")), std::nullopt,
                         HelpAction::QuickStart));
    if (suggested) {
        rows.push_back(suggestion("keyboard", i18n::key("Keyboard shortcuts"),
                                  detail(i18n::key("Every key on one page")), "Ctrl+/"));
        rows.push_back(
            suggestion("sparkle", i18n::key("What's new"), i18n::tr_fill("In version {}", version)));
    }
    HelpRow separator;
    separator.separator = true;
    rows.push_back(std::move(separator));
    // The probe changes just the detail line; an Unreachable result still leads to the same report
    // window, and any other status shows the online text.
    rows.push_back(entry("bug", i18n::key("Report a problem"),
                         detail(probe == support::ProbeStatus::Unreachable
                                    ? i18n::key("Offline — save a diagnostics file instead")
                                    : i18n::key("Send us a note and the diagnostics")),
                         std::nullopt, HelpAction::ReportProblem));
    if (suggested) {
        rows.push_back(
            suggestion("update", i18n::key("Check for updates"), i18n::tr_fill("You have {}", version)));
        rows.push_back(suggestion("info", i18n::key("About Zevo Studio"),
                                  detail(i18n::key("Version, camera backend, credits"))));
    }
    return rows;
}

void help_menu_body(ui::Ui& ui, const HelpMenuInputs& inputs, std::optional<HelpAction>& choice) {
    ui::menu_column(ui, std::max(inputs.min_width, help_menu_width), [&](ui::Ui& column) {
        for (const HelpRow& row : help_rows(inputs.suggested, inputs.version, inputs.probe)) {
            if (row.separator) {
                ui5::separator(column);
                continue;
            }
            const ui::Response r = ui5::option_card(column, row.icon, row.title, row.detail, row.shortcut,
                                                    row.badge, std::nullopt, row.enabled);
            // Choosing needs an enabled row as well as an action, so a suggested entry fails on
            // both counts. The action is just noted here and carried out by help_menu.
            if (r.clicked && row.enabled && row.choice)
                choice = row.choice;
        }
    });
    // Waits until the rows are drawn, so the menu is closed after a complete column and not in the
    // middle of it.
    if (choice)
        ui::close_menu(ui);
}

void help_menu_frame(ui::Ui& ui, const HelpMenuInputs& inputs, std::optional<HelpAction>& choice) {
    ui.with_layout(ui::Layout::top_down().with_cross_justify(true),
                   [&](ui::Ui& column) { help_menu_body(column, inputs, choice); });
}

void help_menu(App& app, ui::Ui& ui) {
    const ui::Id id = ui::Id::root("help-menu");
    const bool open = ui::is_popup_open(ui.ctx(), id);
    const std::string tip = std::string(i18n::tr("Help")) + " · F1";
    const ui::Response r = icons::icon_button(ui, id, "help", tip, help_button, help_icon, open);

    HelpMenuInputs inputs;
    // Takes a menu margin off both sides of the button's width: 36 points with margins of 6 give
    // 24. help_menu_width then sets the lower bound, here and in the body.
    inputs.min_width = std::max(0.0f, r.rect.width() - 2 * ui.style().menu_margin);
    inputs.suggested = app.config().ui.suggested;
    inputs.version = version_text;
    inputs.probe = app.support().probe_result();
    std::optional<HelpAction> choice;
    ui::popup_below(ui, id, r, std::max(inputs.min_width, help_menu_width),
                    [&](ui::Ui& menu) { help_menu_frame(menu, inputs, choice); });
    // The choice is a local of this frame, so a click is carried out once and not repeated in the
    // next frame.
    if (choice)
        carry_out(app, *choice);
}

void open_start_guide(App& app) {
    if (auto opened = help_doc::open_guide(
            "start", [&app](const std::string& address) { return app.open_with_shell(address); });
        !opened)
        help_doc::report_failure(opened.error());
}

} // namespace zevo::header
