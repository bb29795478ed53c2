// The ui2 rows that the ui5 kit's composite editors are drawn with. ui5 sits
// below ui2, so its text style editor and phone-link network block take
// their rows as callables; these are the program's own.
#pragma once

#include "zevo-app/ui5/settings_pieces.hpp"
#include "zevo-app/ui5/text_style_editor.hpp"

namespace zevo::ui2_widgets {

// The font combo, group box, colour row and panel-suited switch.
ui5::TextStyleRows text_style_rows();

// Card rows, the hint line and a card context that sets the rows' span and
// count while its body runs and puts both back afterwards.
ui5::NetworkRowParts network_row_parts();

} // namespace zevo::ui2_widgets
