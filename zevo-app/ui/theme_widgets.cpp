/*
 * Draws the live toolbar's tiles, captions and separators, plus the badge and section headings,
 * straight through the painter. Each widget reserves its space first, takes its interaction from
 * that rectangle, then paints by the result and hands the response back. Toolbar pieces colour
 * themselves from active(), while the badge and headings also read the context's style, so both
 * must come from the same installed look. card_title wraps card_tile and adds the description of
 * the widget, which card_tile leaves to its caller.
 */
#include "zevo-app/ui/theme_widgets.hpp"

#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/contrast.hpp"
#include "zevo-app/ui/guide_link.hpp"
#include "zevo-app/ui/icons.hpp"
#include "zevo-app/ui/tooltip.hpp"
#include "zevo-app/ui/ui.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace zevo::theme {

namespace {

// Every tile and caption of the live toolbar is this wide.
constexpr float toolbar_width = 76.0f;
constexpr float small_text = 13.0f;
// A tile's title keeps this far from either side, and shrinks to fit no
// further than the floor, below which it would no longer read well.
constexpr float tile_title_margin = 4.0f;
constexpr float tile_title_floor = 8.5f;
constexpr Color32 white{255, 255, 255, 255};
// The on-air red of the dark table, used by the badge in both looks.
constexpr Color32 badge_live{224, 36, 63, 255};

// A frameless text button as tall as the row: the text in the style's
// text colour, brighter while hovered.
ui::Response small_text_button(ui::Ui& ui, ui::Id id, std::string_view label, float row_height) {
    const ui::FontId font;
    const ui::Vec2 extent = ui::Painter::text_size(label, font);
    // An empty label still gets a width of 1, so the button's rectangle is never without width.
    const ui::Rect rect = ui.allocate_space({std::max(extent.x, 1.0f), row_height});
    const ui::Response r = ui.interact(rect, id, ui::Sense::click_only());
    const ui::Style& s = ui.style();
    ui.painter().text(ui::Vec2{rect.min.x, rect.center().y}, ui::Align2::left_center(), label, font,
                      r.hovered ? s.hovered.text : s.inactive.text);
    r.widget_info(
        [&] { return ui::WidgetInfo::labeled(ui::WidgetRole::Button, r.enabled, std::string(label)); });
    return r;
}

// The tile's title font: small_text, or smaller where the title (a long
// translation) is wider than `room`, down to the floor. Widths follow the
// size closely but not exactly (sizes between the baked ones are scaled),
// so the size found is measured again.
ui::FontId tile_title_font(std::string_view title, std::string_view family, float room) {
    // The family must be the one the title is drawn in, as bold letters are wider and would make a
    // size measured in another family wrong.
    ui::FontId font{std::string(family), small_text};
    float width = ui::Painter::text_size(title, font).x;
    for (int tries = 0; width > room && font.size > tile_title_floor && tries < 4; ++tries) {
        // Scales by the ratio of room to width and takes off a little more to land just inside.
        // With 68 of room, a title 80 wide at 13 goes to 13 * 68 / 80 - 0.05 = 11.0; one 120 wide
        // would need about 7.3 and stops at the floor of 8.5, where it may still overhang. Four
        // tries bound the loop if measured widths refuse to settle.
        font.size = std::max(tile_title_floor, font.size * room / width - 0.05f);
        width = ui::Painter::text_size(title, font).x;
    }
    return font;
}

template <class Look> bool is(const CardLook& look) {
    return std::holds_alternative<Look>(look);
}

} // namespace

// Active is a filled red badge with white text; inactive is only an outline, so its text lies on
// whatever is behind and takes a colour chosen for contrast with the style. The size follows the
// text and is the same in both states, so switching does not move its neighbours.
ui::Response pill(ui::Ui& ui, bool active, std::string_view text) {
    constexpr float margin_x = 10.0f, margin_y = 3.0f, rounding = 20.0f;
    const ui::FontId font{"proportional", small_text};
    const ui::Vec2 extent = ui::Painter::text_size(text, font);
    const ui::Response r =
        ui.allocate_exact({extent.x + 2 * margin_x, extent.y + 2 * margin_y}, ui::Sense::hover());
    const ui::Painter painter = ui.painter();
    // The badge is lower than twice its rounding: its ends are half circles.
    const float radius = std::min(rounding, r.rect.height() / 2.0f);
    Color32 text_colour = white;
    if (active) {
        painter.rect_filled(r.rect, radius, badge_live);
    } else {
        const ui::Style& style = ui.style();
        painter.rect_stroke(r.rect, radius, ui::Stroke{1.0f, style.weak_text()});
        text_colour = contrast::readable_text_colour(style);
    }
    painter.text({r.rect.min.x + margin_x, r.rect.min.y + margin_y}, ui::Align2::left_top(), text, font,
                 text_colour);
    r.widget_info(
        [&] { return ui::WidgetInfo::labeled(ui::WidgetRole::Label, r.enabled, std::string(text)); });
    return r;
}

