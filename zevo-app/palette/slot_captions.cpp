// The CAPTIONS column of the box editor: which of the box's two captions
// is edited, then its text, font, size, colour, the box behind the text,
// its alignment and its gap to the box. Every row looks the caption up
// again, so a box gone earlier in the frame is never written.
#include "zevo-app/palette/rows.hpp"
#include "zevo-app/palette/sections.hpp"
#include "zevo-app/palette/slot_panel.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/memory.hpp"
#include "zevo-app/ui/tooltip.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui2/colour_row.hpp"
#include "zevo-app/ui2/font_combo.hpp"
#include "zevo-app/ui2/small_widgets.hpp"
#include "zevo-app/ui2/text_field.hpp"
#include "zevo-app/ui5/toggles.hpp"
#include "zevo-core/config/app_config.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace zevo::palette {

namespace {

using ui2_widgets::SegmentOption;

// Kept as a key and translated where it is shown, because the toggle of the stacked layout and the
// check box of the column layout share the same tip.
constexpr std::string_view box_tip = i18n::key("Keeps the text readable over a busy picture");
// In pixels. Both layouts pass these two limits to their size slider, so a size set in one can be
// reached in the other.
constexpr float caption_size_min = 8;
constexpr float caption_size_max = 120;
// In percent, while the caption stores a fraction, so 10 here is a stored 0.1. The drag range in
// gap_number and the clamp in gap_fraction both read it, which keeps the control and the stored
// range in step.
constexpr double gap_max_percent = 10;
// Points kept free beside the size slider in the column layout: a row with 300 left gives a slider
// of 160, and below 210 the floor of 70 takes over.
constexpr float size_row_extras = 140;

// Built from a fixed root and not from the id of a Ui, so caption_side and slot_captions reach the
// same memory entry whichever Ui they are given. The key holds just the box index, so the same
// index in another scene shares the choice.
ui::Id side_id(std::size_t box) {
    return ui::Id::root("palette-cap-side").with(static_cast<std::uint64_t>(box));
}

// Names a caption by box index and side instead of by pointer, so it can be kept across rows and
// resolved again by caption_at. The word is an untranslated literal because it goes into widget
// ids, which must not change with the language.
struct Side {
    std::size_t box;
    bool below;
    std::string_view word;
};

// The pointer leads into the active scene's list of boxes, so use it within the row that asked for
// it and do not store it.
Caption* caption_at(App& app, const Side& side) {
    Slot* slot = slot_at(app, side.box);
    if (!slot)
        return nullptr;
    return side.below ? &slot->below : &slot->above;
}

using Salted = std::tuple<std::string_view, std::size_t, std::string_view>;

// A row whose control edits the caption, drawn without one when the caption
// is gone.
bool caption_row(App& app, const Side& side, ui::Ui& ui, std::string_view label,
                 const std::function<bool(ui::Ui&, Caption&)>& control) {
    // The lookup happens inside the row's callback, and the && keeps the control from running on a
    // null caption; a missing caption then counts as no change.
    return field_row(ui, label, [&](ui::Ui& row) {
        Caption* caption = caption_at(app, side);
        return caption && control(row, *caption);
    });
}

// Drags a percent copy and converts it back only when the control reports a change, so an
// untouched row never rewrites the stored fraction with a rounded one. A gap of 0.025 is shown as
// 2.5, and dragging it to 3.0 stores 0.03.
bool gap_number(ui::Ui& ui, Caption& caption, float width) {
    double shown = caption.gap * 100.0;
    ui::DragLook look;
    look.width = width;
    look.decimals = 1;
    const ui::Response r = ui::drag_value(ui, ui.id().with("palette-cap-gap"), shown, {0, gap_max_percent}, 0.1,
                                          "%", look);
    ui::on_hover_text(r, i18n::tr("Distance from the box's edge, as % of the frame height"));
    if (!r.changed)
        return false;
    // A value that is not finite leaves the old gap in place and is reported as no change.
    const std::optional<float> gap = gap_fraction(shown);
    if (!gap)
        return false;
    caption.gap = *gap;
    return true;
}

// The numbers are cast straight to and from CaptionAlign in align_choice, so they must match that
// enum's values.
constexpr std::array<SegmentOption, 3> aligns{SegmentOption{0, "Left"}, SegmentOption{1, "Centre"},
                                              SegmentOption{2, "Right"}};

bool align_choice(ui::Ui& ui, Caption& caption) {
    auto value = static_cast<std::uint8_t>(caption.align);
    if (!ui2_widgets::segmented(ui, value, aligns))
        return false;
    caption.align = static_cast<CaptionAlign>(value);
    return true;
}

// The inspector's layout, one control to a row, used while a section filter is set. It edits the
// same fields as column_rows, so a field added to one belongs in the other too.
bool stacked_rows(const SlotPanelInputs& in, const Side& side, ui::Ui& ui) {
    bool changed = caption_row(in.app, side, ui, i18n::key("Size"), [&](ui::Ui& row, Caption& c) {
        return px_slider(row, c.style.size_px, caption_size_min, caption_size_max);
    });
    // The row stands to the left of the || on purpose: with `changed` first, an edit in an earlier
    // row would short-circuit and this row would not be drawn in that frame. The rows below follow
    // the same order.
    changed = caption_row(in.app, side, ui, i18n::key("Colour"),
                          [&](ui::Ui& row, Caption& c) {
                              return ui2_widgets::colour_row(row, Salted{"palette-cap-colour", side.box, side.word},
                                                             c.style.color);
                          }) ||
              changed;
    // The toggle carries its own label and so is not wrapped in caption_row, which is why it needs
    // its own lookup and null test.
    if (Caption* caption = caption_at(in.app, side)) {
        const ui::Response box = ui5::toggle(ui, caption->style.background, i18n::tr("Box behind the text"));
        ui::on_hover_text(box, i18n::tr(box_tip));
        changed = box.changed || changed;
        // Tested after the toggle has run, so the colour and opacity rows appear or vanish in the
        // frame of the click.
        if (caption->style.background) {
            changed = caption_row(in.app, side, ui, i18n::key("Box colour"),
                                  [&](ui::Ui& row, Caption& c) {
                                      return ui2_widgets::colour_row(
                                          row, Salted{"palette-cap-bg", side.box, side.word}, c.style.background_color);
                                  }) ||
                      changed;
            changed = caption_row(in.app, side, ui, i18n::key("Opacity"),
                                  [&](ui::Ui& row, Caption& c) {
                                      row.style_mut().slider_width = row_slider_width(row.available_size().x, true);
                                      return ui2_widgets::percent_slider(row, c.style.background_opacity, {0, 1});
                                  }) ||
                      changed;
        }
    }
    changed = caption_row(in.app, side, ui, i18n::key("Align"), align_choice) || changed;
    changed = caption_row(in.app, side, ui, i18n::key("Gap"),
                          [&](ui::Ui& row, Caption& c) { return gap_number(row, c, 84); }) ||
              changed;
    return changed;
}

// The layout for the side by side columns. It packs the fields of stacked_rows into three rows:
// size with text colour, box with its colour and opacity, and alignment with gap.
bool column_rows(const SlotPanelInputs& in, const Side& side, ui::Ui& ui) {
    bool changed = caption_row(in.app, side, ui, i18n::key("Size"), [&](ui::Ui& row, Caption& c) {
        // Room for the slider's value box, its unit and the swatch after it.
        row.style_mut().slider_width = std::max(row.available_size().x - size_row_extras, 70.0f);
        // The slider works on a double copy; the float in the style is written only after a change
        // to a finite value.
        double size = c.style.size_px;
        const ui::Response r =
            ui::slider(row, row.id().with("palette-cap-size", side.word), size, {caption_size_min, caption_size_max},
                       " px");
        bool edited = false;
        if (r.changed && std::isfinite(size)) {
            c.style.size_px = static_cast<float>(size);
            edited = true;
        }
        // The colour control is called before `edited` is read, otherwise a size change would
        // leave it out of the row for that frame.
        return ui2_widgets::colour_row(row, Salted{"palette-cap-colour", side.box, side.word}, c.style.color) ||
               edited;
    });
    changed = caption_row(in.app, side, ui, i18n::key("Box"),
                          [&](ui::Ui& row, Caption& c) {
                              const ui::Response box = ui::check_box(row, c.style.background, {});
                              ui::on_hover_text(box, i18n::tr(box_tip));
                              bool edited = box.changed;
                              // With the box off its colour and opacity are not drawn, but their
                              // values stay in the style and return when it is switched on again.
                              // Returning `edited` still reports the click that switched it off.
                              if (!c.style.background)
                                  return edited;
                              edited = ui2_widgets::colour_row(row, Salted{"palette-cap-bg", side.box, side.word},
                                                               c.style.background_color) ||
                                       edited;
                              // Shown as a whole percent and stored as a fraction: 0.85 appears as
                              // 85, and an entry of 40 is stored as 0.4. The clamp before the
                              // division keeps the stored value between 0 and 1.
                              double percent = c.style.background_opacity * 100.0;
                              ui::DragLook look;
                              look.width = 64;
                              look.decimals = 0;
                              const ui::Response number = ui::drag_value(
                                  row, row.id().with("palette-cap-opacity", side.word), percent, {0, 100}, 1, "%", look);
                              ui::on_hover_text(number, i18n::tr("How solid the box is behind the text"));
                              if (number.changed && std::isfinite(percent)) {
                                  c.style.background_opacity = static_cast<float>(std::clamp(percent, 0.0, 100.0) / 100);
                                  edited = true;
                              }
                              return edited;
                          }) ||
              changed;
    changed = caption_row(in.app, side, ui, i18n::key("Align"),
                          [&](ui::Ui& row, Caption& c) {
                              // Held in a local so that the gap control after it is drawn whether
                              // or not the alignment changed.
                              bool edited = align_choice(row, c);
                              ui::label(row, i18n::tr("Gap"));
                              return gap_number(row, c, 64) || edited;
                          }) ||
              changed;
    return changed;
}

} // namespace

