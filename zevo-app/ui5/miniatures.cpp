/*
 * Draws small pictures of a scene layout and the gallery rows that carry them. template_option
 * looks up a template by index and has layout_thumbnail draw its arrangement; that turns the
 * arrangement into a list of boxes for thumbnail_person, which does the painting. Boxes are shares
 * of the frame from 0 to 1, so the same list fits a target of whatever size. An empty list means
 * one box over everything, which is how custom_arrangement travels through these calls.
 */
#include "zevo-app/ui5/miniatures.hpp"

#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/color.hpp"
#include "zevo-app/ui/icons.hpp"
#include "zevo-app/ui/tooltip.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/buttons.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace zevo::ui5 {

namespace {

using i18n::key;

// A template's position is the index template_option takes, so reordering the table changes what a
// caller's index selects. The texts are translation keys, looked up each time a row is drawn.
constexpr std::array<LayoutTemplate, 6> templates = {{
    {key("Just me"), key("Your webcam, full frame, background blurred, with a name card ready to show."),
     custom_arrangement},
    {key("Screen share, with me beside it"),
     key("What you are sharing, large, with your camera in a tall box beside it."), 0},
    {key("Screen share, with a camera bubble"),
     key("What you are sharing, full frame, with your camera in a round bubble."), 6},
    {key("Two people"), key("Two equal boxes, you on the left. Choose who goes in the second."), 2},
    {key("Panel of four"), key("Four equal boxes across, you in the first. Choose the other three."), 4},
    {key("Slides, with a name card"),
     key("Your screen, full frame, with a name card you fire when you introduce someone."),
     custom_arrangement},
}};

constexpr ui::Color32 frame_fill{18, 22, 36, 255};
constexpr ui::Color32 band_fill{22, 27, 44, 255};
constexpr float frame_rounding = 6;
constexpr float box_rounding = 4;
constexpr float box_inset = 2;
constexpr float camera_share = 0.42f;
constexpr float camera_min = 10;
constexpr float camera_max = 28;

constexpr float miniature_row_height = 40;
constexpr ui::Vec2 miniature_size{48, 27};
constexpr float miniature_left = 6;
constexpr float name_gap = 10;

} // namespace

std::span<const LayoutTemplate> layout_templates() {
    // The span points at a constant with static storage, so callers may keep it.
    return templates;
}

void layout_thumbnail(ui::Ctx& ctx, const ui::Painter& painter, const ui::Rect& rect,
                      SplitArrangement arrangement) {
    // Slot order is kept, which makes the first slot the camera box. For custom_arrangement the
    // list stays empty on purpose.
    std::vector<LayerRect> boxes;
    if (arrangement != custom_arrangement)
        for (const Slot& slot : SplitScreen::from_arrangement(arrangement).slots)
            boxes.push_back(slot.rect);
    thumbnail_person(ctx, painter, rect, boxes);
}

void thumbnail_person(ui::Ctx& ctx, const ui::Painter& painter, const ui::Rect& rect,
                      std::span<const LayerRect> boxes) {
    // Later shapes cover earlier ones: the frame, then the lighter band over its top 55 %, then
    // the boxes.
    painter.rect_filled(rect, frame_rounding, frame_fill);
    painter.rect_filled({rect.min, {rect.max.x, rect.min.y + 0.55f * rect.height()}}, frame_rounding,
                        band_fill);

    // Leaves 8 % of the width free at each side and 10 % of the height above and below. A 48 by 27
    // miniature has 40.32 by 21.6 points for its boxes.
    const ui::Rect inner =
        ui::Rect::from_min_size({rect.min.x + 0.08f * rect.width(), rect.min.y + 0.10f * rect.height()},
                                {0.84f * rect.width(), 0.80f * rect.height()});
    // Declared outside the `if` because `boxes` may go on pointing at it through the loop below.
    constexpr std::array<LayerRect, 1> whole = {LayerRect{0, 0, 1, 1}};
    if (boxes.empty())
        boxes = whole;

    // Premultiplied in linear light, as the toolkit takes colours given
    // with a separate alpha.
    const ui::Color32 camera_tint = ui::from_unmultiplied_linear(156, 144, 255, 200);
    const ui::Color32 other_fill = ui::from_unmultiplied_linear(255, 255, 255, 18);
    const ui::Color32 other_outline = ui::from_unmultiplied_linear(255, 255, 255, 60);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const LayerRect& b = boxes[i];
        // Each side is pulled in by 2 points, so two boxes that share an edge in the layout appear
        // 4 points apart.
        const ui::Rect box{
            {inner.min.x + b.x * inner.width() + box_inset, inner.min.y + b.y * inner.height() + box_inset},
            {inner.min.x + (b.x + b.w) * inner.width() - box_inset,
             inner.min.y + (b.y + b.h) * inner.height() - box_inset}};
        if (i > 0) {
            painter.rect(box, box_rounding, other_fill, ui::Stroke{1, other_outline});
            continue;
        }
        painter.rect(box, box_rounding, palette(15), ui::Stroke{1, palette(16)});
        // In a gallery miniature a full-height box is 21.6 - 4 = 17.6 points high; 0.42 of that is
        // about 7.4, so the icon is raised to 10.
        const float icon = std::clamp(camera_share * box.height(), camera_min, camera_max);
        icons::paint_icon_with(ctx, painter, box, "camera", icon, camera_tint);
    }
}

bool template_option(ui::Ui& ui, std::size_t index) {
    // Tested before allocating, so a bad index takes no room in the layout either.
    if (index >= templates.size())
        return false;
    const LayoutTemplate& choice = templates[index];
    const ui::Response r =
        ui.allocate_exact({ui.available_size().x, miniature_row_height}, ui::Sense::click_only());
    const ui::Painter painter = ui.painter();
    // Painted before the miniature and the name, which would otherwise be covered.
    if (r.hovered)
        painter.rect_filled(r.rect, 4, ui.style().faint_bg);

    const float cy = r.rect.center().y;
    const ui::Rect miniature =
        ui::Rect::from_min_size({r.rect.min.x + miniature_left, cy - miniature_size.y / 2}, miniature_size);
    layout_thumbnail(ui.ctx(), painter, miniature, choice.arrangement);

    const std::string_view name = i18n::tr(choice.name);
    painter.text({miniature.max.x + name_gap, cy}, ui::Align2::left_center(), name, ui::FontId{},
                 ui.style().noninteractive.text);

    // The row is chosen from the keyboard too, but shows no focus ring.
    const std::string label = std::string(name) + " \u2014 " + std::string(i18n::tr(choice.description));
    // The label is copied rather than moved here, since the hover text below uses it too.
    r.widget_info([&] { return ui::WidgetInfo::labeled(ui::WidgetRole::Button, r.enabled, label); });
    ui::on_hover_text(r, label);
    return r.clicked;
}

} // namespace zevo::ui5
