#include "zevo-app/ui2/ui_fields.hpp"

#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/combo.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/timezone_picker.hpp"
#include "zevo-app/ui5/combo_chevron.hpp"

namespace zevo::ui_fields {

bool timezone_combo(ui::Ui& ui, std::optional<std::string>& zone, float width) {
    bool changed = false;
    // A copy: a pick in the list replaces the zone before the button paints.
    const std::string closed = zone ? *zone : std::string(i18n::tr("(system local)"));
    ui::ComboSetup setup = ui5::chevron_combo();
    setup.width = width;
    ui::combo_box(ui, ui.id().with("tz"), closed, setup,
                  [&](ui::Ui& list) { timezone_picker::show_popup(list, zone, changed); });
    return changed;
}

} // namespace zevo::ui_fields
