/*
 * Draws the controls that edit a transition's settings, one function per setting. Each edits the
 * caller's value in place and sets `changed` to true when the user acts; none sets it back to
 * false, so one flag can pass through several rows and the caller clears it. The combos show the
 * current name and leave their rows to the matching list function, which can also be drawn by
 * itself. Removing a bar colour takes two steps: bar_colour_list notes the index, and
 * apply_bar_removal erases it afterwards.
 */
#include "zevo-app/scenes/transition_rows.hpp"

#include "zevo-app/scenes/lower_thirds_place.hpp"
#include "zevo-app/scenes/transition_names.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/combo.hpp"
#include "zevo-app/ui/id.hpp"
#include "zevo-app/ui/menu.hpp"
#include "zevo-app/ui/painter.hpp"
#include "zevo-app/ui/tooltip.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui2/colour_row.hpp"
#include "zevo-app/ui2/file_label.hpp"
#include "zevo-app/ui2/rows.hpp"
#include "zevo-app/ui5/markers.hpp"
#include "zevo-app/ui5/text_style_editor.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace zevo::tabs {

namespace {

constexpr float through_label_width = 148;
constexpr Rgb added_bar_colour{255, 255, 255};
// Floor for the rail, so that a long suffix cannot shrink it to nothing or below zero.
constexpr float min_rail_width = 80;

// The toolkit's slider on a copy of a whole number: the stored value stays
// as it is, even outside the range, until the user moves the slider. The
// rail gives up the room of the suffix, which a card row does not count.
ui::Response whole_slider(ui::Ui& ui, std::string_view id, std::uint32_t& value, ui::Range range,
                          std::string_view suffix, bool& changed) {
    ui::Response slid;
    // The narrower slider width is set on the inner scope's style, so it is meant for this slider
    // and not for the rows after it.
    ui.scope([&](ui::Ui& scope) {
        ui::Style& style = scope.style_mut();
        // A width of 200 with spacing 8 and a suffix 24 wide leaves a rail of 168; a width of 100
        // would leave 68 and is raised to 80. Without a suffix the width stays as it is.
        if (!suffix.empty())
            style.slider_width = std::max(min_rail_width, style.slider_width - style.item_spacing_x -
                                                              ui::Painter::text_size(suffix, ui::FontId{}).x);
        double shown = value;
        slid = ui::slider(scope, ui.id().with(id), shown, range, suffix, 0);
        if (slid.changed) {
            // The cast cuts off the fraction, so adding 0.5 rounds to the nearest whole number:
            // 249.6 becomes 250. Clamping first keeps 3000.4 at 3000 in a range that ends there.
            // The ranges must not go below zero, as the target is unsigned.
            value = static_cast<std::uint32_t>(std::clamp(shown, range.min, range.max) + 0.5);
            changed = true;
        }
    });
    return slid;
}

} // namespace

// The closed box shows the name for `kind` as it was before this pass; a pick in the list writes
// straight into `kind`.
void transition_kind_choice(ui::Ui& ui, TransitionKind& kind, bool& changed) {
    const ui::Response r =
        ui::combo_box(ui, ui::Id::root("tr_kind"), i18n::tr(strip::transition_name(kind)),
                      ui::ComboSetup{.label = std::string(i18n::tr("Style")), .width = 160.0f},
                      [&](ui::Ui& list) { transition_kind_list(list, kind, changed); });
    ui::on_hover_text(r, i18n::tr("How the picture changes when you switch to this scene."));
}

// `changed` reports a click, not a difference: clicking the row that is already selected sets it
// too.
void transition_kind_list(ui::Ui& list, TransitionKind& kind, bool& changed) {
    for (const strip::TransitionName& entry : strip::transition_names())
        if (ui::selectable_row(list, kind == entry.kind, i18n::tr(entry.name)).clicked) {
            kind = entry.kind;
            changed = true;
        }
}

void transition_direction_choice(ui::Ui& ui, Direction& direction, bool& changed) {
    const ui::Response r =
        ui::combo_box(ui, ui::Id::root("tr_dir"), i18n::tr(strip::direction_name(direction)),
                      ui::ComboSetup{.label = std::string(i18n::tr("Direction")), .width = 180.0f},
                      [&](ui::Ui& list) { transition_direction_list(list, direction, changed); });
    ui::on_hover_text(r, i18n::tr("Which way the movement travels."));
}

