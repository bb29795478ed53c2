#include "zevo-app/ui2/small_widgets.hpp"

#include "zevo-app/ui/ui.hpp"

#include <string_view>

namespace zevo::ui2_widgets {

void apply_dialog_style(ui::Ui& ui) {
    ui::Style& style = ui.style_mut();
    style.item_spacing_x = 6;
    style.item_spacing_y = 5;
    style.button_padding_x = 10;
    style.button_padding_y = 4;
    style.interact_x = 52;
    style.interact_y = 26;
    for (ui::TextStyle& text : style.text_styles) {
        if (text.name == "Small" || text.name == "Body" || text.name == "Button") {
            text.family = ui::FontFamily::Proportional;
            text.size = 13;
        }
    }
}

bool percent_slider(ui::Ui& ui, float& value, ui::Range range) {
    double percent = static_cast<double>(value) * 100.0;
    const ui::Response r =
        ui::slider(ui, ui.next_auto_id(), percent, {range.min * 100.0, range.max * 100.0}, "%", 1);
    // Written back only on a change, so a value between two shown steps
    // stays exactly as the caller stored it.
    if (!r.changed)
        return false;
    value = static_cast<float>(percent / 100.0);
    return true;
}

} // namespace zevo::ui2_widgets