ui::Response separator(ui::Ui& ui) {
    constexpr float height = 7.0f, inset = 6.0f;
    const ui::Response r = ui.allocate_exact({toolbar_width, height}, ui::Sense::hover());
    // The middle of the 7-high strip; the line runs from 6 to 70 across the 76-wide toolbar.
    const float y = r.rect.min.y + height / 2.0f;
    ui.painter().line_segment({r.rect.min.x + inset, y}, {r.rect.max.x - inset, y},
                              ui::Stroke{1.0f, active().divider});
    return r;
}

// Takes the untranslated name and translates it here, so callers must not pass text that is
// already translated.
std::string reset_hint(std::string_view what) {
    std::string hint(i18n::tr("Put {what} back to how it started"));
    constexpr std::string_view mark = "{what}";
    // A translation that lacks the mark is shown as it stands, without the name.
    if (const auto at = hint.find(mark); at != std::string::npos)
        hint.replace(at, mark.size(), i18n::tr(what));
    return hint;
}

// Returns true only in the pass where Reset was clicked; the caller does the resetting. The row
// takes the full width and its height even when neither the button nor the link is wanted.
bool section_heading(ui::Ui& ui, std::optional<std::string_view> what,
                     std::optional<std::string_view> topic) {
    const float row_height = ui.style().interact_y;
    const ui::Rect row = ui.allocate_space({ui.available_size().x, row_height});
    // Built from the untranslated name, so the button keeps its identity when the language
    // changes. Two headings with the same name under one parent would share an id.
    const ui::Id id = ui.id().with("section-heading").with(what.value_or(""));
    bool reset = false;
    // Right to left: the link takes the row's end, Reset stands left of it.
    ui.child_at(row, ui::Layout::right_to_left(ui::Align::Center), [&](ui::Ui& tools) {
        if (topic)
            help_doc::learn_more_link(tools, *topic);
        if (what) {
            const ui::Response r = small_text_button(tools, id.with("reset"), i18n::tr("Reset"), row_height);
            ui::on_hover_text(r, reset_hint(*what));
            reset = r.clicked;
        }
    });
    return reset;
}

bool blink_on(double seconds, double period) {
    // Reduced motion leaves the mark steadily lit rather than hidden, so the warning is not lost.
    // The period check also keeps fmod from dividing by zero, whose NaN result would compare as
    // off.
    if (reduce_motion() || period <= 0.0)
        return true;
    // Lit for the first half of each period: with 1.6, second 2.0 leaves 0.4 and is on, second 2.5
    // leaves 0.9 and is off.
    return std::fmod(seconds, period) < period / 2.0;
}

ui::Response card_title(ui::Ui& ui, std::string_view icon, std::string_view title, const CardLook& look,
                        bool compact) {
    const ui::Response response = card_tile(ui, icon, title, look, compact);
    response.widget_info([&] {
        // Any look other than Normal and Locked is reported as selected, so the state is not
        // carried by colour alone.
        const bool marked = !is<card_look::Normal>(look) && !is<card_look::Locked>(look);
        return ui::WidgetInfo::selected_labeled(ui::WidgetRole::Button, response.enabled, marked,
                                                std::string(title));
    });
    return response;
}

ui::Response card_tile(ui::Ui& ui, std::string_view icon, std::string_view title, const CardLook& look,
                       bool compact) {
    // Title and icon make up the id, so two tiles sharing both under one parent would clash, and a
    // tile whose title changes becomes a different item. Callers in either case should pass their
    // own id to the other overload.
    return card_tile(ui, ui.id().with("card").with(title).with(icon), icon, title, look, compact);
}

