// The element palette's cards: an element card with its "+" and drag chip,
// the box naming what Expert mode adds, the Annotation card, and the rail's
// Flip tile.
#include "zevo-app/canvas/element_palette.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/compositor/publisher.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/area.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/drag_drop.hpp"
#include "zevo-app/ui/icons.hpp"
#include "zevo-app/ui/painter.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/theme_widgets.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/tips.hpp"
#include "zevo-core/config/app_config.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace zevo::element_palette {

namespace {

// Fits the icon tile: 10 above it, 36 for the tile and 10 below.
constexpr float min_card_height = 56;
// The rows of a card above and below its description.
constexpr float card_extra_height = 38;
// The tile ends 8 + 36 = 44 from the card's left edge, which leaves 12 between it and the text.
constexpr float text_left = 56;
constexpr float card_radius = 10;

const ui::FontId name_font{"inter-medium", 14};

// The card's rectangle for a description laid out for it.
ui::Rect card_rect(ui::Ui& ui, const ui::TextLayout& description) {
    // A description 16 high would give 54 and is raised to 56; one 32 high gives 70. The
    // description must already be wrapped to its final width, or the measured height will not
    // match what is drawn.
    const float height = std::max(ui::Painter::text_size(description).y + card_extra_height, min_card_height);
    return ui.allocate_space({ui.available_size().x, height});
}

// The 36 x 36 tile that holds a card's icon.
ui::Rect icon_tile(const ui::Rect& card) {
    // Tied to the card's top left corner, so on a card made taller by its description the icon
    // stays beside the name.
    return ui::Rect::from_min_size(card.min + ui::Vec2{8, 10}, {36, 36});
}

// Shared by the \"+\" and the check mark. A 30-wide button centred here reaches from 33 to 3
// points off the card's right edge.
ui::Vec2 right_mark_centre(const ui::Rect& card) {
    return {card.max.x - 18, card.center().y};
}

void paint_name_and_description(const ui::Painter& painter, const ui::Rect& card, std::string_view name,
                                const ui::TextLayout& description) {
    // The name is placed by its vertical middle and the description by its top, so further rows
    // grow downwards and leave the name where it is. Of the 38 extra points in the card's height,
    // 29 lie above the description and 9 below.
    painter.text({card.min.x + text_left, card.min.y + 18}, ui::Align2::left_center(), name, name_font,
                 theme::active().text);
    painter.text({card.min.x + text_left, card.min.y + 29}, ui::Align2::left_top(), description);
}

// The chip that follows the pointer while a card is dragged.
void drag_chip(ui::Ctx& ctx, ui::Id card, ElementKind kind, ui::Vec2 pointer) {
    const theme::Theme& t = theme::active();
    ui::FrameStyle style;
    style.fill = t.accent_soft;
    style.stroke = ui::Stroke{1, t.accent_line};
    style.radius = 8;
    style.margin_left = style.margin_right = 10;
    style.margin_top = style.margin_bottom = 6;
    const std::string name(i18n::tr(toolbars::element_name(kind)));
    const ui::FontId font{"proportional", 13};
    // Not interactive, because the chip moves along beside the pointer and must not take the
    // pointer from the place the card is dropped on. The tooltip order keeps it above the stage.
    ui::area(ctx,
             ui::AreaSetup{.id = card.with("chip"),
                           .order = ui::Order::Tooltip,
                           .place = ui::AreaPlace::fixed(pointer + ui::Vec2{14, 10}),
                           .interactive = false,
                           .fade_in = false},
             [&](ui::Ui& ui) {
                 ui.frame(style, [&](ui::Ui& inside) {
                     // The row is as high as the taller of icon and name, and both are centred on
                     // its middle; a large font therefore cannot push them out of line.
                     const float height = std::max(18.0f, ui::Painter::text_size(name, font).y);
                     const float width = 18 + 8 + ui::Painter::text_size(name, font).x;
                     const ui::Rect row = inside.allocate_space({width, height});
                     const ui::Rect cell = ui::Rect::from_min_size({row.min.x, row.center().y - 9}, {18, 18});
                     icons::paint_icon(inside, cell, icon_name(kind), 16, t.accent_text);
                     inside.painter().text({cell.max.x + 8, row.center().y}, ui::Align2::left_center(), name,
                                           font, t.text);
                 });
             });
}

// Each channel of a premultiplied colour times `factor`.
ui::Color32 scaled(ui::Color32 c, float factor) {
    // Alpha is scaled along with the colours, which keeps the colour premultiplied: the result is
    // more transparent, not darker. At 0.6 a channel of 25 becomes 15. The clamp keeps a factor
    // above 1 from wrapping round in the 8-bit channel.
    const auto part = [factor](std::uint8_t v) {
        return static_cast<std::uint8_t>(
            std::clamp(std::round(static_cast<float>(v) * factor), 0.0f, 255.0f));
    };
    return {part(c.r), part(c.g), part(c.b), part(c.a)};
}

} // namespace

