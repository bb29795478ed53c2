// The split-screen editor: the arrangement picker, a section per box and
// the backdrop, all editing one working copy per frame.
#include "zevo-app/scenes/dual_tab.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/combo.hpp"
#include "zevo-app/ui/contrast.hpp"
#include "zevo-app/ui/menu.hpp"
#include "zevo-app/ui/popup.hpp"
#include "zevo-app/ui/tooltip.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui2/colour_row.hpp"
#include "zevo-app/ui2/field_row.hpp"
#include "zevo-app/ui2/labels.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/arrangements.hpp"

#include <string>
#include <vector>

namespace zevo::dual_tab {

namespace {

constexpr float arrangement_width = 280;

} // namespace

void split_editor(App& app, ui::Ui& ui) {
    const Profile& scene = app.config().active_profile_ref();
    if (!scene.dual)
        return;
    // The frame starts from the scene as it stands; every control edits
    // the working copy, which goes back once at the end.
    const SplitScreen start = *scene.dual;
    const SplitArrangement detected = start.detect_arrangement();
    const std::vector<std::string> titles =
        layout::slot_labels(detected == custom_arrangement ? SplitArrangement{0} : detected);
    SplitScreen working = start;
    bool changed = false;

    ui2_widgets::help_button(ui, "split");

    bool list_open = false;
    ui2_widgets::field_row(ui, i18n::tr("Arrangement"), [&](ui::Ui& row) {
        // The editors' lists and sections are keyed by their own texts, not
        // by where they sit, so that checks from outside find them by id;
        // a window shows one Source card.
        const ui::Id combo_id = ui::Id::root("dual-layout");
        ui::ComboSetup setup;
        setup.label = std::string(i18n::tr("Arrangement"));
        setup.width = arrangement_width;
        const ui::Response combo =
            ui::combo_box(row, combo_id, arrangement_face(start), setup, [&](ui::Ui& list) {
                for (SplitArrangement a = 0; a < arrangement_count; ++a) {
                    const bool current = a == detected;
                    // The arrangement in force again would only rebuild the
                    // same boxes.
                    if (ui::selectable_row(list, current, i18n::tr(layout::arrangement_name(a))).clicked &&
                        !current) {
                        working = SplitScreen::with_arrangement(a, start);
                        changed = true;
                    }
                }
            });
        ui::on_hover_text(
            combo, i18n::tr("A ready-made arrangement. Picking one keeps whatever is already in each box."));
        list_open = ui::is_popup_open(row.ctx(), combo_id.with("list"));
        sources_button(app, row);
    });
    // Said while the user looks at the list, before a smaller arrangement
    // takes boxes away.
    if (list_open && arrangement_drops_sources(start))
        ui5::warning_label(ui, i18n::tr("Fewer boxes than sources — the ones on the right will be dropped."));
    ui.add_space(4);

    const std::vector<LibraryEntry> library = library_entries(app.config().sources);
    const bool advanced = app.config().advanced;
    for (std::size_t i = 0; i < working.slots.size(); ++i) {
        ui::collapsing(
            ui, ui.id().with("dual-slot-" + std::to_string(i)), box_title(titles, i), i == 0,
            [&](ui::Ui& body) {
                box_editor({working.slots[i], i, changed, library, app.installed_fonts(), advanced}, body);
            });
    }

    ui2_widgets::field_row(ui, i18n::tr("Behind them"), [&](ui::Ui& row) {
        if (ui2_widgets::colour_row(row, "split-backdrop", working.backdrop))
            changed = true;
    });

    if (!changed)
        return;
    app.push_undo("split");
    app.config_mut().active_profile_mut().dual = std::move(working);
    app.publish_scene();
}

} // namespace zevo::dual_tab
