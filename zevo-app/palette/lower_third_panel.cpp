/*
 * Draws the editor of the active scene's name card in three columns and writes edits directly into
 * the settings. The card row comes first because it can change which card the scene uses; the card
 * is then looked up by id and handed to the remaining rows. Edits are gathered in one shared
 * changed flag, while Preview only leaves a card id behind. The entry function supplies both
 * variables, runs the panel through its scope and plays the requested card once the panel has
 * returned.
 */
#include "zevo-app/palette/lower_third_panel.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/palette/layer_pickers.hpp"
#include "zevo-app/palette/rows.hpp"
#include "zevo-app/palette/sections.hpp"
#include "zevo-app/scenes/card_movements.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/combo.hpp"
#include "zevo-app/ui/menu.hpp"
#include "zevo-app/ui/painter.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/tooltip.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui2/colour_row.hpp"
#include "zevo-app/ui2/small_widgets.hpp"
#include "zevo-app/ui2/text_field.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/combo_chevron.hpp"
#include "zevo-app/ui5/toggles.hpp"
#include "zevo-core/config/app_config.hpp"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

namespace zevo::palette {

namespace {

// Two minutes. It bounds both the drag range and timing_ms, which keeps the conversion to a 32-bit
// integer in range.
constexpr double timing_max_ms = 120000;

ui::ComboSetup card_combo(float width, std::string_view name) {
    ui::ComboSetup setup = ui5::chevron_combo();
    setup.label = std::string(name);
    setup.width = width;
    return setup;
}

// The shown text and the marked row come from in.scene_card, a copy taken before the panel ran,
// while a pick is written to the active profile. The combo therefore catches up on the next run,
// although the rows below already edit the new card. The inputs are const, but their reference
// members can still be written.
void card_pick(const LowerThirdPanelInputs& in, ui::Ui& ui) {
    std::string_view shown = i18n::tr("None");
    for (const CardChoice& card : in.cards)
        if (in.scene_card && card.first == *in.scene_card) {
            shown = card.second;
            break;
        }
    // The 92 keeps room for the button beside the combo: 300 available gives 208, while 150 gives
    // the minimum of 80.
    const float width = std::max(ui.available_size().x - 92, 80.0f);
    ui::combo_box(ui, ui.id().with("palette-lt-card"), shown, card_combo(width, i18n::tr("Card")),
                  [&](ui::Ui& list) {
                      for (const CardChoice& card : in.cards)
                          if (ui::selectable_row(list, in.scene_card && *in.scene_card == card.first, card.second)
                                  .clicked) {
                              in.settings.active_profile_mut().lower_third_id = card.first;
                              // Raised on each click, so choosing the card already in use counts
                              // as a change too.
                              in.changed = true;
                          }
                  });
    const ui::Response fresh = ui::button(ui, i18n::tr("New card"));
    ui::on_hover_text(fresh, i18n::tr("A fresh card for this scene"));
    if (fresh.clicked) {
        // The new card joins the shared library, and the id that add returns ties it to the scene.
        // Without the assignment below, the card would exist but the scene would go on using its
        // old one.
        const std::uint64_t id = in.settings.lower_thirds.add(LowerThird{}, i18n::tr("Name card"));
        in.settings.active_profile_mut().lower_third_id = id;
        in.changed = true;
    }
}

// Draws a colour and a text for one line of the card. The key tells the two lines apart, and the
// differing first parts of the ids keep a line's swatch and its text field from sharing one.
bool line_row(ui::Ui& ui, std::string_view label, std::string_view key, Rgb& colour, std::string& text) {
    const auto swatch = [&](ui::Ui& row) {
        return ui2_widgets::colour_row(row, std::tuple<std::string_view, std::string_view>{"palette-lt", key},
                                       colour);
    };
    const auto field = [&](ui::Ui& row) {
        return ui2_widgets::hinted_text_field(row, std::tuple<std::string_view, std::string_view>{"palette-lt-line", key},
                                              text, ui2_widgets::field_setup::palette_lt_line())
            .changed;
    };
    // The stacked form's colour row takes the whole width: the text goes
    // on the row under it rather than being squeezed out of sight.
    if (section_filter()) {
        // The result is held in a variable so that the second row is drawn whether or not the
        // first one changed.
        bool changed = field_row(ui, label, swatch);
        return field_row(ui, {}, field) || changed;
    }
    return field_row(ui, label, [&](ui::Ui& row) {
        bool changed = swatch(row);
        return field(row) || changed;
    });
}

// A button painted by hand: space is allocated first, then fill, text, focus ring, tooltip and
// widget description are added one by one. Whatever an ordinary button would bring along has to be
// supplied here.
void preview_button(const LowerThirdPanelInputs& in, ui::Ui& ui) {
    const std::string_view text = i18n::tr("Preview");
    const ui::FontId font{"inter-medium", 14};
    // A text 100 wide gives a button of 124, one 60 wide gives the minimum of 110, so longer
    // translations still fit.
    const float width = std::max(110.0f, ui::Painter::text_size(text, font).x + 24);
    const ui::Response r = ui.allocate_exact({width, 26}, ui::Sense::click_only());
    const ui::Color32 fill = theme::active().dark ? ui::Color32{106, 90, 240, 255} : ui::Color32{91, 75, 245, 255};
    ui.painter().rect_filled(r.rect, 8, fill);
    ui.painter().text(r.rect.center(), ui::Align2::center_center(), text, font, ui::Color32{255, 255, 255, 255});
    if (r.has_focus)
        ui5::focus_ring(ui.painter(), r.rect, 8);
    ui::on_hover_text(r, i18n::tr("Plays the card now, on the canvas and on air if you are live"));
    // The painted text carries no role of its own, so the button's role, label and enabled state
    // are described here.
    r.widget_info([&] { return ui::WidgetInfo::labeled(ui::WidgetRole::Button, r.enabled, std::string(text)); });
    // This only records a request and leaves the changed flag alone. The id is read from the
    // profile and not from in.scene_card, so a card picked earlier in this frame is the one that
    // plays.
    if (r.clicked)
        in.preview = in.settings.active_profile_ref().lower_third_id;
}

// Lets the drag box work on a double copy and writes the stored integer only when the converted
// result differs from it.
bool timing_field(ui::Ui& ui, std::string_view salt, std::uint32_t& value, std::string_view tip) {
    double shown = value;
    ui::DragLook look;
    look.width = 72;
    look.decimals = 0;
    const ui::Response r = ui::drag_value(ui, ui.id().with("palette-lt-timing", salt), shown, {0, timing_max_ms}, 50,
                                          " ms", look);
    ui::on_hover_text(r, tip);
    if (!r.changed)
        return false;
    const std::optional<std::uint32_t> stored = timing_ms(shown);
    // Dragging from 250 to 250.7 truncates back to 250, which is no edit and must not raise the
    // changed flag.
    if (!stored || *stored == value)
        return false;
    value = *stored;
    return true;
}

void position_and_timing(const LowerThirdPanelInputs& in, ui::Ui& ui, LowerThird& card) {
    column_heading(ui, i18n::key("POSITION & TIMING"));
    // The row call stands to the left of the || here and in the rows below. With in.changed first,
    // short-circuiting would skip drawing the row as soon as an earlier one had changed.
    in.changed = field_row(ui, i18n::key("Position"),
                           [&](ui::Ui& row) {
                               bool picked = false;
                               ui::combo_box(
                                   row, row.id().with("palette-lt-anchor"),
                                   i18n::tr(anchor_name(card.anchor)),
                                   card_combo(row.available_size().x, i18n::tr("Position")),
                                   [&](ui::Ui& list) { picked = anchor_list(list, card.anchor); });
                               return picked;
                           }) ||
                 in.changed;
    in.changed = field_row(ui, i18n::key("Animation"),
                           [&](ui::Ui& row) {
                               bool picked = false;
                               ui::combo_box(
                                   row, row.id().with("palette-lt-anim"),
                                   i18n::tr(lower_thirds_tab::movement_label(card.anim)),
                                   card_combo(row.available_size().x, i18n::tr("Animation")),
                                   [&](ui::Ui& list) {
                                       for (const lower_thirds_tab::MovementChoice& choice :
                                            lower_thirds_tab::movement_list())
                                           if (ui::selectable_row(list, choice.anim == card.anim, i18n::tr(choice.label))
                                                   .clicked) {
                                               // As with the position list, a click on the current
                                               // movement is reported as a change.
                                               card.anim = choice.anim;
                                               picked = true;
                                           }
                                   });
                               return picked;
                           }) ||
                 in.changed;
    in.changed = field_row(ui, i18n::key("Timing"),
                           [&](ui::Ui& row) {
                               // The three fields share one row, so each passes its own salt for
                               // its id. Each call also comes before the accumulated flag, so all
                               // three are drawn even after an edit.
                               bool edited = timing_field(row, "in", card.in_ms, i18n::tr("In"));
                               edited = timing_field(row, "hold", card.hold_ms, i18n::tr("Hold")) || edited;
                               return timing_field(row, "out", card.out_ms, i18n::tr("Out")) || edited;
                           }) ||
                 in.changed;
    hint_row(ui, i18n::key("In · hold · out, in milliseconds."));
}

void style(const LowerThirdPanelInputs& in, ui::Ui& ui, LowerThird& card) {
    column_heading(ui, i18n::key("STYLE"));
    in.changed = field_row(ui, i18n::key("Panel"),
                           [&](ui::Ui& row) {
                               return ui2_widgets::colour_row(row, std::string_view("palette-lt-panel"),
                                                              card.panel_colour);
                           }) ||
                 in.changed;
    in.changed = field_row(ui, i18n::key("Opacity"),
                           [&](ui::Ui& row) {
                               // Set before the slider is drawn, because the slider takes its
                               // width from the row's style.
                               row.style_mut().slider_width = row_slider_width(row.available_size().x, true);
                               return ui2_widgets::percent_slider(row, card.panel_opacity, {0, 1});
                           }) ||
                 in.changed;
    in.changed = field_row(ui, i18n::key("Stripe"),
                           [&](ui::Ui& row) {
                               // Both forms get an empty label because the row itself already
                               // carries the name.
                               const ui::Response on = section_filter() ? ui5::toggle(row, card.accent, {})
                                                                        : ui::check_box(row, card.accent, {});
                               ui::on_hover_text(on, i18n::tr("The coloured edge that makes a box read as a caption"));
                               bool edited = on.changed;
                               // Switching the stripe off hides its colour but does not reset it,
                               // so the colour is there again when the stripe returns.
                               if (card.accent)
                                   edited = ui2_widgets::colour_row(row, std::string_view("palette-lt-accent"),
                                                                    card.accent_colour) ||
                                            edited;
                               return edited;
                           }) ||
                 in.changed;
    hint_row(ui, i18n::key("Fires from the Name card button, Ctrl+Alt+L or the remote."));
}

// Returns a pointer into the library's own list, so edits through it reach the stored card; it
// should not be held while cards are added or removed. Null means that the scene has no card or
// that its id is not in the library.
NamedLowerThird* scene_card(AppConfig& settings) {
    const std::optional<std::uint64_t> id = settings.active_profile_ref().lower_third_id;
    if (!id)
        return nullptr;
    for (NamedLowerThird& card : settings.lower_thirds.cards)
        if (card.id == *id)
            return &card;
    return nullptr;
}

} // namespace

std::optional<std::uint32_t> timing_ms(double value) {
    // This must come before the conversion: clamp lets a NaN through, and casting one to an
    // integer is undefined.
    if (!std::isfinite(value))
        return std::nullopt;
    // The fraction is dropped first, then the range applied: 1999.9 gives 1999, -5 gives 0 and
    // 200000 gives 120000.
    return static_cast<std::uint32_t>(std::clamp(std::trunc(value), 0.0, timing_max_ms));
}

// Fills the three targets in order; their pointers are used without a check and must not be null.
// Without a card for the scene only the card row appears, and the second and third targets stay
// untouched.
void lower_third_panel(const LowerThirdPanelInputs& in, const std::array<ui::Ui*, 3>& targets) {
    ui::Ui& content = *targets[0];
    column_heading(content, i18n::key("CONTENT"));
    field_row(content, i18n::key("Card"), [&](ui::Ui& row) {
        card_pick(in, row);
        // The card row reports through in.changed, so it has nothing to return here.
        return false;
    });
    // Read again: a card picked or made above is edited in this frame.
    NamedLowerThird* named = scene_card(in.settings);
    if (!named)
        return;
    // This reference holds for the rest of the panel because the card row, the one place here that
    // adds to the library, has already run.
    LowerThird& card = named->card;
    in.changed = line_row(content, i18n::key("Line 1"), "c1", card.title_colour, card.title) || in.changed;
    in.changed = line_row(content, i18n::key("Line 2"), "c2", card.subtitle_colour, card.subtitle) || in.changed;
    field_row(content, {}, [&](ui::Ui& row) {
        preview_button(in, row);
        return false;
    });
    position_and_timing(in, *targets[1], card);
    style(in, *targets[2], card);
}

bool lower_third_entry(App& app, ui::Ui& ui) {
    // Ids and names are copied, so the list being drawn does not shift when the panel adds a card
    // to the library.
    std::vector<CardChoice> cards;
    for (const NamedLowerThird& card : app.config().lower_thirds.cards)
        cards.emplace_back(card.id, card.name);
    bool changed = false;
    std::optional<std::uint64_t> preview;
    // The inputs refer to the two locals above, which the panel writes while the scope runs.
    const LowerThirdPanelInputs inputs{cards, app.config().active_profile_ref().lower_third_id, app.config_mut(),
                                       changed, preview};
    // The right-hand side is read after the call, so it also catches what the panel wrote through
    // the reference.
    changed = lower_third_scope(ui, inputs) || changed;
    // A preview does not touch the returned flag, so playing a card alone is not reported as a
    // change of settings.
    if (preview)
        app.show_lower_third(*preview);
    return changed;
}

} // namespace zevo::palette
