// Puts the program's look into the UI toolkit's context and keeps the full
// style values for the program's own widgets.
#pragma once

#include "zevo-app/ui/theme.hpp"

struct ImGuiContext;
struct ImGuiStyle;

namespace zevo::theme {

// Sets IS_LIGHT, installs the table's colours, roundings and spacing into
// the context and makes the table's style the current one.
void install_style(ImGuiContext* context, const Theme& table);

// Called at the start of every pass: installs the mode's table when the
// look changed or the context's style is of the other brightness.
void apply(ImGuiContext* context, int mode);

// Whether a toolkit style is a dark one (its window fill is dark).
bool style_is_dark(const ImGuiStyle& style);

// The style values last installed.
const StyleValues& current_style();

// The toolkit style for a set of values, on top of `base`.
void fill_imgui_style(const StyleValues& values, ImGuiStyle& style);

} // namespace zevo::theme