// Draws the card and reports whether its element should be added; adding it is left to the caller.
// A drag goes another way, through the payload set below, and does not by itself make the result
// true.
bool element_card(App& app, ui::Ui& ui, ElementKind kind, std::string_view description) {
    (void)app;
    const theme::Theme& t = theme::active();
    const std::string name(i18n::tr(toolbars::element_name(kind)));
    const std::string text(i18n::tr(description));
    // The 86 are the 56 before the text and 30 after it. The \"+\" icon's box begins 28 from the
    // right edge, so wrapped rows end just short of it.
    const ui::TextLayout laid = description_layout(text, ui.available_size().x - 86, t.text_muted);
    const ui::Rect rect = card_rect(ui, laid);
    // Built from the untranslated name, so the card keeps its identity, and with it a drag or the
    // focus, whatever language is shown.
    const ui::Id id = ui.id().with("card").with(toolbars::element_name(kind));
    const ui::Response card = ui.interact(rect, id, ui::Sense::click_and_drag());
    const ui::Rect plus_rect = ui::Rect::from_center_size(right_mark_centre(rect), {30, 30});
    const ui::Response plus = ui.interact(plus_rect, id.with("plus"), ui::Sense::click_only());
    // Asked by id and not by position, since a drag goes on after the pointer has left the card.
    const bool dragged = ui::is_being_dragged(ui.ctx(), id);
    ui::Ctx& ctx = ui.ctx();

    // The order matters because the states overlap: the \"+\" lies inside the card, and a card can
    // be hovered while it is dragged. The first match sets the cursor.
    if (plus.hovered)
        ctx.set_cursor(ui::Cursor::Hand);
    else if (dragged)
        ctx.set_cursor(ui::Cursor::Grabbing);
    else if (card.hovered)
        ctx.set_cursor(ui::Cursor::Grab);

    const ui::Painter painter = ui.painter();
    // The backgrounds are painted before the icon and the text, which would otherwise be covered.
    // A dragged card keeps its highlight while the pointer is elsewhere.
    if (card.hovered || dragged)
        painter.rect_filled(rect, card_radius, t.surface_alt);
    if (plus.hovered)
        painter.rect_filled(plus_rect, 8, t.surface_hover);
    const ui::Rect tile = icon_tile(rect);
    painter.rect(tile, 9, t.surface_alt, ui::Stroke{1, t.border});
    icons::paint_icon(ui, ui::Rect::from_center_size(tile.center(), {20, 20}), icon_name(kind), 20, t.text);
    paint_name_and_description(painter, rect, name, laid);
    icons::paint_icon(ui, ui::Rect::from_center_size(plus_rect.center(), {20, 20}), "plusc", 18,
                      card.hovered || plus.hovered ? t.text : t.text_muted);
    if (card.has_focus)
        painter.rect_stroke(rect.expand(2), 12, ui::Stroke{2, t.focus});

    if (dragged) {
        // A new drag replaces whatever the slot held.
        ui::set_payload(ctx, kind);
        // Without a pointer position there is no place for the chip, but the payload has been set
        // all the same.
        if (const std::optional<ui::Vec2> pointer = ctx.pointer_pos())
            drag_chip(ctx, id, kind, *pointer);
    }

    const std::string add_label = i18n::tr_fill("Add {} to the scene", name);
    // At most one tip is offered: the button's when the pointer is on it, else the card's, and the
    // card's not during a drag, when it would be in the way of the chip.
    if (plus.hovered)
        ui5::tip(plus, add_label, std::nullopt,
                 i18n::tr("Puts it in its default place. You can move it afterwards."));
    else if (!dragged)
        ui5::tip(card, i18n::tr(drag_hint(kind)), std::nullopt,
                 i18n::tr("Or press + to add it in its default place."));

    card.widget_info([&] {
        return ui::WidgetInfo::labeled(ui::WidgetRole::Button, card.enabled, name + " \u2014 " + text);
    });
    plus.widget_info(
        [&] { return ui::WidgetInfo::labeled(ui::WidgetRole::Button, plus.enabled, add_label); });
    // The card's click is ignored while the pointer is on the \"+\", so a press there is answered
    // by the button alone. A click on the rest of the card adds the element as well.
    return plus.clicked || (card.clicked && !plus.hovered);
}

