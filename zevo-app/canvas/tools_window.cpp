/*
 * Draws the add-element tools from constant tables and turns both a click and a drop into a call
 * of add_element. A click passes no position; a drop goes through drop_point, which maps the
 * desktop position to fractions of the stage's picture. show draws the groups first and then looks
 * for a drop, but only while the rail or the canvas floats. Drops depend on the canvas_screen_rect
 * kept in the app's editing state: without it they are left alone.
 */
#include "zevo-app/canvas/tools_window.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/canvas/add_element.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/drag_drop.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-core/config/app_config.hpp"

#include <array>
#include <string>

namespace zevo::tools_window {

namespace {

using K = toolbars::PaletteElement;
using toolbars::PaletteItem;

const PaletteItem capture[] = {
    {K::Camera, std::string(i18n::key("Your webcam. Add it to the scene and place it where you like."))},
    {K::RemoteCamera,
     std::string(i18n::key("A camera someone sends from a phone or another computer, over the internet."))},
    {K::Screen, std::string(i18n::key("Share a whole display."))},
    {K::Window, std::string(i18n::key("Share one window, even when it is behind other windows."))},
};
const PaletteItem files[] = {
    {K::Video, std::string(i18n::key("A video file, looping while the scene is on."))},
    {K::Image, std::string(i18n::key("A picture file — a logo, a frame, a slide."))},
    {K::PowerPoint,
     std::string(
         i18n::key("A .pptx file, drawn directly from the file — drag it, resize it, and add anything else "
                   "alongside it, the same as an image."))},
    {K::WebPage, std::string(i18n::key("A live web page, rendered by a browser."))},
};
// draw_group uses entry 0 directly instead of laying out the table, so an entry added here gets no
// tile by itself.
const PaletteItem draw[] = {
    {K::Sketchpad, std::string(i18n::key("A shared drawing canvas you can sketch on from a tablet."))},
};
const PaletteItem frame[] = {
    {K::Border, std::string(i18n::key("A frame around the whole picture."))},
};
const PaletteItem text_and_data[] = {
    {K::Text, std::string(i18n::key("A line of text — a title, a name, a note."))},
    {K::Clock, std::string(i18n::key("The time of day, in any timezone."))},
    {K::Countdown, std::string(i18n::key("Big digits while the break countdown runs."))},
    {K::ElapsedTime, std::string(i18n::key("How long you have been live."))},
    {K::Temperature, std::string(i18n::key("The current temperature for a place you choose."))},
};
const PaletteItem extras[] = {
    {K::LowerThirds, std::string(i18n::key("A name card that animates on and off — your name, a title."))},
    {K::Note,
     std::string(i18n::key(
         "A note for yourself — text, colours and size all yours to set. Never part of the picture, the "
         "same as the switcher and the monitor."))},
};

// Each span views an array above, which lives as long as the program, so handing the groups out
// copies no text.
const std::array<ToolGroup, 6> all_groups{{
    {i18n::key("Capture"), capture},
    {i18n::key("Files & Pages"), files},
    {i18n::key("Draw"), draw},
    {i18n::key("Frame"), frame},
    {i18n::key("Text & Data"), text_and_data},
    {i18n::key("Extras"), extras},
}};

// Must equal the heading in all_groups: groups compares the two to pick draw_group, and on a
// mismatch the annotation toggle would not be drawn.
constexpr std::string_view draw_heading = "Draw";
constexpr std::string_view annotation_glyph = "\uF5AD";

} // namespace

std::span<const ToolGroup> tool_groups() {
    return all_groups;
}

std::optional<FramePoint> drop_point(const ScreenRect& stage, ui::Vec2 desktop) {
    // Written as a negated test so that a NaN size is refused too, along with zero and negative
    // ones; it also keeps the division below from dividing by zero.
    if (!(stage.w > 0) || !(stage.h > 0))
        return std::nullopt;
    const float x0 = stage.x, y0 = stage.y, x1 = stage.x + stage.w, y1 = stage.y + stage.h;
    if (desktop.x < x0 || desktop.x > x1 || desktop.y < y0 || desktop.y > y1)
        return std::nullopt;
    // With the picture at (100, 50) and 800 x 450 large, a pointer at (500, 275) gives (0.5, 0.5)
    // and the corner (900, 500) gives (1, 1).
    return FramePoint{(desktop.x - x0) / (x1 - x0), (desktop.y - y0) / (y1 - y0)};
}

void show(App& app, ui::Ui& ui) {
    groups(app, ui);
    if (app.panels().rail_floating || app.canvas_floating())
        catch_drop(app, ui.ctx());
}

void groups(App& app, ui::Ui& ui) {
    // The button works on a local copy that is written back at once, so show already sees the new
    // value when it checks rail_floating after this call.
    bool floating = app.panels().rail_floating;
    toolbars::float_dock_button(ui, floating);
    app.panels().rail_floating = floating;

    bool first = true;
    for (const ToolGroup& group : all_groups) {
        if (!first)
            toolbars::section_separator(ui);
        first = false;
        toolbars::section_label(ui, group.heading);
        if (group.heading == draw_heading) {
            draw_group(app, ui);
            continue;
        }
        if (const std::optional<K> clicked = toolbars::tile_grid(ui, group.tools))
            add_element::add_element(app, *clicked);
    }
}

void draw_group(App& app, ui::Ui& ui) {
    ui.horizontal([&](ui::Ui& row) {
        if (toolbars::element_tile(row, K::Sketchpad, draw[0].description))
            add_element::add_element(app, K::Sketchpad);
        const bool on = app.config().annotate_on;
        if (toolbars::tool_toggle_button(
                row, on, annotation_glyph, on ? i18n::key("Annotating…") : i18n::key("Annotation"),
                i18n::key("Draw over whatever is going out, from your phone or browser. "
                          "Switches off when you change scene."))) {
            app.set_annotation_overlay(!on);
            app.editing().selected = CanvasItem{CanvasKind::Annotation, 0};
        }
    });
}

void catch_drop(App& app, ui::Ctx& ctx) {
    const std::optional<ui::PayloadRelease> release = ui::payload_release(ctx);
    const std::shared_ptr<const K> carried = ui::payload<K>(ctx);
    const std::optional<ScreenRect>& stage = app.editing().canvas_screen_rect;
    if (!release || !carried || !stage)
        return;
    const std::optional<ui::Vec2> at = release->desktop_pos();
    if (!at)
        return;
    const std::optional<FramePoint> point = drop_point(*stage, *at);
    if (!point)
        return;
    const K kind = *carried;
    // Cleared before adding, so a later catch_drop for the same release finds no payload and
    // cannot add the element a second time. A drop outside the stage returns earlier and leaves
    // the payload in place.
    ui::clear_payload(ctx);
    add_element::add_element(app, kind, *point);
}

} // namespace zevo::tools_window
