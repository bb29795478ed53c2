/*
 * Turns a text into a QR code, draws it, and builds the phone-code panel and its card around the
 * drawing. paint_code takes the modules from encode and their side from module_size, so the
 * painted square follows the code and not the room. code_column wraps code_panel in a card, and
 * code_panel calls paint_code only when there is a link. No code is kept between calls: the link
 * is encoded anew for each drawing.
 */
#include "zevo-app/live/qr.hpp"

#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/color.hpp"
#include "zevo-app/ui/icons.hpp"
#include "zevo-app/ui/painter.hpp"
#include "zevo-app/ui/text_layout.hpp"
#include "zevo-app/ui/ui.hpp"

#include <qrencode.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace zevo::qr {

namespace {

constexpr ui::Color32 black{0, 0, 0, 255};

struct FreeCode {
    void operator()(QRcode* code) const { QRcode_free(code); }
};

} // namespace

std::optional<Code> encode(std::string_view text) {
    // The encoder reads a C string: a zero byte would cut the text short
    // and the code would carry less than it was given.
    if (text.empty() || text.find('\0') != std::string_view::npos)
        return std::nullopt;
    const std::string bytes(text);
    // Version 0 lets the library take the smallest version that fits, 8-bit mode keeps the bytes
    // as given, and the last 1 keeps upper and lower case apart. The result is null on failure,
    // such as a text too long for level M.
    const std::unique_ptr<QRcode, FreeCode> made(
        QRcode_encodeString(bytes.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1));
    if (!made || made->width <= 0)
        return std::nullopt;
    Code code;
    code.width = made->width;
    const std::size_t count = static_cast<std::size_t>(code.width) * static_cast<std::size_t>(code.width);
    code.dark.resize(count);
    // Only the lowest bit of a library byte says dark or light. The higher bits mark what the
    // module belongs to, so without the mask a light finder or timing module would count as dark
    // in Code::at.
    for (std::size_t i = 0; i < count; ++i)
        code.dark[i] = made->data[i] & 1;
    return code;
}

// A 25-module code gives 152 / 33 = 4.6, so 4 points a module and a 132-point square. Above 144
// modules the quotient falls below 1 and the lower bound holds, so the square grows past 152.
float module_size(int width) {
    return std::max(1.0f, std::floor(target_side / static_cast<float>(width + 2 * quiet_zone)));
}

void paint_code(ui::Ui& ui, std::string_view text) {
    const std::optional<Code> code = encode(text);
    if (!code) {
        ui.allocate_exact({target_side, target_side}, ui::Sense::hover());
        return;
    }
    const float s = module_size(code->width);
    const float side = static_cast<float>(code->width + 2 * quiet_zone) * s;
    const ui::Rect square = ui.allocate_exact({side, side}, ui::Sense::hover()).rect;
    const ui::Painter painter = ui.painter();
    painter.rect_filled(square, 2, ui::white);
    for (int r = 0; r < code->width; ++r)
        for (int c = 0; c < code->width; ++c)
            if (code->at(r, c)) {
                // Row and column are shifted by the quiet zone: with 4-point modules, module (0,
                // 0) starts 16 points in from the corner of the white square.
                const ui::Vec2 at{square.min.x + static_cast<float>(c + quiet_zone) * s,
                                  square.min.y + static_cast<float>(r + quiet_zone) * s};
                painter.rect_filled(ui::Rect{at, {at.x + s, at.y + s}}, 0, black);
            }
}

} // namespace zevo::qr

namespace zevo::remote_ui {

namespace {

// The panel is the code's 152 points plus the frame's margin of 8 on both sides; the column is the
// panel plus the card's 14 on both sides. A changed margin has to change these too.
constexpr float panel_width = 168;
constexpr float column_width = 196;

void caption(ui::Ui& ui, const theme::Theme& theme, std::string_view english) {
    ui::TextFormat format;
    format.size = 13;
    format.color = theme.text_muted;
    ui::TextLayout layout = ui::TextLayout::single(std::string(i18n::tr(english)), format);
    layout.wrap_width = panel_width;
    const ui::Response r = ui.allocate_exact(ui::Painter::text_size(layout), ui::Sense::hover());
    ui.painter().text(r.rect.min, ui::Align2::left_top(), layout);
    r.widget_info([&] { return ui::WidgetInfo::labeled(ui::WidgetRole::Label, true, layout.text()); });
}

} // namespace

void code_panel(ui::Ui& ui, const theme::Theme& theme, const std::optional<std::string>& link) {
    const ui::Rect room = ui.available_rect();
    ui.child_at(ui::Rect{room.min, {room.min.x + panel_width, room.max.y}}, ui::Layout::top_down(),
                [&](ui::Ui& panel) {
                    panel.style_mut().item_spacing_x = 0;
                    panel.style_mut().item_spacing_y = 10;
                    if (link) {
                        ui::FrameStyle frame;
                        frame.fill = ui::white;
                        frame.radius = ui::CornerRadius(8);
                        frame.margins(8);
                        panel.frame(frame, [&](ui::Ui& inside) { qr::paint_code(inside, *link); });
                        caption(panel, theme, i18n::key("Scan with your phone camera"));
                    } else {
                        const ui::Rect square =
                            panel.allocate_exact({panel_width, panel_width}, ui::Sense::hover()).rect;
                        panel.painter().rect_filled(square, 8, theme.surface_alt);
                        icons::paint_icon(panel, square, "qr", 32, theme.text_disabled);
                        caption(panel, theme, i18n::key("The code appears once remote control is on"));
                    }
                    // The child was given all the remaining height, so the outer ui is moved only
                    // past what the content used, at the fixed width.
                    ui.advance_past(ui::Rect{room.min, {room.min.x + panel_width, panel.min_rect().max.y}});
                });
}

void code_column(ui::Ui& ui, const theme::Theme& theme, const std::optional<std::string>& link) {
    const ui::Rect room = ui.available_rect();
    ui.child_at(ui::Rect{room.min, {room.min.x + column_width, room.max.y}}, ui::Layout::top_down(),
                [&](ui::Ui& column) {
                    ui::FrameStyle frame;
                    frame.fill = theme.surface;
                    frame.stroke = ui::Stroke{1, theme.divider};
                    frame.radius = ui::CornerRadius(12);
                    frame.margins(14);
                    frame.max_content_width = panel_width;
                    const ui::Response box =
                        column.frame(frame, [&](ui::Ui& inside) { code_panel(inside, theme, link); });
                    ui.advance_past(ui::Rect{room.min, {room.min.x + column_width, box.rect.max.y}});
                });
}

} // namespace zevo::remote_ui