// Works as transition_kind_list does, with the rows in the order of direction_names.
void transition_direction_list(ui::Ui& list, Direction& direction, bool& changed) {
    for (const strip::DirectionName& entry : strip::direction_names())
        if (ui::selectable_row(list, direction == entry.direction, i18n::tr(entry.name)).clicked) {
            direction = entry.direction;
            changed = true;
        }
}

// Gives the file's name without its folders, or "none chosen" when file_name_of yields nothing.
std::string stinger_file_text(const std::optional<std::string>& path) {
    std::optional<std::filesystem::path> as_path;
    if (path)
        as_path.emplace(*path);
    // Not translated: it reads as a value, like a file name would.
    return ui2_widgets::file_name_of(as_path).value_or("none chosen");
}

void stinger_file_label(ui::Ui& ui, const std::optional<std::string>& path) {
    ui2_widgets::file_label(ui, stinger_file_text(path), {});
}

void through_colour_row(ui::Ui& ui, Rgb& via, bool& changed) {
    ui2_widgets::group_box(ui, i18n::tr("Through"), through_label_width, [&](ui::Ui& row) {
        if (ui2_widgets::colour_row(row, std::string_view("via-colour"), via))
            changed = true;
    });
    lower_thirds_tab::muted_hint(
        ui,
        i18n::tr("Black is the usual choice. The halfway point of the Length above is exactly this colour."));
}

// `remove` receives the index of a clicked cross and is otherwise left alone, so it should come in
// empty. Erasing here would shift the colours under the running loop.
void bar_colour_list(ui::Ui& ui, std::vector<Rgb>& colours, std::optional<std::size_t>& remove,
                     bool& changed) {
    // Swatches, not the settings pages' wide inline editors, so that a
    // sequence of colours fits a row and wraps.
    const ui5::MarkerScope<bool> swatches(ui5::COMPACT_PANEL, false);
    // `swatches` is a named local, so the compact marker holds until the function returns and
    // covers this whole row.
    ui.horizontal_wrapped([&](ui::Ui& row) {
        for (std::size_t i = 0; i < colours.size(); ++i) {
            const std::string salt = "bar" + std::to_string(i);
            if (ui2_widgets::colour_row(row, salt, colours[i]))
                changed = true;
            // The crosses share one label, so the pushed id, "bar0", "bar1" and so on, is what
            // tells one button from the next.
            row.push_id(salt, [&](ui::Ui& in) {
                const ui::Response cross = ui::small_button(in, "×");
                ui::on_hover_text(cross, i18n::tr("Remove this colour from the sequence"));
                if (cross.clicked)
                    remove = i;
            });
        }
        const ui::Response plus = ui::small_button(row, "+");
        ui::on_hover_text(plus, i18n::tr("Add another colour to the sequence"));
        // Adding comes after the loop, so the vector never grows while its elements are being
        // edited. The new colour goes at the end.
        if (plus.clicked) {
            colours.push_back(added_bar_colour);
            changed = true;
        }
    });
}

// Call this after bar_colour_list with the same `remove`. The index is not reset here, so passing
// it again would erase the colour that moved into its place. For three colours and index 1, the
// third becomes the second.
void apply_bar_removal(std::vector<Rgb>& colours, const std::optional<std::size_t>& remove, bool& changed) {
    // The sweep needs at least one bar, so the last colour stays.
    if (!remove || *remove >= colours.size() || colours.size() <= 1)
        return;
    // The checks above guarantee that the index is inside the vector, which erase requires.
    colours.erase(colours.begin() + static_cast<std::ptrdiff_t>(*remove));
    changed = true;
}

void zoom_travel_combo(ui::Ui& ui, ZoomMode& mode, bool& changed) {
    ui::centred_row(ui, [&](ui::Ui& row) {
        ui::label(row, i18n::tr("Travel:"));
        const ui::Response r =
            ui::combo_box(row, ui::Id::root("tr_zoom_mode"), i18n::tr(strip::zoom_travel_name(mode)),
                          ui::ComboSetup{.label = std::string(i18n::tr("Travel:")), .width = 140.0f},
                          [&](ui::Ui& list) { zoom_travel_list(list, mode, changed); });
        ui::on_hover_text(
            r, i18n::tr("Whether the move pushes into the new scene or pulls back from the old one."));
    });
}

// Offers the two zoom moves, "Push in" first, and writes the picked one into `mode`.
void zoom_travel_list(ui::Ui& list, ZoomMode& mode, bool& changed) {
    for (const strip::ZoomTravelName& entry : strip::zoom_travel_names())
        if (ui::selectable_row(list, mode == entry.mode, i18n::tr(entry.name)).clicked) {
            mode = entry.mode;
            changed = true;
        }
}

