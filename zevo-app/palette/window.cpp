/*
 * Draws the inspector card for the selected element and then carries out what was asked of it.
 * Each frame, show_inspector prunes the selection, works out the place, and has gather copy what
 * the card shows into a view. palette_window draws from that view inside edit_cycle and notes the
 * user's wishes in an InspectorRequests, which apply_requests acts on once drawing is over. Only
 * the `changed` flag goes back to edit_cycle; moving, folding, hiding, menu actions and closing
 * are handled apart from it.
 */
#include "zevo-app/palette/window.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/confirm.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/canvas/edit_commands.hpp"
#include "zevo-app/canvas/items.hpp"
#include "zevo-app/canvas/toolbar.hpp"
#include "zevo-app/palette/edit_cycle.hpp"
#include "zevo-app/palette/placement.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/area.hpp"
#include "zevo-app/ui/color.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/icons.hpp"
#include "zevo-app/ui/input.hpp"
#include "zevo-app/ui/menu.hpp"
#include "zevo-app/ui/painter.hpp"
#include "zevo-app/ui/popup.hpp"
#include "zevo-app/ui/text_layout.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/tooltip.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui/window.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/menu_rows.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/prefs.hpp"

#include <algorithm>

namespace zevo::palette {

namespace {

constexpr float more_menu_width = 240;

// Takes the names and flags as copies, so the header stays consistent for the whole frame even
// when a section's edit changes the config while the card is being drawn.
InspectorView gather(App& app, CanvasItem item, float height) {
    const AppConfig& settings = app.config();
    InspectorView view;
    view.height = height;
    view.item = item;
    view.icon = std::string(kind_icon(settings, item));
    view.label = canvas::item_label(settings, item);
    view.scene = settings.active_profile_ref().name;
    view.kind_id = kind_identifier(settings, item);
    view.folded = settings.ui.inspector_min;
    view.docked_left = settings.ui.inspector_left;
    view.free = settings.ui.inspector_pos.has_value();
    view.expert = settings.ui.mode == "expert";
    // For other kinds `visible` stays empty, and that is what leaves out the hide/show button and
    // makes apply_requests pass over a visibility request.
    if (item.kind == CanvasKind::Layer || item.kind == CanvasKind::Border)
        view.visible = app.item_visibility(static_cast<int>(item.kind), item.index);
    return view;
}

// Everything is placed from the strip's left edge and its vertical centre. The tile covers x 18 to
// 58 and the texts start at 70, the name above the centre and the scene below it.
void header_text(ui::Ui& ui, const ui::Rect& strip, const InspectorView& view) {
    const ui::Painter painter = ui.painter();
    const float c = strip.center().y;
    const ui::Rect tile = ui::Rect::from_min_size({strip.min.x + 18, c - 20}, {40, 40});
    painter.rect(tile, 10, ui5::palette(15), ui::Stroke{1, ui5::palette(16)});
    icons::paint_icon(ui, tile, view.icon, 20, ui5::palette(13));

    ui::TextFormat format;
    format.family = "inter-semibold";
    format.size = 16;
    format.color = ui5::palette(8);
    ui::TextLayout label = ui::TextLayout::single(view.label, format);
    // Holds the name to one row of 104 points, so that a long one doesn't run under the buttons at
    // the right of the strip.
    label.wrap_width = 104;
    label.max_rows = 1;
    painter.text({strip.min.x + 70, c - 19}, ui::Align2::left_top(), label);
    painter.text({strip.min.x + 70, c + 11}, ui::Align2::left_center(), i18n::tr_fill("In {}", view.scene),
                 ui::FontId{"proportional", 13}, ui5::palette(10));
}

} // namespace

void more_menu(ui::Ui& ui, const InspectorView& view, const UiPrefs& prefs, InspectorRequests& requests) {
    ui.style_mut().item_spacing_y = 0;
    // Only layers can be moved up or down, so both rows are drawn switched off for other kinds.
    const bool layer = view.item.kind == CanvasKind::Layer;
    const auto row = [&](std::string_view icon, std::string_view label, std::optional<std::string_view> keys,
                         bool enabled, MoreAction action) {
        const ui::Response r = ui5::menu_item(ui, icon, i18n::tr(label), keys, std::nullopt, enabled);
        // A disabled row neither records its action nor closes the popup.
        if (r.clicked && r.enabled) {
            requests.menu = action;
            ui::close_popup(ui.ctx());
        }
    };
    row("duplicate", i18n::key("Duplicate"), std::nullopt, true, MoreAction::Duplicate);
    row("arrowup", i18n::key("Move up"), std::nullopt, layer, MoreAction::Forward);
    row("arrowdown", i18n::key("Move down"), std::nullopt, layer, MoreAction::Backward);
    row("layers", i18n::key("All layers in this scene…"), std::nullopt, true, MoreAction::SceneSettings);
    // This row's icon and label depend on the current prefs, as the action moves the panel on from
    // where it is now.
    const DockRow dock = dock_row(prefs);
    row(dock.icon, dock.label, std::nullopt, true, MoreAction::Dock);
    ui::separator(ui);
    row("trash", i18n::key("Delete…"), "Del", true, MoreAction::Delete);
}

// Most of what is clicked here is only noted in `requests`. Float is the exception and acts on the
// app at once; from the next frame on, show_inspector then returns early.
void palette_window(App& app, ui::Ui& ui, const InspectorView& view, InspectorRequests& requests,
                    const SectionBody& body) {
    const theme::Theme& theme = theme::active();
    ui.style_mut().item_spacing_x = 0;
    ui.style_mut().item_spacing_y = 0;

    // The strip senses beneath the buttons laid over it later, so that
    // they take their own clicks.
    const ui::Rect r = ui.allocate_space({inspector_width, header_height});
    const ui::Response strip = ui.ctx().interact(r, ui.clip_rect(), ui.id().with("insp-header"),
                                                 ui::Sense::click_and_drag(), ui.is_enabled(), true);
    if (strip.dragged) {
        ui.ctx().set_cursor(ui::Cursor::Grabbing);
        requests.drag_delta = strip.drag_delta;
    } else if (strip.hovered) {
        ui.ctx().set_cursor(ui::Cursor::Grab);
        ui::on_hover_text(strip, i18n::tr("Drag to move this panel"));
    }
    // Kept apart from the movement, so the config is saved once when the drag ends and not on each
    // frame of it.
    if (strip.drag_stopped)
        requests.drag_finished = true;
    header_text(ui, r, view);

    // The buttons run from the right edge inwards, each moving `right` on for the next, so the
    // order of these calls is their order on screen, with Close outermost.
    float right = r.max.x - 10;
    if (canvas::inspector_button(ui, r, theme, right, "close", i18n::tr("Close"), false).clicked)
        requests.close = true;
    if (canvas::inspector_button(ui, r, theme, right, "float", i18n::tr("Float this panel, or dock it back"),
                                 app.parameters_floating())
            .clicked)
        app.set_parameters_floating(true);
    if (canvas::inspector_button(ui, r, theme, right, view.folded ? "chevdown" : "chevup",
                                 i18n::tr(view.folded ? "Open this panel" : "Fold this panel away"),
                                 view.folded)
            .clicked)
        requests.fold = true;
    const ui::Response more = canvas::inspector_button(ui, r, theme, right, "more", i18n::tr("More"), false);
    ui::popup_below(ui, ui::Id::root("insp-more-menu"), more, more_menu_width,
                    [&](ui::Ui& menu) { more_menu(menu, view, app.config().ui, requests); });
    if (view.visible) {
        const bool visible = *view.visible;
        if (canvas::inspector_button(
                ui, r, theme, right, visible ? "eye" : "eyeoff",
                i18n::tr(visible ? "Hide this element (it stays in the scene)" : "Show this element"),
                !visible)
                .clicked)
            requests.visibility = true;
    }
    // Half a point up keeps the one-point line inside the strip: with a bottom edge at 100 it is
    // centred on 99.5 and covers 99 to 100.
    const float line_y = r.max.y - 0.5f;
    ui.painter().line_segment({r.min.x, line_y}, {r.max.x, line_y}, ui::Stroke{1, ui5::palette(5)});

    // A folded card ends here, so no section is drawn and `changed` stays false.
    if (view.folded)
        return;
    ui::Style& style = ui.style_mut();
    style.bar_width = 6;
    style.bar_inner_margin = 6;
    style.bar_outer_margin = 4;
    style.floating_width = 6;
    style.floating_allocated_width = 6;
    ui::ScrollOptions scroll;
    scroll.max_width = inspector_width;
    // The body gets the height left after 76 points, but at least 64: a height of 500 leaves 424,
    // while 120 would leave 44 and is raised to 64.
    scroll.max_height = std::max(view.height - 76, 64.0f);
    // Solid 6-point bars: the rows below the fold are shown to be there.
    scroll.solid_bar = 6;
    // Docked, the window takes the stage's height whatever it holds.
    scroll.auto_shrink = view.free;
    ui.scroll_area(ui::Id::root("insp-body").with(view.kind_id), scroll, [&](ui::Ui& column) {
        // sections() stands left of the `||`, so the rows are drawn whether or not a change was
        // already noted.
        requests.changed =
            sections(app, column, view.item, view.kind_id, view.expert, body) || requests.changed;
    });
}

// Works from the view that was drawn, so each request is applied to the element and state the user
// saw when clicking.
void apply_requests(App& app, const InspectorView& view, ui::Vec2 window_pos,
                    const InspectorRequests& requests) {
    const ScreenRect& area = app.editing().canvas_area_rect;
    const ui::Rect stage = ui::Rect::from_min_size({area.x, area.y}, {area.w, area.h});
    UiPrefs& prefs = app.config_mut().ui;
    // Setting a position is also what makes the panel free: gather reads `free` from whether this
    // value is present.
    if (requests.drag_delta)
        prefs.inspector_pos = dragged_position(stage, window_pos, *requests.drag_delta);
    if (requests.drag_finished)
        app.save_config();
    if (requests.fold) {
        prefs.inspector_min = !prefs.inspector_min;
        app.save_config();
    }
    // Flips the visibility as it was drawn, so an element shown with the open eye becomes hidden.
    if (requests.visibility && view.visible)
        app.set_item_visibility(static_cast<int>(view.item.kind), view.item.index, !*view.visible);
    if (requests.menu) {
        switch (*requests.menu) {
        case MoreAction::Duplicate:
            // The copy has to come first, since the paste inserts what was just copied.
            canvas::copy_selected(app);
            canvas::paste(app);
            break;
        case MoreAction::Forward:
            canvas::reorder_layer(app, 1);
            break;
        case MoreAction::Backward:
            canvas::reorder_layer(app, -1);
            break;
        case MoreAction::SceneSettings:
            // The page is chosen along with opening the settings, so they come up on the scene and
            // not on the page used last.
            app.panels().settings_page = SettingsPage::Scene;
            app.panels().settings_open = true;
            break;
        case MoreAction::Delete:
            // Only asks for confirmation; nothing is deleted at this point.
            app.request_confirm(ConfirmKind::DeleteElement);
            break;
        case MoreAction::Dock:
            dock_cycle(app.config_mut().ui);
            app.save_config();
            break;
        }
    }
    // The panel has no open flag of its own: it shows while something is selected, so closing it
    // means clearing both selections. This comes last because the menu actions above still work on
    // the selection.
    if (requests.close) {
        app.editing().selected = {};
        app.editing().multi_selection.clear();
    }
}

// Supplies the kinds' editors as the section body; the other overload takes any body in their
// place.
void show_inspector(App& app, ui::Ctx& ctx) {
    show_inspector(app, ctx, [](App& a, ui::Ui& ui, CanvasItem item) { return kind_dispatch(a, ui, item); });
}

void show_inspector(App& app, ui::Ctx& ctx, const SectionBody& body) {
    if (app.canvas_floating() || app.parameters_floating())
        return;
    // Must run before the selection is read, as the selected element may have gone from the config
    // since the last frame.
    canvas::prune_selection(app.editing(), app.config());
    // A copy, so the whole frame keeps to one element even if the selection changes while the card
    // is drawn.
    const CanvasItem item = app.editing().selected;
    if (item.is_none())
        return;
    const ScreenRect& area = app.editing().canvas_area_rect;
    const ui::Rect stage = ui::Rect::from_min_size({area.x, area.y}, {area.w, area.h});
    const InspectorPlace place = inspector_place(stage, app.config().ui);
    const InspectorView view = gather(app, item, place.height);

    // Lives outside the callback, which fills it during drawing, so that it can still be applied
    // after edit_cycle returns.
    InspectorRequests requests;
    // The callback draws the card and reports only whether a section changed something; the last
    // argument tells the cycle whether this frame brought any input events.
    edit_cycle(
        app, item,
        [&] {
            ui::AreaSetup setup;
            // Keyed by the kind, as the body's scroll area is, so that one
            // kind's remembered area state never carries over to another's.
            setup.id = ui::Id::root("inspector").with(view.kind_id);
            setup.order = ui::Order::Middle;
            setup.place = ui::AreaPlace::fixed(place.pos);
            ui::area(ctx, setup, [&](ui::Ui& ui) {
                const bool dark = theme::active().dark;
                ui::FrameStyle frame;
                frame.fill = ui5::palette(1);
                frame.stroke = ui::Stroke{1, ui5::palette(6)};
                frame.radius = 14;
                frame.shadow = ui::Shadow{{0, 20},
                                          48,
                                          0,
                                          dark ? ui::from_unmultiplied_linear(0, 0, 0, 150)
                                               : ui::from_unmultiplied_linear(20, 24, 40, 55)};
                frame.max_content_width = inspector_width;
                ui.frame(frame, [&](ui::Ui& content) { palette_window(app, content, view, requests, body); });
            });
            return requests.changed;
        },
        !ctx.input().events().empty());
    // Passes the position the card was drawn at, so a drag's delta is added to the place the user
    // saw.
    apply_requests(app, view, place.pos, requests);
}

} // namespace zevo::palette
