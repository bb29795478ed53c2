#include "zevo-app/canvas/preview.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/app/panel_state.hpp"
#include "zevo-app/canvas/stage.hpp"
#include "zevo-app/compositor/publisher.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/color.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/gl_textures.hpp"
#include "zevo-app/ui/painter.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/image.hpp"
#include "zevo-core/overlay/resize.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace zevo::canvas {

namespace {

constexpr float aspect = 16.0f / 9.0f;

// The mark of a picture that goes out to other apps, per theme.
constexpr ui::Color32 live_light{200, 16, 46, 255};
constexpr ui::Color32 live_dark{255, 77, 100, 255};

ScreenRect screen_rect(const ui::Rect& r) {
    return {r.min.x, r.min.y, r.width(), r.height()};
}

std::string picture_label(const App& app) {
    std::string label = "Canvas showing scene “" + app.config().active_profile_ref().name + "”. ";
    label += app.live() ? "Publishing to other apps." : "Not published — press Go Live.";
    return label;
}

} // namespace

ui::Rect fit_picture(const ui::Rect& area) {
    const float aw = area.width();
    const float ah = area.height();
    const float w = std::max(std::min(std::max(ah, 1.0f) * aspect, aw), 1.0f);
    const float h = w / aspect;
    // Nearly 16:9 already: the whole area, so that rounding never leaves a
    // hairline of background beside the picture.
    if (std::abs(aw - w) < 2.0f && std::abs(ah - h) < 2.0f)
        return area;
    return ui::Rect::from_center_size(area.center(), {w, h});
}

void show_central_area(App& app, ui::Ui& ui) {
    if (app.canvas_floating()) {
        ui.painter().text(ui.available_rect().center(), ui::Align2::center_center(),
                          i18n::tr("The canvas is in its own window. Close that window to bring it back."),
                          ui::FontId{"proportional", 13.0f}, ui::Color32{150, 150, 150, 255});
        return;
    }
    app.editing().canvas_area_rect = screen_rect(ui.available_rect());
    show_preview(app, ui);
}

void show_preview(App& app, ui::Ui& ui) {
    // The slot hands out its newest picture without copying the pixels; the
    // render thread never waits on the upload below.
    const Latest<RgbaImage>::Stamped picture = app.publisher().preview()->read_stamped();
    show_picture(app, ui, picture.value.get(), picture.sequence);
}

namespace {

// The texture of the live picture as the stage shows it, `pixels` big: the
// picture goes to the GL again only for a new publication or another size.
ui::TextureId stage_texture(App& app, ui::TextureService& textures, const RgbaImage& picture,
                            std::uint64_t sequence, ui::Vec2 pixels) {
    // Never larger than the picture: the GL enlarges as well as we would.
    const auto width = static_cast<std::uint32_t>(std::clamp(std::lround(pixels.x), 1L, long{picture.width}));
    const auto height =
        static_cast<std::uint32_t>(std::clamp(std::lround(pixels.y), 1L, long{picture.height}));
    PanelState::StageUpload& held = app.panels().stage_upload;
    const std::optional<std::uint64_t> texture = app.preview_texture();
    if (texture && sequence != 0 && held.service == textures.serial() && held.sequence == sequence &&
        held.width == width && held.height == height && textures.info(ui::TextureId{*texture}))
        return ui::TextureId{*texture};
    ui::TextureId id;
    // A new picture mostly differs from the last in a part (a clock, a
    // counter): the windows' service sends only that part, and the window
    // is drawn again only there.
    auto* gl = dynamic_cast<ui::GlTextures*>(&textures);
    const auto send = [&](const RgbaImage& pixels) {
        return gl != nullptr ? gl->upload_changes("preview", pixels, ui::TextureFilter::Linear)
                             : textures.upload("preview", pixels, ui::TextureFilter::Linear);
    };
    if (width == picture.width && height == picture.height) {
        id = send(picture);
    } else {
        // The UI thread's: its tables and rows serve every picture of one size.
        thread_local overlay::Resizer resizer;
        thread_local RgbaImage shown;
        if (shown.width != width || shown.height != height)
            shown = RgbaImage::make(width, height);
        if (!resizer.resize_into(picture, shown))
            return ui::TextureId{texture.value_or(0)};
        id = send(shown);
    }
    app.set_preview_texture(id.value);
    held = {textures.serial(), sequence, width, height};
    return id;
}

} // namespace

void show_picture(App& app, ui::Ui& ui, const RgbaImage* picture, std::uint64_t sequence) {
    const ui::Rect area = ui.allocate_exact(ui.available_size(), ui::Sense::hover()).rect;
    const ui::Rect r = fit_picture(area);
    ui::Ctx& ctx = ui.ctx();
    const ui::Vec2 inner = ctx.window().inner_position().value_or(ui::Vec2{});
    app.editing().canvas_screen_rect = screen_rect(r.translate(inner));

    const ui::Painter painter = ui.painter();
    const bool has_picture =
        picture && picture->width > 0 && picture->height > 0 &&
        picture->pixels.size() >= std::size_t{picture->width} * std::size_t{picture->height} * 4;
    if (!has_picture) {
        // Nothing to edit on until the first picture: the stage is not shown.
        painter.rect_filled(r, ui::CornerRadius(4.0f), ui::Color32{20, 20, 20, 255});
        painter.text(r.center(), ui::Align2::center_center(), i18n::tr("Waiting for the first frame…"),
                     ui::FontId{"proportional", 14.0f}, ui::Color32{120, 120, 120, 255});
        return;
    }

    if (ui::TextureService* textures = ctx.textures()) {
        const ui::TextureId texture =
            stage_texture(app, *textures, *picture, sequence, r.size() * ctx.pixels_per_point());
        painter.image(texture, r);
    }
    const ui::Response image = ui.interact(r, ui.id().with("canvas-image"), ui::Sense::hover());
    image.widget_info(ui::WidgetInfo::labeled(ui::WidgetRole::Other, true, picture_label(app)));

    show_canvas(app, ui, r);

    if (app.live()) {
        const ui::Color32 colour = theme::active().dark ? live_dark : live_light;
        painter.rect_stroke(r.shrink(1.5f), ui::CornerRadius{}, ui::Stroke{3.0f, colour});
    }
}

} // namespace zevo::canvas
