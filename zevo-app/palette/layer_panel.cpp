/*
 * Draws the three sections of a layer's editor, with controls that write straight into the layer
 * held in the settings. Content is chosen by the layer's kind; position and style are chosen by
 * whether the kind has a `media` or a `style` member. Changes gather in the shared `in.changed`: a
 * row that reports by return value stands left of `|| in.changed`, because on the right it would
 * not be drawn once the flag was true. Files are only requested here, through flags the caller
 * acts on after drawing.
 */
#include "zevo-app/palette/layer_panel.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/net/weather.hpp"
#include "zevo-app/palette/common_rows.hpp"
#include "zevo-app/palette/edit_cycle.hpp"
#include "zevo-app/palette/rect_rows.hpp"
#include "zevo-app/palette/rows.hpp"
#include "zevo-app/palette/sections.hpp"
#include "zevo-app/palette/source_rows.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/text_field.hpp"
#include "zevo-app/ui/tooltip.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui2/file_label.hpp"
#include "zevo-app/ui2/labels.hpp"
#include "zevo-app/ui2/place_search.hpp"
#include "zevo-app/ui2/segmented.hpp"
#include "zevo-app/ui2/small_widgets.hpp"
#include "zevo-app/ui2/text_field.hpp"
#include "zevo-app/ui2/toggle_row.hpp"
#include "zevo-app/ui2/ui_fields.hpp"
#include "zevo-app/ui5/markers.hpp"
#include "zevo-app/ui5/toggles.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/sketchpad.hpp"

#include <fmt/format.h>

#include <array>
#include <tuple>
#include <variant>

