// What the settings pages' tests read back from a frame's paint log.
#pragma once

#include "zevo-app/ui/paint_log.hpp"

#include <string>
#include <string_view>

namespace zevo::testing {

// The painted text that is `start` or begins with it as its first line (a
// row's label and hint are one text); null when none is.
inline const ui::PaintCall* first_line_text(const ui::PaintLog& log, std::string_view start) {
    for (const ui::PaintCall& c : log.calls())
        if (c.kind == ui::PaintKind::Text &&
            (c.text == start || c.text.starts_with(std::string(start) + "\n")))
            return &c;
    return nullptr;
}

// The painted text that holds `part` (a banner's title and body are one
// text); null when none does.
inline const ui::PaintCall* text_containing(const ui::PaintLog& log, std::string_view part) {
    for (const ui::PaintCall& c : log.calls())
        if (c.kind == ui::PaintKind::Text && c.text.find(part) != std::string::npos)
            return &c;
    return nullptr;
}

} // namespace zevo::testing
