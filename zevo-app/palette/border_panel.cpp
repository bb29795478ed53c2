/*
 * Edits the active profile's border in place and fetches files for its picture and video fills.
 * border_entry runs the editor through border_scope with references to three local flags: one for
 * changes and two for file requests. border_panel sets these flags while drawing, and the entry
 * acts on the requests afterwards, storing the path that comes back. Pixel sizes pass through
 * border_pixels on their way from the float slider to the unsigned settings.
 */
#include "zevo-app/palette/border_panel.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/palette/common_rows.hpp"
#include "zevo-app/palette/rows.hpp"
#include "zevo-app/palette/sections.hpp"
#include "zevo-app/palette/text_style.hpp"
#include "zevo-app/shell/file_dialogs.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/colour_row.hpp"
#include "zevo-app/ui2/file_label.hpp"
#include "zevo-app/ui2/small_widgets.hpp"
#include "zevo-core/config/app_config.hpp"

#include <cmath>
#include <limits>

namespace zevo::palette {

namespace {

using ui2_widgets::SegmentOption;

// The fill file's name, or the placeholder, under its button row.
void file_line(ui::Ui& ui, const std::optional<std::string>& path, std::string_view placeholder) {
    // Outside the section form an empty label cell comes first, so the file name starts in the
    // same column as the fields above it. A missing path shows the translated placeholder.
    ui.horizontal([&](ui::Ui& row) {
        if (!section_filter())
            label_column_text(row, 0, {}, label_column);
        ui2_widgets::file_label(row, ui2_widgets::file_name_of(path), i18n::tr(placeholder));
    });
}

bool pixel_row(ui::Ui& ui, std::string_view label, std::uint32_t& value, float min, float max) {
    return field_row(ui, label, [&](ui::Ui& row) {
        float shown = static_cast<float>(value);
        if (!px_slider(row, shown, min, max))
            return false;
        // The slider works on a float copy, and a change counts only when the rounded pixel
        // differs. With 12 stored, a slider at 12.3 rounds back to 12 and reports nothing; at 12.6
        // it stores 13.
        const std::optional<std::uint32_t> stored = border_pixels(shown);
        if (!stored || *stored == value)
            return false;
        value = *stored;
        return true;
    });
}

} // namespace

// The range is checked while the value is still a double, because converting one that does not fit
// the unsigned type is undefined behaviour. So -3 gives 0, 2.5 gives 3 as std::round takes halves
// away from zero, and 5e9 gives 4294967295. NaN and infinities are turned away first, which leaves
// the stored value alone in pixel_row.
std::optional<std::uint32_t> border_pixels(double value) {
    if (!std::isfinite(value))
        return std::nullopt;
    const double rounded = std::round(value);
    if (rounded <= 0)
        return 0;
    if (rounded >= static_cast<double>(std::numeric_limits<std::uint32_t>::max()))
        return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(rounded);
}

// `in` is const, but its members are references, so assigning to in.changed still reaches the
// caller's flag. The rows stand left of `||` so that they are drawn even when an earlier one has
// changed.
void border_panel(const BorderPanelInputs& in, const std::array<ui::Ui*, 3>& targets) {
    BorderSettings& border = in.settings.active_profile_mut().border;
    ui::Ui& content = *targets[0];
    column_heading(content, i18n::key("CONTENT"));
    // Offered as Colour, Image, Video; stored in the fill's own order.
    static constexpr std::array<SegmentOption, 3> fills{SegmentOption{0, "Colour"}, SegmentOption{2, "Image"},
                                                        SegmentOption{1, "Video"}};
    in.changed = enum_segmented_row(content, i18n::key("Fill"), border.fill, fills) || in.changed;
    // Reads the fill after the choice above may have written it, so the matching row appears in
    // the same frame. Colour, picture and video have separate fields, and switching the fill does
    // not clear the others.
    switch (border.fill) {
    case BorderFill::Color:
        in.changed = field_row(content, i18n::key("Colour"),
                               [&](ui::Ui& row) {
                                   return ui2_widgets::colour_row(row, std::string_view("palette-border-colour"),
                                                                  border.color);
                               }) ||
                     in.changed;
        break;
    case BorderFill::Image:
        image_button_row(content, in.pick_image);
        file_line(content, border.image_path, i18n::key("(no image chosen)"));
        break;
    case BorderFill::Video:
        video_button_row(content, in.pick_video);
        file_line(content, border.video_path, i18n::key("(no video chosen)"));
        break;
    }
    ui::Ui& place = *targets[1];
    column_heading(place, i18n::key("POSITION & SIZE"));
    // Thickness starts at 1, while inset and corners may go down to 0.
    in.changed = pixel_row(place, i18n::key("Thickness"), border.thickness, 1, 200) || in.changed;
    in.changed = pixel_row(place, i18n::key("Inset"), border.inset, 0, 200) || in.changed;
    in.changed = pixel_row(place, i18n::key("Corners"), border.corner_radius, 0, 200) || in.changed;
    ui::Ui& look = *targets[2];
    column_heading(look, i18n::key("STYLE"));
    in.changed = field_row(look, i18n::key("Opacity"),
                           [&](ui::Ui& row) {
                               // The width is taken from the space left in this row, so it has to
                               // be set before the slider is drawn.
                               row.style_mut().slider_width = row_slider_width(row.available_size().x, true);
                               return ui2_widgets::percent_slider(row, border.opacity, {0, 1});
                           }) ||
                 in.changed;
}

bool border_entry(App& app, ui::Ui& ui) {
    bool changed = false;
    // Both requests must start as false: the panel writes just the one whose fill is showing, and
    // none for a colour.
    bool pick_image = false;
    bool pick_video = false;
    // `changed` is read again after the call on its left has returned, so changes the panel made
    // through the reference count along with the returned result.
    changed = border_scope(ui, BorderPanelInputs{app.config_mut(), changed, pick_image, pick_video}) || changed;
    const file_dialogs::StatusSetter status = [&app](std::string text) { app.set_status(std::move(text)); };
    // When no path comes back, the earlier path stays and no change is reported.
    if (pick_image)
        if (auto chosen = file_dialogs::pick_image(app.file_dialog(), std::nullopt, status)) {
            app.config_mut().active_profile_mut().border.image_path = std::move(*chosen);
            changed = true;
        }
    if (pick_video)
        if (auto chosen = file_dialogs::pick_video(app.file_dialog(), std::nullopt, status)) {
            app.config_mut().active_profile_mut().border.video_path = std::move(*chosen);
            changed = true;
        }
    return changed;
}

} // namespace zevo::palette