// A box whose side was never picked has no entry in memory and starts on "Above".
bool caption_side(ui::Ui& ui, std::size_t box) {
    return ui.ctx().memory().get<bool>(side_id(box)).value_or(false);
}

std::optional<float> gap_fraction(double percent) {
    if (!std::isfinite(percent))
        return std::nullopt;
    return static_cast<float>(std::clamp(percent, 0.0, gap_max_percent) / 100.0);
}

// The side is chosen before the Side is built, so a click on "Below" already shows the lower
// caption's rows in the same frame.
void slot_captions(const SlotPanelInputs& in, ui::Ui& ui) {
    column_heading(ui, i18n::key("CAPTIONS"));
    bool below = caption_side(ui, in.box);
    static constexpr std::array<SegmentOption, 2> sides{SegmentOption{0, "Above"}, SegmentOption{1, "Below"}};
    auto shown = static_cast<std::uint8_t>(below);
    if (segmented_row(ui, i18n::key("Caption"), shown, sides)) {
        below = shown == 1;
        // Which side is being edited is state of the interface and not of the settings, so it goes
        // to memory and `in.changed` is left alone.
        ui.ctx().memory().insert(side_id(in.box), below);
    }
    const Side side{in.box, below, below ? "below" : "above"};
    // The side's word is part of the id, so the controls of the two captions, drawn in the same
    // place, keep separate widget state when the side is switched.
    ui.push_id(std::tuple<std::string_view, std::size_t, std::string_view>{"palette-cap", in.box, side.word},
               [&](ui::Ui& scoped) {
                   bool changed = caption_row(in.app, side, scoped, i18n::key("Text"), [&](ui::Ui& row, Caption& c) {
                       const ui2_widgets::TextFieldSetup setup = ui2_widgets::field_setup::palette_cap_text();
                       return ui2_widgets::hinted_text_field(row, Salted{"palette-cap-text", side.box, side.word},
                                                             c.text, setup)
                           .changed;
                   });
                   // Box 1's lower caption gives "palette-cap-font-1-below", so each box and side
                   // has its own font list state.
                   const std::string font_salt = fmt::format("palette-cap-font-{}-{}", side.box, side.word);
                   changed = caption_row(in.app, side, scoped, i18n::key("Font"),
                                         [&](ui::Ui& row, Caption& c) {
                                             return ui2_widgets::font_combo(row, font_salt, c.style.font_path,
                                                                            in.fonts);
                                         }) ||
                             changed;
                   changed = (section_filter() ? stacked_rows(in, side, scoped) : column_rows(in, side, scoped)) ||
                             changed;
                   // `in` is const, but `changed` is a reference inside it, so this write reaches
                   // the flag held by slot_entry. Earlier columns may have set it already, hence
                   // the or.
                   in.changed = changed || in.changed;
               });
}

} // namespace zevo::palette
