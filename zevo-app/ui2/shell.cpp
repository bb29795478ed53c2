/*
 * Turns the name of a floating surface into the area drawn for it. A surface maps to fixed traits,
 * those to a placement and a look, and the look to a style built from the theme in force at that
 * moment; window_shell then translates placement and style into the layer's area and frame and
 * runs the contents inside. A modal window takes two calls in order, its backdrop first and then
 * the window in the same layer. The remaining functions draw what goes inside: the header strip,
 * the rule above a footer and the transient message's text.
 */
#include "zevo-app/ui2/shell.hpp"

#include "zevo-app/ui2/a11y_labels.hpp"

#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/color.hpp"
#include "zevo-app/ui/icons.hpp"
#include "zevo-app/ui/painter.hpp"
#include "zevo-app/ui/panel.hpp"
#include "zevo-app/ui/text_layout.hpp"
#include "zevo-app/ui5/buttons.hpp"

#include <algorithm>
#include <utility>

namespace zevo::ui2_widgets {

namespace {

// Read at the time of the call, so a style kept across a theme switch would hold the old theme's
// shadow.
bool light() {
    return theme::IS_LIGHT.load() != 0;
}

ui::Color32 colour(std::size_t n) {
    return theme::active()[n];
}

// Shadow colours are given unmultiplied and premultiplied in linear light.
ui::Shadow standard_shadow() {
    const ui::Color32 c =
        light() ? ui::from_unmultiplied_linear(20, 24, 40, 55) : ui::from_unmultiplied_linear(0, 0, 0, 150);
    return ui::Shadow{{0, 20}, 48, 0, c};
}

ui::Shadow toolbar_shadow() {
    const ui::Color32 c =
        light() ? ui::from_unmultiplied_linear(20, 24, 40, 30) : ui::from_unmultiplied_linear(0, 0, 0, 115);
    return ui::Shadow{{0, 8}, 24, 0, c};
}

// Falls to the right alone, 24 sideways and none down, with one colour for light and dark themes.
ui::Shadow drawer_shadow() {
    return ui::Shadow{{24, 0}, 48, 0, ui::from_unmultiplied_linear(0, 0, 0, 90)};
}

// A box in theme colours with the standard shadow.
ShellStyle boxed(std::size_t fill, float radius, ShellMargin margin) {
    // A common starting point: looks that want another border, shadow or width limit overwrite the
    // field after this returns, as the drawer and the banner do.
    ShellStyle s;
    s.fill = colour(fill);
    s.border = colour(6);
    s.radius = radius;
    s.margin = margin;
    s.shadow = standard_shadow();
    return s;
}

ShellMargin all(float m) {
    return {m, m, m, m};
}

} // namespace

// The two scales differ in their names: Overlay becomes Middle and Topmost becomes Tooltip. The
// return after the switch answers for a value outside the enum.
ui::Order order_of(ShellLayer layer) {
    switch (layer) {
    case ShellLayer::Overlay:
        return ui::Order::Middle;
    case ShellLayer::Toast:
        return ui::Order::Toast;
    case ShellLayer::Foreground:
        return ui::Order::Foreground;
    case ShellLayer::Dialog:
        return ui::Order::Dialog;
    case ShellLayer::Popup:
        return ui::Order::Popup;
    case ShellLayer::Topmost:
        return ui::Order::Tooltip;
    }
    return ui::Order::Foreground;
}

ShellStyle modal_window_style() {
    return boxed(1, 14, all(0));
}

ShellStyle new_scene_style() {
    return boxed(2, 14, all(0));
}

ShellStyle rename_style() {
    return boxed(1, 14, all(20));
}

ShellStyle dialog_card_style() {
    return boxed(2, 14, all(24));
}

ShellStyle transient_message_style(float stage_width) {
    ShellStyle s = boxed(2, 10, {14, 14, 10, 10});
    // A stage 600 wide leaves 520 for the text; one narrower than 80 gives 0 and not a negative
    // width.
    s.max_content_width = std::max(0.0f, stage_width - 80);
    return s;
}

ShellStyle tip_bubble_style() {
    ShellStyle s = boxed(2, 12, {14, 8, 10, 10});
    s.max_content_width = 640;
    return s;
}

ShellStyle toolbar_style() {
    ShellStyle s;
    // Fill and border are fixed colours, so the bar stays dark under a light theme too; its shadow
    // alone follows the theme.
    s.fill = ui::Color32{14, 16, 21, 240};
    s.border = ui::Color32{25, 25, 25, 25};
    s.radius = 12;
    s.margin = all(4);
    s.shadow = toolbar_shadow();
    return s;
}

ShellStyle drawer_style() {
    ShellStyle s = boxed(2, 0, {14, 14, 18, 18});
    // Replaces the downward shadow that boxed() set. This one spreads sideways past the box, so it
    // goes together with the wider clip set below.
    s.shadow = drawer_shadow();
    s.clip_widening = 60;
    return s;
}

ShellStyle banner_style(float stage_width) {
    ShellStyle s = boxed(1, 12, all(0));
    s.border.reset();
    s.max_content_width = std::max(0.0f, stage_width - 32);
    return s;
}

ShellStyle menu_style() {
    return boxed(2, 12, all(6));
}

ShellStyle drag_chip_style() {
    ShellStyle s;
    s.fill = colour(15);
    s.border = colour(16);
    s.radius = 8;
    s.margin = {10, 10, 6, 6};
    return s;
}

ShellStyle popover_style(const ui::Style& current) {
    ui::Style copy = theme::copy_style(current);
    ShellStyle s;
    s.fill = copy.window_fill;
    s.border = copy.window_outline;
    s.border_width = copy.window_outline_width;
    s.radius = copy.menu_rounding;
    s.margin = all(copy.menu_margin);
    if (!copy.popup_shadow.is_empty())
        s.shadow = copy.popup_shadow;
    // Moved last, because the lines above still read their values from the copy.
    s.contents_style = std::move(copy);
    return s;
}

ShellStyle column_style() {
    return {};
}

// An unset border or shadow keeps the frame's own default, and an unset clip widening becomes 0.
// The contents style has no place in a frame, so window_shell applies it itself.
ui::FrameStyle frame_style(const ShellStyle& style) {
    ui::FrameStyle f;
    f.fill = style.fill;
    if (style.border)
        f.stroke = ui::Stroke{style.border_width, *style.border};
    f.radius = style.radius;
    f.margin_left = style.margin.left;
    f.margin_right = style.margin.right;
    f.margin_top = style.margin.top;
    f.margin_bottom = style.margin.bottom;
    if (style.shadow)
        f.shadow = *style.shadow;
    f.max_content_width = style.max_content_width;
    f.clip_widening = style.clip_widening.value_or(0.0f);
    return f;
}

// The rows are positional and must keep the field order of SurfaceTraits. In this table the
// centred surfaces are the ones with a backdrop. That flag is information for the caller:
// window_shell draws no backdrop, so whoever shows the surface calls modal_backdrop first.
SurfaceTraits surface_traits(Surface surface) {
    using L = ShellLayer;
    using K = ShellLook;
    // layer, centred, interactive, backdrop, look
    switch (surface) {
    case Surface::NewScene:
        // Below support and the tour, which open over it from the settings.
        return {L::Foreground, true, true, true, K::NewSceneWindow};
    case Surface::SceneSets:
    case Surface::LiveStreaming:
    case Surface::RemoteControl:
    case Surface::ReportProblem:
        return {L::Foreground, true, true, true, K::ModalWindow};
    case Surface::RenameScene:
        return {L::Foreground, true, true, true, K::RenameWindow};
    case Surface::UpdateDialog:
    case Surface::ConfirmDialog:
        return {L::Dialog, true, true, true, K::DialogCard};
    case Surface::TransientMessage:
        return {L::Toast, false, false, false, K::TransientMessage};
    case Surface::CanvasToolbar:
        return {L::Overlay, false, true, false, K::Toolbar};
    case Surface::TipBubble:
        return {L::Overlay, false, true, false, K::TipBubble};
    case Surface::ElementDrawer:
        return {L::Overlay, false, true, false, K::Drawer};
    case Surface::StageBanner:
        return {L::Overlay, false, true, false, K::Banner};
    case Surface::InspectorColumn:
        return {L::Overlay, false, true, false, K::Column};
    case Surface::AddSourceMenu:
        return {L::Popup, false, true, false, K::Menu};
    case Surface::DragChip:
        return {L::Topmost, false, false, false, K::DragChip};
    case Surface::AlignPopover:
        return {L::Overlay, false, true, false, K::Popover};
    }
    return {};
}

ShellPlacement surface_placement(Surface surface, ui::Id id, ui::Vec2 at) {
    const SurfaceTraits t = surface_traits(surface);
    ShellPlacement p;
    p.id = id;
    p.layer = t.layer;
    // A centred surface ignores `at`. The others need a real corner from their owner, since the
    // default would put them at the origin.
    if (!t.centred)
        p.fixed_at = at;
    p.interactive = t.interactive;
    // Serves window_shell as both the limit the contents lay out in and the least width they count
    // as, so narrow contents do not shrink the column.
    if (surface == Surface::InspectorColumn)
        p.default_width = 360;
    return p;
}

ShellStyle look_style(ShellLook look, const ui::Style& current, float stage_width) {
    switch (look) {
    case ShellLook::ModalWindow:
        return modal_window_style();
    case ShellLook::NewSceneWindow:
        return new_scene_style();
    case ShellLook::RenameWindow:
        return rename_style();
    case ShellLook::DialogCard:
        return dialog_card_style();
    case ShellLook::TransientMessage:
        return transient_message_style(stage_width);
    case ShellLook::TipBubble:
        return tip_bubble_style();
    case ShellLook::Toolbar:
        return toolbar_style();
    case ShellLook::Drawer:
        return drawer_style();
    case ShellLook::Banner:
        return banner_style(stage_width);
    case ShellLook::Menu:
        return menu_style();
    case ShellLook::DragChip:
        return drag_chip_style();
    case ShellLook::Popover:
        return popover_style(current);
    case ShellLook::Column:
        return column_style();
    }
    return {};
}

ShellStyle surface_style(Surface surface, const ui::Style& current, float stage_width) {
    return look_style(surface_traits(surface).look, current, stage_width);
}

ui::Rect window_shell(ui::Ctx& ctx, const ShellPlacement& placement, const ShellStyle& style,
                      const std::function<void(ui::Ui&)>& contents) {
    ui::AreaSetup setup;
    setup.id = placement.id;
    setup.order = order_of(placement.layer);
    setup.place = placement.fixed_at ? ui::AreaPlace::fixed(*placement.fixed_at) : ui::AreaPlace::centred();
    setup.interactive = placement.interactive;
    setup.fade_in = true;

    ui::FrameStyle frame = frame_style(style);
    // The tighter limit wins: a style capped at 300 with a default width of 360 lays out at 300,
    // and a style without a cap at 360.
    if (placement.default_width)
        frame.max_content_width =
            std::min(frame.max_content_width.value_or(*placement.default_width), *placement.default_width);

    return ui::area(ctx, setup, [&](ui::Ui& surface) {
        if (style.contents_style)
            surface.style_mut() = *style.contents_style;
        surface.frame(frame, [&](ui::Ui& room) {
            // The contents are a root under the surface's own id, so the ids
            // made in them (a header's close button) keep it as their parent
            // and their path.
            ui::Ui inner(ctx, placement.id, room.available_rect(), room.layout(), room.painter());
            // The inner Ui is built from the context and not as a child of the room, so the room's
            // style is handed over before the contents run.
            inner.style_mut() = room.style();
            contents(inner);
            ui::Rect used = inner.min_rect();
            // Narrow contents are widened on the right: with a limit of 360, contents from x 10 to
            // 210 count as reaching 370, while wider ones keep their own edge. The limit was set
            // above under the same condition, so it has a value here.
            if (placement.default_width)
                used.max.x = std::max(used.max.x, used.min.x + *frame.max_content_width);
            // The room learns of the space the inner Ui used through this call; without it the
            // frame would close around an empty room.
            room.advance_past(used);
        });
    });
}

ui::Id backdrop_id(ui::Id window) {
    return window.with("backdrop");
}

void modal_backdrop(ui::Ctx& ctx, ui::Id window, const theme::Theme& theme, ShellLayer layer) {
    const ui::Rect screen = ui::screen_rect(ctx);
    ui::AreaSetup setup;
    setup.id = backdrop_id(window);
    setup.order = order_of(layer);
    // Pinned to the screen's corner, because a centred area is placed in the room the panels leave
    // and would not line up with the whole window.
    setup.place = ui::AreaPlace::fixed(screen.min);
    setup.interactive = true;
    ui::area(ctx, setup, [&](ui::Ui& ui) {
        // Senses clicks, so a press anywhere on it reaches nothing beneath;
        // it takes no keyboard focus.
        const ui::Response r = ui.allocate_exact(screen.size(), ui::Sense{.click = true});
        ui.painter().rect_filled(r.rect, 0.0f, theme[35]);
    });
}

HeaderSettings scene_sets_header() {
    return {.icon = "scenes", .title = i18n::key("Scene sets"), .close_id = "sets-close", .width = 640};
}

HeaderSettings new_scene_header(std::optional<std::string> name) {
    HeaderSettings s{.icon = "scene",
                     .title = i18n::key("New scene"),
                     .close_id = "newscene-close",
                     .width = 860,
                     .large = true,
                     .title_size = 16,
                     .close_icon_size = 18};
    // The title becomes a key with a placeholder, and setting the argument is what makes
    // window_header fill it. A name that is present but empty still counts as given.
    if (name) {
        s.title = i18n::key("Start “{}”");
        s.argument = std::move(name);
    }
    return s;
}

HeaderSettings live_streaming_header() {
    return {.icon = "stream", .title = i18n::key("Live streaming"), .close_id = "stream-close", .width = 620};
}

HeaderSettings remote_control_header() {
    return {.icon = "remote",
            .title = i18n::key("Remote Control"),
            .close_id = "remote-close",
            .width = 800,
            .title_size = 16,
            .close_icon_size = 18};
}

HeaderSettings report_problem_header() {
    return {.icon = "bug", .title = i18n::key("Report a problem"), .close_id = "support-close", .width = 600};
}

HeaderSettings settings_header() {
    return {.icon = "settings",
            .title = i18n::key("Settings"),
            .close_id = "settings-close",
            .width = 1080,
            .title_size = 16,
            .close_icon_size = 18};
}

// Allocates the strip as one block and places the pieces inside it by hand, so they do not move
// the layout cursor. The spacing is changed on `ui` itself and stays 0 for the body that follows.
void window_header(ui::Ui& ui, const theme::Theme& theme, const HeaderSettings& settings,
                   bool& close_requested) {
    ui.style_mut().item_spacing_x = 0;
    ui.style_mut().item_spacing_y = 0;
    const float height = settings.large ? 52 : 44;
    const ui::Rect strip = ui.allocate_exact({settings.width, height}, ui::Sense::hover()).rect;
    const float cy = strip.center().y;
    const ui::Painter painter = ui.painter();

    // Measured from the strip's left edge, the large header's icon box spans 20 to 40 with the
    // title at 46; in the small one it spans 14 to 34 with the title at 42.
    const ui::Rect icon =
        ui::Rect::from_center_size({strip.min.x + (settings.large ? 30 : 24), cy}, {20, 20});
    icons::paint_icon(ui, icon, settings.icon, 18, theme[9]);

    // Callers hand over English; it is translated here, once.
    const std::string title = settings.argument ? i18n::tr_fill(settings.title, *settings.argument)
                                                : std::string(i18n::tr(settings.title));
    painter.text({strip.min.x + (settings.large ? 46 : 42), cy}, ui::Align2::left_center(), title,
                 ui::FontId{"inter-semibold", settings.title_size}, theme[8]);

    const ui::Rect close_rect =
        ui::Rect::from_center_size({strip.max.x - (settings.large ? 24 : 22), cy}, {32, 32});
    const ui::Response close =
        ui.interact(close_rect, ui.id().with(settings.close_id), ui::Sense::click_only());
    if (close.hovered)
        painter.rect_filled(close_rect, 8, theme[3]);
    icons::paint_icon(ui, close_rect, "close", settings.close_icon_size, theme[9]);
    if (close.has_focus)
        ui5::focus_ring(painter, close_rect, 10);
    describe_button(close, close_label);
    if (close.clicked)
        close_requested = true;

    // Half a point up, so the 1-point stroke fills the strip's last point: in a 44-high strip it
    // covers 43 to 44.
    painter.line_segment({strip.min.x, strip.max.y - 0.5f}, {strip.max.x, strip.max.y - 0.5f},
                         ui::Stroke{1, theme[5]});
}

void window_rule(ui::Ui& ui, const theme::Theme& theme, float width) {
    const ui::Rect line = ui.allocate_space({width, 1});
    ui.painter().rect_filled(line, 0.0f, theme[5]);
}

// The width is known after layout, so the previous frame's is used and a message of a new width is
// centred one frame later. On a stage 1000 wide and 700 high that starts at the origin, a first
// message goes to x 500 − 180 = 320 and y 628.
ui::Vec2 toast_position(const ui::Rect& stage, std::optional<float> previous_width) {
    return {stage.center().x - previous_width.value_or(360.0f) / 2.0f, stage.max.y - 72.0f};
}

ui::Response message_body(ui::Ui& ui, std::string_view text) {
    ui::TextFormat format;
    format.size = 14;
    format.color = colour(8);
    ui::TextLayout layout = ui::TextLayout::single(std::string(text), format);
    // Set before measuring, as the same layout is measured and then painted, which makes the
    // reserved space fit the wrapped text. The clamp covers a room with no width left.
    layout.wrap_width = std::max(0.0f, ui.available_size().x);
    const ui::Response r = ui.allocate_exact(ui::Painter::text_size(layout), ui::Sense::hover());
    ui.painter().text(r.rect.min, ui::Align2::left_top(), layout);
    r.widget_info(
        [&] { return ui::WidgetInfo::labeled(ui::WidgetRole::Label, ui.is_enabled(), std::string(text)); });
    return r;
}

} // namespace zevo::ui2_widgets
