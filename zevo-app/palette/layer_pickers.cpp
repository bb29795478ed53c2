/*
 * Draws the combos and value rows through which a layer's source, anchor and video background are
 * chosen, and writes each choice straight into the caller's variables. The list functions draw
 * entries only, so other combos can reuse them; the pick functions wrap them in a combo whose id
 * takes in the caller's salt. The name tables serve both directions: an enum value finds its text,
 * and a clicked row's index becomes the enum value again. Nothing is kept here between frames, and
 * edits are reported by return value or, for the source, through a flag.
 */
#include "zevo-app/palette/layer_pickers.hpp"

#include "zevo-app/palette/rows.hpp"
#include "zevo-app/palette/sections.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/combo.hpp"
#include "zevo-app/ui/menu.hpp"
#include "zevo-app/ui/tooltip.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui2/colour_row.hpp"
#include "zevo-app/ui2/toggle_row.hpp"
#include "zevo-app/ui5/combo_chevron.hpp"

#include <algorithm>
#include <array>

namespace zevo::palette {

namespace {

// The order must match the values of Anchor: anchor_name indexes this table by value and
// anchor_list casts an index back. Reordering one side alone would store a corner other than the
// one clicked.
constexpr std::array<std::string_view, 5> anchor_names{i18n::key("Top Left"), i18n::key("Top Right"),
                                                       i18n::key("Bottom Left"), i18n::key("Bottom Right"),
                                                       i18n::key("Center")};
// Tied to the values of BackgroundMode in the same way, so each mode needs its text at its own
// index.
constexpr std::array<std::string_view, 4> mode_names{i18n::key("Blur"), i18n::key("Image"),
                                                     i18n::key("Video"), i18n::key("Colour")};

// The name becomes the combo's label; the text of the current choice is handed to combo_box
// separately.
ui::ComboSetup picker_combo(float width, std::string_view name) {
    ui::ComboSetup setup = ui5::chevron_combo();
    setup.label = std::string(name);
    setup.width = width;
    return setup;
}

} // namespace

ui::Response source_layer_pick(ui::Ui& ui, std::span<const SourceChoice> sources,
                               std::optional<std::uint64_t>& source_id, std::uint64_t salt, bool& changed) {
    std::string_view shown = i18n::tr("Nothing chosen");
    // The scan runs to the end, so of two entries with the same id the last one's text is shown.
    // That text is a view into the caller's list, not a copy.
    for (const SourceChoice& choice : sources)
        if (source_id && choice.first == *source_id)
            shown = choice.second;
    return ui::combo_box(ui, ui.id().with("palette-srclayer", salt), shown,
                         picker_combo(ui.available_size().x, i18n::tr("Shows")), [&](ui::Ui& list) {
                             for (const SourceChoice& choice : sources) {
                                 const bool selected = source_id && *source_id == choice.first;
                                 if (ui::selectable_row(list, selected, choice.second).clicked) {
                                     source_id = choice.first;
                                     // The flag is only ever raised here, so an edit reported
                                     // earlier through the same variable is kept.
                                     changed = true;
                                 }
                             }
                         });
}

std::string_view anchor_name(Anchor anchor) {
    // There is no range check: the anchor must be one of the five listed values.
    return anchor_names[static_cast<std::size_t>(anchor)];
}

bool anchor_list(ui::Ui& list, Anchor& anchor) {
    bool picked = false;
    for (std::size_t i = 0; i < anchor_names.size(); ++i) {
        const auto choice = static_cast<Anchor>(i);
        // The comparison reads the anchor afresh for each row, so rows after a clicked one are
        // already compared with the new choice.
        if (ui::selectable_row(list, choice == anchor, i18n::tr(anchor_names[i])).clicked) {
            anchor = choice;
            picked = true;
        }
    }
    return picked;
}

bool anchor_pick(ui::Ui& ui, std::uint64_t salt, Anchor& anchor) {
    bool picked = false;
    ui::combo_box(ui, ui.id().with("palette-anchor", salt), i18n::tr(anchor_name(anchor)),
                  picker_combo(ui.available_size().x, i18n::tr("Position")),
                  [&](ui::Ui& list) { picked = anchor_list(list, anchor); });
    return picked;
}

std::string_view background_mode_name(BackgroundMode mode) {
    return mode_names[static_cast<std::size_t>(mode)];
}

bool background_mode_list(ui::Ui& list, BackgroundMode& mode) {
    bool picked = false;
    for (std::size_t i = 0; i < mode_names.size(); ++i) {
        const auto choice = static_cast<BackgroundMode>(i);
        // Both tests come before the assignment below, so a click on the current mode leaves the
        // result false.
        if (ui::selectable_row(list, choice == mode, i18n::tr(mode_names[i])).clicked && choice != mode) {
            mode = choice;
            picked = true;
        }
    }
    return picked;
}

bool video_background_mode_pick(ui::Ui& ui, bool& enabled, BackgroundMode& mode, std::uint64_t salt) {
    const ui::Response on = ui5::toggle_or_row(ui, enabled, i18n::tr("On"));
    ui::on_hover_text(on, i18n::tr("Cuts out whoever the model finds in this video, in real time"));
    bool changed = on.changed;
    // Tested after the toggle row has run, so the mode combo follows the switch within the same
    // frame.
    if (enabled) {
        // With 200 available the combo is 196 wide; with 50 it stays at 60 and runs past the
        // space.
        const float width = std::max(ui.available_size().x - 4, 60.0f);
        ui::combo_box(ui, ui.id().with("palette-video-bg-mode", salt), i18n::tr(background_mode_name(mode)),
                      picker_combo(width, i18n::tr("Background")),
                      [&](ui::Ui& list) { changed = background_mode_list(list, mode) || changed; });
    }
    return changed;
}

bool video_background_replace_pick(ui::Ui& ui, BackgroundMode mode, float& strength,
                                   std::optional<std::string>& image_path,
                                   std::optional<std::string>& video_path, Rgb& colour, std::uint64_t salt,
                                   const FilePicking& files) {
    // Only the value belonging to the current mode is handed to a widget. The others keep what
    // they hold, so going back to an earlier mode finds its setting again.
    switch (mode) {
    case BackgroundMode::Blur: {
        bool changed = false;
        // The slider width is set on the inner scope's style, to keep it from the rows drawn after
        // this one.
        ui.scope([&](ui::Ui& in) {
            in.style_mut().slider_width = std::max(in.available_size().x - 8, 60.0f);
            changed = slider(in, strength, 0.1f, 1.0f, {}, 2).changed;
        });
        return changed;
    }
    case BackgroundMode::Image:
        if (ui::button(ui, i18n::tr("Choose…")).clicked) {
            // A dialog that gives no path leaves the stored one alone and reports no change; any
            // path it gives counts as a change, even the same one.
            if (auto path = file_dialogs::pick_image(files.seam, std::nullopt, files.status)) {
                image_path = std::move(*path);
                return true;
            }
        }
        return false;
    case BackgroundMode::Video:
        if (ui::button(ui, i18n::tr("Choose…")).clicked) {
            if (auto path =
                    file_dialogs::pick_file(files.seam, "Video", {"mp4", "mov", "wmv", "avi", "mkv", "m4v"},
                                            std::nullopt, files.status)) {
                video_path = std::move(*path);
                return true;
            }
        }
        return false;
    case BackgroundMode::Colour:
        return ui2_widgets::colour_row(
            ui, std::pair<std::string_view, std::uint64_t>{"palette-video-bg-colour", salt}, colour);
    }
    // Reached only by a value outside the four modes, since each case returns.
    return false;
}

} // namespace zevo::palette
