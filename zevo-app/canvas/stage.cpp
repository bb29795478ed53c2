#include "zevo-app/canvas/stage.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/canvas/add_element.hpp"
#include "zevo-app/canvas/align_bar.hpp"
#include "zevo-app/canvas/context_menu.hpp"
#include "zevo-app/canvas/edit_commands.hpp"
#include "zevo-app/canvas/guides.hpp"
#include "zevo-app/canvas/items.hpp"
#include "zevo-app/canvas/overlay.hpp"
#include "zevo-app/canvas/stage_geometry.hpp"
#include "zevo-app/canvas/toolbar.hpp"
#include "zevo-app/compositor/publisher.hpp"
#include "zevo-app/compositor/publisher_shared.hpp"
#include "zevo-app/compositor/render_settings.hpp"
#include "zevo-app/net/weather.hpp"
#include "zevo-app/shell/file_dialogs.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/drag_drop.hpp"
#include "zevo-app/ui/input.hpp"
#include "zevo-app/ui/menu.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/window.hpp"
#include "zevo-core/config/app_config.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace zevo::canvas {

namespace {

// Hits are tried this many points around a corner; a drag snaps within
// these many points of a line, closer for a corner than for a move.
constexpr float hit_tolerance_points = 11.0f;
constexpr float move_snap_points = 14.0f;
constexpr float corner_snap_points = 8.0f;

// The picture rectangle and the frame shares of its points.
struct PictureMap {
    ui::Rect r;
    FramePoint to_frame(ui::Vec2 p) const {
        return {(p.x - r.min.x) / r.width(), (p.y - r.min.y) / r.height()};
    }
};

bool modifier_held(ui::Ctx& ctx) {
    const ui::Modifiers held = ctx.input().modifiers();
    return held.ctrl || held.shift;
}

ui::Cursor cursor_for(DragHandle handle) {
    switch (handle) {
    case DragHandle::Move:
        return ui::Cursor::Grab;
    case DragHandle::TopLeft:
    case DragHandle::BottomRight:
        return ui::Cursor::ResizeNwSe;
    case DragHandle::TopRight:
    case DragHandle::BottomLeft:
        return ui::Cursor::ResizeNeSw;
    }
    return ui::Cursor::Default;
}

Layer* find_layer(Profile& scene, std::uint64_t id) {
    for (Layer& layer : scene.layers)
        if (layer.id == id)
            return &layer;
    return nullptr;
}

// Hands the changed scene to the publisher for its next tick without
// saving: a drag saves once, at its end.
void hand_over_scene(App& app) {
    app.push_annotation_overlay();
    Publisher& publisher = app.publisher();
    const AppConfig& settings = app.config();
    if (const auto& weather = publisher.shared()->weather)
        weather::track_layers(*weather, settings.active_profile_ref().layers);
    publisher.set_scene(settings.active_profile_ref(), settings.sources, settings.lower_thirds,
                        RenderSettings::from(settings), false);
}

// One entry of a drag at one pointer movement, from the rectangle it
// started with. True when something changed.
bool apply_drag(App& app, const ItemMeasure& measure, const CanvasDrag& drag, const DragEntry& entry,
                float dx, float dy, const SnapTargets* snap) {
    const std::optional<LayerRect> start = grip_rect(entry.grip);
    if (!start)
        return false;
    const LayerRect unsnapped = drag_rect(*start, drag.handle, dx, dy);
    LayerRect r = unsnapped;
    if (snap)
        r = snap_rect(r, drag.handle, snap->x, snap->y, drag.snap_tolerance.x, drag.snap_tolerance.y);
    AppConfig& settings = app.config_mut();
    if (std::holds_alternative<PlainGrip>(entry.grip))
        return set_plain_rect(settings, entry.item, r);
    if (const auto* text = std::get_if<TextGrip>(&entry.grip)) {
        if (drag.handle == DragHandle::Move)
            return move_text_layer(settings, measure, entry.item, r);
        // A corner scales the text by the unsnapped width; the text keeps its
        // place.
        Layer* layer = entry.item.kind == CanvasKind::Layer
                           ? find_layer(settings.active_profile_mut(), entry.item.index)
                           : nullptr;
        TextStyle* style = layer ? text_style_of(*layer) : nullptr;
        if (!style)
            return false;
        const float size = text_size_after_resize(text->size_px, text->rect.w, unsnapped.w);
        if (std::abs(size - style->size_px) <= std::numeric_limits<float>::epsilon())
            return false;
        style->size_px = size;
        return true;
    }
    if (const auto* card_grip = std::get_if<CardGrip>(&entry.grip))
        return move_card(settings, *card_grip, r);
    return false;
}

// A double-click on a layer whose file is chosen here: the dialog, and a
// chosen path stored as given (never opened here).
void pick_layer_file(App& app, std::uint64_t layer_id, bool video) {
    const auto status = [&app](std::string text) { app.set_status(std::move(text)); };
    const std::optional<std::string> path =
        video ? file_dialogs::pick_video(app.file_dialog(), std::nullopt, status)
              : file_dialogs::pick_image(app.file_dialog(), std::nullopt, status);
    if (!path)
        return;
    push_set_source_undo(app);
    // The dialog is modal, but the scene may have changed under it.
    if (Layer* layer = find_layer(app.config_mut().active_profile_mut(), layer_id)) {
        if (auto* image = std::get_if<ImageLayer>(&layer->kind); image && !video)
            image->path = *path;
        else if (auto* clip = std::get_if<VideoLayer>(&layer->kind); clip && video)
            clip->path = *path;
    }
    app.publish_scene();
}

void double_click(App& app, CanvasItem item) {
    CanvasEditing& editing = app.editing();
    editing.selected = item;
    const Profile& scene = app.config().active_profile_ref();
    switch (item.kind) {
    case CanvasKind::Box:
        editing.fill_target = item;
        break;
    case CanvasKind::Background:
        if (scene.dual)
            app.set_status(std::string(i18n::tr("The backdrop colour is in the panel on the right. "
                                                "Double-click a box to choose what it shows.")));
        else
            editing.fill_target = item;
        break;
    case CanvasKind::Layer:
        for (const Layer& layer : scene.layers) {
            if (layer.id != item.index)
                continue;
            if (std::holds_alternative<SourceLayer>(layer.kind))
                editing.fill_target = item;
            else if (std::holds_alternative<ImageLayer>(layer.kind))
                pick_layer_file(app, item.index, false);
            else if (std::holds_alternative<VideoLayer>(layer.kind))
                pick_layer_file(app, item.index, true);
            break;
        }
        break;
    default:
        break;
    }
}

void start_drag(App& app, const PictureMap& map, std::optional<StageHit> hit, std::optional<ui::Vec2> press,
                bool modifiers, const ItemMeasure& measure) {
    CanvasEditing& editing = app.editing();
    const ItemGrip hovered_grip =
        hit ? item_hit_rect(app.config(), measure, hit->item) : ItemGrip{FixedGrip{}};
    if (std::holds_alternative<FixedGrip>(hovered_grip)) {
        if (!modifiers) {
            editing.selected = {};
            editing.multi_selection.clear();
        }
        if (press)
            editing.canvas_marquee = CanvasMarquee{{press->x, press->y}, {press->x, press->y}};
        return;
    }
    std::vector<CanvasItem> items;
    const bool in_multi = std::any_of(editing.multi_selection.begin(), editing.multi_selection.end(),
                                      [&](const CanvasItem& m) { return m.same(hit->item); });
    if (hit->handle == DragHandle::Move && in_multi)
        items = editing.multi_selection;
    else
        items = {hit->item};
    CanvasDrag drag;
    for (const CanvasItem& item : items) {
        ItemGrip grip = item_hit_rect(app.config(), measure, item);
        if (!std::holds_alternative<FixedGrip>(grip))
            drag.entries.push_back(DragEntry{item, std::move(grip)});
    }
    if (drag.entries.empty() || !press)
        return;
    app.push_undo("canvas-drag");
    if (drag.entries.size() == 1) {
        editing.selected = hit->item;
        editing.multi_selection.clear();
    }
    drag.start = map.to_frame(*press);
    drag.handle = hit->handle;
    const float t = hit->handle == DragHandle::Move ? move_snap_points : corner_snap_points;
    drag.snap_tolerance = {t / map.r.width(), t / map.r.height()};
    editing.drag_state = std::move(drag);
}

void drag_frame(App& app, const PictureMap& map, ui::Vec2 pointer, const ItemMeasure& measure) {
    const CanvasDrag& drag = *app.editing().drag_state;
    const FramePoint now = map.to_frame(pointer);
    const float dx = now.x - drag.start.x;
    const float dy = now.y - drag.start.y;
    const CanvasEditing& editing = app.editing();
    std::optional<SnapTargets> snap;
    if (editing.show_grid || editing.layout_guide != no_layout_guide)
        snap = snap_targets(editing.show_grid, editing.layout_guide);
    bool changed = false;
    for (const DragEntry& entry : drag.entries)
        changed = apply_drag(app, measure, drag, entry, dx, dy, snap ? &*snap : nullptr) || changed;
    if (changed)
        hand_over_scene(app);
}

void finish_marquee(App& app, const PictureMap& map, bool modifiers, const ItemMeasure& measure) {
    CanvasEditing& editing = app.editing();
    const CanvasMarquee marquee = *editing.canvas_marquee;
    editing.canvas_marquee.reset();
    const FramePoint a = map.to_frame({marquee.anchor.x, marquee.anchor.y});
    const FramePoint b = map.to_frame({marquee.corner.x, marquee.corner.y});
    std::vector<CanvasItem> picked = marquee_pick(app.config(), measure, a, b);
    if (picked.empty())
        return;
    if (!modifiers) {
        select_items(editing, std::move(picked));
        return;
    }
    for (const CanvasItem& item : picked) {
        const bool selected = editing.selected.same(item) ||
                              std::any_of(editing.multi_selection.begin(), editing.multi_selection.end(),
                                          [&](const CanvasItem& m) { return m.same(item); });
        if (!selected)
            toggle_selected(editing, item);
    }
}

// Takes every unconsumed press of the key in this frame, whatever the
// modifiers held with it; true when there was one.
bool take_key(ui::Ctx& ctx, ui::Key key) {
    bool taken = false;
    for (;;) {
        std::optional<ui::Modifiers> held;
        for (const ui::InputEvent& e : ctx.input().events())
            if (e.kind == ui::InputEvent::Kind::Key && e.pressed && !e.consumed && e.key == key) {
                held = e.modifiers;
                break;
            }
        if (!held || !ctx.input().consume_key(key, *held, true))
            return taken;
        taken = true;
    }
}

// Left and Right on a slide deck: the next or previous slide, stopping at
// the first and at the last one the deck is known to have.
void step_slide(App& app, std::uint64_t deck, int step) {
    NamedSource* entry = SourceLibrary::find(app.config_mut().sources.sources, deck);
    auto* slides = entry ? std::get_if<PowerPointSource>(&entry->source) : nullptr;
    if (!slides)
        return;
    std::optional<std::uint64_t> count;
    if (slides->path)
        if (const SharedScene scene = app.publisher().scene_runtime())
            if (auto n = scene->workers.deck_slide_count(*slides->path))
                count = static_cast<std::uint64_t>(*n);
    const std::uint64_t next = next_slide(slides->slide, step, count);
    if (next == slides->slide)
        return;
    slides->slide = next;
    app.publish_scene();
}

void handle_keys(App& app, ui::Ctx& ctx, const ItemMeasure& measure) {
    CanvasEditing& editing = app.editing();
    if (!editing.selected.is_none() && take_key(ctx, ui::Key::Delete))
        delete_item(app);

    struct Arrow {
        ui::Key key;
        int dx;
        int dy;
    };
    static constexpr Arrow arrows[] = {
        {ui::Key::Left, -1, 0}, {ui::Key::Right, 1, 0}, {ui::Key::Up, 0, -1}, {ui::Key::Down, 0, 1}};
    for (const Arrow& arrow : arrows) {
        const std::optional<std::uint64_t> deck = slide_mode(app.config(), editing.selected);
        const bool slides = deck && arrow.dy == 0;
        if (!slides && editing.selected.is_none())
            continue;
        if (!take_key(ctx, arrow.key))
            continue;
        if (slides) {
            step_slide(app, *deck, arrow.dx);
            continue;
        }
        const std::vector<CanvasItem> targets = nudge_targets(app.config(), measure, editing.selection());
        if (targets.empty())
            continue;
        app.push_undo("canvas-nudge");
        if (nudge_items(app.config_mut(), measure, targets, arrow.dx, arrow.dy))
            app.publish_scene();
    }
}

} // namespace

