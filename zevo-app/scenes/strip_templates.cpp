/*
 * Draws the cards for picking a new scene's starting look and keeps the pick in the app's panel
 * state. starter_looks joins the titles here with the kit's gallery entries once, and
 * starter_templates draws one row of them through template_card. The card keeps no state of its
 * own: it paints into one allocated rectangle and reports the click, and its caller decides what
 * counts as chosen and stores the new choice.
 */
#include "zevo-app/scenes/strip_templates.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/icons.hpp"
#include "zevo-app/ui/painter.hpp"
#include "zevo-app/ui/text_layout.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/miniatures.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

namespace zevo::strip {

namespace {

using i18n::key;

constexpr std::size_t looks_per_row = 3;
constexpr float text_room = 56;
constexpr float radius = 12;
constexpr ui::Color32 preview_fill{12, 14, 20, 255};
constexpr float miniature_inset_x = 28;
constexpr float miniature_inset_y = 16;
// The x values count from the card's left edge, the y values down from the preview's lower edge.
// icon_y is half of text_room, so the two belong together: an 18 high icon centred at 28 spans 19
// to 37 of the 56.
constexpr float icon_x = 22;
constexpr float icon_y = 28;
constexpr float text_left = 38;
constexpr float title_y = 19;
constexpr float description_y = 37;
// Taken off the card's width for the description: the 38 before the text and 12 left free at the
// right.
constexpr float description_margin = 50;

// The looks' titles; their descriptions and miniatures are those of the
// kit's template gallery, which lists the same six in the same order.
constexpr std::array<std::string_view, 6> titles = {
    key("Just me"), key("Screen share"), key("Screen bubble"), key("Two people"), key("Panel"), key("Slides"),
};

// Pairs by position, so the gallery needs at least six entries in the order of the titles; the
// indexing does not check this.
std::array<StarterLook, 6> make_looks() {
    std::array<StarterLook, 6> looks{};
    const std::span<const ui5::LayoutTemplate> gallery = ui5::layout_templates();
    for (std::size_t i = 0; i < looks.size(); ++i)
        looks[i] = StarterLook{titles[i], gallery[i].description, gallery[i].arrangement};
    return looks;
}

} // namespace

// Built on the first call and kept until the program ends, so the span stays valid. The texts are
// stored untranslated and go through i18n::tr at each draw, which keeps the table independent of
// the language.
std::span<const StarterLook> starter_looks() {
    static const std::array<StarterLook, 6> looks = make_looks();
    return looks;
}

namespace {

// The picture's square corners kept inside the rounded top ones: inset by
// the part of the radius a square corner sticks out of its arc.
ui::Rect picture_inside_corners(const ui::Rect& area) {
    // With a radius of 12 this is 12 × (1 − 0.7071), about 3.51, rounded up to 4. The bottom edge
    // gets no inset because the preview's lower corners are square.
    const float inset = std::max(1.0f, std::ceil(radius * (1.0f - 1.0f / std::numbers::sqrt2_v<float>)));
    return ui::Rect{{area.min.x + inset, area.min.y + inset}, {area.max.x - inset, area.max.y}};
}

} // namespace

// A width of 250 gives 140.625, so 141.
float preview_height(float width) {
    return std::round(width * 9.0f / 16.0f);
}

bool template_card(ui::Ui& ui, float width, bool chosen, std::string_view title, std::string_view description,
                   SplitArrangement miniature, std::optional<ui::TextureId> texture) {
    const theme::Theme& look = theme::active();
    const float preview = preview_height(width);
    const ui::Response r = ui.allocate_exact({width, preview + text_room}, ui::Sense::click_only());
    const ui::Rect card = r.rect;
    const ui::Painter painter = ui.painter();

    painter.rect(card, radius, look[2], ui::Stroke{1, look[5]});
    const ui::Rect picture{card.min, {card.max.x, card.min.y + preview}};
    painter.rect_filled(picture, ui::CornerRadius{radius, radius, 0, 0}, preview_fill);
    // An id that tests false counts as no texture and falls back to the miniature. With
    // no_miniature as well, the dark preview stays bare.
    if (texture && *texture)
        painter.image(*texture, picture_inside_corners(picture));
    else if (miniature != no_miniature)
        ui5::layout_thumbnail(ui.ctx(), painter, picture.expand2({-miniature_inset_x, -miniature_inset_y}),
                              miniature);

    const float base = card.min.y + preview;
    const ui::Rect icon = ui::Rect::from_center_size({card.min.x + icon_x, base + icon_y}, {18, 18});
    icons::paint_icon(ui, icon, chosen ? "check" : "preset", 16, chosen ? look[13] : look[10]);
    painter.text({card.min.x + text_left, base + title_y}, ui::Align2::left_center(), title,
                 ui::FontId{"inter-semibold", 14}, look[8]);
    ui::TextFormat format;
    format.size = 13;
    format.color = look[10];
    ui::TextLayout line = ui::TextLayout::single(std::string(description), format);
    // Together with the single row below, this keeps a long description from running past the card
    // or into a second line.
    line.wrap_width = width - description_margin;
    line.max_rows = 1;
    painter.text({card.min.x + text_left, base + description_y}, ui::Align2::left_center(), line);

    // Chosen wins over hovered, so a card has one outline at a time. Each shrink is half its
    // stroke's width, which holds a stroke centred on its path inside the card. The focus ring is
    // separate and can join either.
    if (chosen)
        painter.rect_stroke(card.shrink(1), radius, ui::Stroke{2, look[12]});
    else if (r.hovered)
        painter.rect_stroke(card.shrink(0.5f), radius, ui::Stroke{1, look[7]});
    if (r.has_focus)
        ui5::focus_ring(painter, card, radius + 2);

    r.widget_info([&] {
        return ui::WidgetInfo::selected_labeled(ui::WidgetRole::Selectable, r.enabled, chosen,
                                                std::string(title) + ", " + std::string(description));
    });
    return r.clicked;
}

void starter_templates(ui::Ui& ui, std::size_t row, App& app, float card_width) {
    const std::span<const StarterLook> looks = starter_looks();
    ui.horizontal([&](ui::Ui& cards) {
        // Row 1 covers looks 3, 4 and 5. The second bound ends a row at the last look, so row 2
        // would start at 6 and draw nothing.
        for (std::size_t i = row * looks_per_row; i < (row + 1) * looks_per_row && i < looks.size(); ++i) {
            PanelState& panels = app.panels();
            // Worked out anew for each card, so after a click the cards further along the row
            // already follow the new choice, while the clicked one shows it at the next draw.
            const bool chosen = !panels.new_scene_copy && panels.new_scene_look == i;
            if (template_card(cards, card_width, chosen, i18n::tr(looks[i].title),
                              i18n::tr(looks[i].description), looks[i].miniature, std::nullopt)) {
                panels.new_scene_look = static_cast<std::uint8_t>(i);
                // Without this, a look picked while the copy was chosen would not be marked,
                // because chosen needs both conditions.
                panels.new_scene_copy = false;
            }
        }
    });
}

} // namespace zevo::strip
