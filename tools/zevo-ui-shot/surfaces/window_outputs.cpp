// The output windows of a real App through the real window host: the
// Switcher, the "Zevox Monitor" and the "Zevo Studio Preview" as the
// settings declare them (switcher_open, switcher_show_monitor, preview_open),
// each a native window of its own beside the main one, which shows the
// App's status line. A made-up test picture is put in the preview slot
// before each frame. The Interact window shows a made-up sign-in page: a
// web-page element of the scene on air that the surface adds for the
// Interact step of each frame only (the render thread never hears of it,
// so no browser starts, and no save writes it), with a stand-in page that
// takes the clicks and typing. Closing Interact leaves it closed.
#include "tools/zevo-ui-shot/surface.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/panel_state.hpp"
#include "zevo-app/compositor/publisher.hpp"
#include "zevo-app/live/output_windows.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui5/interact_frame.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/layer.hpp"
#include "zevo-core/config/profile.hpp"
#include "zevo-core/image.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zevo::ui_shot {

namespace {

constexpr std::string_view page_address = "https://example.com/sign-in";

void fill(RgbaImage& image, int x0, int y0, int width, int height, std::array<std::uint8_t, 3> rgb) {
    for (int y = std::max(0, y0); y < std::min<int>(static_cast<int>(image.height), y0 + height); ++y)
        for (int x = std::max(0, x0); x < std::min<int>(static_cast<int>(image.width), x0 + width); ++x) {
            std::uint8_t* px = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
            px[0] = rgb[0];
            px[1] = rgb[1];
            px[2] = rgb[2];
            px[3] = 255;
        }
}

// A sign-in page in boxes: a header bar, a card with two fields and a
// button, and a cookie banner along the bottom.
std::shared_ptr<const RgbaImage> sign_in_page() {
    RgbaImage image = RgbaImage::make(960, 540);
    fill(image, 0, 0, 960, 540, {244, 245, 248});
    fill(image, 0, 0, 960, 56, {32, 48, 92});
    fill(image, 24, 18, 120, 20, {220, 226, 240});
    fill(image, 330, 110, 300, 250, {255, 255, 255});
    fill(image, 360, 140, 140, 16, {60, 64, 72});
    for (const int y : {180, 240}) {
        fill(image, 360, y, 240, 40, {200, 204, 212});
        fill(image, 362, y + 2, 236, 36, {252, 252, 253});
    }
    fill(image, 360, 300, 240, 40, {37, 99, 235});
    fill(image, 0, 450, 960, 90, {30, 32, 38});
    fill(image, 40, 478, 520, 14, {200, 202, 208});
    fill(image, 780, 470, 140, 40, {37, 99, 235});
    return std::make_shared<const RgbaImage>(std::move(image));
}

// Shows its picture and keeps nothing of what it is sent.
class StandInPage final : public ui5::PageLink {
public:
    SharedImage latest() const override { return picture_; }
    void send(cdp::WebInput) override {}

private:
    SharedImage picture_ = sign_in_page();
};

class OutputsSession final : public Session {
public:
    OutputsSession(std::unique_ptr<App> app, int mode) : app_(std::move(app)), mode_(mode) {
        std::uint64_t id = 1;
        for (const Layer& layer : app_->config().active_profile_ref().layers)
            id = std::max(id, layer.id + 1);
        page_layer_ = Layer::make_of_kind(NewLayerKind::Web, id);
        page_layer_.name = "Sign-in page";
        std::get<WebLayer>(page_layer_.kind).url = std::string(page_address);
        app_->panels().interact_layer = id;
    }

    void frame(ui::Ctx& ctx) override {
        app_->publisher().preview()->publish(picture_);
        status_backdrop(ctx, "window-outputs", mode_, *app_, {});
        live::show_output_windows(*app_, ctx);
        // The element is in the scene for this step only, so that nothing
        // else sees it and no save writes it.
        std::vector<Layer>& layers = app_->config_mut().active_profile_mut().layers;
        layers.push_back(page_layer_);
        live::show_interact_window(*app_, ctx, [this](const cdp::WebKey&) { return page_; });
        std::erase_if(layers, [this](const Layer& layer) { return layer.id == page_layer_.id; });
    }

    void finish() override { app_->on_exit(); }

private:
    std::unique_ptr<App> app_;
    int mode_;
    Layer page_layer_;
    std::shared_ptr<const RgbaImage> picture_ = test_card_picture();
    std::shared_ptr<ui5::PageLink> page_ = std::make_shared<StandInPage>();
};

} // namespace

const Surface window_outputs_surface{
    .name = "window:outputs",
    .default_size = {640, 360},
    .uses_settings = true,
    .window = gallery_window,
    .start = [](ui::Ctx& ctx, const Look& look) -> std::unique_ptr<Session> {
        return std::make_unique<OutputsSession>(gallery_app(ctx, look), look.theme == "light" ? 1 : 0);
    },
};

} // namespace zevo::ui_shot
