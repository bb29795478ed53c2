// Small fields that the editors share: the clock layer's time-zone
// drop-down.
#pragma once

#include <optional>
#include <string>

namespace zevo::ui {
class Ui;
}

namespace zevo::ui_fields {

// The combo "tz", `width` points wide, showing the zone or "(system local)"
// while closed; its list searches every zone. True in the frame a pick
// sets `zone` (none for the computer's own time); a pick closes the list.
bool timezone_combo(ui::Ui& ui, std::optional<std::string>& zone, float width);

} // namespace zevo::ui_fields
