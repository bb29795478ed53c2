/*
 * Turns named SVG drawings into textures and paints them alone or as buttons. A drawing is found
 * in the sorted set, made white, rendered at its size on screen, uploaded and put in the icon
 * cache, where later paints find it; the tint given when painting supplies the colour. The button
 * functions reserve a square first, paint it by the state in the response, and then attach the
 * widget info and tooltip.
 */
#include "zevo-app/ui/icons.hpp"

#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/icon_cache.hpp"
#include "zevo-app/ui/icon_set_data.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/tooltip.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-core/pptx/picture.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace zevo::icons {

namespace {

// The drawings stroke in "currentColor"; white lets the tint colour them.
std::string whitened(std::string_view svg) {
    constexpr std::string_view current = "currentColor";
    std::string out;
    // Enough for the whole result, as the replacement has 7 characters and the word it replaces
    // 12.
    out.reserve(svg.size());
    std::size_t from = 0;
    for (std::size_t at = svg.find(current); at != std::string_view::npos; at = svg.find(current, from)) {
        out.append(svg.substr(from, at - from));
        out.append("#FFFFFF");
        from = at + current.size();
    }
    // The rest after the last match, or the whole drawing when there was none.
    out.append(svg.substr(from));
    return out;
}

ui::Rect square_in(const ui::Rect& rect, float size) {
    return ui::Rect::from_center_size(rect.center(), {size, size});
}

// Rendered at the pixels it will cover: 20 points at 1.5 ask for a texture of 30 pixels, so it is
// not stretched when painted.
std::optional<ui::TextureId> texture_for(ui::Ctx& ctx, std::string_view name, float size) {
    return icon_texture(ctx, name, icon_pixel_size(size, ctx.pixels_per_point()));
}

} // namespace

std::span<const IconEntry> icon_set() {
    return {detail::entries, detail::entry_count};
}

std::optional<std::string_view> icon_svg(std::string_view name) {
    const std::span<const IconEntry> set = icon_set();
    // The binary search needs the entries in ascending order of name; out of order, a name that is
    // there could be missed.
    const auto found = std::lower_bound(set.begin(), set.end(), name,
                                        [](const IconEntry& e, std::string_view n) { return e.name < n; });
    // The search stops at the first name not less than the wanted one, which may be a different
    // name.
    if (found == set.end() || found->name != name)
        return std::nullopt;
    return found->svg;
}

std::uint32_t icon_pixel_size(float size, float pixels_per_point) {
    const double pixels = std::round(static_cast<double>(size) * static_cast<double>(pixels_per_point));
    if (!(pixels >= 1.0))
        return 1; // also NaN
    constexpr double top = std::numeric_limits<std::uint32_t>::max();
    // Converting a double beyond the target's range is undefined, so large products and infinity
    // are caught before the cast.
    return pixels >= top ? std::numeric_limits<std::uint32_t>::max() : static_cast<std::uint32_t>(pixels);
}

std::optional<ui::TextureId> icon_texture(ui::Ctx& ctx, std::string_view name, std::uint32_t pixel_size) {
    const std::optional<std::string_view> svg = icon_svg(name);
    ui::TextureService* service = ctx.textures();
    if (!svg || service == nullptr)
        return std::nullopt;
    // An id means something only to the service that gave it out. After a change of service the
    // serials differ, the entry is passed over, and the store below replaces it.
    if (const auto cached = icon_texture_cache(name, pixel_size);
        cached && (*cached)->service == service->serial())
        return ui::TextureId{(*cached)->id};
    const std::string white = whitened(*svg);
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(white.data()), white.size());
    const std::optional<RgbaImage> image = pptx::render_svg(bytes, pixel_size, pixel_size);
    // A failed rendering or upload leaves nothing in the cache, so the next call tries again.
    if (!image)
        return std::nullopt;
    const std::string texture_name = icon_texture_name(name, pixel_size);
    const ui::TextureId id = service->upload(texture_name, *image, ui::TextureFilter::Linear);
    if (!id)
        return std::nullopt;
    // Kept for the rest of the run: the texture goes with its service.
    auto handle = std::make_shared<UiTexture>();
    // `release` stays null, so replacing this handle later frees nothing by its id.
    handle->id = id.value;
    handle->service = service->serial();
    handle->name = texture_name;
    icon_atlas_load(name, pixel_size, std::move(handle));
    return id;
}

