/*
 * Draws the strip's items in either look and turns what the pointer did to them into requests. The
 * row loop at the end picks a pill or a card per scene, reads the response it returns, then
 * handles the drop mark and the scene's menu. Two things are carried beyond one item's drawing:
 * the dragged scene's index in the strip values, and a hover flag in the UI memory that an options
 * button leaves for its card to read in the next frame. Ids come from the row's id and the scene's
 * position, so these helpers must be called with the same Ui to agree.
 */
#include "zevo-app/scenes/strip_items.hpp"

#include "zevo-app/scenes/strip_menu.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/color.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/icons.hpp"
#include "zevo-app/ui/popup.hpp"
#include "zevo-app/ui/text_layout.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/miniatures.hpp"

#include <cmath>
#include <string_view>

namespace zevo::strip {

namespace {

using ui5::palette;

// Added to the thumbnail height to make the whole card. The name is placed from the thumbnail's
// bottom and the options button from the card's bottom, so changing this moves them apart.
constexpr float name_row = 25;    // under the thumbnail
constexpr float name_centre = 16; // below the thumbnail
// The pills are drawn with a corner radius of 18, half of this, which makes their ends round.
constexpr float pill_height = 36;
constexpr float badge_height = 20;
constexpr float badge_tracking = 0.7f;
constexpr float items_menu_min_width = 248;
// Half the gap: a drop beside an item still counts as next to it.
constexpr float drop_margin = item_gap / 2;

ui::TextLayout one_line(std::string_view text, const char* family, float size, ui::Color32 colour,
                        float letter_spacing = 0) {
    ui::TextFormat format;
    format.family = family;
    format.size = size;
    format.color = colour;
    format.letter_spacing = letter_spacing;
    return ui::TextLayout::single(std::string(text), format);
}

// "ON AIR", the studio's word in every language, or "CURRENT" in the
// user's.
ui::TextLayout badge_text(bool live, ui::Color32 colour) {
    return one_line(live ? std::string_view("ON AIR") : i18n::tr("CURRENT"), "inter-bold", 11.5f, colour,
                    badge_tracking);
}

// The status badge with its dot, its left edge at `left`.
void paint_badge(const ui::Painter& painter, float left, float top, float radius, bool live) {
    const ui::Color32 text_colour = live ? ui::white : palette(8);
    const ui::TextLayout text = badge_text(live, text_colour);
    // The 25 is 18 points before the text and 7 after it. The dot covers 7 to 13 from the left
    // edge, which leaves 5 points between it and the text.
    const float width = ui::Painter::text_size(text).x + 25;
    const ui::Rect badge{{left, top}, {left + width, top + badge_height}};
    painter.rect_filled(badge, radius, live ? palette(19) : palette(4));
    const float cy = badge.center().y;
    painter.circle_filled({left + 10, cy}, 3, live ? ui::white : palette(9));
    painter.text({left + 18, cy}, ui::Align2::left_center(), text);
}

// The width paint_badge will fill, needed beforehand to right-align the badge on a card and to
// size a pill. It must add the same 25; the white is there only because the layout needs a colour.
float badge_width(bool live) {
    return ui::Painter::text_size(badge_text(live, ui::white)).x + 25;
}

// The number badge's fill: (8, 9, 12) at alpha 199 as straight alpha,
// turned premultiplied once.
ui::Color32 number_fill() {
    static const ui::Color32 fill = ui::from_unmultiplied_linear(8, 9, 12, 199);
    return fill;
}

// Keyed by position, not by scene: after a reorder or a deletion the id belongs to whichever scene
// now stands at that index.
ui::Id more_id(const ui::Ui& ui, std::size_t index) {
    return ui.id().with("scene-more", index);
}

ui::Id menu_id(const ui::Ui& ui, std::size_t index) {
    return ui.id().with("scene-menu", index);
}

// Where a card's options button sits: over the name row's right end.
ui::Rect more_rect(const ui::Rect& card) {
    // 28 by 24 points, reaching 2 points below the card. Its left edge, 32 points in from the
    // right, is what the hovered card's name is cut to.
    return {{card.max.x - 32, card.max.y - 22}, {card.max.x - 4, card.max.y + 2}};
}

// The card senses beneath its options button, so the button takes the
// pointer; while the button has it, the card still counts as hovered.
bool options_hovered_before(ui::Ui& ui, std::size_t index) {
    // The button is handled after its card, so this reads the flag from the button's last drawing.
    // Before the first one there is no entry, which counts as not hovered.
    return ui.ctx().memory().get<bool>(more_id(ui, index).with("hovered")).value_or(false);
}

ui::Response options_button(ui::Ui& ui, std::size_t index, const ui::Rect& card, std::string_view name) {
    const ui::Id id = more_id(ui, index);
    const ui::Rect rect = more_rect(card);
    const ui::Response r = ui.interact(rect, id, ui::Sense::click_only());
    // Stored on each drawing, true or false, for the card to read next frame. When the button is
    // not drawn, the row loop has to clear the flag instead.
    ui.ctx().memory().insert(id.with("hovered"), r.hovered);
    const ui::Painter painter = ui.painter();
    if (r.hovered)
        painter.rect_filled(rect, 6, palette(3));
    icons::paint_icon(ui, rect, "more", 16, r.hovered ? palette(8) : palette(9));
    if (r.has_focus)
        ui5::focus_ring(painter, rect, 8);
    r.widget_info([&] {
        return ui::WidgetInfo::labeled(ui::WidgetRole::Button, r.enabled,
                                       std::string(i18n::tr("Options for")) + " " + std::string(name));
    });
    return r;
}

SceneMenuInputs menu_inputs(const StripValues& values, std::size_t index) {
    const SceneItem& scene = values.scenes[index];
    return SceneMenuInputs{.index = index,
                           .scene_count = values.scenes.size(),
                           .own_key = scene.own_key,
                           .tab_colour = scene.tab_colour,
                           .transition = scene.transition,
                           .other_sets = values.other_sets};
}

// Looks for a release among this frame's events, of whichever pointer button and wherever the
// pointer is.
bool any_release(ui::Ctx& ctx) {
    for (const ui::InputEvent& e : ctx.input().events())
        if (e.kind == ui::InputEvent::Kind::PointerButton && !e.pressed)
            return true;
    return false;
}

// While a scene is dragged: the insertion point next to `item` under the
// pointer, and the bar in the gap on that side.
void drop_target(ui::Ui& ui, const ui::Rect& item, std::size_t index, StripRequests& requests) {
    // Without a pointer position, or with the pointer outside the item and its margins, the
    // requests keep the target they already had.
    const std::optional<ui::Vec2> at = ui.ctx().pointer_pos();
    if (!at || at->y < item.min.y || at->y > item.max.y || at->x < item.min.x - drop_margin ||
        at->x > item.max.x + drop_margin)
        return;
    // The target is an insertion point counted with the dragged scene still in the row: with three
    // scenes, the right half of the last one gives 3, the end. In the middle of a gap two
    // neighbours both match, but they agree: "after item 1" and "before item 2" are both 2, with
    // the bar at the same x.
    const bool after = at->x >= item.center().x;
    requests.drop_target = after ? index + 1 : index;
    const float x = after ? item.max.x + drop_margin : item.min.x - drop_margin;
    ui.painter().rect_filled({{x - 1.5f, item.min.y}, {x + 1.5f, item.max.y}}, 1.5f, palette(12));
}

} // namespace

float thumbnail_width(float thumb_height) {
    // 16:9 in whole points: a height of 80 gives 142.2, rounded to 142.
    return std::round(thumb_height * 16.0f / 9.0f);
}

// The spoken name of an item, shared by card and pill. The first scene, named Intro and live,
// reads "Intro, on air, shortcut 1" before translation; the tenth and later get no shortcut part.
// An index past the list gives an empty name instead of reading out of range.
std::string item_label(const StripValues& values, std::size_t index) {
    std::string label = index < values.scenes.size() ? values.scenes[index].name : std::string();
    if (index == values.active)
        label += values.live ? i18n::tr(", on air") : i18n::tr(", current");
    if (index < 9)
        label += i18n::tr_fill(", shortcut {}", std::to_string(index + 1));
    return label;
}

ui::Response scene_card(ui::Ui& ui, const StripValues& values, std::size_t index) {
    const SceneItem& scene = values.scenes[index];
    const float T = values.thumb_height;
    const float W = values.thumb_width;
    const bool current = index == values.active;
    const bool live = values.live;

    const ui::Rect room = ui.allocate_space({W, T + name_row});
    ui::Response r = ui.ctx().interact(room, ui.clip_rect(), ui.id().with("scene-card", index),
                                       ui::Sense::click_and_drag(), ui.is_enabled(), true);
    // Without this the button would take the hover from the card, the card would stop asking for
    // the button, and the two would flicker. The pointer must still be within the card, so an old
    // flag alone cannot keep it hovered. The changed value is also returned, and the row loop
    // relies on it.
    r.hovered = r.hovered || (r.contains_pointer && options_hovered_before(ui, index));
    const bool hovered = r.hovered;
    // The one-point lift is for painting only. The response keeps its unlifted rectangle, so the
    // sensed area, the focus ring and the options button stay where they are.
    const ui::Rect card = r.rect.translate({0, hovered ? -1.0f : 0.0f});
    const ui::Rect area = ui::Rect::from_min_size(card.min, {W, T});
    const ui::Painter painter = ui.painter();

    // The outline radii are the thumbnail's 9 plus the distance they are moved out (12.5, 10 and
    // 9.5), which keeps the corners concentric.
    if (current) {
        painter.rect_stroke(area.expand(3.5f), 12.5f, ui::Stroke{3, live ? palette(24) : palette(15)});
        painter.rect_stroke(area.expand(1), 10, ui::Stroke{2, live ? palette(23) : palette(12)});
    } else {
        painter.rect_stroke(area.expand(0.5f), 9.5f, ui::Stroke{1, hovered ? palette(7) : palette(6)});
    }
    // Painted first, so it shows wherever the picture or the drawn miniature leaves the area
    // uncovered.
    painter.rect_filled(area, 9, ui::black);
    if (scene.thumbnail)
        painter.with_clip_rect(area).image(scene.thumbnail, area);
    else
        ui5::thumbnail_person(ui.ctx(), painter, area.shrink(6), scene.boxes);

    // A bar 2 points high near the lower edge, painted after the picture so that it lies on top.
    if (scene.tab_colour) {
        const Rgb c = *scene.tab_colour;
        painter.rect_filled({{area.min.x + 8, area.max.y - 4}, {area.max.x - 8, area.max.y - 2}}, 1,
                            ui::Color32{c.r, c.g, c.b, 255});
    }
    // The same limit of nine as the shortcut in item_label; keep the two in step.
    if (index < 9) {
        const ui::Rect box = ui::Rect::from_min_size(area.min + ui::Vec2{6, 6}, {20, 20});
        painter.rect(box, 6, number_fill(), ui::Stroke{1, ui::from_unmultiplied_linear(255, 255, 255, 36)});
        painter.text(box.center(), ui::Align2::center_center(), std::to_string(index + 1),
                     ui::FontId{"inter-bold", 12}, ui::white);
    }
    if (current)
        paint_badge(painter, area.max.x - 6 - badge_width(live), area.min.y + 6, 6, live);

    // Room for the options button while it shows.
    ui::TextLayout name = one_line(scene.name, current ? "inter-semibold" : "inter-medium", 13,
                                   current ? palette(8) : palette(9));
    // The text starts 2 points in, so 34 ends it at the button's left edge: a card 142 wide leaves
    // 108, which reaches x 110, and the button starts at 142 − 32 = 110. The clamp keeps a very
    // narrow card from giving a negative width.
    name.wrap_width = std::max(0.0f, W - (hovered ? 34.0f : 4.0f));
    name.max_rows = 1;
    painter.text({card.min.x + 2, area.max.y + name_centre}, ui::Align2::left_center(), name);

    if (r.has_focus)
        ui5::focus_ring(painter, r.rect, 11);
    r.widget_info([&] {
        return ui::WidgetInfo::selected_labeled(ui::WidgetRole::Button, r.enabled, current,
                                                item_label(values, index));
    });
    return r;
}

ui::Response scene_pill(ui::Ui& ui, const StripValues& values, std::size_t index) {
    const SceneItem& scene = values.scenes[index];
    const bool current = index == values.active;
    const bool live = values.live;
    const ui::TextLayout name = one_line(scene.name, "inter-medium", 14, palette(8));
    const float name_width = ui::Painter::text_size(name).x;
    // The 52 is 38 points before the name and 14 after it. A name 60 wide gives 112; with a badge
    // 80 wide the pill is 200, the badge runs from 106 to 186, and 14 points remain at the end.
    const float width = name_width + 52 + (current ? badge_width(live) + 8 : 0);

    const ui::Response r = ui.allocate_exact({width, pill_height}, ui::Sense::click_and_drag());
    const ui::Painter painter = ui.painter();
    const ui::Rect& pill = r.rect;
    const float cy = pill.center().y;
    if (current)
        painter.rect(pill, 18, live ? palette(24) : palette(15),
                     ui::Stroke{2, live ? palette(23) : palette(12)});
    else
        painter.rect(pill, 18, r.hovered ? palette(3) : palette(2), ui::Stroke{1, palette(6)});
    // Every pill has its number, also past the ninth.
    painter.circle_filled({pill.min.x + 18, cy}, 12, palette(4));
    painter.text({pill.min.x + 18, cy}, ui::Align2::center_center(), std::to_string(index + 1),
                 ui::FontId{"inter-bold", 12}, palette(8));
    painter.text({pill.min.x + 38, cy}, ui::Align2::left_center(), name);
    if (current)
        paint_badge(painter, pill.min.x + 38 + name_width + 8, cy - badge_height / 2, 10, live);
    if (r.has_focus)
        ui5::focus_ring(painter, pill, 20);
    r.widget_info([&] {
        return ui::WidgetInfo::selected_labeled(ui::WidgetRole::Button, r.enabled, current,
                                                item_label(values, index));
    });
    return r;
}

// Takes the same space as a scene card so the row lines up. The click area includes the label
// below, while the outline follows the thumbnail part alone.
ui::Response new_scene_button(ui::Ui& ui, float thumb_height, float thumb_width) {
    const ui::Response r = ui.allocate_exact({thumb_width, thumb_height + name_row}, ui::Sense::click_only());
    const ui::Painter painter = ui.painter();
    const ui::Rect area = ui::Rect::from_min_size(r.rect.min, {thumb_width, thumb_height});
    if (r.hovered)
        painter.rect(area, 9, palette(15), ui::Stroke{1.5f, palette(16)});
    else
        painter.rect_stroke(area.shrink(0.75f), 9, ui::Stroke{1.5f, palette(6)});
    icons::paint_icon(ui, area, "plus", 22, r.hovered ? palette(13) : palette(10));
    const std::string_view label = i18n::tr("New scene");
    painter.text({r.rect.min.x + 2, area.max.y + name_centre}, ui::Align2::left_center(), label,
                 ui::FontId{"inter-medium", 13}, r.hovered ? palette(8) : palette(10));
    if (r.has_focus)
        ui5::focus_ring(painter, r.rect, 11);
    r.widget_info(
        [&] { return ui::WidgetInfo::labeled(ui::WidgetRole::Button, r.enabled, std::string(label)); });
    return r;
}

ui::Response new_scene_pill(ui::Ui& ui) {
    const std::string_view text = i18n::tr("New");
    const ui::FontId font{"inter-medium", 14};
    // 34 points before the text, which clears the plus icon, and 14 after it.
    const float width = ui::Painter::text_size(text, font).x + 48;
    const ui::Response r = ui.allocate_exact({width, pill_height}, ui::Sense::click_only());
    const ui::Painter painter = ui.painter();
    const ui::Rect& pill = r.rect;
    if (r.hovered)
        painter.rect(pill, 18, palette(15), ui::Stroke{1.5f, palette(16)});
    else
        painter.rect_stroke(pill.shrink(0.75f), 18, ui::Stroke{1.5f, palette(6)});
    const ui::Color32 colour = r.hovered ? palette(8) : palette(9);
    const float cy = pill.center().y;
    icons::paint_icon(ui, ui::Rect::from_center_size({pill.min.x + 18, cy}, {16, 16}), "plus", 16, colour);
    painter.text({pill.min.x + 34, cy}, ui::Align2::left_center(), text, font, colour);
    if (r.has_focus)
        ui5::focus_ring(painter, pill, 20);
    // The pill shows the short word, but its accessible label is the full "New scene", as on the
    // large button.
    r.widget_info([&] {
        return ui::WidgetInfo::labeled(ui::WidgetRole::Button, r.enabled, std::string(i18n::tr("New scene")));
    });
    return r;
}

// Of the strip values only the dragged index is changed here. It is set when a drag starts and not
// reset in this function.
void scene_cards(StripValues& values, StripRequests& requests, ui::Ui& ui) {
    ui.with_layout(ui::Layout::left_to_right(), [&](ui::Ui& row) {
        // Must stay item_gap: the drop margins are half of it, so they meet exactly between two
        // items.
        row.style_mut().item_spacing_x = item_gap;
        ui::Ctx& ctx = row.ctx();
        for (std::size_t i = 0; i < values.scenes.size(); ++i) {
            const ui::Response r = values.compact ? scene_pill(row, values, i) : scene_card(row, values, i);
            // A click on the active scene asks for nothing. The double click is tested separately,
            // so it also works on the active scene and can be recorded in the same frame as a
            // switch.
            if (r.clicked && i != values.active)
                requests.switch_to = i;
            if (r.double_clicked)
                requests.open_settings = i;
            // Set before the drop test, so this item and those after it can already be targets in
            // the same frame; the items before it follow in the next one.
            if (r.drag_started)
                values.dragged = i;
            if (values.dragged)
                drop_target(row, r.rect, i, requests);

            const ui::Id menu = menu_id(row, i);
            // Read once, before anything below can open the menu, so the tests that follow see the
            // state the frame began with.
            bool open = ui::is_popup_open(ctx, menu);
            ui::Response anchor = r;
            if (values.compact) {
                // A click on the pill switches scenes; it only closes the menu.
                anchor.clicked = r.clicked && open;
            } else if (r.hovered || open) {
                // Drawn while the menu is open too, so the menu keeps its anchor when the pointer
                // leaves the card for it.
                anchor = options_button(row, i, r.rect, values.scenes[i].name);
                // The button lies over the card and takes the pointer, so a right click on it has
                // to open the menu here.
                if (anchor.secondary_clicked)
                    ui::open_popup(ctx, menu);
            } else if (options_hovered_before(row, i)) {
                // The button is not drawn this frame and cannot update its own flag. Left true,
                // the flag would make the card count as hovered whenever the pointer was within
                // it.
                ctx.memory().insert(more_id(row, i).with("hovered"), false);
            }
            if (r.secondary_clicked && !open)
                ui::open_popup(ctx, menu);
            ui::popup_below(
                row, menu, anchor, items_menu_min_width,
                [&](ui::Ui& body) { scene_menu(menu_inputs(values, i), requests, body); });
        }
        // Comes after the last scene and is no drop target itself; the end of the list is reached
        // through the last scene's right half and margin.
        const ui::Response add = values.compact
                                     ? new_scene_pill(row)
                                     : new_scene_button(row, values.thumb_height, values.thumb_width);
        if (add.clicked)
            requests.new_scene = true;
        // Checked after the loop, when this frame's drop target has been recorded. Letting go away
        // from the items still reports the release, without a new target from this frame.
        if (values.dragged && any_release(ctx))
            requests.released = true;
    });
}

} // namespace zevo::strip
