// The Help menu's contents: Guide, Quick Start, a separator and Report a
// problem, and, while the settings ask for suggestions, four more entries
// marked "Suggested" that are shown disabled. The menu draws from a plain
// value of inputs and hands the entry chosen back to the Help button, which
// carries it out after the menu is drawn.
#pragma once

#include "zevo-app/net/support.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zevo {
class App;
}
namespace zevo::ui {
class Ui;
}

namespace zevo::header {

// Opens the guide at its start through the App's opener; a failure goes to
// the guide's failure slot, which the status line shows on the next frame.
void open_start_guide(App& app);

enum class HelpAction { Guide, QuickStart, ReportProblem };

// What the menu reads in a frame.
struct HelpMenuInputs {
    // The Help button's width less the popup frame's margins.
    float min_width = 0;
    // UiPrefs.suggested: the four suggested entries are shown.
    bool suggested = false;
    std::string_view version;
    // The support server's reachability, copied from the support state.
    support::ProbeStatus probe = support::ProbeStatus::Unknown;
};

// The menu is never narrower than this.
inline constexpr float help_menu_width = 376;

// One entry as shown: texts translated (and the version filled in), the
// icon, shortcut and badge as they stand. A separator has nothing else.
struct HelpRow {
    bool separator = false;
    std::string icon;
    std::string title;
    std::string detail;
    std::optional<std::string> shortcut;
    std::optional<std::string> badge;
    bool enabled = true;
    // What a click on it chooses; none for a disabled entry.
    std::optional<HelpAction> choice;
};

// The entries in order for these inputs.
std::vector<HelpRow> help_rows(bool suggested, std::string_view version, support::ProbeStatus probe);

// The entries top-down, touching, at least max(min_width, 376) wide; a click
// on an enabled entry stores its choice and closes the popup in the same
// frame. Clicks on disabled entries are ignored.
void help_menu_body(ui::Ui& ui, const HelpMenuInputs& inputs, std::optional<HelpAction>& choice);

// The popup's content: the body in a top-down layout whose entries take
// the full width.
void help_menu_frame(ui::Ui& ui, const HelpMenuInputs& inputs, std::optional<HelpAction>& choice);

} // namespace zevo::header
