// The confirmation dialog of the main window's pass: whoever wants a
// question sets the App's pending confirmation; the pass draws it over a
// backdrop in the topmost layer, reads the answer of that pass (Enter,
// Escape or a button) and carries out the action in the same pass.
#pragma once

#include "zevo-app/app/confirm.hpp"
#include "zevo-app/ui/id.hpp"
#include "zevo-app/window/dialogs.hpp"

#include <optional>
#include <string_view>

namespace zevo {
class App;
}
namespace zevo::ui {
class Ctx;
class WindowLink;
} // namespace zevo::ui

namespace zevo::window {

// What a kind asks, in English (translated when drawn).
struct ConfirmTexts {
    std::string_view title;
    std::string_view body;
    std::string_view confirm;
    // The third button's label, for the kinds that offer one.
    std::optional<std::string_view> alternative{};
    bool danger = false;
};
ConfirmTexts kind_texts(ConfirmKind kind);

// The keys and the buttons of one pass, as the dialog read them.
struct ConfirmInput {
    // An Enter press no button of the dialog took (a focused button takes
    // it as its click); a held key's repeats do not count.
    bool enter = false;
    bool escape = false;
    std::optional<dialogs::ConfirmChoice> button{};
};
// The answer of a pass, strongest first: Enter confirms, else Escape
// cancels, else the button's choice; none keeps the dialog open.
std::optional<dialogs::ConfirmChoice> answer_of(const ConfirmInput& input);

// Closes the dialog and does what the answer asks: the kind's action on
// Confirm, hiding the element or minimising the window on Alternative.
void carry_out(App& app, ui::WindowLink& window, const PendingConfirm& pending,
               dialogs::ConfirmChoice choice);

// The dialog's area; its backdrop is ui2_widgets::backdrop_id of it.
ui::Id confirm_dialog_id();

// Step 23 of the pass: the open confirmation, its answer and its action.
void confirmation_dialog(App& app, ui::Ctx& ctx);

} // namespace zevo::window
