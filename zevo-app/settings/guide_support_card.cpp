/*
 * Draws the rows that lead a user to help: the guide and its sections, a report to support, a
 * diagnostics file and the licences. guide_support_card lays the rows out and gives each content
 * column to a small function that draws its controls and acts on a click in the same frame. Guide
 * links go through open_guide_at, which has the App open the address and puts an error in the
 * status line. While a crash report is pending, crash_banner adds its banner before the last row.
 */
#include "zevo-app/settings/guide_support_card.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/net/guide.hpp"
#include "zevo-app/settings/diagnostics.hpp"
#include "zevo-app/settings/settings_pages/metrics.hpp"
#include "zevo-app/settings/support.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/shell/openers.hpp"
#include "zevo-app/ui/tooltip.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui2/rows.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/notices.hpp"

#include <fmt/format.h>

#include <filesystem>
#include <string>

namespace zevo::settings_pages {

namespace {

// Both are indices that text_link looks up in the ui5 palette when it draws, not colour values.
constexpr std::size_t link_colour = 13;
constexpr std::size_t muted_colour = 10;

// The caps of the rows' content columns, in row order.
constexpr float guide_cap = 150;
// This column holds several links side by side, hence a wider cap than the columns that hold one
// button.
constexpr float topics_cap = 440;
constexpr float report_cap = 170;
constexpr float diagnostics_cap = 170;
constexpr float about_cap = 190;

// A text that acts on a click, without a frame.
ui::Response text_link(ui::Ui& ui, std::string_view english, std::size_t colour, ui::WidgetRole role) {
    // The English text is the lookup key and is translated here on each draw, so callers pass it
    // untranslated.
    return ui::text_block(ui, i18n::tr(english), "inter-semibold", 13, ui5::palette(colour), false,
                          ui::Sense::click_only(), role);
}

// The guide at `anchor`, opened through the App; a failure is the answer.
void open_guide_at(App& app, std::string_view anchor) {
    // The address comes from help_doc; the callback only hands it to the shell and returns the
    // shell's answer, from which the guide code can tell whether it opened.
    auto opened = help_doc::open_guide(
        anchor, [&app](const std::string& address) { return app.open_with_shell(address); });
    if (!opened)
        app.set_status(opened.error());
}

// The banner of a crash report the user has not seen yet, and "Dismiss",
// which stops it from being offered again.
void crash_banner(ui::Ui& ui, App& app, const std::string& report) {
    ui.add_space(12);
    if (ui5::notice_banner(ui, ui5::NoticeKind::Warning, "warning",
                           i18n::tr("The app closed unexpectedly last time."),
                           i18n::tr("A crash report was saved."), i18n::tr("Show the report"))) {
        // The desktop's opener has no "select this file": the report's
        // folder opens instead. Whether it did is not the user's concern.
        (void)app.open_with_shell(std::filesystem::path(report).parent_path().string());
    }
    ui.add_space(6);
    // Muted and frameless, so it weighs less than the banner's own button above it.
    const ui::Response dismiss = text_link(ui, i18n::key("Dismiss"), muted_colour, ui::WidgetRole::Button);
    ui::on_hover_text(dismiss, i18n::tr("Stops this banner from reappearing. The file itself is kept."));
    if (dismiss.clicked)
        app.dismiss_dll_crash();
}

} // namespace

// Lays the body out from the right edge leftwards, so in a body with several controls the first
// one drawn ends up rightmost.
void at_right_end(ui::Ui& cell, const std::function<void(ui::Ui&)>& body) {
    cell.with_layout(ui::Layout::right_to_left(ui::Align::Center), body);
}

// The labels stay English keys, so the table holds no language and text_link can translate on each
// draw. The anchors are never translated: they go to the guide as they are. The header declares
// the same size of 8, so adding a topic means changing the number in both places.
const std::array<GuideTopic, 8> guide_topic_list = {{
    {i18n::key("Getting live"), "start"},
    {i18n::key("Scenes and sources"), "scenes"},
    {i18n::key("Split screen"), "split"},
    {i18n::key("Name cards"), "lowerthirds"},
    {i18n::key("Break screens"), "away"},
    {i18n::key("Keyboard shortcuts"), "hotkeys"},
    {i18n::key("Phone remote"), "remote"},
    {i18n::key("Troubleshooting"), "trouble"},
}};

// Each row body draws into the cell it is handed, not into `ui`; drawing into `ui` would put the
// control outside the row's content column.
void guide_support_card(ui::Ui& ui, App& app, std::string_view version) {
    ui2_widgets::card_row(ui, i18n::tr("Guide"),
                          i18n::tr("Opens in your browser. It works offline and can sit on a second screen "
                                   "while you work."),
                          guide_cap, [&](ui::Ui& cell) { open_guide_button(cell, app); });
    ui2_widgets::card_row(ui, i18n::tr("Jump straight to"), "", topics_cap,
                          [&](ui::Ui& cell) { guide_topics(cell, app); });
    ui2_widgets::card_row(
        ui, i18n::tr("Report a problem"),
        i18n::tr("A note to support with the diagnostics attached; the form says what is sent"), report_cap,
        [&](ui::Ui& cell) { support::open_report_button(cell, app); });
    ui2_widgets::card_row(ui, i18n::tr("Diagnostics"),
                          i18n::tr("A file with versions and device state, no pictures and no personal "
                                   "content, to attach to a message"),
                          diagnostics_cap, [&](ui::Ui& cell) { save_diagnostics_button(cell, app); });
    // A copy: "Dismiss" empties the App's field while the banner draws.
    if (const std::optional<std::string> report = app.pending_dll_crash())
        crash_banner(ui, app, *report);
    // The program's name and version read the same in every language.
    ui2_widgets::card_row(ui, fmt::format("Zevo Studio {}", version),
                          i18n::tr("Built on open-source components"), about_cap,
                          [&](ui::Ui& cell) { licences_button(cell, app); });
}

// Uses the same anchor as the "Getting live" topic, so this button and the first link below it
// lead to the same place.
void open_guide_button(ui::Ui& ui, App& app) {
    at_right_end(ui, [&](ui::Ui& end) {
        if (ui5::button(end, i18n::tr("Open the guide"), ui5::ButtonKind::Primary, button_height).clicked)
            open_guide_at(app, "start");
    });
}

void guide_topics(ui::Ui& ui, App& app) {
    guide_topic_links(ui, app, guide_topic_list);
}

// Takes a span so that a caller can show a different set of topics; guide_topics passes the whole
// list.
void guide_topic_links(ui::Ui& ui, App& app, std::span<const GuideTopic> topics) {
    ui.with_layout(ui::Layout::left_to_right().with_main_wrap(true), [&](ui::Ui& flow) {
        ui::Style& style = flow.style_mut();
        style.item_spacing_x = 14;
        style.item_spacing_y = 6;
        // A click is handled inside the loop without leaving it, so the remaining links are still
        // drawn and the row keeps its shape in that frame.
        for (const GuideTopic& topic : topics)
            if (text_link(flow, topic.label, link_colour, ui::WidgetRole::Link).clicked)
                open_guide_at(app, topic.anchor);
    });
}

void save_diagnostics_button(ui::Ui& ui, App& app) {
    // The button keeps no state between frames: the frame that sees the click runs the save and
    // reports on it.
    at_right_end(ui, [&](ui::Ui& end) {
        if (ui5::button(end, i18n::tr("Save diagnostics…"), ui5::ButtonKind::Secondary, button_height)
                .clicked)
            support::save_diagnostics_and_tell(app, end.ctx());
    });
}

void licences_button(ui::Ui& ui, App& app) {
    at_right_end(ui, [&](ui::Ui& end) {
        // Returning early on frames without a click means the licences file is looked for only
        // when it is wanted.
        if (!ui5::button(end, i18n::tr("Open-source licences"), ui5::ButtonKind::Secondary, button_height)
                 .clicked)
            return;
        // The search starts at the program's directory and gives an empty result when there is no
        // such file; that case goes to the status line. When the file is there, the shell's answer
        // is dropped on purpose.
        if (const auto file = app_paths::third_party_licenses(app.program_dir()))
            (void)app.open_with_shell(file->string());
        else
            app.set_status(std::string(
                i18n::tr("Not found next to this build — it ships alongside the installed application.")));
    });
}

} // namespace zevo::settings_pages

namespace zevo::support {

// Borrows the settings pages' right alignment and button height, so that the button lines up with
// those of the card's other rows.
void open_report_button(ui::Ui& ui, App& app) {
    settings_pages::at_right_end(ui, [&](ui::Ui& end) {
        if (ui5::button(end, i18n::tr("Report a problem…"), ui5::ButtonKind::Primary,
                        settings_pages::button_height)
                .clicked)
            open_report_window(app);
    });
}

} // namespace zevo::support