void show_canvas(App& app, ui::Ui& ui, const ui::Rect& picture) {
    if (picture.width() < 1.0f || picture.height() < 1.0f)
        return;
    CanvasEditing& editing = app.editing();
    ui::Ctx& ctx = ui.ctx();
    prune_selection(editing, app.config());

    const ui::Id id = ui.id().with("canvas");
    const ui::Response response = ui.interact(picture, id, ui::Sense::click_and_drag());
    response.widget_info(
        ui::WidgetInfo::labeled(ui::WidgetRole::Other, true, std::string(stage_description)));
    if (response.clicked || response.drag_started)
        ctx.request_focus(id);
    editing.canvas_active = ctx.focused() == id;

    const PictureMap map{picture};
    const ItemMeasure measure = item_measure(app);
    const float tx = hit_tolerance_points / picture.width();
    const float ty = hit_tolerance_points / picture.height();
    const std::optional<ui::Vec2> pointer = response.hover_pos ? response.hover_pos : response.interact_pos;
    std::optional<StageHit> hit;
    if (pointer)
        hit = hit_test(app.config(), measure, map.to_frame(*pointer), tx, ty);
    // Everything the hit test finds by a rectangle can be moved; the
    // backdrop and the border it finds by place cannot. (Asking for the
    // grip would measure the hovered text a second time.)
    if (hit && hit->item.kind != CanvasKind::Background && hit->item.kind != CanvasKind::Border)
        ctx.set_cursor(cursor_for(hit->handle));

    // Linux has no long press: the secondary click alone selects for the
    // context menu.
    if (response.secondary_clicked) {
        editing.multi_selection.clear();
        editing.selected = hit && hit->item.kind != CanvasKind::Background ? hit->item : CanvasItem{};
    }
    const bool modifiers = modifier_held(ctx);
    if (response.clicked) {
        if (modifiers) {
            if (hit)
                toggle_selected(editing, hit->item);
        } else {
            editing.selected = hit ? hit->item : CanvasItem{};
            editing.multi_selection.clear();
        }
    }

    if (response.double_clicked && hit)
        double_click(app, hit->item);

    if (response.drag_started) {
        // The drag grabs what lay under the press, not what the pointer
        // reached by the time the move counted as a drag.
        std::optional<StageHit> pressed = hit;
        if (response.press_origin)
            pressed = hit_test(app.config(), measure, map.to_frame(*response.press_origin), tx, ty);
        start_drag(app, map, pressed, response.press_origin ? response.press_origin : pointer, modifiers,
                   measure);
    }
    if (response.dragged && editing.drag_state && response.interact_pos)
        drag_frame(app, map, *response.interact_pos, measure);
    if (response.drag_stopped && editing.drag_state) {
        editing.drag_state.reset();
        // Publishing saves: the one write of the drag.
        app.publish_scene();
    }
    if (editing.canvas_marquee && !editing.drag_state) {
        if (response.dragged && response.interact_pos)
            editing.canvas_marquee->corner = {response.interact_pos->x, response.interact_pos->y};
        if (response.drag_stopped) {
            if (response.interact_pos)
                editing.canvas_marquee->corner = {response.interact_pos->x, response.interact_pos->y};
            finish_marquee(app, map, modifiers, measure);
        }
    }

    // An element dragged from the palette shows where it would land, below
    // the overlays, and lands where it is let go. The palette holds the
    // press, so the stage itself is not hovered: the window's pointer says
    // where.
    const std::optional<ui::Vec2> drop_at = pointer ? pointer : ctx.pointer_pos();
    if (const auto dragged = ui::hovered_payload<ElementKind>(response); dragged && drop_at)
        draw_drop_preview(ui.painter(), picture, *drop_at, *dragged);
    if (const auto dropped = ui::released_payload<ElementKind>(response); dropped && drop_at)
        add_element::add_element(app, *dropped, map.to_frame(*drop_at));

    // A secondary click opens the canvas menu over the empty stage and the
    // element menu over an element; both share the one popup, which follows
    // the current item. The element menu's choice is carried out at once.
    if (editing.selected.is_none()) {
        ui::context_menu(response, [&app](ui::Ui& menu) { tools_menu(app, menu); });
    } else {
        ElementMenuRequests requests = element_menu_inputs(app.config(), editing.selected);
        ui::context_menu(response, [&](ui::Ui& menu) { context_menu(requests, app, menu); });
        apply_element_menu_requests(app, requests);
    }

    // Keys reach the stage while nothing else holds the keyboard focus.
    const std::optional<ui::Id> focused = ctx.focused();
    if (!focused || *focused == id)
        handle_keys(app, ctx, measure);

    draw_overlays(app, ui, picture, hit ? std::optional<CanvasItem>(hit->item) : std::nullopt);
    if (editing.multi_selection.size() >= 2)
        show_align_toolbar(app, ui, picture);
}

} // namespace zevo::canvas
