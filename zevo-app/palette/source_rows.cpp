/*
 * Picks the rows for one library entry from the alternative its source variant holds and tells the
 * caller whether a setting changed this frame. The entry point hands the id, not a pointer, to the
 * row functions, and these look the entry up afresh where they read or write it, because a row or
 * a file dialog may have changed it just before. Cameras, displays, windows and the running scene
 * come from the application object. File buttons only note their click inside the row; the dialog
 * opens once the row is finished.
 */
#include "zevo-app/palette/source_rows.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/capture/screen.hpp"
#include "zevo-app/capture/window_capture.hpp"
#include "zevo-app/compositor/publisher.hpp"
#include "zevo-app/palette/edit_cycle.hpp"
#include "zevo-app/palette/rows.hpp"
#include "zevo-app/palette/source_pickers.hpp"
#include "zevo-app/shell/file_dialogs.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/contrast.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui2/colour_row.hpp"
#include "zevo-app/ui2/text_field.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/sketchpad.hpp"

#include <tuple>
#include <utility>
#include <variant>
#include <vector>

namespace zevo::palette {

namespace {

Library& library_of(App& app) {
    return app.config_mut().sources.sources;
}

// Null both for an id the library lacks and for an entry of another kind, so one test covers both.
// The pointer leads into the library's vector: use it at once and don't keep it across a step that
// may add or remove entries.
template <class Kind> Kind* entry_of(App& app, std::uint64_t id) {
    NamedSource* entry = SourceLibrary::find(library_of(app), id);
    return entry ? std::get_if<Kind>(&entry->source) : nullptr;
}

// The status callback holds `app` by reference, so the result must not outlive it; the callers
// keep it in a local for one frame.
FilePicking files_of(App& app) {
    return {app.file_dialog(), [&app](std::string text) { app.set_status(std::move(text)); }};
}

bool camera_rows(App& app, ui::Ui& ui, std::uint64_t id, std::string_view salt) {
    bool changed = field_row(ui, i18n::key("Device"), [&](ui::Ui& row) {
        const std::vector<std::string> cameras = app.camera_names();
        // The device is one setting of the application, not a field of the entry, so `id` plays no
        // part in this row. The picker writes to a copy, and comparing that with the setting makes
        // a click on the camera already in use no change.
        std::uint32_t index = app.config().source_camera_index;
        camera_device_pick(row, salt, cameras, index);
        if (index == app.config().source_camera_index)
            return false;
        // The camera thread follows at once, not only at the next publish.
        app.select_camera(index);
        return true;
    });
    // The row call stands left of `||` in this and the later rows: with `changed` first, a change
    // in an earlier row would short-circuit and leave this row undrawn for that frame.
    changed = field_row(ui, i18n::key("Background"),
                        [&](ui::Ui& row) { return background_mode_pick(row, library_of(app), id, salt); }) ||
              changed;
    const FilePicking files = files_of(app);
    // Looked up after the mode row has run, so switching the effect on or off shows or hides this
    // row in the same frame.
    if (const auto* camera = entry_of<CameraSource>(app, id); camera && camera->blur.enabled)
        changed = field_row(ui, {},
                            [&](ui::Ui& row) {
                                return background_replace_pick(row, library_of(app), id, salt, files);
                            }) ||
                  changed;
    changed = field_row(ui, i18n::key("Smart zoom"),
                        [&](ui::Ui& row) { return smart_zoom_toggle(row, library_of(app), id); }) ||
              changed;
    if (const auto* camera = entry_of<CameraSource>(app, id); camera && camera->smart_zoom)
        changed = field_row(ui, {}, [&](ui::Ui& row) { return smart_zoom_field(row, library_of(app), id); }) ||
                  changed;
    return changed;
}

bool address_row(App& app, ui::Ui& ui, std::uint64_t id) {
    auto* web = entry_of<WebSource>(app, id);
    // A link that carries a room code gets no address row at all.
    if (!web || source::room_code_from_link(web->url))
        return false;
    return field_row(ui, i18n::key("Address"), [&](ui::Ui& row) {
        // The field writes each frame's typing straight into the entry's `url`; the id in its
        // identifier keeps two web sources from sharing typing state.
        const ui2_widgets::HintedFieldOutput out = ui2_widgets::hinted_text_field(
            row, std::tuple<std::string_view, std::uint64_t>{"palette-src-url", id}, web->url,
            ui2_widgets::field_setup::palette_src_url());
        if (out.end != ui2_widgets::TextFieldEnd::Enter)
            return false;
        // The typing of earlier frames is already in the cycle's copy: the
        // step must bring back the address from before it.
        if (out.text_at_focus)
            amend_before([&](AppConfig& before) {
                // `before` is a separate copy of the settings, so the entry is searched for again
                // there. If it is absent or of another kind in that copy, nothing is amended.
                NamedSource* old = SourceLibrary::find(before.sources.sources, id);
                if (auto* kind = old ? std::get_if<WebSource>(&old->source) : nullptr)
                    kind->url = *out.text_at_focus;
            });
        return true;
    });
}

bool image_rows(App& app, ui::Ui& ui, std::uint64_t id) {
    bool clicked = false;
    field_row(ui, i18n::key("File"), [&](ui::Ui& row) {
        image_pick(row, library_of(app), id, clicked);
        // A click alone has changed nothing yet; the result is decided after the dialog.
        return false;
    });
    if (!clicked)
        return false;
    const FilePicking files = files_of(app);
    std::optional<std::string> chosen = file_dialogs::pick_image(files.seam, std::nullopt, files.status);
    // Fetched after the dialog has returned, so the path goes to the entry as it is now. A
    // cancelled dialog or a vanished entry leaves everything as it was, while choosing the same
    // file again still counts as a change.
    auto* image = entry_of<ImageSource>(app, id);
    if (!chosen || !image)
        return false;
    image->path = std::move(*chosen);
    return true;
}

bool deck_rows(App& app, ui::Ui& ui, std::uint64_t id) {
    bool changed = false;
    bool clicked = false;
    field_row(ui, i18n::key("File"), [&](ui::Ui& row) {
        powerpoint_pick(row, library_of(app), id, clicked);
        return false;
    });
    if (clicked) {
        const FilePicking files = files_of(app);
        std::optional<std::string> chosen = file_dialogs::pick_powerpoint(files.seam, std::nullopt, files.status);
        if (auto* deck = entry_of<PowerPointSource>(app, id); chosen && deck) {
            deck->path = std::move(*chosen);
            // The old slide number belonged to the previous deck: slide 7 would mean nothing in a
            // new deck of three.
            deck->slide = 0;
            changed = true;
        }
    }
    // Looked up again so that the rows below already use a path chosen in this frame. Without a
    // path only the hint is drawn.
    const auto* deck = entry_of<PowerPointSource>(app, id);
    if (deck && deck->path) {
        std::optional<std::string> error;
        std::optional<std::size_t> count;
        // With no running scene both `error` and `count` stay empty, and neither the message nor
        // the stepper appears.
        if (const SharedScene scene = app.publisher().scene_runtime())
            error = scene->workers.deck_error(*deck->path);
        if (const SharedScene scene = app.publisher().scene_runtime())
            count = scene->workers.deck_slide_count(*deck->path);
        // An error wins over a slide count, so a deck that reports both shows the message instead
        // of the stepper.
        if (error) {
            ui.horizontal([&](ui::Ui& row) {
                label_column_text(row, 0, {}, 66);
                ui::label(row, *error, contrast::readable_text_colour(row.style()), false);
            });
        } else if (count) {
            changed = field_row(ui, i18n::key("Slide"), [&](ui::Ui& row) {
                int step = 0;
                slide_buttons(row, library_of(app), id, step, *count);
                auto* slides = entry_of<PowerPointSource>(app, id);
                if (step == 0 || !slides)
                    return false;
                const std::uint64_t next = stepped_slide(slides->slide, step, *count);
                // At either end the step is held back: on slide index 9 of 10, "Next slide" gives
                // 9 again, which must not count as a change.
                if (next == slides->slide)
                    return false;
                slides->slide = next;
                return true;
            }) || changed;
        }
    }
    hint_row(ui, i18n::key("Read directly from the file — no PowerPoint installation needed, and nothing "
                           "launches. A static picture of each slide."));
    return changed;
}

} // namespace

bool content_fields(App& app, ui::Ui& ui, std::optional<std::uint64_t> id, std::string_view salt) {
    const NamedSource* entry = SourceLibrary::find(app.config().sources.sources, id);
    if (!entry)
        return false;
    // An entry was found, so `id` holds a value here.
    const std::uint64_t sid = *id;
    // The numbers are the positions of the alternatives in the source variant, so reordering it
    // means renumbering these cases. The row functions check by type, so a wrong number would
    // mostly show as missing rows, not as a compile error.
    switch (entry->source.index()) {
    case 0:
        return camera_rows(app, ui, sid, salt);
    case 1:
    case 2: {
        // Runs before the lists of windows or displays are read in the row below.
        app.refresh_source_lists();
        const bool window = entry->source.index() == 2;
        return field_row(ui, window ? i18n::key("Window") : i18n::key("Display"), [&](ui::Ui& row) {
            if (window) {
                // The local vector owns the list while the picker reads it through a span.
                const std::vector<window_capture::WindowInfo> windows = app.windows();
                return window_pick(row, library_of(app), sid, salt, windows);
            }
            const std::vector<screen::DisplayInfo> displays = app.displays();
            return screen_device_pick(row, library_of(app), sid, salt, displays);
        });
    }
    case 3:
        return address_row(app, ui, sid);
    case 4:
        return field_row(ui, i18n::key("Colour"), [&](ui::Ui& row) {
            auto* colour = entry_of<Rgb>(app, sid);
            // The colour is edited in place; an entry that no longer holds a colour draws no
            // control and reports no change.
            return colour && ui2_widgets::colour_row(
                                 row, std::tuple<std::string_view, std::uint64_t>{"palette-src-colour", sid},
                                 *colour);
        });
    case 5:
        return image_rows(app, ui, sid);
    case 6:
        return deck_rows(app, ui, sid);
    default:
        return false;
    }
}

} // namespace zevo::palette
