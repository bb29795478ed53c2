/*
 * Shows the two modes as a pair of cards that behave like radio buttons and passes a click on to
 * the App. The App overload reads the current mode, the page overload draws both cards and returns
 * the one clicked, and the App is then told the new mode. mode_card translates a card's texts, and
 * option_card does the painting and the click handling. A card never changes its own selection: it
 * shows what it is passed, so a click becomes visible when the page is painted again with the new
 * mode.
 */
#include "zevo-app/settings/wizard/page_mode.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/settings/wizard/pages.hpp"
#include "zevo-app/settings/wizard/roles.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/font_service.hpp"
#include "zevo-app/ui/icons.hpp"
#include "zevo-app/ui/painter.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/prefs.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace zevo::wizard {

namespace {

using i18n::key;

// Used both to work out the card width and as the spacing between the cards; the two must agree or
// the pair no longer fits the row.
constexpr float mode_gap = 16;
constexpr float mode_radius = 12;
// This and the positions below are measured from the card's top-left corner, except check_y, which
// is measured from the top of its point.
constexpr ui::Vec2 radio_centre{28, 28};
constexpr float title_left = 48;
constexpr ui::Vec2 subtitle_at{18, 58};
constexpr float points_top = 86;
constexpr float check_x = 26;
constexpr float check_y = 8;
constexpr float point_left = 44;
// The 44 points before the text and 16 after it; change it together with point_left.
constexpr float point_room = 60;
constexpr float least_point_height = 17;
constexpr float point_gap = 10;

// Measuring and painting both go through this layout. If they differed in size or wrap width, the
// tops would no longer match the painted lines.
ui::TextLayout point_layout(std::string_view text, float width) {
    ui::TextFormat format;
    format.size = 13;
    format.color = colour(role::secondary_text);
    ui::TextLayout layout = ui::TextLayout::single(std::string(text), format);
    layout.wrap_width = std::max(0.0f, width - point_room);
    return layout;
}

// Holds untranslated keys, so the cards can be constants and still follow the language in use when
// they are painted. No badge means no pill.
struct ModeCard {
    std::string_view title;
    std::optional<std::string_view> badge;
    std::string_view subtitle;
    std::array<std::string_view, 3> points;
};

constexpr ModeCard starter{key("Starter"),
                           key("Recommended"),
                           key("The essentials, nothing else."),
                           {key("Camera, screen, pictures, slides, text, clock"),
                            key("Freeze, Blank and Record"), key("Each panel shows the basics")}};
constexpr ModeCard expert{key("Expert"),
                          std::nullopt,
                          key("Every control, in the same places."),
                          {key("Everything to add, plus Extras, Draw, Frame"),
                           key("Mute, Name card, Countdown, Switcher, Remote"),
                           key("More options, position and size, all Settings")}};

bool mode_card(ui::Ui& ui, float width, bool selected, const ModeCard& card) {
    std::array<std::string_view, 3> points{};
    // `points` only views these strings, so they must stay alive and unchanged until option_card
    // returns. Each view is taken after its string has its final text.
    std::array<std::string, 3> shown;
    for (std::size_t i = 0; i < points.size(); ++i) {
        shown[i] = std::string(i18n::tr(card.points[i]));
        points[i] = shown[i];
    }
    std::optional<std::string> badge;
    if (card.badge)
        badge = std::string(i18n::tr(*card.badge));
    return option_card(ui, width, selected, i18n::tr(card.title), badge, i18n::tr(card.subtitle), points);
}

} // namespace

float option_card_width(float available) {
    // A room of 616 gives (616 - 16) / 2 = 300 per card. Rounding down keeps the pair within the
    // room: 615 gives 299 each, 614 in all with the gap. Less than 16 gives 0.
    return std::max(0.0f, std::floor((available - mode_gap) * 0.5f));
}

std::vector<float> option_point_tops(std::span<const std::string_view> points, float width,
                                     const ui::TextMeasurer& measurer) {
    std::vector<float> tops;
    tops.reserve(points.size());
    float top = points_top;
    for (std::string_view point : points) {
        tops.push_back(top);
        const float height = ui::lay_out(point_layout(point, width), measurer).size.y;
        // Points 17, 34 and 17 high get the tops 86, 113 and 157. The least height keeps the pitch
        // even when a text measures lower than a normal line.
        top += std::max(height, least_point_height) + point_gap;
    }
    return tops;
}

