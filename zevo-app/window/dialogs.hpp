// What goes inside the main window's two small dialogs, which share one
// look: a 40-point icon tile on the left, a title and a body to its right
// and a right-aligned row of 34-point buttons below. The confirmation asks
// before a destructive or disruptive action; the update dialog says that a
// newer version is ready or required and follows its installer. Whoever
// hosts a dialog hands in the texts every frame and reads the choice after
// the frame's drawing; nothing is kept here.
#pragma once

#include "zevo-app/ui/id.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zevo::theme {
struct Theme;
}
namespace zevo::ui {
class Ui;
}

namespace zevo::dialogs {

// The answer of the frame in which a button acted; none while none did.
enum class ConfirmChoice : std::uint8_t { Cancel = 0, Confirm = 1, Alternative = 2 };
enum class UpdateChoice : std::uint8_t { Later = 0, UpdateAndRestart = 1, Quit = 2 };

// The confirmation's texts column, exactly 384 points wide: the title in
// "inter-semibold" 18 (colour 8) over the wrapping body at 14 (colour 9).
// Title and body are English, translated here; a `title_argument` fills
// the translated title's first "{}" once, as it is (a name holding "{}"
// shows as typed).
void confirm_texts(ui::Ui& ui, std::string_view title, std::string_view body, const theme::Theme& theme,
                   std::optional<std::string_view> title_argument = std::nullopt);
// The tile ("stop" on the danger tint when `danger`, else "update" on the
// accent tint) and then confirm_texts.
void confirm_header(ui::Ui& ui, std::string_view title, std::string_view body, bool danger,
                    const theme::Theme& theme, std::optional<std::string_view> title_argument = std::nullopt);
// Right to left: the confirm button (Danger or Primary), "Cancel"
// (Secondary) and, only when a label is given, the alternative (Ghost).
// Labels are English. Writes `choice` in the frame a button acts.
void confirm_buttons(ui::Ui& ui, std::string_view confirm_label,
                     std::optional<std::string_view> alternative_label, bool danger,
                     std::optional<ConfirmChoice>& choice);
// The ids confirm_buttons gives its confirm, "Cancel" and alternative
// buttons when drawn in a Ui with the id `parent` (their paths end in
// "dialog-confirm", "dialog-cancel" and "dialog-alternative").
std::array<ui::Id, 3> confirm_button_ids(ui::Id parent);

// The update dialog's texts column, exactly 424 points wide: "Version {}
// is ready" (or "is required"), the body with this build's version, the
// release notes when they hold more than white space, and the last line of
// the installer's progress in the accent colour.
void update_texts(ui::Ui& ui, bool required, std::string_view version, std::string_view notes,
                  std::span<const std::string> progress, const theme::Theme& theme);
// The accent "update" tile and then update_texts.
void update_header(ui::Ui& ui, bool required, std::string_view version, std::string_view notes,
                   std::span<const std::string> progress, const theme::Theme& theme);
// Right to left: "Update and restart" (Primary) unless the installer runs
// (`busy`), then "Quit" when the update is required, else "Later"
// (Secondary). Writes `choice` in the frame a button acts.
void update_buttons(ui::Ui& ui, bool busy, bool required, std::optional<UpdateChoice>& choice);

} // namespace zevo::dialogs
