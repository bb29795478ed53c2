/*
 * Draws a modal window that picks what one element of the active scene shows, and writes the pick
 * into the settings. The App's fill target drives it: show_source_picker checks on each frame that
 * the target still exists, draws the library list and the buttons, and collects the clicks in a
 * Choice. The element is left alone until the window has been drawn; apply_choice then records the
 * undo step, changes the element, selects it and publishes. New sources do not wait for that:
 * their buttons add the library entry while drawing and pass on just its id.
 */
#include "zevo-app/canvas/source_picker.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/canvas/add_element.hpp"
#include "zevo-app/canvas/edit_commands.hpp"
#include "zevo-app/canvas/items.hpp"
#include "zevo-app/canvas/source_rows.hpp"
#include "zevo-app/shell/file_dialogs.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/area.hpp"
#include "zevo-app/ui/contrast.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui2/labels.hpp"
#include "zevo-app/ui2/shell.hpp"
#include "zevo-app/ui2/small_widgets.hpp"
#include "zevo-core/config/app_config.hpp"

#include <fmt/format.h>

#include <type_traits>
#include <utility>

namespace zevo {

namespace source_picker {

namespace {

// Used for both the window and its header, so that the two agree on the width.
constexpr float window_width = 360;
constexpr float library_height = 180;

const Slot* box_at(const Profile& scene, std::uint64_t index) {
    // The index is checked against the boxes there are now. With two boxes, 0 and 1 give a slot
    // and 2 gives null; without a split screen any index gives null.
    if (!scene.dual || index >= scene.dual->slots.size())
        return nullptr;
    return &scene.dual->slots[index];
}

// The "Another source" layer with that id; null for any other kind.
template <class P> auto* source_layer(P& scene, std::uint64_t id) {
    // A layer with the id but of another kind ends the search with null: get_if fails on it and no
    // later layer is tried.
    for (auto& layer : scene.layers)
        if (layer.id == id)
            return std::get_if<SourceLayer>(&layer.kind);
    using Shown = std::conditional_t<std::is_const_v<P>, const SourceLayer, SourceLayer>;
    // The cast gives this null the same pointer type as the return above, const for a const scene.
    // A function with a deduced return type does not compile when its returns differ.
    return static_cast<Shown*>(nullptr);
}

std::uint64_t add_entry(App& app, Source source, std::string name) {
    return app.config_mut().sources.add(std::move(source), name);
}

} // namespace

bool target_valid(const AppConfig& settings, CanvasItem target) {
    const Profile& scene = settings.active_profile_ref();
    switch (target.kind) {
    case CanvasKind::Background:
        return !scene.dual;
    case CanvasKind::Box:
        return box_at(scene, target.index) != nullptr;
    case CanvasKind::Layer:
        return source_layer(scene, target.index) != nullptr;
    default:
        return false;
    }
}

std::optional<std::uint64_t> current_source(const Profile& scene, CanvasItem target) {
    switch (target.kind) {
    case CanvasKind::Background:
        // Does not ask about a split screen; show_source_picker has already turned that case away
        // through target_valid before the content is drawn.
        return scene.source_id;
    case CanvasKind::Box:
        if (const Slot* box = box_at(scene, target.index))
            return box->source_id;
        return std::nullopt;
    case CanvasKind::Layer:
        if (const SourceLayer* shown = source_layer(scene, target.index))
            return shown->source_id;
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

void library_list(const SourceLibrary& library, std::optional<std::uint64_t> current,
                  std::optional<std::uint64_t>& chosen, ui::Ui& ui) {
    // An empty `current` equals no id, so an element without a source leaves all lines unselected.
    // `chosen` is written on a click and otherwise keeps what it held.
    for (const NamedSource& entry : library.sources)
        if (ui::selectable_label(ui, current == entry.id, entry.display_label()).clicked)
            chosen = entry.id;
}

void new_kinds(App& app, std::optional<std::uint64_t>& chosen, CanvasItem target,
               std::optional<std::string>& video, ui::Ui& ui) {
    using add_element::SourceKind;
    const auto status = [&app](std::string text) { app.set_status(std::move(text)); };
    // The translated label serves twice, as the button's text and as the new entry's name. The
    // entry is added on the click itself, so its id is already in the library when apply_choice
    // points the element at it.
    const auto kind_button = [&](std::string_view label, SourceKind kind) {
        if (ui::button(ui, i18n::tr(label)).clicked)
            chosen = add_entry(app, add_element::default_source(kind), std::string(i18n::tr(label)));
    };
    kind_button(i18n::key("Camera"), SourceKind::Camera);
    kind_button(i18n::key("Screen share"), SourceKind::Screen);
    kind_button(i18n::key("Window"), SourceKind::Window);
    kind_button(i18n::key("Web page"), SourceKind::Web);
    kind_button(i18n::key("Colour"), SourceKind::Colour);
    // The entry is added only once the dialog has returned a path, so cancelling leaves no image
    // entry without a file behind.
    if (ui::button(ui, i18n::tr("Image…")).clicked)
        if (std::optional<std::string> path =
                file_dialogs::pick_image(app.file_dialog(), std::nullopt, status))
            chosen = add_entry(app, ImageSource{std::move(path)}, std::string(i18n::tr("Image")));
    // The drawing page's name, the same in every language.
    if (ui::button(ui, "Sketchpad").clicked) {
        // The code goes into the name to tell several sketchpads apart: "ab12" gives "Sketchpad
        // ab12". Moving made.source out does not touch made.code, which is a separate member.
        add_element::CodedSource made = add_element::sketchpad_source(app.config().sketchpad_base_url);
        chosen = add_entry(app, std::move(made.source), "Sketchpad " + made.code);
    }
    if (ui::button(ui, i18n::tr("Remote Camera")).clicked) {
        add_element::CodedSource made = add_element::remote_camera_source();
        chosen = add_entry(app, std::move(made.source),
                           fmt::format("{} {}", i18n::tr("Remote Camera"), made.code));
    }
    // The kind is tested first, so for a box or a layer the button is not even drawn.
    if (target.kind == CanvasKind::Background && ui::button(ui, i18n::tr("Video…")).clicked)
        // Only the path is kept; the file is opened by whoever plays it.
        if (std::optional<std::string> path =
                file_dialogs::pick_video(app.file_dialog(), std::nullopt, status))
            video = std::move(path);
}

void show(CanvasItem target, App& app, Choice& choice, ui::Ui& ui) {
    ui2_widgets::apply_dialog_style(ui);
    const AppConfig& settings = app.config();
    if (!settings.sources.sources.empty()) {
        ui2_widgets::heading_label(ui, i18n::tr("Your sources"));
        ui::ScrollOptions scroll;
        scroll.max_height = library_height;
        const std::optional<std::uint64_t> current = current_source(settings.active_profile_ref(), target);
        // Drawn before the buttons below, which may add to this same library: the loop over the
        // entries has ended by then.
        ui.scroll_area(ui.id().with("picker-library"), scroll,
                       [&](ui::Ui& list) { library_list(settings.sources, current, choice.entry, list); });
        sources_panel::spaced_separator(ui);
    }
    ui2_widgets::heading_label(ui, i18n::tr("Or something new"));
    ui.horizontal_wrapped([&](ui::Ui& row) { new_kinds(app, choice.entry, target, choice.video, row); });
    ui.add_space(4);
    ui::label(
        ui,
        i18n::tr("Details — which display, which window, the address — are in the panel on the right once "
                 "chosen."),
        contrast::readable_text_colour(ui.style()), true);
}

bool apply_choice(App& app, CanvasItem target, const Choice& choice) {
    // An entry wins over a video: if one frame brought both, the video would be dropped.
    if (choice.entry) {
        // Taken after any entry the buttons made: undoing gives the element
        // its old source back and keeps the new entry in the library.
        canvas::push_set_source_undo(app);
        Profile& scene = app.config_mut().active_profile_mut();
        // A box or layer is looked up again here, and one that is not found is skipped. The
        // selection, the publish and the true result follow all the same, so the picker still
        // closes.
        if (target.kind == CanvasKind::Background) {
            scene.source_id = choice.entry;
        } else if (target.kind == CanvasKind::Box) {
            if (scene.dual && target.index < scene.dual->slots.size())
                scene.dual->slots[target.index].source_id = choice.entry;
        } else if (target.kind == CanvasKind::Layer) {
            if (SourceLayer* shown = source_layer(scene, target.index))
                shown->source_id = choice.entry;
        }
        canvas::select_items(app.editing(), {target});
        app.publish_scene();
        return true;
    }
    if (choice.video) {
        canvas::push_set_source_undo(app);
        Profile& scene = app.config_mut().active_profile_mut();
        Layer layer = Layer::make_of_kind(NewLayerKind::Video, scene.next_layer_id());
        layer.name = std::string(i18n::tr("Background video"));
        // std::get throws if the layer holds another kind, so this relies on make_of_kind having
        // made a VideoLayer for NewLayerKind::Video.
        std::get<VideoLayer>(layer.kind).path = choice.video;
        *canvas::media_rect(layer) = LayerRect{0.0f, 0.0f, 1.0f, 1.0f};
        // Copied before the layer is moved into the scene, because the selection below needs the
        // id. The new layer becomes the current item here, not the main picture that the picker
        // was opened for.
        const std::uint64_t id = layer.id;
        // Behind everything else the scene shows.
        scene.layers.insert(scene.layers.begin(), std::move(layer));
        canvas::select_items(app.editing(), {{CanvasKind::Layer, id}});
        app.publish_scene();
        return true;
    }
    return false;
}

} // namespace source_picker

namespace canvas {

void show_source_picker(App& app, ui::Ctx& ctx) {
    CanvasEditing& editing = app.editing();
    // A copy, so the target stays the same for the whole frame even though fill_target is reset
    // below.
    const CanvasItem target = editing.fill_target;
    if (target.is_none())
        return;
    if (!source_picker::target_valid(app.config(), target)) {
        editing.fill_target = {};
        return;
    }

    // One identity whatever the title, so the window keeps its place.
    const ui::Id id = ui::Id::root("source-picker");
    ui2_widgets::ShellPlacement placement;
    placement.id = id;
    placement.default_width = source_picker::window_width;
    ui2_widgets::HeaderSettings header;
    header.icon = "media";
    // Already translated: the header fills it in as it stands.
    header.title = "{}";
    header.argument =
        fmt::format("{} \u201c{}\u201d", i18n::tr("Choose what fills"), item_label(app.config(), target));
    header.close_id = "source-picker-close";
    header.width = source_picker::window_width;

    // Filled by the closures while the window draws and acted on only after window_shell has
    // returned, so the scene does not change halfway through drawing.
    source_picker::Choice choice;
    bool close = false;
    ui2_widgets::window_shell(ctx, placement, ui2_widgets::modal_window_style(), [&](ui::Ui& window) {
        ui2_widgets::window_header(window, theme::active(), header, close);
        ui::FrameStyle margin;
        margin.margins(16, 14);
        window.frame(margin, [&](ui::Ui& body) { source_picker::show(target, app, choice, body); });
        if (ui::take_escape(window, id))
            close = true;
    });
    // apply_choice stands first because || skips its right side: with `close` in front, a choice
    // made in the same frame as a close would be lost.
    if (source_picker::apply_choice(app, target, choice) || close)
        editing.fill_target = {};
}

} // namespace canvas

} // namespace zevo
