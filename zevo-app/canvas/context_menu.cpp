/*
 * Works through one struct in three steps: element_menu_inputs fills in what the current item and
 * the other scenes allow, context_menu shows rows for it and notes the click in the same struct,
 * and apply_element_menu_requests turns the note into edits. The drawing step gets a const App, so
 * the scene cannot change through it while its rows are still being laid out. The item acted on
 * comes mostly from the editing state and not from the struct, so the selection must stay the same
 * between the steps.
 */
#include "zevo-app/canvas/context_menu.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/canvas/edit_commands.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/menu.hpp"
#include "zevo-app/ui/tooltip.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-core/config/app_config.hpp"

#include <fmt/format.h>

#include <variant>

namespace zevo::canvas {

namespace {

constexpr float copy_submenu_width = 160;

// Layers are found by id, not by position. The pointer leads into the scene's own vector, so it
// must not be kept across a change to the layers.
const Layer* find_layer(const Profile& scene, std::uint64_t id) {
    for (const Layer& layer : scene.layers)
        if (layer.id == id)
            return &layer;
    return nullptr;
}

// The source the item shows, by its kind.
std::optional<std::uint64_t> shown_source(const Profile& scene, CanvasItem item) {
    // For a box the item's index is a position and for a layer it is an id. The position is
    // checked against the current count: with two boxes, index 2 shows no source.
    switch (item.kind) {
    case CanvasKind::Background:
        return scene.source_id;
    case CanvasKind::Box:
        if (scene.dual && item.index < scene.dual->slots.size())
            return scene.dual->slots[item.index].source_id;
        return std::nullopt;
    case CanvasKind::Layer:
        if (const Layer* layer = find_layer(scene, item.index))
            if (const auto* source = std::get_if<SourceLayer>(&layer->kind))
                return source->source_id;
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

// The title and program name are only a description of the window, so the switch may fail; either
// outcome is told in the status line.
void focus_window(App& app, const WindowTarget& target) {
    if (app.focus_window(target.title, target.exe))
        app.set_status(fmt::format("{} “{}”.", i18n::tr("Focused"), target.title));
    else
        app.set_status(std::string(i18n::tr(
            "Could not bring that window to the front — it may be closed, or the window manager may have "
            "refused the switch.")));
}

} // namespace

// Follows three links, each of which may end the search with nothing: from the item to a source
// id, from the id to a library entry, and from the entry to a window. The result is a copy, so it
// stays valid if the library changes later.
std::optional<WindowTarget> window_target(const AppConfig& settings, CanvasItem item) {
    const std::optional<std::uint64_t> id = shown_source(settings.active_profile_ref(), item);
    if (!id)
        return std::nullopt;
    const NamedSource* entry = SourceLibrary::find(settings.sources.sources, id);
    if (!entry)
        return std::nullopt;
    if (const auto* window = std::get_if<WindowTarget>(&entry->source))
        return *window;
    return std::nullopt;
}

ElementMenuRequests element_menu_inputs(const AppConfig& settings, CanvasItem current) {
    ElementMenuRequests requests;
    // Each name keeps its position in `profiles`, not its place in this shorter list, because
    // copy_to_scene expects the former. With three scenes and scene 1 active, the list holds 0 and
    // 2.
    for (std::size_t i = 0; i < settings.profiles.size(); ++i)
        if (i != settings.active_profile)
            requests.other_scenes.emplace_back(i, settings.profiles[i].name);
    if (current.kind == CanvasKind::Layer)
        if (const Layer* layer = find_layer(settings.active_profile_ref(), current.index);
            layer && std::holds_alternative<WebLayer>(layer->kind))
            requests.web_layer = layer->id;
    requests.window_target = window_target(settings, current);
    return requests;
}

void context_menu(ElementMenuRequests& requests, const App& app, ui::Ui& ui) {
    const CanvasEditing& editing = app.editing();
    // The rows follow the selected item while the inputs were worked out for the item given to
    // element_menu_inputs, so the caller must have passed that same item.
    const CanvasItem current = editing.selected;
    // A row with its tip, which shows only while the row can be chosen;
    // true when it was chosen.
    const auto row = [&ui](std::string_view label, std::optional<std::string_view> tip = std::nullopt,
                           bool enabled = true) {
        bool clicked = false;
        ui.disabled(!enabled, [&](ui::Ui& in) {
            const ui::Response r = ui::menu_row(in, label);
            if (tip)
                ui::on_hover_text(r, *tip);
            // The enabled flag is tested along with the click, so a greyed-out row cannot record a
            // request.
            clicked = r.clicked && r.enabled;
        });
        return clicked;
    };

    // Shortcut tips read the same in every language.
    if (row(i18n::tr("Copy"), "Ctrl+C"))
        requests.clipboard_action = ClipboardAction::Copy;
    if (row(i18n::tr("Cut element"), "Ctrl+X"))
        requests.clipboard_action = ClipboardAction::Cut;
    // The clipboard may be unset or hold an empty list; both grey out Paste, matching the check at
    // the start of paste.
    const bool clipboard = editing.element_clipboard && !editing.element_clipboard->empty();
    if (row(i18n::tr("Paste"), "Ctrl+V", clipboard))
        requests.clipboard_action = ClipboardAction::Paste;
    ui::separator(ui);
    if (row(i18n::tr("Delete")))
        requests.delete_item = true;
    if (current.kind == CanvasKind::Layer) {
        if (row(i18n::tr("Bring forward")))
            requests.reorder = 1;
        if (row(i18n::tr("Send backward")))
            requests.reorder = -1;
    }
    // An annotation has no snapshot in snapshot_item, so there would be nothing to carry to
    // another scene.
    if (current.kind != CanvasKind::Annotation && !requests.other_scenes.empty()) {
        ui::submenu_row(ui, i18n::tr("Copy to scene"), copy_submenu_width, [&requests](ui::Ui& list) {
            // Scene names are shown as stored; two scenes may share one.
            for (const auto& [index, name] : requests.other_scenes)
                if (ui::menu_row(list, list.id().with("scene", index), name).clicked)
                    requests.copy_target = index;
        });
    }
    // The presence of the id is the condition for the row, and the same id becomes the request, so
    // the layer need not be looked up again.
    if (requests.web_layer) {
        ui::separator(ui);
        if (row(i18n::tr("Interact with this page…"),
                i18n::tr(
                    "Opens a window where clicking and typing reach the real page — for a cookie banner, a "
                    "sign-in form, or anything else on it that needs a click.")))
            requests.interact_layer = requests.web_layer;
    }
    if (requests.window_target) {
        ui::separator(ui);
        if (row(i18n::tr("Focus this window"),
                i18n::tr(
                    "Brings the captured window to the front so you can click and type directly in it, the "
                    "same as switching to it yourself.")))
            requests.focus_window = true;
    }
}

// The tests are separate rather than a chain, which works because the menu records at most one
// choice. Deleting, reordering and copying take their item from the editing state, so this must
// run before anything else alters the selection.
void apply_element_menu_requests(App& app, const ElementMenuRequests& requests) {
    if (requests.delete_item)
        delete_item(app);
    if (requests.reorder)
        reorder_layer(app, *requests.reorder);
    if (requests.copy_target)
        copy_to_scene(app, *requests.copy_target);
    if (requests.clipboard_action) {
        switch (*requests.clipboard_action) {
        case ClipboardAction::Copy:
            copy_selected(app);
            break;
        case ClipboardAction::Cut:
            cut_selected(app);
            break;
        case ClipboardAction::Paste:
            paste(app);
            break;
        }
    }
    // Uses the target gathered before the menu was drawn, so both the request and the window must
    // be present.
    if (requests.focus_window && requests.window_target)
        focus_window(app, *requests.window_target);
    // Only notes the layer id in the panel state; no window is opened at this point.
    if (requests.interact_layer)
        app.panels().interact_layer = requests.interact_layer;
}

} // namespace zevo::canvas