void expert_more_box(App& app, ui::Ui& ui, std::span<const ElementKind> hidden) {
    const theme::Theme& t = theme::active();
    const float width = ui.available_size().x;
    // The description's look, without its row limit.
    ui::TextLayout text = description_layout(hidden_names_text(hidden), width - 118, t.text_muted);
    // Lifted before the text is measured, so that the box grows with all the names and none is cut
    // off.
    text.max_rows = 0;
    // Ten points above and below the text: three rows of 16 give 68, while a single one would give
    // 36 and is raised to 44, which holds the 28-high button.
    const float height = std::max(ui::Painter::text_size(text).y + 20, 44.0f);
    const ui::Rect box = ui.allocate_space({width, height});
    const ui::Painter painter = ui.painter();
    painter.rect(box, 10, scaled(t.surface_alt, 0.6f), ui::Stroke{1, t.divider});
    const float middle = box.center().y;
    icons::paint_icon(ui, ui::Rect::from_center_size({box.min.x + 20, middle}, {18, 18}), "take", 16,
                      t.accent_text);
    painter.text({box.min.x + 38, middle}, ui::Align2::left_center(), text);

    const std::string label(i18n::tr("Switch"));
    const ui::FontId font{"inter-semibold", 13};
    // Measured from the translated label, with 8 points on each side, so the button fits any
    // language. It is placed by its right edge and grows to the left.
    const float button_width = ui::Painter::text_size(label, font).x + 16;
    const ui::Rect button =
        ui::Rect::from_min_size({box.max.x - 4 - button_width, middle - 14}, {button_width, 28});
    const ui::Response r = ui.interact(button, ui.id().with("expert-switch"), ui::Sense::click_only());
    if (r.hovered)
        painter.rect_filled(button, 6, t.accent_soft);
    painter.text(button.center(), ui::Align2::center_center(), label, font, t.accent_text);
    if (r.has_focus)
        painter.rect_stroke(button.expand(2), 8, ui::Stroke{2, t.focus});
    r.widget_info([&] {
        return ui::WidgetInfo::labeled(ui::WidgetRole::Button, r.enabled,
                                       std::string(i18n::tr("Switch to Expert")));
    });
    // Acted on after everything is drawn, so the box is finished in the mode it was begun in.
    if (r.clicked)
        app.set_ui_mode(true);
}

