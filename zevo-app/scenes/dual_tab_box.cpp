// The editor of one split-screen box and of its two captions.
#include "zevo-app/scenes/dual_tab.hpp"

#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/combo.hpp"
#include "zevo-app/ui/contrast.hpp"
#include "zevo-app/ui/guide_link.hpp"
#include "zevo-app/ui/menu.hpp"
#include "zevo-app/ui/tooltip.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui2/field_row.hpp"
#include "zevo-app/ui2/rows.hpp"
#include "zevo-app/ui2/segmented.hpp"
#include "zevo-app/ui2/small_widgets.hpp"
#include "zevo-app/ui2/text_field.hpp"
#include "zevo-app/ui2/ui5_parts.hpp"

#include <array>
#include <string>
#include <tuple>

namespace zevo::dual_tab {

namespace {

// One label column for the rows that use group_box here, so the controls of Shows, Position, Size,
// Fit and Shape start at the same place.
constexpr float group_label_width = 148;
constexpr float picker_width = 220;
constexpr float align_width = 110;
constexpr float percent_width = 104;

// The place in this list is the numeric value of Fit: fit_picker casts slot.fit to an index and
// casts a picked row's index back. The order must follow the enumerators, or a pick stores another
// fit than the one it names.
constexpr std::array<std::string_view, 3> fit_labels = {
    i18n::key("Fill the box, cropping the overflow"),
    i18n::key("Fit inside the box, showing all of it"),
    i18n::key("Stretch to the box"),
};
// Indexed by the numeric value of CaptionAlign in the same way, so index 1 has to stay "Centre":
// caption_field falls back to it.
constexpr std::array<std::string_view, 3> align_labels = {i18n::key("Left"), i18n::key("Centre"),
                                                          i18n::key("Right")};

// Sliders of this row take the editors' width.
void percent_width_for(ui::Ui& row) {
    // This has to run before the row's sliders are drawn, since they take their width from the
    // style as it is then.
    row.style_mut().slider_width = percent_width;
}

// The "Shows" picker: nothing, or one entry of the library.
void source_picker(const BoxEditing& box, ui::Ui& cell) {
    Slot& slot = box.slot;
    // Stays null both for a box without a source and for one whose id is no longer in the library.
    // Either way the closed picker reads "Nothing chosen".
    const LibraryEntry* shown = nullptr;
    for (const LibraryEntry& entry : box.library)
        if (slot.source_id == entry.first) {
            shown = &entry;
            break;
        }
    const std::string_view nothing = i18n::tr("Nothing chosen");
    ui::ComboSetup setup;
    setup.label = std::string(i18n::tr("Shows"));
    setup.width = picker_width;
    // A root id does not take in the section around it, so the box index has to be part of the
    // text. Without it the pickers of two boxes would share one id. Box 0 gets "dual-src-0".
    ui::combo_box(cell, ui::Id::root("dual-src-" + std::to_string(box.index)),
                  shown ? std::string_view(shown->second) : nothing, setup, [&](ui::Ui& list) {
                      // Any pick counts, the one already chosen too.
                      if (ui::selectable_row(list, !slot.source_id, nothing).clicked) {
                          // Also clears an id whose entry is gone. box_editor tests source_id
                          // after this picker has run, so its empty-box message can appear in the
                          // same frame.
                          slot.source_id.reset();
                          box.changed = true;
                      }
                      // While the slot holds the id of a deleted entry no row is highlighted: the
                      // id is set, so the "nothing" row is off, and no entry equals it.
                      for (const LibraryEntry& entry : box.library)
                          if (ui::selectable_row(list, slot.source_id == entry.first, entry.second).clicked) {
                              slot.source_id = entry.first;
                              box.changed = true;
                          }
                  });
}

void fit_picker(const BoxEditing& box, ui::Ui& cell) {
    Slot& slot = box.slot;
    // A value beyond the list, say 7, shows the first label on the closed face and highlights no
    // row. The slot keeps that value until the user picks a row.
    const auto current = static_cast<std::size_t>(slot.fit);
    ui::ComboSetup setup;
    setup.label = std::string(i18n::tr("Fit"));
    setup.width = picker_width;
    ui::combo_box(cell, ui::Id::root("dual-fit-" + std::to_string(box.index)),
                  i18n::tr(fit_labels[current < fit_labels.size() ? current : 0]), setup, [&](ui::Ui& list) {
                      for (std::size_t f = 0; f < fit_labels.size(); ++f)
                          if (ui::selectable_row(list, f == current, i18n::tr(fit_labels[f])).clicked) {
                              slot.fit = static_cast<Fit>(f);
                              box.changed = true;
                          }
                  });
}

// The shape pills; a Squircle matches neither, so neither shows picked.
void shape_row(const BoxEditing& box, ui::Ui& ui) {
    Slot& slot = box.slot;
    ui2_widgets::group_box(ui, i18n::tr("Shape"), group_label_width, [&](ui::Ui& cell) {
        // The pills edit a copy of the shape's number, which goes back when they report a pick.
        // Drawing the row therefore leaves a Squircle as it is.
        std::uint8_t value = static_cast<std::uint8_t>(slot.shape);
        const std::array<ui2_widgets::SegmentOption, 2> options = {{
            {static_cast<std::uint8_t>(SlotShape::Rectangle), i18n::tr("Rectangle")},
            {static_cast<std::uint8_t>(SlotShape::Circle), i18n::tr("Circle")},
        }};
        if (ui2_widgets::segmented(cell, value, options)) {
            slot.shape = static_cast<SlotShape>(value);
            box.changed = true;
        }
    });
    // Read after the pills, so picking Circle can bring up the button below in the same frame.
    if (slot.shape != SlotShape::Circle)
        return;
    // A circle on a box that is not square on the frame is an oval.
    if (const std::optional<float> height = round_height(slot.rect)) {
        // For a box 0.3 wide the matching height is 0.3 × 16 / 9 ≈ 0.533: on a 1920 × 1080 frame
        // both sides are then 576 pixels.
        const ui::Response round = ui::button(ui, i18n::tr("Make it round"));
        ui::on_hover_text(round, i18n::tr("This box is not square on the frame, so the circle is an oval. "
                                          "This matches its height to its width."));
        if (round.clicked) {
            // The height alone changes; x, y and the width keep their values.
            slot.rect.h = *height;
            box.changed = true;
        }
    }
}

} // namespace

// Edits the slot in place and can only raise `changed`, which split_editor shares between the
// boxes of one frame. Resetting it here would lose an edit made in an earlier box.
void box_editor(const BoxEditing& box, ui::Ui& ui) {
    Slot& slot = box.slot;
    ui2_widgets::group_box(ui, i18n::tr("Shows"), group_label_width,
                           [&](ui::Ui& cell) { source_picker(box, cell); });
    // A box whose entry was deleted reads "Nothing chosen" but still holds
    // the id, so it gets no message.
    if (!slot.source_id)
        ui5::info_label(ui, i18n::tr("Nothing in this box yet."));

    // No limit keeps the box on the frame: it may start beyond the left or
    // top edge and reach past the others.
    ui2_widgets::group_box(ui, i18n::tr("Position"), group_label_width, [&](ui::Ui& cell) {
        percent_width_for(cell);
        // `|=` runs the slider even when `changed` is already true. A short-circuiting `||` would
        // skip drawing it in a frame where something before it was edited.
        box.changed |= ui2_widgets::percent_slider(cell, slot.rect.x, {-0.2, 1.0});
        box.changed |= ui2_widgets::percent_slider(cell, slot.rect.y, {-0.2, 1.0});
    });
    ui2_widgets::group_box(ui, i18n::tr("Size"), group_label_width, [&](ui::Ui& cell) {
        percent_width_for(cell);
        // The lower limit keeps a box from shrinking to nothing. Position and size are limited
        // separately, so x = 0.9 with a width of 0.5 is possible and ends at 1.4.
        box.changed |= ui2_widgets::percent_slider(cell, slot.rect.w, {0.02, 1.0});
        box.changed |= ui2_widgets::percent_slider(cell, slot.rect.h, {0.02, 1.0});
    });
    ui2_widgets::group_box(ui, i18n::tr("Fit"), group_label_width,
                           [&](ui::Ui& cell) { fit_picker(box, cell); });
    shape_row(box, ui);

    // The link goes into the first box's section so that it is not repeated in the sections of the
    // others.
    if (box.index == 0)
        ui.with_layout(ui::Layout::right_to_left(),
                       [](ui::Ui& row) { help_doc::learn_more_link(row, "captions"); });

    // Pointers, so that the loop edits the slot's own captions and not copies. The words stay
    // untranslated here because they also go into ids; the translation is made for the title
    // alone, and the ids are the same in every language.
    const std::array<std::pair<std::string_view, Caption*>, 2> captions = {{
        {i18n::key("Above"), &slot.above},
        {i18n::key("Below"), &slot.below},
    }};
    for (const auto& [word, caption] : captions) {
        const std::string section = "cap-" + std::to_string(box.index) + "-" + std::string(word);
        ui::collapsing(
            ui, ui.id().with(section), i18n::tr_fill("{} this box", i18n::tr(word)), caption->has_text(),
            [&](ui::Ui& body) {
                caption_field({box.index, word, *caption, box.changed, box.fonts, box.advanced}, body);
            });
    }
}

void caption_field(const CaptionEditing& editing, ui::Ui& ui) {
    Caption& caption = editing.caption;
    // Box 0's upper caption gives "cap-0-Above". The box number and the word together keep the
    // remembered state of one caption apart from that of the others.
    const std::string id_text = "cap-" + std::to_string(editing.box) + "-" + std::string(editing.word);
    const ui2_widgets::HintedFieldOutput field = ui2_widgets::hinted_text_field(
        ui,
        std::make_tuple(std::string_view("caption"), static_cast<std::uint64_t>(editing.box), editing.word),
        caption.text, ui2_widgets::field_setup::caption());
    ui::on_hover_text(field.response, i18n::tr("A line of text pinned to this box. It moves with the box, so "
                                               "it stays put when you rearrange."));
    // Comes before the early return below, so that emptying the field still counts as an edit and
    // reaches the scene.
    if (field.changed)
        editing.changed = true;
    // A caption without text is not drawn, so its placement and style wait
    // until it has some; they keep their values meanwhile.
    if (!caption.has_text())
        return;

    ui2_widgets::field_row(ui, i18n::tr("Across"), [&](ui::Ui& row) {
        // Used as an index into align_labels. A value outside the list reads "Centre" and
        // highlights no row, and it is kept until a pick replaces it.
        const auto current = static_cast<std::size_t>(caption.align);
        ui::ComboSetup setup;
        setup.label = std::string(i18n::tr("Across"));
        setup.width = align_width;
        ui::combo_box(
            row, ui::Id::root("cal-" + std::to_string(editing.box) + "-" + std::string(editing.word)),
            i18n::tr(align_labels[current < align_labels.size() ? current : 1]), setup, [&](ui::Ui& list) {
                for (std::size_t a = 0; a < align_labels.size(); ++a)
                    if (ui::selectable_row(list, a == current, i18n::tr(align_labels[a])).clicked) {
                        caption.align = static_cast<CaptionAlign>(a);
                        editing.changed = true;
                    }
            });
        ui::label(row, i18n::tr("Gap:"));
        percent_width_for(row);
        editing.changed |= ui2_widgets::percent_slider(row, caption.gap, {0.0, 0.15});
    });

    // The style rows live under the section's id salted with "style", so
    // that nothing they remember can land on what the section remembers.
    ui.push_id(id_text, [&](ui::Ui& section) {
        section.push_id("style", [&](ui::Ui& styled) {
            const ui5::TextStyleEdit edit =
                ui5::text_style_editor(styled, id_text, caption.style, editing.fonts, editing.advanced,
                                       ui2_widgets::text_style_rows());
            // The style editor reports a font change in a flag of its own. Both are tested because
            // split_editor throws its working copy away when `changed` is still false at the end
            // of the frame.
            if (edit.changed || edit.font_changed)
                editing.changed = true;
        });
    });
}

} // namespace zevo::dual_tab
