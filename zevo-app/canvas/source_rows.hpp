// The layout pieces that the Sources panel, the source editor and the
// camera's rows share: a row whose items sit on its middle, the editor's
// hints, and the spaced rule between the panel's parts.
#pragma once

#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"

#include <string_view>

namespace zevo::sources_panel {

// A setting that still lacks its file, address or window.
inline constexpr theme::Color32 amber{230, 170, 90, 255};

// A row laid out left to right with its items centred on its height.
void row(ui::Ui& ui, const ui::Ui::Body& body);

// Wrapped text in the readable dimmed colour: a hint at 14 points, a small
// hint at 12.
void hint(ui::Ui& ui, std::string_view text);
void small_hint(ui::Ui& ui, std::string_view text);

// A thin rule with 3 points of space above and below it.
void spaced_separator(ui::Ui& ui);

} // namespace zevo::sources_panel