void annotation_card(App& app, ui::Ui& ui) {
    const theme::Theme& t = theme::active();
    // Read once, before the click is handled, so text, colours, tip and check state all describe
    // the same state in this frame.
    const bool on = app.config().annotate_on;
    const std::string text(on ? i18n::tr("On air — switch it off in its panel")
                              : i18n::tr("Draw over whatever is going out, from your phone or browser"));
    const ui::TextLayout laid =
        description_layout(text, ui.available_size().x - 72, on ? t.danger : t.text_muted);
    const ui::Rect rect = card_rect(ui, laid);
    // Clicks only: unlike an element card, this one cannot be dragged and sets no payload.
    const ui::Response card = ui.interact(rect, ui.id().with("annotation-card"), ui::Sense::click_only());
    if (card.hovered)
        ui.ctx().set_cursor(ui::Cursor::Hand);

    const ui::Painter painter = ui.painter();
    if (card.hovered)
        painter.rect_filled(rect, card_radius, t.surface_alt);
    const ui::Rect tile = icon_tile(rect);
    if (on)
        painter.rect(tile, 9, t.danger_soft, ui::Stroke{1, t.danger});
    else
        painter.rect(tile, 9, t.surface_alt, ui::Stroke{1, t.border});
    icons::paint_icon(ui, ui::Rect::from_center_size(tile.center(), {20, 20}), "annotation", 20,
                      on ? t.danger : t.text);
    paint_name_and_description(painter, rect, i18n::tr("Annotation"), laid);
    // Just a sign and not a button of its own; the whole card takes the click, so the mark
    // brightens with the card.
    const ui::Rect mark = ui::Rect::from_center_size(right_mark_centre(rect), {20, 20});
    if (on)
        icons::paint_icon(ui, mark, "check", 18, t.danger);
    else
        icons::paint_icon(ui, mark, "plusc", 18, card.hovered ? t.text : t.text_muted);
    if (card.has_focus)
        painter.rect_stroke(rect.expand(2), 12, ui::Stroke{2, t.focus});

    ui5::tip(
        card, i18n::tr("Annotation"), std::nullopt,
        on ? i18n::tr("On air. Click to open its panel; switch it off there.")
           : i18n::tr("Click to put the drawing overlay on the stage. You draw on it from a phone, tablet "
                      "or browser."));
    // Announced as a check box to make the on state known, although a click on a checked card
    // leaves it on.
    card.widget_info([&] {
        ui::WidgetInfo info = ui::WidgetInfo::labeled(ui::WidgetRole::CheckBox, card.enabled,
                                                      std::string(i18n::tr("Annotation")));
        info.checked = on;
        return info;
    });
    if (!card.clicked)
        return;
    // It only ever switches the overlay on; either way its panel opens.
    if (!on)
        app.set_annotation_overlay(true);
    // Set even when the overlay was already on, which is how its panel is reached for switching it
    // off.
    app.editing().selected = CanvasItem{CanvasKind::Annotation, 0};
}

void flip_card(App& app, ui::Ui& ui, bool compact) {
    // The state before any click. The tile is drawn with it, so a click shows its effect from the
    // next drawing on.
    const bool flipped = app.config().flip_output;
    const theme::CardLook look = flipped ? theme::CardLook{theme::card_look::On{}} : theme::CardLook{};
    const ui::Response r =
        theme::card_tile(ui, "flip", i18n::tr(flipped ? "Flipped" : "Flip"), look, compact);
    // The spoken name stays the same and the check state carries the change, while the visible
    // text switches between two words. Naming it by the visible text would tell the state twice.
    r.widget_info([&] {
        ui::WidgetInfo info =
            ui::WidgetInfo::labeled(ui::WidgetRole::CheckBox, r.enabled, std::string(i18n::tr("Flip")));
        info.checked = flipped;
        return info;
    });
    ui5::tip_right(r, i18n::tr("Flip"), "X",
                   i18n::tr("Mirror everything except your camera, so it reads correctly in a mirrored "
                            "self-view such as Google Meet's preview."));
    if (!r.clicked)
        return;
    // The render thread mirrors its next frame; no undo step, no new scene.
    app.config_mut().flip_output = !flipped;
    // `flipped` still holds the old value here, so its negation is the value just written to the
    // settings. Reading the settings again and negating would send the opposite.
    app.publisher().set_mirror(!flipped);
    // Saved last, so that the stored settings contain the new state.
    app.save_config();
}

} // namespace zevo::element_palette
