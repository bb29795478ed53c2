/*
 * Edits one box of the active scene's split screen in place. slot_entry gathers the sources, the
 * fonts, the current source and a changed flag into SlotPanelInputs and passes them to slot_scope,
 * while slot_panel spreads the content, rectangle and caption rows over the three targets. The
 * rows share the current source and the flag by reference, so a pick in one is seen by those after
 * it. Boxes are looked up by index again before each write instead of being held by pointer across
 * rows.
 */
#include "zevo-app/palette/slot_panel.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/palette/rect_rows.hpp"
#include "zevo-app/palette/room_rows.hpp"
#include "zevo-app/palette/rows.hpp"
#include "zevo-app/palette/sections.hpp"
#include "zevo-app/palette/source_rows.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/combo.hpp"
#include "zevo-app/ui/menu.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/combo_chevron.hpp"
#include "zevo-core/config/app_config.hpp"

#include <tuple>
#include <vector>

namespace zevo::palette {

namespace {

using ui2_widgets::SegmentOption;

void content(const SlotPanelInputs& in, ui::Ui& ui) {
    column_heading(ui, i18n::key("CONTENT"));
    // Stays "Empty" when the box has no source, and also when its id is not among the choices.
    std::string_view closed = i18n::tr("Empty");
    for (const SourceChoice& choice : in.sources)
        if (in.current && choice.first == *in.current) {
            closed = choice.second;
            break;
        }
    // The combo only records the pick here; it is applied below, once the row is finished and the
    // box has been looked up again.
    std::optional<std::uint64_t> chosen;
    field_row(ui, i18n::key("Shows"), [&](ui::Ui& row) {
        return slot_source_combo(row, closed, in.box, in.sources, in.current, chosen);
    });
    if (chosen) {
        if (Slot* slot = slot_at(in.app, in.box)) {
            // The box and `in.current` are set together, so content_fields below already draws the
            // rows of the new source. If the box is gone, neither changes.
            slot->source_id = chosen;
            in.current = chosen;
            in.changed = true;
        }
    }
    in.changed = content_fields(in.app, ui, in.current, "slot") || in.changed;
    // The numbers are cast to Fit, and those of `shapes` below to SlotShape, so both lists must
    // follow their enum's values.
    static constexpr std::array<SegmentOption, 3> fits{SegmentOption{0, "Fill"}, SegmentOption{1, "Fit"},
                                                       SegmentOption{2, "Stretch"}};
    static constexpr std::array<SegmentOption, 3> shapes{
        SegmentOption{0, "Rectangle"}, SegmentOption{1, "Circle"}, SegmentOption{2, "Squircle"}};
    in.changed = field_row(ui, i18n::key("Fill"),
                           [&](ui::Ui& row) {
                               // With no box the || stops before the segmented control is drawn,
                               // and the 0 in `value` is never written anywhere.
                               Slot* slot = slot_at(in.app, in.box);
                               auto value = slot ? static_cast<std::uint8_t>(slot->fit) : std::uint8_t{0};
                               if (!slot || !ui2_widgets::segmented(row, value, fits))
                                   return false;
                               slot->fit = static_cast<Fit>(value);
                               return true;
                           }) ||
                 in.changed;
    in.changed = field_row(ui, i18n::key("Shape"),
                           [&](ui::Ui& row) {
                               Slot* slot = slot_at(in.app, in.box);
                               auto value = slot ? static_cast<std::uint8_t>(slot->shape) : std::uint8_t{0};
                               if (!slot || !ui2_widgets::segmented(row, value, shapes))
                                   return false;
                               slot->shape = static_cast<SlotShape>(value);
                               return true;
                           }) ||
                 in.changed;
}

void position_and_size(const SlotPanelInputs& in, ui::Ui& ui) {
    column_heading(ui, i18n::key("POSITION & SIZE"));
    const Slot* slot = slot_at(in.app, in.box);
    if (!slot)
        return;
    // The rows edit a copy, which is written back only after an edit and a second lookup, so the
    // pointer from before the rows is not used for writing.
    LayerRect rect = slot->rect;
    bool edited = false;
    ui.push_id(std::tuple<std::string_view, std::size_t>{"slot-rect", in.box},
               [&](ui::Ui& scoped) { rect_rows(scoped, rect, edited); });
    if (!edited)
        return;
    if (Slot* still = slot_at(in.app, in.box)) {
        still->rect = rect;
        in.changed = true;
    }
}

} // namespace

// Returns a pointer into the scene's own list, valid until that list changes. The index is checked
// against the current size on each call, which makes it fit for an index kept from earlier in the
// frame.
Slot* slot_at(App& app, std::size_t box) {
    Profile& scene = app.config_mut().active_profile_mut();
    if (!scene.dual || box >= scene.dual->slots.size())
        return nullptr;
    return &scene.dual->slots[box];
}

bool slot_source_combo(ui::Ui& ui, std::string_view closed, std::size_t box, std::span<const SourceChoice> sources,
                       std::optional<std::uint64_t> current, std::optional<std::uint64_t>& chosen) {
    ui::ComboSetup setup = ui5::chevron_combo();
    setup.label = std::string(i18n::tr("Shows"));
    setup.width = ui.available_size().x;
    bool picked = false;
    ui::combo_box(ui, ui.id().with("palette-slot-source", box), closed, setup, [&](ui::Ui& list) {
        // `current` is tested before it is read, so a box without a source marks no row as
        // selected.
        for (const SourceChoice& choice : sources)
            if (ui::selectable_row(list, current && *current == choice.first, choice.second).clicked) {
                chosen = choice.first;
                picked = true;
            }
    });
    return picked;
}

// The indices follow Target: 0 is Basics, 1 is PositionSize and 2 is MoreOptions, which puts the
// captions under "More options" in the inspector.
void slot_panel(const SlotPanelInputs& in, const std::array<ui::Ui*, 3>& targets) {
    content(in, *targets[0]);
    position_and_size(in, *targets[1]);
    slot_captions(in, *targets[2]);
}

bool slot_entry(App& app, ui::Ui& ui, std::size_t box) {
    const Slot* slot = slot_at(app, box);
    if (!slot)
        return false;
    // A copy for this frame. The editor updates it through the inputs, and room_fields at the end
    // then gets the source picked in this frame.
    std::optional<std::uint64_t> current = slot->source_id;
    std::vector<SourceChoice> sources;
    for (const NamedSource& source : app.config().sources.sources)
        sources.emplace_back(source.id, source.display_label());
    // Kept in a local, like `sources`, because the inputs hold just spans over both and they must
    // outlive the slot_scope call.
    const std::vector<InstalledFont> fonts = app.installed_fonts();
    bool changed = false;
    const SlotPanelInputs inputs{app, box, sources, current, changed, fonts};
    // slot_scope runs first and `changed` is read after it, so edits reported through the
    // reference count as well as its return value.
    changed = slot_scope(ui, inputs) || changed;
    // Below every open section's rows, and once below the columns.
    room_fields(app, ui, current);
    return changed;
}

} // namespace zevo::palette
