// The body of the settings' "Guide & support" card: the built-in guide and
// its topics, the problem report, the diagnostics file and the licences,
// and between the last two rows the banner of a crash report the user has
// not seen yet. Every control acts at once; the answers go to the status
// line, and files and folders are handed to the desktop through the App.
#pragma once

#include <array>
#include <functional>
#include <span>
#include <string_view>

namespace zevo {
class App;
}
namespace zevo::ui {
class Ui;
}

namespace zevo::settings_pages {

// A section of the built-in guide, as a link of the card.
struct GuideTopic {
    std::string_view label; // English, translated where shown
    std::string_view anchor;
};

// The topics the card links to, in their order.
extern const std::array<GuideTopic, 8> guide_topic_list;

// Five card rows (the guide, its topics, the problem report, the
// diagnostics, the program's name and `version` with the licences) and,
// while a crash report waits, its banner before the last row.
void guide_support_card(ui::Ui& ui, App& app, std::string_view version);

// Puts a card row's controls at the right end of its content column.
void at_right_end(ui::Ui& cell, const std::function<void(ui::Ui&)>& body);

// The rows' contents, each in its row's content column.
void open_guide_button(ui::Ui& ui, App& app);
// The topic links, wrapped in the column.
void guide_topics(ui::Ui& ui, App& app);
void guide_topic_links(ui::Ui& ui, App& app, std::span<const GuideTopic> topics);
void save_diagnostics_button(ui::Ui& ui, App& app);
void licences_button(ui::Ui& ui, App& app);

} // namespace zevo::settings_pages

namespace zevo::support {

// "Report a problem…", which opens the report window.
void open_report_button(ui::Ui& ui, App& app);

} // namespace zevo::support