ui::Response card_tile(ui::Ui& ui, ui::Id id, std::string_view icon, std::string_view title,
                       const CardLook& look, bool compact) {
    const Theme& t = active();
    const float height = compact ? 38.0f : 44.0f;
    const ui::Rect rect = ui.allocate_space({toolbar_width, height});
    // The interaction comes before any painting because the fill and the text colours depend on
    // hover.
    const ui::Response response = ui.interact(rect, id, ui::Sense::click_only());
    const ui::Painter painter = ui.painter();
    constexpr float rounding = 10.0f;

    const auto frame = [&](Color32 fill, std::optional<ui::Stroke> outline) {
        painter.rect_filled(rect, rounding, fill);
        if (outline)
            painter.rect_stroke(rect, rounding, *outline);
    };
    // The look wins over hover: Selected, Alert and On keep their frame under the pointer, while
    // other looks get a plain fill.
    if (is<card_look::Selected>(look))
        frame(t.surface_alt, ui::Stroke{1.0f, t.border_strong});
    else if (is<card_look::Alert>(look))
        frame(t.danger_soft, ui::Stroke{1.5f, t.danger});
    else if (is<card_look::On>(look))
        frame(t.accent_soft, ui::Stroke{1.5f, t.accent});
    else if (response.hovered)
        frame(t.surface_alt, std::nullopt);

    // Selected has no branch of its own and shares the hover and resting colours with Normal.
    // Locked is tested before hover, so its icon and title stay muted even while its background
    // lights up.
    Color32 icon_colour = t.text_secondary, title_colour = t.text_secondary;
    if (is<card_look::Alert>(look))
        icon_colour = t.danger, title_colour = t.text;
    else if (is<card_look::On>(look))
        icon_colour = t.accent_text, title_colour = t.text;
    else if (is<card_look::Locked>(look))
        icon_colour = t.text_muted, title_colour = t.text_muted;
    else if (response.hovered)
        icon_colour = t.text, title_colour = t.text;

    // Icon, gap and a 15-point text line, centred as one block.
    constexpr float icon_side = 20.0f, line = 15.0f;
    const float gap = compact ? 2.0f : 3.0f;
    // Half of the height left over goes above the block: 44 - (20 + 3 + 15) = 6 gives 3 in the
    // normal tile, and 38 - (20 + 2 + 15) = 1 gives 0.5 in the compact one.
    const float top = rect.min.y + (height - (icon_side + gap + line)) / 2.0f;
    const float cx = rect.center().x;
    icons::paint_icon(ui, ui::Rect{{cx - icon_side / 2.0f, top}, {cx + icon_side / 2.0f, top + icon_side}},
                      icon, icon_side, icon_colour);
    // Chosen once so that the title is measured and drawn in the same weight; the room for it is
    // 76 - 2 * 4 = 68.
    const bool bold = is<card_look::Alert>(look) || is<card_look::On>(look);
    painter.text(
        {cx, top + icon_side + gap + line / 2.0f}, ui::Align2::center_center(), title,
        tile_title_font(title, bold ? "inter-bold" : "inter-medium", rect.width() - 2.0f * tile_title_margin),
        title_colour);

    constexpr float dot_radius = 3.5f, dot_inset = 10.5f;
    // The centre lies 10.5 in from the top and right edges, which leaves 7 clear around a dot of
    // radius 3.5.
    const ui::Vec2 dot{rect.max.x - dot_inset, rect.min.y + dot_inset};
    if (const auto* alert = std::get_if<card_look::Alert>(&look)) {
        // The phase comes from the context's clock, not from when the alert began, so blinking
        // tiles go on and off together.
        if (!alert->blinking || blink_on(ui.ctx().cycle_time(), 1.6))
            painter.circle_filled(dot, dot_radius, t.danger);
    } else if (is<card_look::On>(look)) {
        painter.circle_filled(dot, dot_radius, t.accent_text);
    } else if (is<card_look::Locked>(look)) {
        constexpr float lock_side = 12.0f, lock_inset = 11.0f;
        const ui::Vec2 c{rect.max.x - lock_inset, rect.min.y + lock_inset};
        icons::paint_icon(ui, ui::Rect::from_center_size(c, {lock_side, lock_side}), "lock", lock_side,
                          t.text_muted);
    }

    // Painted last and outside the tile, so it shows along with any look. Growing the rectangle by
    // 2 and the rounding from 10 to 12 keeps the ring's corners parallel to the tile's; the extra
    // reach is not reserved in the layout.
    if (response.has_focus)
        painter.rect_stroke(rect.expand(2.0f), 12.0f, ui::Stroke{2.0f, t.focus});
    return response;
}

// A toolbar caption of fixed size: unlike a tile title its text is not shrunk, so one wider than
// 76 runs past both sides equally.
ui::Response semibold_label(ui::Ui& ui, std::string_view text) {
    constexpr float height = 22.0f;
    const ui::Response r = ui.allocate_exact({toolbar_width, height}, ui::Sense::hover());
    ui.painter().text({r.rect.center().x, r.rect.center().y + 1.5f}, ui::Align2::center_center(), text,
                      ui::FontId{"inter-semibold", small_text}, active().text_muted);
    r.widget_info(
        [&] { return ui::WidgetInfo::labeled(ui::WidgetRole::Label, r.enabled, std::string(text)); });
    return r;
}

} // namespace zevo::theme
