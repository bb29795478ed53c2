/*
 * Draws the editors for when a name card plays and how long it lasts, and holds the small rules
 * behind them. trigger_editor draws the list of kinds first, then the body for whichever
 * alternative the trigger variant holds, so a newly picked kind can show its own fields at once.
 * The bodies edit that alternative in place and raise the caller's `changed` flag. One index
 * serves the labels, the starting values and the variant, so their orders have to agree. A screen
 * cue splits once more, into watching for a picture or for words.
 */
#include "zevo-app/scenes/lower_thirds_trigger.hpp"

#include "zevo-app/scenes/lower_thirds_place.hpp"

#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/combo.hpp"
#include "zevo-app/ui/contrast.hpp"
#include "zevo-app/ui/guide_link.hpp"
#include "zevo-app/ui/interaction.hpp"
#include "zevo-app/ui/memory.hpp"
#include "zevo-app/ui/menu.hpp"
#include "zevo-app/ui/painter.hpp"
#include "zevo-app/ui/style.hpp"
#include "zevo-app/ui/tooltip.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui2/text_field.hpp"
#include "zevo-app/ui2/toggle_row.hpp"
#include "zevo-core/lower_third/picture_hash.hpp"
#include "zevo-core/text.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <variant>

namespace zevo::lower_thirds_tab {

namespace {

// Indexed by the variant's index(), so the order has to be that of its alternatives: Manual,
// AtTime, InSequence, ScreenCue. The starting values from auto_trigger::choices() are picked by
// the same number. The texts stay English here and are translated where they are drawn.
constexpr std::array<std::string_view, 4> kind_labels = {
    i18n::key("Only when I ask"),
    i18n::key("At a time of day"),
    i18n::key("In the sequence"),
    i18n::key("When this appears on screen"),
};

// A whole number dragged sideways at a quarter step per point; the part of
// a step not yet reached is kept between frames so slow drags still move.
void clock_field(ui::Ui& ui, ui::Id id, std::uint8_t& value, std::uint8_t max, const std::string& shown,
                 bool& changed) {
    const ui::Style& s = ui.style();
    const ui::FontId font;
    // The floor of 44 keeps the field's width steady while the number changes, as long as the text
    // is no wider than 28.
    const ui::Vec2 size{std::max(ui::Painter::text_size(shown, font).x + 16, 44.0f), s.interact_y};
    ui::Response r = ui.interact(ui.allocate_space(size), id, ui::Sense::click_and_drag());
    ui::Memory& memory = ui.ctx().memory();
    const ui::Id rest_id = id.with("rest");
    if (r.dragged && r.drag_delta.x != 0) {
        // A drag of 3 points gives 0.75, so the value stays and 0.75 is kept; 2 more points make
        // 1.25, which moves the value by 1 and keeps 0.25. Rounding toward zero makes a drag to
        // the left work the same way, with a negative rest.
        const double moved = memory.get<double>(rest_id).value_or(0.0) + r.drag_delta.x * 0.25;
        const double whole = std::trunc(moved);
        memory.insert(rest_id, moved - whole);
        // Clamped as a double before the cast, because an 8-bit value cannot hold a step below 0.
        // At either end the value stops rather than wrapping from 23 to 0, and whole steps beyond
        // the end are dropped, so dragging back takes effect without first undoing them.
        const double next = std::clamp(static_cast<double>(value) + whole, 0.0, static_cast<double>(max));
        // Pulling on at a limit leaves the value equal and raises no flag, so the caller sees no
        // edit.
        if (static_cast<std::uint8_t>(next) != value) {
            value = static_cast<std::uint8_t>(next);
            r.mark_changed();
            changed = true;
        }
    }
    // The rest belongs to one drag; left in memory, it would give the next drag a head start.
    if (r.drag_stopped)
        memory.remove(rest_id);
    // The order decides: a disabled field looks disabled even under the pointer, and a dragged one
    // keeps the active look whether or not it is also hovered.
    const ui::WidgetLook& look = !r.enabled  ? s.noninteractive
                                 : r.dragged ? s.active
                                 : r.hovered ? s.hovered
                                             : s.inactive;
    const ui::Painter p = ui.painter();
    p.rect(r.rect, look.rounding, look.fill, ui::Stroke{look.outline_width, look.outline});
    p.text(r.rect.center(), ui::Align2::center_center(), shown, font, look.text);
    // The field is painted by hand, so it has to describe itself, here as a slider with both its
    // text and its number.
    r.widget_info([&] {
        ui::WidgetInfo info = ui::WidgetInfo::labeled(ui::WidgetRole::Slider, r.enabled, shown);
        info.value = shown;
        info.number = value;
        return info;
    });
}

void manual_body(ui::Ui& ui) {
    muted_hint(ui, i18n::tr("Plays only when you press the key, the remote button, or Show it now."));
}

void at_time_body(ui::Ui& ui, auto_trigger::AtTime& at, bool& changed) {
    ui::centred_row(ui, [&](ui::Ui& row) {
        ui::label(row, i18n::tr("At:"));
        // The hour is shown without padding and the minute with two digits, so five past nine
        // reads 9 : 05. The limits 23 and 59 are the last valid hour and minute, and both ends
        // count.
        clock_field(row, row.id().with("lt-hour"), at.hour, 23, std::to_string(at.hour), changed);
        ui::label(row, ":");
        clock_field(row, row.id().with("lt-minute"), at.minute, 59, clock_minute(at.minute), changed);
    });
    muted_hint(ui, i18n::tr("Every day at this local time, once. The app has to be running — nothing is "
                            "scheduled outside it."));
}

void sequence_body(ui::Ui& ui, auto_trigger::InSequence& step, bool& changed) {
    // The gap is kept in whole milliseconds, so the upper end of 10000 is ten seconds. Zero starts
    // this card with no added wait.
    whole_slider_row(ui, i18n::key("Gap after the one before:"), "lt-gap", step.after_ms, 0, 10000, " ms",
                     i18n::key("How long to wait after the previous one has finished before this starts"),
                     changed);
    muted_hint(ui,
               i18n::tr("Runs when you press Run the sequence, in the order the cards are listed above."));
}

void cue_match_combo(ui::Ui& ui, ScreenCue& cue, bool& changed) {
    constexpr std::array<std::string_view, 2> labels = {i18n::key("The whole picture looks like this"),
                                                        i18n::key("These words are on screen")};
    // The position in `labels` stands for the match kind, both here and in the loop below: 0 is
    // the picture and 1 the words. Swapping the labels means changing both places.
    const std::size_t current = cue.match_on == CueMatch::Picture ? 0 : 1;
    const ui::Response r = ui::combo_box(
        ui, ui.id().with("lt_cue_match"), i18n::tr(labels[current]),
        ui::ComboSetup{.label = std::string(i18n::tr("Look for:")), .width = 250.0f}, [&](ui::Ui& list) {
            for (std::size_t i = 0; i < labels.size(); ++i)
                if (ui::selectable_row(list, i == current, i18n::tr(labels[i])).clicked) {
                    // Only the match kind: the fingerprint and the words
                    // survive a switch back and forth.
                    cue.match_on = i == 0 ? CueMatch::Picture : CueMatch::Text;
                    changed = true;
                }
        });
    ui::on_hover_text(r,
                      i18n::tr("Whether to watch for the whole picture, or for words anywhere on screen."));
}

void text_cue_rows(ui::Ui& ui, ScreenCue& cue, bool& changed, const std::optional<std::string>& ocr_error) {
    ui::label(ui, i18n::tr("Words on screen:"));
    if (ui2_widgets::hinted_text_field(ui, "cue-text", cue.text, ui2_widgets::field_setup::cue_text())
            .changed)
        changed = true;
    const ui::Response ignore = ui5::toggle_or_row(ui, cue.ignore_case, i18n::tr("Ignore capitals"));
    ui::on_hover_text(
        ignore,
        i18n::tr("On by default: the text recogniser routinely disagrees with a slide about capitals"));
    if (ignore.changed)
        changed = true;
    // Trimmed for this test only; the cue keeps the text as typed. A field holding nothing but
    // blanks counts as empty and gets the note too.
    if (text::trim(cue.text).empty())
        ui5::info_label(ui, "Type the words to watch for, or this will never play.");
    muted_hint(ui, i18n::tr("Matches the words anywhere on screen, so they can move between slides. Read by "
                            "the Tesseract text recogniser, about once a second."));
    // The recogniser's error appears only among these rows, since a picture cue compares
    // fingerprints and reads no text.
    if (ocr_error)
        ui5::warning_label_owned(ui, *ocr_error);
}

void picture_cue_rows(ui::Ui& ui, ScreenCue& cue, bool& changed, const Latest<RgbaImage>& preview) {
    ui.horizontal([&](ui::Ui& row) {
        const ui::Response capture = ui::button(row, i18n::tr("Capture what is on screen now"));
        ui::on_hover_text(capture,
                          i18n::tr("Fingerprints the current picture, so this plays whenever it comes back"));
        // A click while the preview has no picture stores nothing and leaves `changed` alone, so
        // it does not count as an edit.
        if (capture.clicked && capture_cue(cue, preview))
            changed = true;
        // Tested after the capture button, so the button to forget appears in the same frame as
        // the first capture.
        if (cue.hash) {
            const ui::Response forget = ui::button(row, i18n::tr("Forget it"));
            ui::on_hover_text(
                forget, i18n::tr("Throws away the captured picture, so this stops firing until you capture "
                                 "again"));
            if (forget.clicked) {
                // Only the fingerprint goes; the delay, the tolerance and the words of the cue
                // stay as they were set.
                cue.hash.reset();
                changed = true;
            }
        }
    });
    // Asked again after both buttons, so the text below already fits a capture or a reset made in
    // this frame.
    if (cue.hash)
        muted_hint(
            ui,
            i18n::tr("A reference is stored. Put the same slide back on screen and this card will play."));
    else
        ui5::info_label(ui,
                        "Nothing captured yet, so this will never play. Put the slide on screen, then press "
                        "Capture.");
}

void screen_cue_body(ui::Ui& ui, ScreenCue& cue, bool& changed, const std::optional<std::string>& ocr_error,
                     bool advanced, const Latest<RgbaImage>& preview) {
    ui::centred_row(ui, [&](ui::Ui& row) {
        ui::label(row, i18n::tr("Look for:"));
        row.with_layout(ui::Layout::right_to_left(ui::Align::Center),
                        [](ui::Ui& end) { help_doc::learn_more_link(end, "cues"); });
    });
    cue_match_combo(ui, cue, changed);
    // Read after the combo box above, which may just have changed it.
    if (cue.match_on == CueMatch::Text)
        text_cue_rows(ui, cue, changed, ocr_error);
    else
        picture_cue_rows(ui, cue, changed, preview);
    // The delay applies to both match kinds. Its range of 0 to 30000 milliseconds goes up to half
    // a minute.
    whole_slider_row(
        ui, i18n::key("Wait before playing:"), "lt-delay", cue.delay_ms, 0, 30000, " ms",
        i18n::key("How long the slide must stay up first — this is the “X seconds after it appears” control"),
        changed);
    // The tolerance belongs to the comparison of fingerprints, so it is left out for words.
    // Without the advanced setting the row is still drawn, but greyed out.
    if (cue.match_on == CueMatch::Picture)
        ui.disabled(!advanced, [&](ui::Ui& scope) {
            whole_slider_row(
                scope, i18n::key("How closely it must match:"), "lt-tolerance", cue.tolerance, 0, 20, {},
                i18n::key(
                    "Low is strict. Raise it if it never fires; lower it if it fires on the wrong slide."),
                changed);
        });
    const ui::Response once =
        ui5::toggle_or_row(ui, cue.once_per_appearance, i18n::tr("Only once each time it appears"));
    ui::on_hover_text(once, i18n::tr("Off replays it for as long as the slide stays on screen"));
    if (once.changed)
        changed = true;
    if (cue.match_on == CueMatch::Picture)
        muted_hint(
            ui, i18n::tr("Matches the overall layout of the whole picture. Fast and steady for slides, but "
                         "the same wording somewhere else on screen is a different picture — use words "
                         "for that."));
}

} // namespace

// The index is not checked here, so a new alternative in the variant needs a label in
// `kind_labels` as well. Callers have to translate the result before drawing it.
std::string_view trigger_kind_label(const AutoTrigger& trigger) {
    return kind_labels[trigger.index()];
}

bool pick_trigger_kind(AutoTrigger& trigger, std::size_t kind) {
    const auto choices = auto_trigger::choices();
    // Both refusals come before the assignment: an index past the list would read beyond the
    // choices, and picking the current kind again would reset its settings.
    if (kind >= choices.size() || kind == trigger.index())
        return false;
    // Replaces the whole alternative. Going from a screen cue to another kind and back gives a
    // fresh cue, without the earlier words or fingerprint.
    trigger = choices[kind];
    return true;
}

bool capture_cue(ScreenCue& cue, const Latest<RgbaImage>& preview) {
    // Read once and held, so the size test and the fingerprint use the same picture even if a
    // newer one arrives in between.
    const SharedImage picture = preview.read();
    if (!picture || picture->width == 0 || picture->height == 0)
        return false;
    cue.hash = lower_third::picture_hash(*picture);
    return true;
}

std::string clock_minute(std::uint8_t minute) {
    // An 8-bit value is formatted as a number and not as a character: 5 gives 05, and 42 stays 42.
    return fmt::format("{:02}", minute);
}

std::string total_seconds(const LowerThird& card) {
    // The division is done on floats, so the fraction survives until it is rounded: 4760
    // milliseconds give 4.8, where whole numbers would give 4.
    return fmt::format("{:.1f}", static_cast<float>(card.total_ms()) / 1000.0f);
}

void trigger_editor(ui::Ui& ui, AutoTrigger& trigger, bool& changed,
                    const std::optional<std::string>& ocr_error, bool advanced,
                    const Latest<RgbaImage>& preview) {
    ui::centred_row(ui, [&](ui::Ui& row) {
        ui::label(row, i18n::tr("Trigger:"));
        const ui::Response r = ui::combo_box(
            row, row.id().with("lt_trigger_kind"), i18n::tr(trigger_kind_label(trigger)),
            ui::ComboSetup{.label = std::string(i18n::tr("Trigger:")), .width = 230.0f}, [&](ui::Ui& list) {
                // The click is tested before pick_trigger_kind is called, so drawing a row never
                // switches the kind. Clicking the kind already in use returns false and raises no
                // flag.
                for (std::size_t kind = 0; kind < kind_labels.size(); ++kind)
                    if (ui::selectable_row(list, kind == trigger.index(), i18n::tr(kind_labels[kind]))
                            .clicked &&
                        pick_trigger_kind(trigger, kind))
                        changed = true;
            });
        ui::on_hover_text(r, i18n::tr("When this plays on its own, if ever."));
    });
    // The alternative is looked up only after the list has been handled, because switching the
    // kind destroys the old alternative and a pointer into it would dangle.
    if (std::holds_alternative<auto_trigger::Manual>(trigger))
        manual_body(ui);
    else if (auto* at = std::get_if<auto_trigger::AtTime>(&trigger))
        at_time_body(ui, *at, changed);
    else if (auto* step = std::get_if<auto_trigger::InSequence>(&trigger))
        sequence_body(ui, *step, changed);
    else if (auto* cue = std::get_if<ScreenCue>(&trigger))
        screen_cue_body(ui, *cue, changed, ocr_error, advanced, preview);
}

void timing_section(ui::Ui& ui, LowerThird& card, bool& changed) {
    whole_slider_row(ui, i18n::key("Animate on:"), "lt-in", card.in_ms, 0, 2000, " ms",
                     i18n::key("Zero makes it appear instantly"), changed);
    // The hold starts at 200 milliseconds, unlike the two animations around it, which may be zero.
    whole_slider_row(ui, i18n::key("Hold:"), "lt-hold", card.hold_ms, 200, 20000, " ms",
                     i18n::key("How long it stays fully on screen"), changed);
    whole_slider_row(ui, i18n::key("Animate off:"), "lt-out", card.out_ms, 0, 2000, " ms",
                     i18n::key("How long it takes to leave. Zero makes it vanish."), changed);
    // Worked out after the sliders, so the total already includes an edit made in this frame.
    muted_hint(ui, i18n::tr_fill("On screen for {} s in total.", total_seconds(card)));
}

} // namespace zevo::lower_thirds_tab
