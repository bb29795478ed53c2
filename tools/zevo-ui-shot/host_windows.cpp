/*
 * Opens a display, then the window host, and hands both back as one Windows object. From then on
 * the calls go straight through to the host, while the display is merely held so that it lasts as
 * long as the windows do.
 */
#include "tools/zevo-ui-shot/display.hpp"
#include "tools/zevo-ui-shot/windows.hpp"

#include <optional>
#include <utility>

namespace zevo::ui_shot {

namespace {

// The program's own window host, keeping what each window drew.
class HostWindows final : public Windows {
public:
    HostWindows(Display display, std::unique_ptr<ui::Host> host)
        : display_(std::move(display)), host_(std::move(host)) {
        // Set before the first pass, as pixels() is asked for after frames are drawn.
        host_->set_keep_pixels(true);
    }
    // The windows close before their display goes.
    ~HostWindows() override { host_.reset(); }

    ui::Ctx& ctx() override { return host_->ctx(); }
    ui::Ctx* window_ctx(std::string_view id) const override { return host_->window_ctx(id); }
    std::vector<std::string> viewport_ids() const override { return host_->viewport_ids(); }
    std::string title(std::string_view id) const override { return host_->title(id); }
    void poll() override { host_->poll(); }
    void pass(const Frame& frame) override { host_->pass(frame); }
    void set_fixed_step(std::optional<double> seconds) override { host_->set_fixed_step(seconds); }
    const RgbaImage* pixels(std::string_view id) const override { return host_->pixels(id); }

private:
    // Declared before host_, so it is built first and destroyed last.
    Display display_;
    std::unique_ptr<ui::Host> host_;
};

} // namespace

Result<std::unique_ptr<Windows>> open_host_windows(const ui::MainWindowSetup& setup) {
    auto display = Display::open();
    if (!display)
        return std::unexpected(display.error());
    // Opened second; if this fails, the return destroys the display opened above.
    auto host = ui::Host::open(setup);
    if (!host)
        return std::unexpected(host.error());
    return std::make_unique<HostWindows>(std::move(*display), std::move(*host));
}

} // namespace zevo::ui_shot