bool option_card(ui::Ui& ui, float width, bool selected, std::string_view title,
                 std::optional<std::string_view> badge, std::string_view subtitle,
                 std::span<const std::string_view> points) {
    // The height is fixed and does not grow with the points, so their wrapped lines have to fit
    // into it.
    const ui::Response r = ui.allocate_exact({width, option_card_height}, ui::Sense::click_only());
    const ui::Rect card = r.rect;
    const ui::Vec2 at = card.min;
    const ui::Painter painter = ui.painter();

    // Selection wins over hovering, so the chosen card keeps its accent edge under the pointer.
    const std::size_t edge = selected ? role::accent : r.hovered ? role::faint_border : role::hairline;
    painter.rect(card, mode_radius, colour(role::card_fill),
                 ui::Stroke{selected ? 1.5f : 1.0f, colour(edge)});

    const ui::Vec2 radio = at + radio_centre;
    painter.circle_stroke(radio, 9, ui::Stroke{2, colour(selected ? role::accent : role::faint_border)});
    if (selected)
        painter.circle_filled(radio, 5, colour(role::accent));

    // The painted title's rectangle is kept because the badge follows its right end, which moves
    // with the length of the translation.
    const ui::Rect title_rect = painter.text({at.x + title_left, radio.y}, ui::Align2::left_center(), title,
                                             ui::FontId{"inter-bold", 17}, colour(role::primary_text));
    if (badge) {
        const ui::FontId font{"inter-semibold", 11.5f};
        const float pill_width = ui::Painter::text_size(*badge, font).x + 16;
        const ui::Rect pill =
            ui::Rect::from_min_size({title_rect.max.x + 12, radio.y - 10}, {pill_width, 20});
        painter.rect_filled(pill, 10, colour(role::accent_tint_fill));
        painter.text(pill.center(), ui::Align2::center_center(), *badge, font, colour(role::accent_text));
    }

    painter.text(at + subtitle_at, ui::Align2::left_top(), subtitle, ui::FontId{"proportional", 14},
                 colour(role::secondary_text));

    // The width must be the one passed to point_layout below, so that lines wrap here as they do
    // when painted.
    const std::vector<float> tops = option_point_tops(points, width, ui::FontService::current());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const float top = at.y + tops[i];
        icons::paint_icon(ui, ui::Rect::from_center_size({at.x + check_x, top + check_y}, {12, 12}), "check",
                          12, colour(role::success));
        painter.text({at.x + point_left, top}, ui::Align2::left_top(), point_layout(points[i], width));
    }

    if (r.has_focus)
        ui5::focus_ring(painter, card, mode_radius + 2);
    // Describes the card as a radio button with its selected state and the title, as shown, for
    // its label.
    r.widget_info([&] {
        return ui::WidgetInfo::selected_labeled(ui::WidgetRole::RadioButton, r.enabled, selected,
                                                std::string(title));
    });
    return r.clicked;
}

std::optional<bool> mode_page(ui::Ui& ui, bool expert_now) {
    step_header(
        ui, i18n::key("How much do you want to see?"),
        i18n::key("You can switch any time with the Starter | Expert switch at the top of the window."));
    const float width = option_card_width(ui.available_size().x);
    // Empty means no click, false Starter and true Expert. A click on the card already selected is
    // reported as well.
    std::optional<bool> clicked;
    ui.horizontal([&](ui::Ui& cards) {
        cards.style_mut().item_spacing_x = mode_gap;
        // Both conditions are evaluated in every frame, because the call that reports the click is
        // also the one that draws the card.
        if (mode_card(cards, width, !expert_now, starter))
            clicked = false;
        if (mode_card(cards, width, expert_now, expert))
            clicked = true;
    });
    return clicked;
}

void mode_page(ui::Ui& ui, App& app) {
    // Only exactly "expert" is Expert; any other text is Starter.
    const bool expert_now = config::ui_mode(app.config().ui.mode) == UiMode::Expert;
    // The test asks whether there was a click, not which card it was: a click on Starter holds
    // false and still gets through.
    if (const std::optional<bool> clicked = mode_page(ui, expert_now))
        app.set_ui_mode(*clicked);
}

} // namespace zevo::wizard
