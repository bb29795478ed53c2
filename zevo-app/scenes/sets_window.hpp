// The Scene sets window: every set with its scene count, switching to one,
// renaming, duplicating, exporting, deleting (after a backup) and reordering
// sets, a new set (empty or a copy of the set in use), a set imported from
// a file, and scenes from a file added to the set in use. Its controls only
// record what the user asked for, one action a frame (a later control
// replacing an earlier one); the host carries it out after drawing, and
// carry_out runs it without drawing too. The result line is the App's
// dialog feedback.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zevo {
class App;
struct PanelState;
} // namespace zevo

namespace zevo::theme {
struct Theme;
}

namespace zevo::ui {
class Ctx;
class Ui;
} // namespace zevo::ui

namespace zevo::sets_ui {

// What a control of the window asks for.
namespace action {
// A click on the name of a set that is not in use.
struct Switch {
    std::string name;
};
// A row's up or down button: positions in the list.
struct Move {
    std::size_t from = 0;
    std::size_t to = 0;
};
struct StartRename {
    std::string name;
};
// "Rename", or Enter in the rename field.
struct CommitRename {};
struct CancelRename {};
struct Duplicate {
    std::string name;
};
struct Export {
    std::string name;
};
// The delete button: the row asks first.
struct AskDelete {
    std::string name;
};
// "Delete" in the row that asks.
struct Delete {
    std::string name;
};
// "Keep it".
struct CancelDelete {};
// "Create", or Enter in the new-set field, with a name that is not blank.
struct Create {};
struct Import {};
struct AddScenes {};
} // namespace action

using SetsAction =
    std::variant<action::Switch, action::Move, action::StartRename, action::CommitRename,
                 action::CancelRename, action::Duplicate, action::Export, action::AskDelete, action::Delete,
                 action::CancelDelete, action::Create, action::Import, action::AddScenes>;

// One frame of the window: what it shows, gathered before drawing, the
// window's fields the controls edit in place, and what they asked for.
struct SetsWindowFrame {
    float width = 640;
    // The whole window's; the list scrolls in what the header and footer
    // leave of it.
    float height = 320;
    const theme::Theme* theme = nullptr;

    // The sets in order, the one in use and each set's scene count.
    std::vector<std::string> names;
    std::string active;
    std::vector<std::size_t> counts;
    // The result line: green when `ok`, red otherwise.
    struct Message {
        bool ok = true;
        std::string text;
    };
    std::optional<Message> message;

    // The App's window state: the new set's name and copy toggle, the
    // rename and delete in progress, the one-time focus request.
    PanelState* state = nullptr;

    bool close = false;
    std::optional<SetsAction> action;
};

// The frame's values from the App's settings and window state.
SetsWindowFrame gather(App& app);

// The window's body, top to bottom: header, the scrolling list, a line,
// the footer.
void sets_window(ui::Ui& ui, SetsWindowFrame& frame);

// Its pieces. The list: heading, explanation, a framed row per set, the
// "New set" heading with its row and copy toggle, the result line.
void sets_list(ui::Ui& ui, SetsWindowFrame& frame);
// The left part of set `index`'s row: the rename field while renaming it,
// else its name (a click on another set than the one in use switches) and
// its info line.
void set_row(ui::Ui& ui, SetsWindowFrame& frame, std::size_t index);
// The right part's six buttons, laid out from the right edge: delete,
// export, duplicate, rename, down, up.
void set_menu(ui::Ui& ui, SetsWindowFrame& frame, std::size_t index);
// A 32-point square with one icon; its hover text is its name. True on a
// click, which only an enabled one reports.
bool row_icon_button(ui::Ui& ui, std::string_view icon, std::string_view hover_text, bool enabled);
// From the right edge: "Rename", "Cancel".
void rename_buttons(ui::Ui& ui, SetsWindowFrame& frame);
// From the right edge: "Delete", "Keep it", then the question.
void delete_set_confirm(ui::Ui& ui, SetsWindowFrame& frame, std::size_t index);
// The new set's name field and "Create".
void new_set_row(ui::Ui& ui, SetsWindowFrame& frame);
// The footer: "Import a set…", "Add scenes from a file…" and, at the right
// end, "Done".
void import_rows(ui::Ui& ui, SetsWindowFrame& frame);

// Carries out one action on the App, with its result in the dialog
// feedback: green when it went through, red when it did not.
void carry_out(App& app, const SetsAction& action);

// Closes the window: the rename, the pending delete and the result line go;
// the new set's name and copy toggle stay.
void close_sets_window(App& app);

// While app.panels().sets_window_open is set, once per frame: the window,
// 640 wide and as tall as the screen less 80 (at least 320), over a
// backdrop; then the frame's action. Escape, unless a confirmation of the
// shell is pending, does one thing: cancels a rename, else a pending
// delete, else closes the window.
void show_sets_window(App& app, ui::Ctx& ctx);

} // namespace zevo::sets_ui
