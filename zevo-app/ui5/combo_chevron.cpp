/*
 * Paints a combo box's arrow as a chevron icon and puts that painter into a combo setup, for the
 * combo to call with its slot, look and open state.
 */
#include "zevo-app/ui5/combo_chevron.hpp"

#include "zevo-app/ui/icons.hpp"
#include "zevo-app/ui/style.hpp"

#include <utility>

namespace zevo::ui5 {

namespace {

constexpr float icon_size = 16.0f;

} // namespace

void combo_chevron(ui::Ui& ui, const ui::Rect& slot, const ui::WidgetLook& look, bool open, bool /*above*/) {
    const ui::Rect square = ui::Rect::from_center_size(slot.center(), {icon_size, icon_size});
    icons::paint_icon(ui, square, open ? "chevup" : "chevdown", icon_size, look.text);
}

ui::ComboSetup chevron_combo(ui::ComboSetup setup) {
    // Replaces an arrow already in the setup and leaves its other fields alone.
    setup.arrow = combo_chevron;
    return setup;
}

} // namespace zevo::ui5