void zoom_distance_field(ui::Ui& ui, float& amount, bool& changed) {
    ui::centred_row(ui, [&](ui::Ui& row) {
        ui::label(row, i18n::tr("Distance:"));
        // The slider works on a double copy, so an `amount` outside 1.1 to 3 is kept until the
        // user moves it.
        double shown = amount;
        const ui::Response slid = ui::slider(row, row.id().with("tr_zoom_amount"), shown, {1.1, 3.0}, "×", 1);
        ui::on_hover_text(
            slid, i18n::tr("How far the move travels. 1.2 is a nudge; 3 throws the picture past you."));
        if (slid.changed) {
            amount = static_cast<float>(std::clamp(shown, 1.1, 3.0));
            changed = true;
        }
    });
}

void stinger_logo_row(ui::Ui& ui, std::optional<std::string>& path, const file_dialogs::Seam& seam,
                      const file_dialogs::StatusSetter& status, bool& changed) {
    ui.horizontal([&](ui::Ui& row) {
        if (ui::button(row, i18n::tr("Choose…")).clicked) {
            // An empty result, such as a cancelled dialog, leaves both the old path and `changed`
            // as they were.
            if (auto picked = file_dialogs::pick_file(seam, i18n::tr("Image"), {"png", "jpg", "jpeg", "bmp"},
                                                      std::nullopt, status)) {
                path = std::move(*picked);
                changed = true;
            }
        }
        // Leaves only this lambda, so the Clear button is not drawn without a path. As the test
        // follows the picker, a file chosen just now brings up Clear in the same pass.
        if (!path)
            return;
        const ui::Response clear = ui::button(row, i18n::tr("Clear"));
        ui::on_hover_text(clear, i18n::tr("Removes the artwork. The sweep still works, plain."));
        if (clear.clicked) {
            path.reset();
            changed = true;
        }
    });
}

// `scale` is a fraction of the frame's width: 0.256 gives 25.6, which rounds to "26%".
std::string logo_size_text(float scale) {
    return ui::format_value(std::round(static_cast<double>(scale) * 100.0), 0) + "%";
}

void logo_size_field(ui::Ui& ui, float& scale, bool& changed) {
    ui::centred_row(ui, [&](ui::Ui& row) {
        ui::label(row, i18n::tr("Logo size:"));
        // Slid in percent, so the box reads as logo_size_text does.
        double percent = static_cast<double>(scale) * 100.0;
        const ui::Response slid = ui::slider(row, row.id().with("tr_logo_scale"), percent, {10, 90}, "%", 0);
        ui::on_hover_text(slid, i18n::tr("Width of the logo, as a share of the frame"));
        if (slid.changed) {
            // Clamped in percent, then turned back into a fraction: 45 is stored as 0.45, and the
            // result stays between 0.1 and 0.9.
            scale = static_cast<float>(std::clamp(percent, 10.0, 90.0) / 100.0);
            changed = true;
        }
    });
}

// A stored length outside 100 to 3000 ms, say 5000, survives being shown and is only pulled into
// range once the slider moves.
void length_slider(ui::Ui& ui, std::uint32_t& duration_ms, bool explain, bool& changed) {
    ui.vertical([&](ui::Ui& column) {
        const ui::Response slid =
            whole_slider(column, "tr_duration", duration_ms, {100, 3000}, " ms", changed);
        // The explanation goes in as a key, not through tr as the tooltips above do.
        ui5::labelled_value_row(
            column, slid, explain,
            i18n::key("How long the switch takes. About 400 ms reads as brisk; a second is "
                      "leisurely."));
    });
}

void slats_slider(ui::Ui& ui, std::uint32_t& blinds, bool advanced, bool explain, bool& changed) {
    ui.vertical([&](ui::Ui& column) {
        ui::Response slid;
        // Without `advanced` the slider is greyed out but still shows the stored count. `slid` is
        // declared outside, because the row below needs the response once this scope has ended.
        column.disabled(!advanced, [&](ui::Ui& greyed) {
            slid = whole_slider(greyed, "tr_blinds", blinds, {2, 40}, {}, changed);
        });
        // Drawn outside the disabled scope, so the explanation is not greyed along with the
        // slider.
        ui5::labelled_value_row(
            column, slid, explain,
            i18n::key("How many bands the picture is split into. Advanced controls only."));
    });
}

} // namespace zevo::tabs