namespace zevo::palette {

namespace {

// Keeps the opacity slider from making a picture wholly invisible; hiding is the job of the
// "Shown" control.
constexpr float opacity_floor = 0.05f;
// For text of size 20 this range puts the lines from 16 to 40 apart.
constexpr float line_height_min = 0.8f;
constexpr float line_height_max = 2.0f;

using ui2_widgets::SegmentOption;

void heading(ui::Ui& ui, std::string_view english) {
    // Under a section filter both the heading and the gap below it are left out.
    if (section_filter())
        return;
    ui2_widgets::heading_label(ui, i18n::tr(english));
    ui.add_space(4);
}

// A layer's picture file: the button row, then the file's name or the
// placeholder, shown as written.
void file_rows(ui::Ui& ui, bool video, const std::optional<std::string>& path, bool& request) {
    // The button only raises `request`; `layer_entry` opens the dialog once the editor has
    // finished drawing.
    if (video)
        video_button_row(ui, request);
    else
        image_button_row(ui, request);
    ui.horizontal([&](ui::Ui& row) {
        // An empty label fills the label column, so the file name lines up with the controls; with
        // a filter there is no such column to match.
        if (!section_filter())
            label_column_text(row, 0, {}, label_column);
        ui2_widgets::file_label(row, ui2_widgets::file_name_of(path),
                                video ? "(no video chosen)" : "(no image chosen)");
    });
}

bool format_row(ui::Ui& ui, std::string& format, std::uint64_t layer_id, FormatKind kind) {
    return field_row(
        ui, i18n::key("Format"),
        [&](ui::Ui& row) {
            // A change is reported as soon as the field reports it, unlike the web address, which
            // waits for Enter.
            return ui2_widgets::hinted_text_field(row, format_field_salt(layer_id, kind), format,
                                                  ui2_widgets::field_setup::palette_format())
                .changed;
        });
}

void content_image(const LayerPanelInputs& in, ui::Ui& ui, ImageLayer& image) {
    file_rows(ui, false, image.path, in.choose_image);
}

void content_video(const LayerPanelInputs& in, ui::Ui& ui, VideoLayer& video) {
    file_rows(ui, true, video.path, in.choose_video);
    hint_row(ui, i18n::key("Loops continuously."));
    // A reference into the layer, so both rows below edit the stored effect directly.
    BackgroundEffect& blur = video.blur;
    in.changed = field_row(ui, i18n::key("Background"),
                           [&](ui::Ui& row) {
                               return video_background_mode_pick(row, blur.enabled, blur.mode, in.layer_id);
                           }) ||
                 in.changed;
    // Read after the mode row, so switching the effect on brings up the next row in the same
    // frame. Switching it off only hides that row; nothing here clears its settings.
    if (!blur.enabled)
        return;
    App& app = in.app;
    // The callback holds the app by reference, and this object lives only for the current call.
    const FilePicking files{app.file_dialog(), [&app](std::string text) { app.set_status(std::move(text)); }};
    in.changed =
        field_row(ui, {},
                  [&](ui::Ui& row) {
                      return video_background_replace_pick(row, blur.mode, blur.strength, blur.image_path,
                                                           blur.video_path, blur.colour, in.layer_id, files);
                  }) ||
        in.changed;
}

void content_text(const LayerPanelInputs& in, ui::Ui& ui, TextLayer& text) {
    in.changed =
        field_row(ui, i18n::key("Text"),
                  [&](ui::Ui& row) {
                      ui::FieldSetup setup;
                      setup.label = std::string(i18n::tr("Text"));
                      setup.rows = 2;
                      setup.margins = {8, 5};
                      // The layer's id is part of the field's identity, so moving from one text
                      // layer to another does not carry the editing state over.
                      return ui::text_field(row, row.id().with("palette-text", in.layer_id), text.text, setup)
                          .changed;
                  }) ||
        in.changed;
    static constexpr std::array<SegmentOption, 3> aligns{SegmentOption{0, "Left"}, SegmentOption{1, "Centre"},
                                                         SegmentOption{2, "Right"}};
    in.changed = enum_segmented_row(ui, i18n::key("Align"), text.style.align, aligns) || in.changed;
    in.changed =
        field_row(ui, i18n::key("Line height"),
                  [&](ui::Ui& row) {
                      const ui::Response r =
                          slider(row, text.style.line_height, line_height_min, line_height_max, {}, 2);
                      ui::on_hover_text(r, i18n::tr("Space between lines, as a multiple of the text size"));
                      return r.changed;
                  }) ||
        in.changed;
}

void content_clock(const LayerPanelInputs& in, ui::Ui& ui, ClockLayer& clock) {
    in.changed = format_row(ui, clock.format, in.layer_id, FormatKind::Clock) || in.changed;
    hint_row(ui, i18n::key("%H hours  %M minutes  %S seconds   %I hours (12-hour)  %p AM/PM"));
    in.changed = field_row(ui, i18n::key("Timezone"),
                           [&](ui::Ui& row) {
                               return ui_fields::timezone_combo(row, clock.timezone, row.available_size().x);
                           }) ||
                 in.changed;
}

void content_countdown(const LayerPanelInputs& in, ui::Ui& ui, CountdownLayer& countdown) {
    in.changed = format_row(ui, countdown.format, in.layer_id, FormatKind::Countdown) || in.changed;
    hint_row(ui,
             i18n::key("%H hours  %M minutes  %S seconds (padded)   %h %m %s unpadded   %T total seconds"));
    hint_row(ui, i18n::key("Shows while the break runs — duration and music are in Settings, then Break."));
}

void content_elapsed(const LayerPanelInputs& in, ui::Ui& ui, ElapsedLayer& elapsed) {
    in.changed = format_row(ui, elapsed.format, in.layer_id, FormatKind::Elapsed) || in.changed;
    hint_row(ui, i18n::key("Counts from Go Live."));
}

void content_temperature(const LayerPanelInputs& in, ui::Ui& ui, TemperatureLayer& weather) {
    // Drawn ahead of the location row, so a place written into the layer here is shown there in
    // the same frame.
    in.changed = ui2_widgets::place_search(ui, in.places, weather, false) || in.changed;
    // Read-only: the callback returns false and the row's result is not used.
    field_row(ui, i18n::key("Location"), [&](ui::Ui& row) {
        ui::label(row, weather.location_label);
        return false;
    });
    static constexpr std::array<SegmentOption, 2> units{SegmentOption{0, "°C"}, SegmentOption{1, "°F"}};
    in.changed = enum_segmented_row(ui, i18n::key("Unit"), weather.unit, units) || in.changed;
}

void content_source(const LayerPanelInputs& in, ui::Ui& ui, SourceLayer& source) {
    field_row(
        ui, i18n::key("Shows"),
        [&](ui::Ui& row) {
            // The picker reports through `in.changed` itself, which is why the callback returns
            // false.
            source_layer_pick(row, in.sources, source.source_id, in.layer_id, in.changed);
            return false;
        });
    // The picked source's own rows follow in the same frame.
    in.changed = content_fields(in.app, ui, source.source_id, fmt::format("layer-{}", in.layer_id)) || in.changed;
}

void content_web(const LayerPanelInputs& in, ui::Ui& ui, WebLayer& web) {
    // A link that carries a room code gets the room row instead of the address field, so it cannot
    // be retyped here. The address shown is built from the configured base and the code, not taken
    // from the stored link.
    if (const std::optional<std::string> code = source::room_code_from_link(web.url)) {
        const std::string address = source::sketchpad_room_url(in.sketchpad_base, *code);
        field_row(ui, i18n::key("Room"), [&](ui::Ui& row) {
            layer_room_row(row, *code, address);
            return false;
        });
        return;
    }
    const std::uint64_t id = in.layer_id;
    // The field edits the stored address on every keystroke, but the change is reported only at
    // Enter. Say "a" became "ab" over earlier frames: the cycle's copy already holds "ab", so "a"
    // is put back into it and undo returns to "a".
    field_row(ui, i18n::key("Address"), [&](ui::Ui& row) {
        const ui2_widgets::HintedFieldOutput out = ui2_widgets::hinted_text_field(
            row, std::tuple<std::string_view, std::uint64_t>{"palette-web-url", id}, web.url,
            ui2_widgets::field_setup::palette_web_url());
        if (out.end != ui2_widgets::TextFieldEnd::Enter)
            return false;
        // The typing of earlier frames is already in the cycle's copy: the
        // step must bring back the address from before it.
        if (out.text_at_focus)
            amend_before([&](AppConfig& before) {
                // The copy is a separate set of settings, so the indices are checked against its
                // own lists before use.
                if (in.scene >= before.profiles.size() || in.layer >= before.profiles[in.scene].layers.size())
                    return;
                Layer& old = before.profiles[in.scene].layers[in.layer];
                // Kind and id must both match, or the old address could be written into another
                // layer that held this place.
                if (auto* kind = std::get_if<WebLayer>(&old.kind); kind && old.id == id)
                    kind->url = *out.text_at_focus;
            });
        // This is what reports the change: the row's own result is dropped, so returning true
        // alone would not be enough.
        in.changed = true;
        return true;
    });
}

void content(const LayerPanelInputs& in, ui::Ui& ui, Layer& layer) {
    heading(ui, i18n::key("CONTENT"));
    // The visitor takes the kind by reference, so the functions it calls edit the stored layer and
    // not a copy.
    std::visit(
        [&](auto& kind) {
            using Kind = std::decay_t<decltype(kind)>;
            // The choice is made at compile time and the last branch takes whatever is left as a
            // web layer. A new kind without its own branch fails to compile there unless it
            // converts to `WebLayer&`.
            if constexpr (std::is_same_v<Kind, ImageLayer>)
                content_image(in, ui, kind);
            else if constexpr (std::is_same_v<Kind, VideoLayer>)
                content_video(in, ui, kind);
            else if constexpr (std::is_same_v<Kind, TextLayer>)
                content_text(in, ui, kind);
            else if constexpr (std::is_same_v<Kind, ClockLayer>)
                content_clock(in, ui, kind);
            else if constexpr (std::is_same_v<Kind, CountdownLayer>)
                content_countdown(in, ui, kind);
            else if constexpr (std::is_same_v<Kind, ElapsedLayer>)
                content_elapsed(in, ui, kind);
            else if constexpr (std::is_same_v<Kind, TemperatureLayer>)
                content_temperature(in, ui, kind);
            else if constexpr (std::is_same_v<Kind, SourceLayer>)
                content_source(in, ui, kind);
            else
                content_web(in, ui, kind);
        },
        layer.kind);
}

// The picture of a picture-like layer; none for the text-like kinds.
MediaStyle* media_of(Layer& layer) {
    // Goes by the presence of a member called `media`, not by a list of kinds, so a new kind with
    // that member is picked up here. The pointer leads into the layer and holds only while the
    // layer stays in place and keeps its kind.
    return std::visit(
        [](auto& kind) -> MediaStyle* {
            if constexpr (
                requires { kind.media; })
                return &kind.media;
            else
                return nullptr;
        },
        layer.kind);
}

TextStyle* text_style_of(Layer& layer) {
    // The same test for a member called `style`; a kind without one gives null, and the style
    // section then adds no text rows.
    return std::visit(
        [](auto& kind) -> TextStyle* {
            if constexpr (
                requires { kind.style; })
                return &kind.style;
            else
                return nullptr;
        },
        layer.kind);
}

void position_and_size(const LayerPanelInputs& in, ui::Ui& ui, Layer& layer) {
    heading(ui, i18n::key("POSITION & SIZE"));
    in.changed = field_row(ui, i18n::key("Shown"),
                           [&](ui::Ui& row) {
                               ui::Response shown;
                               // Both forms edit the same flag; they differ only in whether the
                               // control carries its own name.
                               if (section_filter() || ui5::COMPACT_PANEL)
                                   shown = ui5::named_toggle(row, layer.enabled, i18n::tr("Shown"));
                               else
                                   shown = ui::check_box(row, layer.enabled, {});
                               ui::on_hover_text(
                                   shown, i18n::tr("Untick to keep the element but take it off the picture"));
                               return shown.changed;
                           }) ||
                 in.changed;
    MediaStyle* media = media_of(layer);
    // A picture with a rectangle is placed by that rectangle, so the function returns before the
    // corner and nudge rows. A picture without one goes on to them, as text does.
    if (media && media->rect) {
        // The layer's id scopes the rows, so the number fields of two layers keep separate editing
        // states.
        ui.push_id(std::tuple<std::string_view, std::uint64_t>{"layer-rect", in.layer_id},
                   [&](ui::Ui& scoped) { rect_rows(scoped, *media->rect, in.changed); });
        static constexpr std::array<SegmentOption, 3> fits{SegmentOption{0, "Fill"}, SegmentOption{1, "Fit"},
                                                           SegmentOption{2, "Stretch"}};
        in.changed = enum_segmented_row(ui, i18n::key("Fill"), media->fit, fits) || in.changed;
        in.changed = crop_fields(ui, media->crop) || in.changed;
        return;
    }
    Placement& placement = layer.placement;
    in.changed = field_row(ui, i18n::key("Position"),
                           [&](ui::Ui& row) { return anchor_pick(row, in.layer_id, placement.anchor); }) ||
                 in.changed;
    // Both offsets are percentages limited to 50 either way: 10 across a frame 1920 wide is a
    // nudge of 192.
    in.changed = number_pair_row(ui, i18n::key("X"), placement.offset_x, i18n::key("Y"), placement.offset_y,
                                 -50, 50) ||
                 in.changed;
    hint_row(ui, i18n::key("Nudge from the chosen corner, as % of the frame."));
}

void style(const LayerPanelInputs& in, ui::Ui& ui, Layer& layer) {
    heading(ui, i18n::key("STYLE"));
    // Tested first, so a kind that had both members would get the picture rows and not the text
    // rows.
    if (MediaStyle* media = media_of(layer)) {
        in.changed =
            field_row(ui, i18n::key("Opacity"),
                      [&](ui::Ui& row) {
                          // "100.0%" needs a wider box than the row form keeps room for.
                          row.style_mut().slider_width = row_slider_width(row.available_size().x, true);
                          // The stored value is a fraction: 0.05 is the lowest setting, shown as
                          // 5%, and 1 is fully opaque.
                          return ui2_widgets::percent_slider(row, media->opacity, {opacity_floor, 1});
                      }) ||
            in.changed;
        Placement& placement = layer.placement;
        if (section_filter()) {
            // Both toggles are drawn in statements of their own before their results are joined;
            // inside the `||` a click on the first would keep the second from being drawn in that
            // frame.
            const ui::Response mirror = ui5::toggle(ui, placement.flip_h, i18n::tr("Mirror"));
            ui::on_hover_text(mirror, i18n::tr("Flip left-to-right, the way a mirror shows you"));
            const ui::Response upside = ui5::toggle(ui, placement.flip_v, i18n::tr("Upside down"));
            in.changed = mirror.changed || upside.changed || in.changed;
        } else {
            in.changed =
                field_row(
                    ui, i18n::key("Flip"),
                    [&](ui::Ui& row) { return flip_toggles(row, placement.flip_h, placement.flip_v); }) ||
                in.changed;
        }
        // Shared by both forms of the flip controls above.
        in.changed = rotation_row(ui, placement.rotate) || in.changed;
        return;
    }
    // Text layers and any kind with neither member arrive here; the latter show no more than the
    // heading.
    if (TextStyle* text = text_style_of(layer))
        in.changed = text_style_rows(ui, in.layer_id, *text, in.fonts) || in.changed;
}

} // namespace

std::tuple<std::string_view, std::uint64_t, int> format_field_salt(std::uint64_t layer_id, FormatKind kind) {
    // Layer 7 as a clock gives ("palette-format", 7, 1) and as a countdown ("palette-format", 7,
    // 2). The view points at a literal, so the tuple may be kept beyond the call.
    return {"palette-format", layer_id, static_cast<int>(kind)};
}

void layer_room_row(ui::Ui& ui, std::string_view code, std::string_view address) {
    // The code and the address are taken as given and not checked against each other, so the
    // caller must pass a matching pair.
    ui::rich_label(ui, code, ui::FontId{"monospace", 13}, ui.style().noninteractive.text);
    ui::hyperlink(ui, i18n::tr("Draw at:"), address);
    if (ui::button(ui, i18n::tr("Copy")).clicked)
        ui.ctx().copy_text(address);
}

void layer_panel(const LayerPanelInputs& in, const std::array<ui::Ui*, 3>& targets) {
    // The indices are used without a check, so they must be valid for the current settings;
    // `layer_entry` looks them up in the same frame. The three target pointers must not be null
    // either.
    Layer& layer = in.app.config_mut().profiles[in.scene].layers[in.layer];
    content(in, *targets[0], layer);
    // Looked up again: a content row may not change the list, but nothing
    // here should rest on that.
    Layer& placed = in.app.config_mut().profiles[in.scene].layers[in.layer];
    position_and_size(in, *targets[1], placed);
    style(in, *targets[2], placed);
}

} // namespace zevo::palette
