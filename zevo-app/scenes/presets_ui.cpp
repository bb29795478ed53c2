/*
 * Draws the presets card anew each frame and carries out what was clicked on it. What must last
 * between frames, such as the open save dialog, the row being renamed, the typed names and the
 * load options, lives in the app's PanelState. Saving and importing act while the top of the card
 * is drawn, before the folder is listed. The rows below only note their wishes in a
 * PresetRequests, which carry_out() works through once the rows are done, so no file is loaded,
 * renamed or deleted while they are being drawn. Outcomes are told through the app's status line.
 */
#include "zevo-app/scenes/presets_ui.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/shell/file_dialogs.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/contrast.hpp"
#include "zevo-app/ui/guide_link.hpp"
#include "zevo-app/ui/memory.hpp"
#include "zevo-app/ui/painter.hpp"
#include "zevo-app/ui/style.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/tooltip.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui2/text_field.hpp"
#include "zevo-app/ui2/toggle_row.hpp"
#include "zevo-app/ui5/markers.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/presets.hpp"
#include "zevo-core/text.hpp"

#include <fmt/format.h>

#include <cmath>
#include <string_view>

namespace zevo::presets_ui {

namespace {

constexpr float delete_side = 22;
// Taken of the button's height: 0.62 of 22 gives a glyph of about 13.6.
constexpr float delete_glyph_share = 0.62f;
constexpr float delete_radius = 5;
constexpr theme::Color32 delete_red{214, 78, 78, 255};
// U+F1F8 of the icon font: a trash can.
constexpr std::string_view trash_glyph = "\xEF\x87\xB8";

void muted(ui::Ui& ui, std::string_view text, bool wrap) {
    ui::label(ui, text, contrast::readable_text_colour(ui.style()), wrap);
}

void strong(ui::Ui& ui, std::string_view text) {
    ui::rich_label(ui, text, ui::FontId{"inter-semibold", 14}, ui.style().noninteractive.text);
}

// Both texts translated by the caller.
ui::Response tipped_button(ui::Ui& ui, std::string_view label, std::string_view tip) {
    const ui::Response r = ui::button(ui, label);
    ui::on_hover_text(r, tip);
    return r;
}

// Every channel (premultiplied, so the colour keeps its hue) times `factor`.
theme::Color32 scaled(theme::Color32 c, float factor) {
    const auto channel = [factor](std::uint8_t v) {
        return static_cast<std::uint8_t>(std::lround(static_cast<float>(v) * factor));
    };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

// The trash can that deletes a row's preset on its first click.
bool delete_button(ui::Ui& ui) {
    const ui::Response r = ui.allocate_exact({delete_side, delete_side}, ui::Sense::click_only());
    const ui::Style& style = ui.style();
    const ui::Painter painter = ui.painter();
    theme::Color32 glyph = scaled(style.noninteractive.text, 0.75f);
    if (r.hovered) {
        painter.rect_filled(r.rect, delete_radius, style.hovered.fill);
        // The red is fitted to the hover fill, as that is what lies behind the glyph now, not the
        // card.
        glyph = contrast::readable_colour(delete_red, style.noninteractive.text, style.hovered.fill,
                                          contrast::minimum_ratio);
    }
    painter.text(r.rect.center(), ui::Align2::center_center(), trash_glyph,
                 ui::FontId{"fa", delete_glyph_share * r.rect.height()}, glyph);
    if (r.has_focus)
        painter.rect_stroke(r.rect.expand(2), delete_radius + 2, ui::Stroke{2, theme::active().focus});
    const std::string name(i18n::tr("Delete"));
    // The glyph is an icon-font code point that means nothing read aloud, so the translated word
    // is given as the button's name.
    r.widget_info([&] { return ui::WidgetInfo::labeled(ui::WidgetRole::Button, r.enabled, name); });
    ui::on_hover_text(r, name);
    return r.clicked;
}

// The card's fields: made where they are used, so that their paths (for
// the accessibility tree) end in their names; a row's under its file.
ui::Id name_field_id() {
    return ui::Id::root("presets").with("preset-name");
}
// The path keeps the fields of two rows apart even when their presets share a name.
ui::Id rename_field_id(const std::filesystem::path& path) {
    return ui::Id::root("presets").with(path.native()).with("tpl-rename");
}

// Where a row remembers that its rename field has just opened and should
// take the keyboard.
ui::Id rename_focus_key(const std::filesystem::path& path) {
    return rename_field_id(path).with("focus");
}

// A row of the card: its pieces centred on the row's height.
void row_of(ui::Ui& ui, const ui::Ui::Body& body) {
    ui.horizontal([&](ui::Ui& row) { row.with_layout(ui::Layout::left_to_right(ui::Align::Center), body); });
}

// Both the Save button and Enter end up here. An empty name or a failed write returns before the
// dialog is closed, so the typed text stays for another try.
void save_now(App& app) {
    PanelState& panels = app.panels();
    // A view into the panel's text, so that text must not change until config_to_preset() has used
    // it. Trimming makes a name of blanks count as empty.
    const std::string_view name = text::trim(panels.preset_name_text);
    if (name.empty()) {
        app.set_status("Give the preset a name first.");
        return;
    }
    const Preset preset = presets::config_to_preset(app.config(), name);
    if (const Result<std::filesystem::path> saved = presets::save_preset(preset); !saved) {
        app.set_status(fmt::format("Could not save: {}", saved.error()));
        return;
    }
    panels.preset_save_open = false;
    // Always the plural nouns.
    app.set_status(fmt::format("Saved “{}” — {} scenes, {} sources, {} name cards.", preset.name,
                               preset.scenes.size(), preset.sources.sources.size(),
                               preset.lower_thirds.cards.size()));
}

void export_preset(App& app, const std::filesystem::path& path) {
    // Read again: the file may have changed or gone since the list was read.
    const Result<Preset> preset = presets::read_scene_file(path);
    if (!preset) {
        app.set_status(fmt::format("Could not export: {}", preset.error()));
        return;
    }
    if (!export_to_picked_file(app, *preset, "Preset"))
        return;
    app.set_status(fmt::format("Exported “{}”.", preset->name));
}

// Renaming is a read, a save under the new name and then the removal of the old file, since
// save_preset() decides the file name.
void rename_preset(App& app, const RenameRequest& request) {
    Result<Preset> preset = presets::read_scene_file(request.path);
    if (!preset) {
        app.set_status(fmt::format("Could not rename: {}", preset.error()));
        return;
    }
    preset->name = request.name;
    // Saved before the old file is removed: the other way round, a failed save would lose the
    // preset.
    const Result<std::filesystem::path> written = presets::save_preset(*preset);
    if (!written) {
        app.set_status(fmt::format("Could not rename: {}", written.error()));
        return;
    }
    // A name that makes the same file name was rewritten in place; a
    // failed removal of the old file is not worth a message.
    if (*written != request.path)
        (void)presets::delete_preset(request.path);
    app.set_status(fmt::format("Renamed to “{}”.", request.name));
}

// The cached list is not touched here; the row goes when the next list() no longer finds the file.
void delete_file(App& app, const std::filesystem::path& path) {
    if (const Result<void> removed = presets::delete_preset(path); !removed) {
        app.set_status(fmt::format("Could not delete: {}", removed.error()));
        return;
    }
    app.set_status("Preset deleted.");
}

} // namespace

// The count takes the plural for everything but one: “0 scenes”, “1 scene”, “2 scenes”. The age is
// worked out anew at each drawing, so it moves on while the card is open.
std::string row_hint(const Preset& preset) {
    const std::size_t scenes = preset.scenes.size();
    return fmt::format("{} • {} scene{}", presets::age_label(preset.saved_at), scenes,
                       scenes == 1 ? "" : "s");
}

void heading(ui::Ui& ui) {
    row_of(ui, [](ui::Ui& row) {
        strong(row, i18n::tr("Presets"));
        // Laid out from the right, which puts the link at the far end of the row from the title.
        row.with_layout(ui::Layout::right_to_left(ui::Align::Center),
                        [](ui::Ui& end) { help_doc::learn_more_link(end, "presets"); });
    });
}

// True just in the frame where the save button was clicked; presets_panel() passes it to
// save_dialog() as the sign to take the keyboard.
bool top_buttons(App& app, ui::Ui& ui) {
    bool opened = false;
    std::optional<std::string> import;
    row_of(ui, [&](ui::Ui& row) {
        if (tipped_button(row, i18n::tr("Save current setup..."),
                          i18n::tr("Writes everything as it is now, under a name you choose"))
                .clicked) {
            // A click while the dialog is already open also starts over with the default name,
            // dropping what was typed.
            app.panels().preset_name_text = presets::default_preset_name();
            app.panels().preset_save_open = true;
            opened = true;
        }
        // Only the path is picked inside the row. The load, which changes the scenes and publishes
        // them, waits until the row is closed; without a picked file nothing happens.
        if (tipped_button(row, i18n::tr("Import a preset file..."),
                          i18n::tr("Loads a preset someone sent you"))
                .clicked)
            import = file_dialogs::pick_file(app.file_dialog(), "Preset", {"json"}, std::nullopt,
                                             [&app](std::string text) { app.set_status(std::move(text)); });
    });
    // Added to the current scenes, with the "When loading:" options even
    // while their row is hidden.
    if (import)
        load_preset(app, *import, true);
    return opened;
}

// `focus` should be true only for the frame that opens the dialog. Asked for in each frame, the
// focus would keep coming back to the field and the buttons could not hold it.
void save_dialog(App& app, ui::Ui& ui, bool focus) {
    PanelState& panels = app.panels();
    ui2_widgets::HintedFieldOutput field;
    bool save = false;
    bool cancel = false;
    row_of(ui, [&](ui::Ui& row) {
        ui::label(row, i18n::tr("Name:"));
        field = ui2_widgets::detail::hinted_text_field(row, name_field_id(), panels.preset_name_text,
                                                       ui2_widgets::field_setup::preset_name());
        if (focus)
            row.ctx().request_focus(field.response.id);
        save = ui::button(row, i18n::tr("Save")).clicked;
        cancel = ui::button(row, i18n::tr("Cancel")).clicked;
    });
    muted(ui, i18n::tr("Saving over a preset of the same name replaces it."), true);
    // Saving is tested first, so it wins should both endings fall in one frame. save_now() closes
    // the dialog itself and only on success, while cancelling closes it at once.
    if (save || field.end == ui2_widgets::TextFieldEnd::Enter)
        save_now(app);
    else if (cancel || field.end == ui2_widgets::TextFieldEnd::Escape)
        panels.preset_save_open = false;
}

// Read from the left, the row ends in Load, Add, Export..., Rename and the trash can. Clicks fill
// in `requests` with copies of the path, apart from Rename, which changes the panel state to open
// the field.
void preset_row_menu(App& app, ui::Ui& ui, const ListedPreset& entry, PresetRequests& requests) {
    // Right to left: the first drawn is the rightmost.
    ui.with_layout(ui::Layout::right_to_left(ui::Align::Center), [&](ui::Ui& end) {
        if (delete_button(end))
            requests.remove = entry.path;
        if (tipped_button(end, i18n::tr("Rename"), i18n::tr("Give this template a different name")).clicked) {
            PanelState& panels = app.panels();
            // Holds a single path, so opening the field on one row closes it on another and
            // discards the text typed there.
            panels.preset_renaming = entry.path;
            panels.preset_rename_text = entry.preset->name;
            // The row drew its name before this menu, so the field first appears in the next
            // frame. The flag carries the wish for focus over to it.
            end.ctx().memory().insert(rename_focus_key(entry.path), true);
        }
        if (tipped_button(end, i18n::tr("Export..."), i18n::tr("Writes it to a file you can send to someone"))
                .clicked)
            requests.export_file = entry.path;
        if (tipped_button(end, i18n::tr("Add"),
                          i18n::tr("Adds its scenes alongside the ones you already have"))
                .clicked)
            requests.load = LoadRequest{entry.path, true};
        if (tipped_button(end, i18n::tr("Load"),
                          i18n::tr("Replaces everything with this preset. A backup is taken first."))
                .clicked)
            requests.load = LoadRequest{entry.path, false};
    });
}

void preset_row(App& app, ui::Ui& ui, const ListedPreset& entry, PresetRequests& requests) {
    PanelState& panels = app.panels();
    // Rows have the same buttons with the same labels; the path as scope keeps their ids, and with
    // them their clicks, apart.
    ui.push_id(entry.path.native(), [&](ui::Ui& scope) {
        row_of(scope, [&](ui::Ui& row) {
            // With no rename under way the optional is empty and equals no path, so the row shows
            // the plain name.
            if (panels.preset_renaming == entry.path) {
                const auto field = ui2_widgets::detail::hinted_text_field(
                    row, rename_field_id(entry.path), panels.preset_rename_text,
                    ui2_widgets::field_setup::tpl_rename());
                ui::Memory& memory = row.ctx().memory();
                if (memory.get<bool>(rename_focus_key(entry.path))) {
                    // Removed on first use, so the field takes the keyboard once and the user can
                    // then move elsewhere.
                    memory.remove(rename_focus_key(entry.path));
                    row.ctx().request_focus(field.response.id);
                }
                if (field.end == ui2_widgets::TextFieldEnd::Enter) {
                    const std::string_view name = text::trim(panels.preset_rename_text);
                    // Enter on a blank name closes the field without a request, so the preset
                    // keeps its name. Otherwise the trimmed name is copied, because the view
                    // points into text that the panel goes on editing.
                    if (!name.empty())
                        requests.rename = RenameRequest{entry.path, std::string(name)};
                    panels.preset_renaming.reset();
                } else if (field.end == ui2_widgets::TextFieldEnd::Escape) {
                    panels.preset_renaming.reset();
                }
            } else {
                strong(row, entry.preset->name);
            }
            muted(row, row_hint(*entry.preset), false);
            preset_row_menu(app, row, entry, requests);
        });
    });
}

// The switches write straight into the panel state, where load_preset() reads them at the moment
// of loading, so they apply to Load, Add and imports alike.
void load_options(App& app, ui::Ui& ui) {
    PanelState& panels = app.panels();
    const auto body = [&](ui::Ui& in) {
        ui::label(in, i18n::tr("When loading:"));
        const ui::Response keys =
            ui5::toggle_or_row(in, panels.preset_load_keys, i18n::tr("keyboard shortcuts"));
        ui::on_hover_text(keys, i18n::tr("Off by default: someone else's keys are rarely the ones you want"));
        const ui::Response camera =
            ui5::toggle_or_row(in, panels.preset_load_camera_name, i18n::tr("camera name"));
        ui::on_hover_text(camera,
                          i18n::tr("Off by default: renaming the camera means re-picking it in Zoom"));
    };
    // A settings card gives each option a switch row of the card's width:
    // they stand under the label there, beside it elsewhere.
    if (ui5::COMPACT_PANEL)
        ui.vertical(body);
    else
        row_of(ui, body);
}

// Each kind holds at most one request. Exporting comes before renaming, since a rename can remove
// the file at the path the export would read.
void carry_out(App& app, const PresetRequests& requests) {
    if (requests.load)
        load_preset(app, requests.load->path, requests.load->add);
    if (requests.export_file)
        export_preset(app, *requests.export_file);
    if (requests.rename)
        rename_preset(app, *requests.rename);
    if (requests.remove)
        delete_file(app, *requests.remove);
}

void presets_panel(App& app, ui::Ui& ui) {
    presets_panel(app, ui, ui_thread_presets());
}

// The other overload passes the calling thread's own cache; a caller with a different one comes
// straight here.
void presets_panel(App& app, ui::Ui& ui, PresetCache& cache) {
    heading(ui);
    muted(ui,
          i18n::tr(
              "A whole environment in one file: every scene, in order, with its own name, layers and every "
              "element's own settings, the sources and name cards they use, and which scene was on "
              "screen — plus your keyboard shortcuts, if you choose to bring those too. Save one before a "
              "big change, keep one per client, move to a new machine, or send one to a colleague."),
          true);
    ui.add_space(4);
    // The buttons and the dialog come before cache.list(), so a preset saved in this frame can be
    // in the list drawn below.
    const bool opened = top_buttons(app, ui);
    if (app.panels().preset_save_open)
        save_dialog(app, ui, opened);
    ui.add_space(6);

    PresetRequests requests;
    // The reference holds until the next list(), and the rows borrow paths and presets from it, so
    // the cache must not be listed again before they are drawn.
    const std::vector<ListedPreset>& listed = cache.list(presets::presets_dir());
    // The background thread does not wake the UI, and its results enter the list only when list()
    // runs, so another frame is asked for while reads are pending.
    if (cache.reading())
        ui.ctx().request_repaint_after(0.05); // to take in what has been read by then
    if (listed.empty() && cache.reading()) {
        // Large presets still being read: the list fills in as they come.
    } else if (listed.empty()) {
        // Shown as written in every language.
        ui5::info_label(ui, "No presets saved yet. Press “Save current setup” to keep this one.");
    } else {
        for (const ListedPreset& entry : listed)
            preset_row(app, ui, entry, requests);
        ui.add_space(4);
        load_options(app, ui);
    }
    // Runs after the last use of `listed`. A rename or deletion made here therefore shows from the
    // next frame on.
    carry_out(app, requests);
}

} // namespace zevo::presets_ui
