/*
 * Lists the shared sources, carries out the commands of their rows and edits the selected one. In
 * each frame show first settles which entry is selected, then draws the list, which only notes
 * show and delete clicks in a Requests. Those are carried out after the list, and the editor comes
 * last, so it works on the library as they left it. The selection lives in the App's editing state
 * and is shared by list, deletion and editor. Changes are reported upwards as a bool, which the
 * caller uses to publish.
 */
#include "zevo-app/canvas/sources_panel.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/canvas/choosers.hpp"
#include "zevo-app/canvas/source_editor.hpp"
#include "zevo-app/canvas/source_rows.hpp"
#include "zevo-app/compositor/publisher.hpp"
#include "zevo-app/shell/file_dialogs.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/contrast.hpp"
#include "zevo-app/ui/menu.hpp"
#include "zevo-app/ui/popup.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/tooltip.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-core/config/app_config.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <string>

namespace zevo::sources_panel {

// Gathers each scene's ids once and then searches them for each source. If one scene uses 1 and 3
// and another uses 3, the sources 1, 2 and 3 get the counts 1, 0 and 2. The result keeps the order
// of `sources`, and list_rows relies on that when it indexes both with the same number.
std::vector<SourceUsage> usage_counts(std::span<const NamedSource> sources, std::span<const Profile> scenes) {
    // Each scene's ids come ascending and without duplicates.
    std::vector<std::vector<std::uint64_t>> used;
    used.reserve(scenes.size());
    for (const Profile& scene : scenes)
        used.push_back(scene.used_source_ids());
    std::vector<SourceUsage> counts;
    counts.reserve(sources.size());
    for (const NamedSource& source : sources) {
        // binary_search needs ascending ids; with an unsorted list it could miss a source that is
        // in use.
        const auto uses = std::ranges::count_if(used, [&](const std::vector<std::uint64_t>& ids) {
            return std::ranges::binary_search(ids, source.id);
        });
        counts.push_back({source.id, static_cast<std::size_t>(uses)});
    }
    return counts;
}

std::string usage_text(std::size_t scenes) {
    // English in every language.
    if (scenes == 0)
        return "used by no scene";
    if (scenes == 1)
        return "used by 1 scene";
    return fmt::format("used by {} scenes", scenes);
}

void delete_source(AppConfig& config, std::uint64_t id) {
    config.sources.remove(id);
    // Goes through all scenes and not just the active one, because the library is shared and
    // another scene may hold the same id. A Source layer stays in its scene and only loses its
    // source.
    for (Profile& scene : config.profiles) {
        if (scene.source_id == id)
            scene.source_id.reset();
        for (Layer& layer : scene.layers)
            if (auto* shown = std::get_if<SourceLayer>(&layer.kind); shown && shown->source_id == id)
                shown->source_id.reset();
    }
}

namespace {

// Shared by the stripes, the grid and the text cells. The stripes are computed from these two
// values and not measured, so a row that grew taller than this would slide off its stripe.
constexpr float row_height = 24;
constexpr ui::Vec2 cell_gap{12, 6};

// A button of the list's rows: as tall as its text and a little more.
bool small_button(ui::Ui& ui, std::string_view label, std::string_view tip, bool enabled) {
    bool clicked = false;
    ui.disabled(!enabled, [&](ui::Ui& in) {
        in.scope([&](ui::Ui& small) {
            // Changed inside a scope of its own, so the smaller padding does not reach the widgets
            // drawn after this button.
            ui::Style& style = small.style_mut();
            style.button_padding_x = 8;
            style.button_padding_y = 2;
            style.interact_y = 0;
            const ui::Response r = ui::button(small, label);
            if (!tip.empty())
                ui::on_hover_text(r, tip);
            clicked = r.clicked;
        });
    });
    return clicked;
}

// Stripes behind every other row of the list, the rows being of one height.
void paint_stripes(ui::Ui& ui, std::size_t rows) {
    const ui::Vec2 top = ui.cursor();
    const float right = ui.max_rect().max.x;
    const ui::Painter painter = ui.painter();
    // Starts at 1, which leaves the first row plain; with no rows or one row nothing is painted.
    for (std::size_t i = 1; i < rows; i += 2) {
        // A stripe also covers half the gap above and below its row. Row 1 begins 24 + 6 = 30
        // below the top, so its stripe runs from 27 to 57 around a row that takes 30 to 54.
        const float y = top.y + static_cast<float>(i) * (row_height + cell_gap.y) - cell_gap.y / 2;
        painter.rect_filled(ui::Rect{{top.x - 4, y}, {right, y + row_height + cell_gap.y}}, 4,
                            ui.style().faint_bg);
    }
}

// A text centred on the row's height and as wide as it is, so that its
// column takes the widest.
void cell_text(ui::Ui& ui, std::string_view text, theme::Color32 colour) {
    const ui::FontId font{"proportional", 14};
    const ui::Response r =
        ui.allocate_exact({ui::Painter::text_size(text, font).x, row_height}, ui::Sense::hover());
    ui.painter().text({r.rect.min.x, r.rect.center().y}, ui::Align2::left_center(), text, font, colour);
    // The text is painted straight onto the surface, so its role and wording have to be reported
    // separately.
    r.widget_info(
        [&] { return ui::WidgetInfo::labeled(ui::WidgetRole::Label, ui.is_enabled(), std::string(text)); });
}

// The clicks of one frame, kept until the list is drawn. Carrying them out at once would change
// the library while list_rows is still walking it by reference.
struct Requests {
    std::optional<std::uint64_t> show;
    std::optional<std::uint64_t> remove;
};

void list_rows(App& app, ui::Ui& ui, Requests& requests) {
    const AppConfig& config = app.config();
    const std::vector<NamedSource>& sources = config.sources.sources;
    const Profile& active = config.active_profile_ref();
    const std::optional<std::uint64_t> selected = app.editing().selected_source;
    const std::vector<SourceUsage> usage = usage_counts(sources, config.profiles);
    const theme::Color32 muted = contrast::readable_text_colour(ui.style());
    std::string show_tip(i18n::tr("Make \"{scene}\" show this source"));
    // 7 is the length of "{scene}". For a scene named Intro the tip reads: Make "Intro" show this
    // source. A translation without the placeholder is used as it stands.
    if (const auto at = show_tip.find("{scene}"); at != std::string::npos)
        show_tip.replace(at, 7, active.name);

    // Painted before the grid, so that the stripes lie behind the rows and start from the cursor
    // at which the grid begins.
    paint_stripes(ui, sources.size());
    ui::GridOptions grid;
    grid.columns = 4;
    grid.spacing = cell_gap;
    grid.min_row_height = row_height;
    ui.grid(ui.id().with("source-list"), grid, [&](ui::Ui& cells) {
        for (std::size_t i = 0; i < sources.size(); ++i) {
            const NamedSource& entry = sources[i];
            const ui::Response name = ui::selectable_label(cells, selected == entry.id, entry.name);
            // Takes effect at once, so the editor below already opens this entry in the same
            // frame. The highlight follows in the next one, as `selected` was copied before the
            // list.
            if (ui::on_hover_text(name, i18n::tr("Click to edit this source")).clicked)
                app.editing().selected_source = entry.id;
            cell_text(cells, source::describe(entry.source), source::is_unset(entry.source) ? amber : muted);
            cell_text(cells, usage_text(usage[i].scenes), muted);
            cells.horizontal([&](ui::Ui& buttons) {
                // Compares with the scene's main picture only: an entry shown just by a layer or a
                // box still offers "Show this".
                if (active.source_id == entry.id)
                    small_button(buttons, "Showing", {}, false);
                else if (small_button(buttons, "Show this", show_tip, true))
                    requests.show = entry.id;
                if (small_button(buttons, i18n::tr("Delete"),
                                 i18n::tr("Removes this source from every scene that shows it"), true))
                    requests.remove = entry.id;
            });
            cells.end_row();
        }
    });
    if (sources.empty())
        ui::label(ui, i18n::tr("No sources yet. Add one below to give this scene something to show."), muted,
                  true);
}

// What the editor shows besides the entry: the lists, the errors of the
// worker now drawing it and the sketchpad room.
EditorInputs editor_inputs(App& app, const NamedSource& entry) {
    EditorInputs in;
    in.displays = app.displays();
    in.windows = app.windows();
    // Without a running scene there are no workers to ask, and the capture error and slide count
    // keep their initial values.
    if (const SharedScene scene = app.publisher().scene_runtime()) {
        const screen::SourceWorkers& workers = scene->workers;
        // Workers are asked by what the entry captures and not by its id, so these arguments have
        // to be the entry's current values. A deck without a path is skipped, as there is nothing
        // to ask by.
        if (const auto* screen = std::get_if<ScreenTarget>(&entry.source)) {
            in.capture_error = workers.screen_error(screen->device, screen->cursor);
        } else if (const auto* window = std::get_if<WindowTarget>(&entry.source)) {
            in.capture_error = workers.window_error(window->title, window->exe);
        } else if (const auto* deck = std::get_if<PowerPointSource>(&entry.source); deck && deck->path) {
            in.capture_error = workers.deck_error(*deck->path);
            in.slide_count = workers.deck_slide_count(*deck->path);
        }
    }
    in.background_error = app.publisher().blur_error();
    in.files.seam = app.file_dialog();
    in.files.status = [&app](std::string text) { app.set_status(std::move(text)); };
    in.sketchpad_base = app.config().sketchpad_base_url;
    in.sketchpad_room = app.config_mut().ensure_sketchpad_room();
    return in;
}

// The file dialog of the entry's kind; true when a chosen path was stored.
bool choose_file(App& app, std::uint64_t id) {
    const NamedSource* entry = SourceLibrary::find(app.config().sources.sources, id);
    if (entry == nullptr)
        return false;
    const auto status = [&app](std::string text) { app.set_status(std::move(text)); };
    // Any kind other than PowerPoint gets the image dialog; the kind is tested again below before
    // the path is stored.
    const std::optional<std::string> chosen =
        std::holds_alternative<PowerPointSource>(entry->source)
            ? file_dialogs::pick_powerpoint(app.file_dialog(), std::nullopt, status)
            : file_dialogs::pick_image(app.file_dialog(), std::nullopt, status);
    if (!chosen)
        return false;
    // Looked up again: the entry is only ever changed where it is now.
    NamedSource* again = SourceLibrary::find(app.config_mut().sources.sources, id);
    if (again == nullptr)
        return false;
    if (auto* image = std::get_if<ImageSource>(&again->source)) {
        image->path = *chosen;
        return true;
    }
    if (auto* deck = std::get_if<PowerPointSource>(&again->source)) {
        deck->path = *chosen;
        return true;
    }
    // The entry is of a kind that takes no file here, so the path is dropped and no change is
    // reported.
    return false;
}

bool editor(App& app, ui::Ui& ui) {
    // A reference into the App's editing state, so the reset below clears the selection for the
    // whole panel.
    std::optional<std::uint64_t>& selected = app.editing().selected_source;
    if (!selected) {
        // English in every language.
        ui5::info_label(ui,
                        "Press New source to add your webcam, a screen, a window, a web page or an image.");
        return false;
    }
    NamedSource* entry = SourceLibrary::find(app.config_mut().sources.sources, selected);
    // The selected id is no longer in the library. Dropping it leaves the editor blank for this
    // frame, and show picks a new entry in the next.
    if (entry == nullptr) {
        selected.reset();
        return false;
    }
    // Kept apart from the pointer, since source_editor may change the entry and choose_file looks
    // it up anew by id.
    const std::uint64_t id = entry->id;
    const EditorInputs inputs = editor_inputs(app, *entry);
    const EditorResult result = source_editor(ui, *entry, inputs);
    bool changed = result.changed;
    if (result.choose_file)
        changed |= choose_file(app, id);
    return changed;
}

} // namespace

bool show(App& app, ui::Ui& ui) {
    bool changed = false;
    const theme::Color32 muted = contrast::readable_text_colour(ui.style());
    ui::rich_label(ui, i18n::tr("Sources"), ui::FontId{"inter-semibold", 16}, theme::active().text);
    ui::label(
        ui,
        i18n::tr("Made once and shared. Any scene can show any source, and a source can also be added as a "
                 "layer to sit over another - a camera inset over a shared screen, say. Editing one here "
                 "changes it in every scene that shows it."),
        muted, true);
    spaced_separator(ui);

    std::optional<std::uint64_t>& selected = app.editing().selected_source;
    // With nothing selected, the active scene's main source comes first and the library's first
    // entry second. An empty library and a scene without a source leave it unset, and the editor
    // then shows its hint.
    if (!selected) {
        const AppConfig& config = app.config();
        if (const auto shown = config.active_profile_ref().source_id)
            selected = shown;
        else if (!config.sources.sources.empty())
            selected = config.sources.sources.front().id;
    }

    Requests requests;
    list_rows(app, ui, requests);
    // Takes `changed` by reference, so a source made in the menu is reported by this function's
    // own result.
    const auto new_source = [&](ui::Ui& menu) { new_source_menu::show(app, changed, menu); };
    if (ui::drawing_menu(ui.ctx())) {
        // The panel is itself inside a menu: the chooser hangs beside it.
        ui::submenu_row(ui, i18n::tr("New source"), 0, new_source);
    } else {
        ui.horizontal([&](ui::Ui& line) {
            const ui::Response button = ui::button(line, i18n::tr("New source"));
            ui::popup_below(line, line.id().with("new-source-menu"), button, 0, new_source);
        });
    }

    // Acted on after the list, so a deleted entry keeps its row this frame.
    if (requests.show) {
        // Show goes before delete: if both named the same entry, delete_source would empty the
        // main picture again, and no id without an entry would be left there.
        app.config_mut().active_profile_mut().source_id = requests.show;
        changed = true;
    }
    if (requests.remove) {
        delete_source(app.config_mut(), *requests.remove);
        // Cleared here so that the editor below does not look for the deleted entry. It shows its
        // hint for this frame, and the next frame selects another entry.
        if (selected == requests.remove)
            selected.reset();
        changed = true;
    }
    spaced_separator(ui);
    // |= calls the editor even when `changed` is already true; a short-circuiting || would leave
    // it undrawn in that frame.
    changed |= editor(app, ui);
    return changed;
}

bool show_closure(const ui::FrameStyle& frame, ui::Ui& ui, App& app) {
    // The frame's closure hands its result out through this local.
    bool changed = false;
    ui.frame(frame, [&](ui::Ui& inside) { changed = show(app, inside); });
    return changed;
}

std::optional<std::uint64_t> library_picker(App& app, ui::Ui& ui) {
    const std::vector<NamedSource>& sources = app.config().sources.sources;
    if (sources.empty()) {
        hint(ui, i18n::tr("No sources yet."));
        return std::nullopt;
    }
    std::optional<std::uint64_t> chosen;
    for (const NamedSource& entry : sources) {
        // The entry's id is part of the row's identity, so two sources with the same name remain
        // separate rows.
        const ui::Response r = ui::menu_row(ui, ui.id().with("pick-source", entry.id), entry.name);
        ui::on_hover_text(r, source::describe(entry.source));
        if (r.clicked)
            chosen = entry.id;
    }
    return chosen;
}

} // namespace zevo::sources_panel