void paint_icon(ui::Ui& ui, const ui::Rect& rect, std::string_view name, float size, ui::Color32 tint) {
    const ui::Painter painter = ui.painter();
    const ui::Rect square = square_in(rect, size);
    if (const auto texture = texture_for(ui.ctx(), name, size)) {
        painter.image(*texture, square, {{0, 0}, {1, 1}}, tint);
        return;
    }
    // Marks the place of an icon without a texture, in the same square and tint.
    painter.rect_stroke(square, 3, ui::Stroke{1, tint});
}

// For a painter the caller already has. Unlike paint_icon it leaves the place empty when there is
// no texture.
void paint_icon_with(ui::Ctx& ctx, const ui::Painter& painter, const ui::Rect& rect, std::string_view name,
                     float size, ui::Color32 tint) {
    if (const auto texture = texture_for(ctx, name, size))
        painter.image(*texture, square_in(rect, size), {{0, 0}, {1, 1}}, tint);
}

namespace {

constexpr float button_rounding = 8;
constexpr float smallest_button = 32;

struct ButtonLook {
    ui::Color32 fill;
    ui::Color32 tint;
};

// The order is the precedence: disabled hides the other states, and a selected button looks the
// same with the pointer over it. An empty fill stands for no background.
ButtonLook look_of(const IconButtonState& state) {
    const theme::Theme& t = theme::active();
    if (!state.enabled)
        return {{}, t[11]};
    if (state.selected)
        return {t[15], t[13]};
    if (state.hovered)
        return {t[3], t[8]};
    return {{}, t[9]};
}

} // namespace

void paint_icon_button(ui::Ui& ui, const ui::Rect& square, std::string_view icon, float icon_size,
                       const IconButtonState& state) {
    const ui::Painter painter = ui.painter();
    const ButtonLook look = look_of(state);
    if (look.fill != ui::Color32{})
        painter.rect_filled(square, button_rounding, look.fill);
    paint_icon(ui, square, icon, icon_size, look.tint);
    // The focus ring lies 2 points outside the button, so its rounding is 8 plus 2 and runs
    // parallel to the button's corners.
    if (state.focused)
        painter.rect_stroke(square.expand(2), 10, ui::Stroke{2, theme::active()[22]});
}

namespace {

ui::Response finish_icon_button(ui::Ui& ui, const ui::Response& r, std::string_view icon,
                                std::string_view tooltip, float icon_size, bool selected) {
    paint_icon_button(ui, r.rect, icon, icon_size,
                      {.enabled = true, .selected = selected, .hovered = r.hovered, .focused = r.has_focus});
    // The icon carries no text, so the tooltip also serves as the button's label.
    r.widget_info([&] {
        return ui::WidgetInfo::selected_labeled(ui::WidgetRole::Button, r.enabled, selected,
                                                std::string(tooltip));
    });
    ui::on_hover_text(r, tooltip);
    return r;
}

} // namespace

ui::Response icon_button(ui::Ui& ui, std::string_view icon, std::string_view tooltip, float button_size,
                         float icon_size, bool selected) {
    // Only the square grows to the minimum: a button asked for at 24 takes 32, and its icon keeps
    // the given size.
    const float side = std::max(button_size, smallest_button);
    const ui::Response r = ui.allocate_exact({side, side}, ui::Sense::click_only());
    return finish_icon_button(ui, r, icon, tooltip, icon_size, selected);
}

ui::Response icon_button(ui::Ui& ui, ui::Id id, std::string_view icon, std::string_view tooltip,
                         float button_size, float icon_size, bool selected) {
    const float side = std::max(button_size, smallest_button);
    // Reserves the space and then claims it under the caller's id, where the other overload leaves
    // the id to allocate_exact.
    const ui::Response r = ui.interact(ui.allocate_space({side, side}), id, ui::Sense::click_only());
    return finish_icon_button(ui, r, icon, tooltip, icon_size, selected);
}

} // namespace zevo::icons
