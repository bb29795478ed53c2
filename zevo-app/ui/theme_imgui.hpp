// Puts the program's look into a UI context: the process-wide light flag,
// the context's style, and the few toolkit style fields that the toolkit's
// own text editor and colour picker read.
#pragma once

#include "zevo-app/ui/style.hpp"
#include "zevo-app/ui/theme.hpp"

struct ImGuiStyle;

namespace zevo::ui {
class Ctx;
}

namespace zevo::theme {

// Sets IS_LIGHT, makes the table's style the context's and the current one,
// and fills the toolkit's style from it.
void install_style(ui::Ctx& ctx, const Theme& table);

// Called at the start of every pass: installs the mode's table (0 dark,
// 1 light, 2 the desktop's choice, dark without an answer) when the look
// changed or the toolkit's style is of the other brightness.
void apply(ui::Ctx& ctx, int mode);

// Whether a toolkit style is a dark one (its window fill is dark).
bool style_is_dark(const ImGuiStyle& style);

// The style values last installed.
const ui::Style& current_style();

// The toolkit style for a set of values, on top of the toolkit's standard
// dark or light set.
void fill_imgui_style(const ui::Style& values, ImGuiStyle& style);

} // namespace zevo::theme
