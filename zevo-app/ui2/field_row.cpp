#include "zevo-app/ui2/field_row.hpp"

#include "zevo-app/ui2/rows.hpp"

namespace zevo::ui2_widgets {

// The field row is the group box with the fixed label cell: both pick the
// card row in a compact panel and the plain labelled row elsewhere.
void field_row(ui::Ui& ui, std::string_view label, const ui::Ui::Body& add_contents) {
    group_box(ui, label, field_label_width, add_contents);
}

} // namespace zevo::ui2_widgets
