/*
 * Builds the form for one source entry anew on each call and writes the user's input straight into
 * that entry, so no draft or apply step exists. The name and kind rows run first; then the variant
 * held by the entry selects the rows for its kind, and the rows shared by several kinds close the
 * form. Row functions report edits by raising one shared `changed` flag, while a wish to pick a
 * file goes out through a second flag for the caller to act on. Two side-effect-free functions
 * decide what a web address means and which slide arrows work, and the rows only draw their
 * answers.
 */
#include "zevo-app/canvas/source_editor.hpp"

#include "zevo-app/canvas/source_rows.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/a11y.hpp"
#include "zevo-app/ui/combo.hpp"
#include "zevo-app/ui/contrast.hpp"
#include "zevo-app/ui/menu.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/tooltip.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui2/colour_row.hpp"
#include "zevo-app/ui2/field_row.hpp"
#include "zevo-app/ui2/segmented.hpp"
#include "zevo-app/ui2/text_field.hpp"
#include "zevo-app/ui2/toggle_row.hpp"
#include "zevo-core/config/sketchpad.hpp"
#include "zevo-core/config/vdo.hpp"
#include "zevo-core/text.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <type_traits>
#include <utility>
#include <variant>

namespace zevo::sources_panel {

// Returns the untranslated key, so a caller that shows it passes it through `i18n::tr` first, as
// the kind menu and the drop-down do.
std::string_view kind_name(SourceKind kind) {
    switch (kind) {
    case SourceKind::Camera:
        return i18n::key("Camera");
    case SourceKind::Screen:
        return i18n::key("Screen share");
    case SourceKind::Window:
        return i18n::key("Window");
    case SourceKind::Web:
        return i18n::key("Web page");
    case SourceKind::Colour:
        return i18n::key("Colour");
    case SourceKind::Image:
        return i18n::key("Image");
    case SourceKind::PowerPoint:
        return i18n::key("PowerPoint");
    }
    // Reached only by a value outside the cases above; the result is then an empty view.
    return {};
}

// Tests run from the most specific to the general: a room code wins, then a remote-camera link
// with or without a view id, and whatever is left is Other. `sketchpad_base` matters only for
// building the room's page address, not for recognising the room.
WebLink web_link_case(std::string_view url, std::string_view sketchpad_base) {
    if (auto code = source::room_code_from_link(url))
        return {WebLinkKind::Room, *code, source::sketchpad_room_url(sketchpad_base, *code)};
    if (vdo::is_vdo_link(url)) {
        if (auto id = vdo::view_id_from_link(url))
            return {WebLinkKind::Push, {}, vdo::push_link(vdo::service_base, *id)};
        // Kept apart from Other so that the editor does not offer to replace a remote-camera
        // address that merely lacks its id.
        return {WebLinkKind::RemoteNoView, {}, {}};
    }
    return {};
}

namespace {

// The line height of a field's text (the body font's size).
constexpr float field_text = 14;

// `n` + 1 in decimal, also for the largest stored value.
std::string one_based(std::uint64_t n) {
    if (n != std::numeric_limits<std::uint64_t>::max())
        return fmt::format("{}", n + 1);
    // The largest 64-bit value plus one does not fit the type and would wrap to 0, so the sum is
    // spelled out as text.
    return "18446744073709551616";
}

} // namespace

// Slides are stored from 0 and shown from 1. With 3 slides, slide 0 gives "1 / 3" with only the
// right arrow working; a stored slide 4 gives "5 / 3" with only the left one.
SlideStepper slide_stepper(std::uint64_t slide, std::size_t count) {
    SlideStepper s;
    s.label = fmt::format("{} / {}", one_based(slide), count);
    s.previous = slide > 0;
    // The test for `count > 0` must come first: with no slides, `count - 1` would wrap to the
    // largest value and the right arrow would work on an empty deck.
    s.next = count > 0 && slide < static_cast<std::uint64_t>(count) - 1;
    return s;
}

namespace {

// The icon font's left and right arrows.
constexpr std::string_view left_arrow = "\uf060";
constexpr std::string_view right_arrow = "\uf061";

// The look depends on the widget's response, so a widget has to claim its room before it can ask
// how to paint itself.
const ui::WidgetLook& look_of(const ui::Ui& ui, const ui::Response& r) {
    return ui::widget_look(ui.style(), r);
}

// A round choice among several, in the layer's look of check boxes.
ui::Response radio(ui::Ui& ui, bool selected, std::string_view text) {
    const ui::Style& s = ui.style();
    const ui::FontId font{"proportional", 14};
    const ui::Vec2 text_size = ui::Painter::text_size(text, font);
    const float d = s.icon_width;
    // The room covers circle, gap and text, so a click on the words counts as well. Its height is
    // the larger of circle and text, which keeps both inside when either grows.
    const ui::Response r = ui.allocate_exact({d + s.icon_spacing + text_size.x, std::max(d, text_size.y)},
                                             ui::Sense::click_only());
    const ui::WidgetLook& look = look_of(ui, r);
    const ui::Painter p = ui.painter();
    const ui::Vec2 centre{r.rect.min.x + d / 2, r.rect.center().y};
    p.circle_filled(centre, d / 2, selected ? theme::active().accent_fill : look.fill);
    p.circle_stroke(centre, d / 2, ui::Stroke{look.outline_width, look.outline});
    // The dot is inset 6 from the circle's edge: with an icon width of 20 the circle has radius 10
    // and the dot 4. An icon width of 12 or less would leave no dot.
    if (selected)
        p.circle_filled(centre, d / 2 - 6, theme::active().on_accent);
    p.text({centre.x + d / 2 + s.icon_spacing, centre.y}, ui::Align2::left_center(), text, font,
           r.enabled ? look.text : s.weak_text());
    // The focus ring lies 3 outside the circle, so it reaches past the allocated room on the left.
    if (r.has_focus)
        p.circle_stroke(centre, d / 2 + 3, ui::Stroke{2, theme::active().focus});
    // Circle and text are merely painted; this is what states the role, the label and whether the
    // choice is selected.
    r.widget_info([&] {
        return ui::WidgetInfo::selected_labeled(ui::WidgetRole::RadioButton, r.enabled, selected,
                                                std::string(text));
    });
    return r;
}

bool button_with_tip(ui::Ui& ui, std::string_view label, std::string_view tip) {
    return ui::on_hover_text(ui::button(ui, label), tip).clicked;
}

// Edits the screen source in place: one radio per display, then the pointer switch, then the
// capture's error if there is one.
void screen_rows(ui::Ui& ui, ScreenTarget& screen, const EditorInputs& in, bool& changed) {
    // Worded as it stands in every language.
    if (in.displays.empty())
        ui5::error_label(ui, "No displays found.");
    for (const screen::DisplayInfo& display : in.displays) {
        // With no device stored, the primary display is shown as selected, but nothing is written
        // to the entry until a display is clicked.
        const bool selected = screen.device ? *screen.device == display.device : display.primary;
        if (ui::on_hover_text(radio(ui, selected, display.label), i18n::tr("Share this display")).clicked) {
            screen.device = display.device;
            changed = true;
        }
    }
    const ui::Response pointer = ui5::toggle_or_row(ui, screen.cursor, i18n::tr("Include the mouse pointer"));
    ui::on_hover_text(pointer, i18n::tr("Draws the mouse cursor into the picture as it moves"));
    // Accumulates with `|=`, since a plain assignment would lose a display picked earlier in the
    // same call.
    changed |= pointer.changed;
    if (in.capture_error)
        ui5::error_label(ui, *in.capture_error);
    hint(ui, i18n::tr("Captured with GDI, which cannot see content the graphics card draws directly — a "
                      "DRM-protected video player appears black. Everything else captures normally."));
}

// Lists the open windows and stores the one clicked. The stored choice is shown below the list
// too, so it stays readable when its window is not among those listed.
void window_rows(ui::Ui& ui, WindowTarget& window, const EditorInputs& in, bool& changed) {
    ui::label(ui, i18n::tr("Pick a window:"));
    if (in.windows.empty())
        ui5::error_label(ui, "No windows found.");
    ui::ScrollOptions scroll;
    // Caps the list's height, so that many open windows scroll inside it instead of pushing the
    // rows below far down.
    scroll.max_height = 220;
    ui.scroll_area(ui.id().with("source-windows"), scroll, [&](ui::Ui& list) {
        for (const window_capture::WindowInfo& info : in.windows) {
            const std::string line = fmt::format("{}  —  {}", info.title, info.exe);
            // Only the title is compared: the program is what finds the window again.
            if (ui::selectable_label(list, info.title == window.title, line).clicked) {
                // Title and program are stored together, as a pair taken from one window; updating
                // just one would describe a window that may not exist.
                window.title = info.title;
                window.exe = info.exe;
                changed = true;
            }
        }
    });
    if (!window.title.empty())
        hint(ui, fmt::format("Sharing: {} ({})", window.title, window.exe));
    if (in.capture_error)
        ui5::error_label(ui, *in.capture_error);
    hint(ui,
         i18n::tr("Only this window is captured — anything on top of it is excluded, and it keeps updating "
                  "while it is buried behind other windows. If its title changes it is re-found by "
                  "application."));
}

// Edits the address and orientation, then adds lines that depend on what the address is.
void web_rows(ui::Ui& ui, WebSource& web, const EditorInputs& in, bool& changed) {
    ui::label(ui, i18n::tr("Address:"));
    // `|=` evaluates its right side even when `changed` is already true. Written with `||`, the
    // field would not be drawn in a frame where something before it had changed.
    changed |=
        ui2_widgets::hinted_text_field(ui, "source-url", web.url, ui2_widgets::field_setup::source_url())
            .changed;
    row(ui, [&](ui::Ui& line) {
        ui::label(line, i18n::tr("Orientation:"));
        const std::pair<Orientation, std::string_view> choices[] = {
            {Orientation::Landscape, i18n::tr("Landscape 16:9")},
            {Orientation::Portrait, i18n::tr("Portrait 9:16")}};
        for (const auto& [value, label] : choices)
            if (radio(line, web.orientation == value, label).clicked) {
                web.orientation = value;
                changed = true;
            }
    });
    // Trimmed for the test only: an address of nothing but spaces gets the notice, and the stored
    // text stays as typed.
    if (text::trim(web.url).empty())
        ui::label(ui, "No address — this source will show nothing but its own colour.", amber, true);

    // Classified after the field has run, so the lines below describe the address including this
    // frame's typing.
    const WebLink link = web_link_case(web.url, in.sketchpad_base);
    switch (link.kind) {
    case WebLinkKind::Room:
        hint(ui, fmt::format("Sketchpad room {} — open {} on your tablet", link.code, link.link));
        break;
    case WebLinkKind::Push:
        row(ui, [&](ui::Ui& line) {
            ui::label(line, i18n::tr("Open on the sending device:"),
                      contrast::readable_text_colour(line.style()), false);
            // Copying changes nothing of the entry.
            if (button_with_tip(line, i18n::tr("Copy link"),
                                i18n::tr("Copies the link to open on the phone or laptop that is sending")))
                line.ctx().copy_text(link.link);
        });
        small_hint(ui, link.link);
        small_hint(ui, i18n::tr("Nothing appears until that device starts sending."));
        break;
    case WebLinkKind::RemoteNoView:
        break;
    case WebLinkKind::Other:
        if (button_with_tip(ui, i18n::tr("Turn this into a sketchpad room"),
                            i18n::tr("Points this source at a fresh shared drawing canvas"))) {
            // Overwrites whatever address was there. `link` was worked out before this, so the
            // lines for the new address first appear on the next call.
            web.url = source::sketchpad_view_url(in.sketchpad_base, in.sketchpad_room);
            changed = true;
        }
        break;
    }
}

// For this kind the colour is the whole source, so the row edits the variant's own value and not
// the entry's `letterbox`.
void colour_rows(ui::Ui& ui, Rgb& colour, bool& changed) {
    ui2_widgets::field_row(
        ui, "Colour", [&](ui::Ui& cell) { changed |= ui2_widgets::colour_row(cell, "colour-edit", colour); });
}

// The chosen file, or a note that there is none.
void path_hint(ui::Ui& ui, const std::optional<std::string>& path) {
    // The view borrows the characters of `path`, which outlives the call, so the text is not
    // copied.
    hint(ui, path ? std::string_view(*path) : i18n::tr("(none chosen)"));
}

// Takes the source as const because a press only raises `choose_file`; the path is stored by the
// caller, and `changed` stays untouched here.
void image_rows(ui::Ui& ui, const ImageSource& image, bool& choose_file) {
    if (button_with_tip(ui, i18n::tr("Choose image…"), i18n::tr("Pick a picture file to show")))
        choose_file = true;
    path_hint(ui, image.path);
    hint(ui, i18n::tr("Letterboxed, never stretched."));
}

void deck_rows(ui::Ui& ui, PowerPointSource& deck, const EditorInputs& in, bool& changed, bool& choose_file) {
    if (button_with_tip(ui, i18n::tr("Choose PowerPoint file…"), i18n::tr("Pick a .pptx to show")))
        choose_file = true;
    path_hint(ui, deck.path);
    // An error takes the place of the stepper. With neither an error nor a slide count, just the
    // path and the closing hint are shown.
    if (in.capture_error) {
        ui5::error_label(ui, *in.capture_error);
    } else if (in.slide_count) {
        // Computed once before the row: after a click the label still shows the old number for the
        // rest of this call, and the next call shows the new one.
        const SlideStepper stepper = slide_stepper(deck.slide, *in.slide_count);
        row(ui, [&](ui::Ui& line) {
            if (ui::glyph_button(line, left_arrow, i18n::tr("Previous slide"), 12, stepper.previous)
                    .clicked) {
                // `stepper.previous` is false at slide 0, the one value where stepping back would
                // leave the range.
                --deck.slide;
                changed = true;
            }
            ui::label(line, stepper.label);
            if (ui::glyph_button(line, right_arrow, i18n::tr("Next slide"), 12, stepper.next).clicked) {
                ++deck.slide;
                changed = true;
            }
        });
    }
    hint(ui,
         i18n::tr("Read directly from the file — no PowerPoint installation needed, and nothing launches. "
                  "A static picture of each slide: no animations, transitions or live interaction. "
                  "Advance slides with the buttons above."));
}

// Rows for settings stored on the entry itself, which therefore survive a change of kind. A plain
// colour gets none of them, and a camera gets mirroring and rotation but no colour behind it.
void common_rows(ui::Ui& ui, NamedSource& entry, SourceKind kind, bool& changed) {
    if (kind == SourceKind::Colour)
        return;
    if (kind != SourceKind::Camera) {
        ui::separator(ui);
        ui2_widgets::field_row(ui, "Behind it", [&](ui::Ui& cell) {
            changed |= ui2_widgets::colour_row(cell, "colour-edit", entry.letterbox);
        });
        hint(ui,
             i18n::tr("Fills the frame wherever the source does not reach — a window or an image is rarely "
                      "exactly 16:9."));
    }
    ui::separator(ui);
    row(ui, [&](ui::Ui& line) {
        ui::label(line, i18n::tr("Mirror:"));
        const ui::Response h = ui5::toggle_or_row(line, entry.flip_h, i18n::tr("Left to right"));
        ui::on_hover_text(h,
                          i18n::tr("Flips the picture horizontally. This is the one people usually want for "
                                   "a webcam, so you see yourself the way a mirror shows you."));
        const ui::Response v = ui5::toggle_or_row(line, entry.flip_v, i18n::tr("Top to bottom"));
        ui::on_hover_text(v, i18n::tr("Flips the picture vertically, for a camera mounted upside down"));
        // Both switches were already drawn when this is reached, so the short-circuit of `||`
        // skips no widget.
        changed |= h.changed || v.changed;
    });
    row(ui, [&](ui::Ui& line) {
        ui::label(line, i18n::tr("Rotate:"));
        static constexpr ui2_widgets::SegmentOption turns[] = {
            {0, "0°"}, {1, "90°"}, {2, "180°"}, {3, "270°"}};
        // A stored value past a whole turn shows as its quarter turn and is
        // kept until a segment is picked.
        std::uint8_t shown = entry.rotate % 4;
        // The control works on the copy `shown`, so merely drawing it leaves the entry alone: a
        // stored 6 appears as 180° (6 % 4 = 2) and remains 6.
        if (ui2_widgets::segmented(line, shown, turns)) {
            entry.rotate = shown;
            changed = true;
        }
    });
    hint(ui,
         i18n::tr("Applies everywhere this source is shown, full frame or as an inset. Anything laid on top "
                  "keeps its own orientation, so captions stay readable."));
}

} // namespace

// Leaves `picked` as it was when nothing is clicked. A click on the current kind is reported too;
// telling it apart from a real change is the caller's job.
void kind_menu(ui::Ui& ui, SourceKind current, std::optional<SourceKind>& picked) {
    for (SourceKind kind : source_kinds)
        if (ui::selectable_row(ui, kind == current, i18n::tr(kind_name(kind))).clicked)
            picked = kind;
}

// Draws the rows from top to bottom and returns what happened in this call. The entry is already
// modified on return, so `changed` tells the caller that there is something new to keep, not
// something to apply.
EditorResult source_editor(ui::Ui& ui, NamedSource& entry, const EditorInputs& inputs) {
    EditorResult result;
    // An alias into the result, so that the row lambdas and helpers all raise the very flag that
    // is returned.
    bool& changed = result.changed;
    row(ui, [&](ui::Ui& line) {
        std::string_view caption = i18n::tr("Name:");
        ui::label(line, caption);
        // The field answers to its caption, and is as tall as the Kind
        // drop-down under it: one height for the rows of this editor.
        if (caption.ends_with(':'))
            caption.remove_suffix(1);
        // Has to be constructed before the field and stay alive while it is drawn; as a local of
        // this lambda it ends with the row and does not name the controls after it.
        const ui::ControlName name(line.ctx(), std::string(caption), false);
        ui2_widgets::TextFieldSetup setup;
        // The vertical margin shares out what the text leaves of the control height: 30 gives (30
        // - 14) / 2 = 8. At 18 or less the margin stays at 2, and the field grows taller than the
        // control height.
        setup.margins =
            ui2_widgets::FieldMargins{8, std::max(2.0f, (line.style().interact_y - field_text) / 2)};
        changed |= ui2_widgets::hinted_text_field(line, "source-name", entry.name, setup).changed;
    });
    row(ui, [&](ui::Ui& line) {
        ui::label(line, i18n::tr("Kind:"));
        const SourceKind current = kind_of(entry.source);
        std::optional<SourceKind> picked;
        ui::ComboSetup setup;
        setup.label = std::string(i18n::tr("Kind"));
        const ui::Response kind =
            ui::combo_box(line, line.id().with("source_kind"), i18n::tr(kind_name(current)), setup,
                          [&](ui::Ui& list) { kind_menu(list, current, picked); });
        ui::on_hover_text(kind,
                          i18n::tr("What this source shows: your webcam, a screen, a window, a web page, a "
                                   "colour or an image."));
        // The whole source is replaced: nothing of the old kind carries over.
        if (picked && *picked != current) {
            // Choosing the current kind again must not get here, or it would reset all of that
            // source's settings to their defaults.
            entry.source = add_element::default_source(*picked);
            changed = true;
        }
    });
    ui.add_space(4);

    // Read after the kind row, so that a kind picked now shows its rows now.
    const SourceKind kind = kind_of(entry.source);
    // Each branch gets a reference to the alternative now held, so `entry.source` must not be
    // assigned another kind inside the visit. A new alternative without a branch here still
    // compiles and simply draws no rows of its own.
    std::visit(
        [&]([[maybe_unused]] auto& source) {
            using T = std::decay_t<decltype(source)>;
            if constexpr (std::is_same_v<T, ScreenTarget>)
                screen_rows(ui, source, inputs, changed);
            else if constexpr (std::is_same_v<T, WindowTarget>)
                window_rows(ui, source, inputs, changed);
            else if constexpr (std::is_same_v<T, WebSource>)
                web_rows(ui, source, inputs, changed);
            else if constexpr (std::is_same_v<T, Rgb>)
                colour_rows(ui, source, changed);
            else if constexpr (std::is_same_v<T, ImageSource>)
                image_rows(ui, source, result.choose_file);
            else if constexpr (std::is_same_v<T, PowerPointSource>)
                deck_rows(ui, source, inputs, changed, result.choose_file);
            else if constexpr (std::is_same_v<T, CameraSource>)
                camera_rows(ui, source, inputs.background_error, inputs.files, changed);
        },
        entry.source);
    common_rows(ui, entry, kind, changed);
    return result;
}

} // namespace zevo::sources_panel
