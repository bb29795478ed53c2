/*
 * Draws a grid of picture cards for choosing one ready-made scene and remembers the choice. The
 * scene_page that takes a pick only draws and reports a click, while the one without reads
 * start_pick, hands it over and stores a different click with set_start_pick. The scene_card
 * functions turn an index into a card's size, texts and miniature, and template_card puts them
 * together. The pick is kept by tour_state, and a click is stored after the cards are drawn, so
 * its mark shows from the next drawing on.
 */
#include "zevo-app/settings/wizard/page_scene.hpp"

#include "zevo-app/scenes/strip_templates.hpp"
#include "zevo-app/settings/wizard/pages.hpp"
#include "zevo-app/settings/wizard/roles.hpp"
#include "zevo-app/settings/wizard/tour_state.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/color.hpp"
#include "zevo-app/ui/icons.hpp"
#include "zevo-app/ui/painter.hpp"
#include "zevo-app/ui/text_layout.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/miniatures.hpp"
#include "zevo-core/config/templates.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace zevo::wizard {

namespace {

constexpr float gap = 16;
constexpr std::uint8_t per_row = 3;
// Under the picture: the name, then two rows of description and a margin
// before the card's edge; a longer description ends in "…".
constexpr float text_room = 66;
constexpr std::size_t description_rows = 2;
constexpr float radius = 12;
constexpr ui::Color32 picture_fill{12, 14, 20, 255};
constexpr float miniature_inset_x = 18;
constexpr float miniature_inset_y = 12;
constexpr float text_left = 12;
constexpr float name_centre = 20;
constexpr float description_top = 32;
constexpr float badge_offset = 18;
constexpr float badge_radius = 11;

// The kit's template gallery lists the same six in the same order; its
// names are the cards' descriptions.
const ui5::LayoutTemplate& gallery_entry(std::uint8_t index) {
    // The clamp keeps an index past the last card inside the gallery: 6 or more gives entry 5. The
    // gallery must therefore hold at least six entries, in the order of the cards.
    return ui5::layout_templates()[std::min<std::size_t>(index, starting_scene_count - 1)];
}

} // namespace

float scene_card_width(float available) {
    // Both gaps come off before the split: of 700 points 668 are left, a third is 222.67 and the
    // card gets 222. Below 32 points the result would be negative, so it stops at 0.
    return std::max(0.0f, std::floor((available - 2 * gap) / per_row));
}

float scene_card_height(float width) {
    return strip::preview_height(width) + text_room;
}

std::string_view scene_card_name(std::uint8_t index) {
    return layout::template_base_name(static_cast<SceneTemplate>(index));
}

std::string_view scene_card_description(std::uint8_t index) {
    return gallery_entry(index).name;
}

SplitArrangement scene_card_arrangement(std::uint8_t index) {
    return gallery_entry(index).arrangement;
}

bool template_card(ui::Ui& ui, std::uint8_t index, bool picked, float width) {
    const ui::Response r = ui.allocate_exact({width, scene_card_height(width)}, ui::Sense::click_only());
    const ui::Rect card = r.rect;
    const ui::Painter painter = ui.painter();

    // The pick is tested before hovering, so a picked card keeps its accent edge under the
    // pointer.
    const std::size_t edge = picked ? role::accent : r.hovered ? role::faint_border : role::hairline;
    painter.rect(card, radius, colour(role::card_fill), ui::Stroke{1, colour(edge)});
    // This second outline lies one point further out, and its radius grows by the same point so
    // that the two curves stay parallel.
    if (picked)
        painter.rect_stroke(card.expand(1), radius + 1, ui::Stroke{1, colour(role::accent)});

    const ui::Rect picture{card.min, {card.max.x, card.min.y + strip::preview_height(width)}};
    painter.rect_filled(picture, ui::CornerRadius{radius, radius, 0, 0}, picture_fill);
    // Negative amounts shrink the rectangle on both sides: a card 222 wide leaves 186 points for
    // the miniature.
    ui5::layout_thumbnail(ui.ctx(), painter, picture.expand2({-miniature_inset_x, -miniature_inset_y}),
                          scene_card_arrangement(index));

    if (picked) {
        const ui::Vec2 centre{card.max.x - badge_offset, card.min.y + badge_offset};
        painter.circle_filled(centre, badge_radius, colour(role::strong_accent));
        icons::paint_icon(ui, ui::Rect::from_center_size(centre, {12, 12}), "check", 12, ui::white);
    }

    // The name is the scene's own, as it will stand in the strip.
    painter.text({card.min.x + text_left, picture.max.y + name_centre}, ui::Align2::left_center(),
                 scene_card_name(index), ui::FontId{"inter-semibold", 14}, colour(role::primary_text));
    const std::string description(i18n::tr(scene_card_description(index)));
    ui::TextFormat format;
    format.size = 12.5f;
    format.color = colour(role::muted_text);
    ui::TextLayout text = ui::TextLayout::single(description, format);
    // The margin comes off both sides, so a card 222 wide wraps its description at 198 points; a
    // card narrower than the margins gets 0, not a negative width.
    text.wrap_width = std::max(0.0f, width - 2 * text_left);
    text.max_rows = description_rows;
    painter.text({card.min.x + text_left, picture.max.y + description_top}, ui::Align2::left_top(), text);

    if (r.has_focus)
        ui5::focus_ring(painter, card, radius + 2);
    r.widget_info([&] {
        return ui::WidgetInfo::selected_labeled(ui::WidgetRole::Selectable, r.enabled, picked, description);
    });
    return r.clicked;
}

std::optional<std::uint8_t> scene_page(ui::Ui& ui, std::optional<std::uint8_t> picked) {
    step_header(
        ui, i18n::key("Pick a starting scene"),
        i18n::key("A scene is one complete picture. Start with a ready-made one — you can change everything "
                  "later."));
    const float width = scene_card_width(ui.available_size().x);
    std::optional<std::uint8_t> clicked;
    ui.vertical([&](ui::Ui& grid) {
        grid.style_mut().item_spacing_y = gap;
        for (std::uint8_t row = 0; row * per_row < starting_scene_count; ++row)
            grid.horizontal([&](ui::Ui& cards) {
                cards.style_mut().item_spacing_x = gap;
                // Only the outer loop looks at the number of scenes, so starting_scene_count must
                // stay a multiple of per_row; otherwise the last row would draw cards past the
                // end. An empty pick equals no index and leaves all cards unmarked.
                for (std::uint8_t i = row * per_row; i < (row + 1) * per_row; ++i)
                    if (template_card(cards, i, picked == i, width))
                        clicked = i;
            });
    });
    ui.add_space(12);
    page_text(ui, i18n::tr("Nothing picked keeps the scenes you have."), "proportional", 13, 13,
              colour(role::muted_text));
    return clicked;
}

void scene_page(ui::Ui& ui) {
    const std::optional<std::uint8_t> picked = start_pick();
    // Clicking the picked card again changes nothing; no click clears it.
    if (const std::optional<std::uint8_t> clicked = scene_page(ui, picked); clicked && clicked != picked)
        set_start_pick(clicked);
}

} // namespace zevo::wizard
