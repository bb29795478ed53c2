// The floating surfaces over a stand-in for the stage: a sample of each
// look with a little content, two modal windows over their backdrops and
// the transient message, opened and closed by the buttons above the stage.
#include "zevo-app/ui/icons.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui2/shell.hpp"
#include "zevo-app/ui2/tests/gallery/gallery.hpp"
#include "zevo-app/ui5/buttons.hpp"

#include <optional>
#include <string_view>

namespace zevo::ui2_widgets::gallery {

namespace {

// Redraws a set of floating surfaces each frame at fixed offsets from the corner of a painted
// stage. The page first handles its buttons, then gives the stage the room that is left, and only
// then places the surfaces, which go through the context instead of the page's own layout. What
// lasts between frames is kept in one shared state: the buttons set its flags, each modal window
// clears its own flag when its header reports a close, and the message stores its width there for
// its next frame.
struct ShellState {
    bool window_open = false;
    bool large_window_open = false;
    bool message_shown = false;
    // The message's width in the last frame it was shown.
    std::optional<float> message_width;
};

// Created on the first call and handed out by reference, so the page's buttons and the windows'
// close handling change the same flags.
ShellState& shell_state() {
    static ShellState s;
    return s;
}

void heading(ui::Ui& ui, std::string_view text) {
    ui5::rich_text_label(ui, ui5::semibold(text, 14), ui5::palette(8));
}

// The label is anchored by its bottom right corner, 16 points in from the stage's right edge and
// 14 up from its lower one, so longer text grows to the left.
void fake_stage(ui::Ui& ui, const ui::Rect& stage) {
    const ui::Painter painter = ui.painter();
    painter.rect(stage, 12, ui5::palette(0), ui::Stroke{1, ui5::palette(6)});
    painter.text({stage.max.x - 16, stage.max.y - 14}, {ui::Align::Max, ui::Align::Max}, "Stage (a stand-in)",
                 ui::FontId{"inter-semibold", 13}, ui5::palette(10));
}

// The toolbar keeps its dark fill in both themes; its sample icons keep
// the dark look's text colour.
void toolbar(ui::Ctx& ctx, ui::Vec2 at) {
    // Every surface on this page has a root id of its own; a new one needs another name to be told
    // apart from the rest.
    window_shell(ctx, surface_placement(Surface::CanvasToolbar, ui::Id::root("shell-toolbar"), at),
                 toolbar_style(), [](ui::Ui& ui) {
                     ui.horizontal([](ui::Ui& row) {
                         // Three cells of 32 points with gaps of 2 make a strip 100 points wide.
                         row.style_mut().item_spacing_x = 2;
                         for (std::string_view icon : {"undo", "redo", "image"})
                             icons::paint_icon(row, row.allocate_space({32, 32}), icon, 16, theme::DARK.text);
                     });
                 });
}

void drawer(ui::Ctx& ctx, ui::Vec2 at) {
    window_shell(ctx, surface_placement(Surface::ElementDrawer, ui::Id::root("shell-drawer"), at),
                 drawer_style(), [](ui::Ui& ui) {
                     ui.style_mut().item_spacing_y = 10;
                     heading(ui, "Add an element");
                     for (std::string_view kind : {"Title text", "Picture", "Shape", "Countdown"})
                         ui::label(ui, kind, ui5::palette(9), false);
                     // Empty room below the names that stands in for more content and asks for a
                     // width of 220.
                     ui.allocate_space({220, 180});
                 });
}

// The stage's width goes into the style, so the banner's look can follow the stage while its
// position is a plain offset.
void banner(ui::Ctx& ctx, ui::Vec2 at, float stage_width) {
    window_shell(ctx, surface_placement(Surface::StageBanner, ui::Id::root("shell-banner"), at),
                 banner_style(stage_width), [](ui::Ui& ui) {
                     ui::FrameStyle inner;
                     inner.margins(14, 10);
                     ui.frame(inner, [](ui::Ui& box) {
                         box.horizontal([](ui::Ui& row) {
                             const ui::Rect icon = row.allocate_space({16, 18});
                             icons::paint_icon(row, icon, "info", 16, ui5::palette(30));
                             ui::label(row, "A newer camera driver is ready.", ui5::palette(8), false);
                         });
                     });
                 });
}

void menu(ui::Ctx& ctx, ui::Vec2 at) {
    window_shell(ctx, surface_placement(Surface::AddSourceMenu, ui::Id::root("shell-menu"), at), menu_style(),
                 [](ui::Ui& ui) {
                     ui.style_mut().item_spacing_y = 2;
                     // No entry is ever marked as selected and the result of a click is dropped.
                     for (std::string_view item : {"Camera", "Screen capture", "Web page"})
                         ui::selectable_label(ui, false, item);
                     // Has no height of its own; it is there to ask for a width of 236, however
                     // short the entries are.
                     ui.allocate_space({236, 0});
                 });
}

void tip_bubble(ui::Ctx& ctx, ui::Vec2 at) {
    window_shell(ctx, surface_placement(Surface::TipBubble, ui::Id::root("shell-tip"), at),
                 tip_bubble_style(), [](ui::Ui& ui) {
                     heading(ui, "Tip bubble");
                     ui.add_space(4);
                     ui::label(ui, "Double-click a scene to give it a new name.", ui5::palette(9), true);
                 });
}

void drag_chip(ui::Ctx& ctx, ui::Vec2 at) {
    window_shell(
        ctx, surface_placement(Surface::DragChip, ui::Id::root("shell-chip"), at), drag_chip_style(),
        [](ui::Ui& ui) { ui5::rich_text_label(ui, ui5::semibold("Moving a shape", 13), ui5::palette(13)); });
}

void popover(ui::Ctx& ctx, ui::Vec2 at) {
    window_shell(ctx, surface_placement(Surface::AlignPopover, ui::Id::root("shell-popover"), at),
                 popover_style(ctx.style()), [](ui::Ui& ui) {
                     // The clicks are not read: these buttons only fill the popover.
                     ui.horizontal([](ui::Ui& row) {
                         ui::button(row, "Align left");
                         ui::button(row, "Align centre");
                         ui::button(row, "Align right");
                     });
                 });
}

// A modal window's body: the margins the window sets, text wrapped to
// the window's width.
void window_body(ui::Ui& ui, float width, ShellMargin margin, std::string_view text) {
    ui::FrameStyle body;
    body.margin_left = margin.left;
    body.margin_right = margin.right;
    body.margin_top = margin.top;
    body.margin_bottom = margin.bottom;
    // Both side margins come off the window's width, so a width of 400 with margins of 20 leaves
    // 360 for the text.
    body.max_content_width = width - margin.left - margin.right;
    ui.frame(body, [&](ui::Ui& inner) { ui::label(inner, text, ui5::palette(9), true); });
}

// Runs only while its flag is set. The backdrop is drawn before the window and shares its id.
void scene_sets_window(ui::Ctx& ctx) {
    const ui::Id id = ui::Id::root("sets");
    modal_backdrop(ctx, id, theme::active());
    bool close = false;
    const HeaderSettings header = scene_sets_header();
    window_shell(ctx, surface_placement(Surface::SceneSets, id), modal_window_style(), [&](ui::Ui& ui) {
        // Reports a click through the local flag, which is read once the shell has returned; the
        // window is still drawn whole in that frame and is left out from the next one on.
        window_header(ui, theme::active(), header, close);
        window_body(ui, header.width, {20, 20, 16, 16},
                    "A scene set keeps a group of scenes together. Only the Close button closes this "
                    "window: a click on the dimmed backdrop around it does nothing.");
    });
    if (close)
        shell_state().window_open = false;
}

// Takes the same course as the scene sets window, but with its own id, style and flag, so that
// either window can be open without the other.
void new_scene_window(ui::Ctx& ctx) {
    const ui::Id id = ui::Id::root("newscene");
    modal_backdrop(ctx, id, theme::active());
    bool close = false;
    const HeaderSettings header = new_scene_header();
    window_shell(ctx, surface_placement(Surface::NewScene, id), new_scene_style(), [&](ui::Ui& ui) {
        window_header(ui, theme::active(), header, close);
        window_body(ui, header.width, {20, 20, 18, 18},
                    "The large header: a taller strip, the icon and the title further in, a larger close "
                    "icon. This window lives in the topmost layer.");
    });
    if (close)
        shell_state().large_window_open = false;
}

// The position depends on the message's width, which is known only after it has been laid out.
// Each frame therefore places it by the width measured in the frame before, and the first frame
// after it is shown has to do without one.
void transient_message(ui::Ctx& ctx, const ui::Rect& stage) {
    ShellState& s = shell_state();
    if (!s.message_shown) {
        // Forgets the width while hidden, so the next showing does not start from an old
        // measurement.
        s.message_width.reset();
        return;
    }
    const ui::Rect covered =
        window_shell(ctx,
                     surface_placement(Surface::TransientMessage, ui::Id::root("shell-message"),
                                       toast_position(stage, s.message_width)),
                     transient_message_style(stage.width()), [](ui::Ui& ui) {
                         message_body(ui, "Scene “Intro” saved. Clicks pass through this message.");
                     });
    // Kept for the next frame's placement; a change in the message's width is thus followed one
    // frame later.
    s.message_width = covered.width();
}

} // namespace

void shell_page(ui::Ui& ui) {
    ShellState& s = shell_state();
    ui::Ctx& ctx = ui.ctx();
    ui.horizontal([&](ui::Ui& row) {
        row.style_mut().item_spacing_x = 10;
        if (ui5::button(row, "Open window", ui5::ButtonKind::Secondary, 32).clicked)
            s.window_open = true;
        if (ui5::button(row, "Open large window", ui5::ButtonKind::Secondary, 32).clicked)
            s.large_window_open = true;
        // Unlike the two window buttons, this one toggles: the message has no close control here,
        // so a second click hides it.
        if (ui5::button(row, "Show message", ui5::ButtonKind::Secondary, 32).clicked)
            s.message_shown = !s.message_shown;
    });
    ui.add_space(16);
    // Takes all the room left, so anything meant to stand above the stage must be laid out before
    // this line.
    const ui::Rect stage = ui.allocate_space(ui.available_size());
    fake_stage(ui, stage);

    // All the offsets below count from the stage's top left corner: with the stage at (20, 60),
    // the toolbar goes to (400, 84). They are fixed and do not shrink with a smaller stage.
    const ui::Vec2 o = stage.min;
    drawer(ctx, o);
    toolbar(ctx, o + ui::Vec2{380, 24});
    banner(ctx, o + ui::Vec2{600, 12}, stage.width());
    menu(ctx, o + ui::Vec2{380, 130});
    tip_bubble(ctx, o + ui::Vec2{700, 130});
    popover(ctx, o + ui::Vec2{700, 260});
    drag_chip(ctx, o + ui::Vec2{380, 640});
    transient_message(ctx, stage);

    // The flags are read after the buttons have run, so a click opens its window in the same
    // frame. The two checks are independent, and both windows are drawn if both flags are set.
    if (s.window_open)
        scene_sets_window(ctx);
    if (s.large_window_open)
        new_scene_window(ctx);
}

} // namespace zevo::ui2_widgets::gallery
