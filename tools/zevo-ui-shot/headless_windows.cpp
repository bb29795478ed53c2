/*
 * Runs the user interface on the test harness, with no real windows and no pixels. Each pass moves
 * the harness clock, runs the frame and then applies what the frame asked of the main window, so
 * the new window state is there for the next pass. An empty id means the main window, and other
 * ids are looked up among the harness's viewports.
 */
#include "tools/zevo-ui-shot/headless_windows.hpp"

#include "zevo-app/ui/testing/harness.hpp"

#include <algorithm>
#include <chrono>

namespace zevo::ui_shot {

namespace {

using Clock = std::chrono::steady_clock;

class HeadlessWindows final : public Windows {
public:
    explicit HeadlessWindows(const ui::MainWindowSetup& setup)
        : harness_(setup.inner_size), main_(&harness_.ctx()), title_(setup.title), min_size_(setup.min_size) {
        // The checks read the tree; nobody reads a paint log.
        harness_.ctx().set_record_paint(false);
    }

    ui::Ctx& ctx() override { return harness_.ctx(); }

    // Gives null for an id that has no viewport at the moment, so callers must check the result.
    ui::Ctx* window_ctx(std::string_view id) const override {
        if (id.empty())
            return main_;
        ui::testing::HeadlessViewport* viewport = harness_.viewport(id);
        return viewport != nullptr ? &viewport->ctx() : nullptr;
    }

    std::vector<std::string> viewport_ids() const override {
        std::vector<std::string> ids;
        for (const ui::testing::HeadlessViewport* viewport : harness_.viewports())
            ids.push_back(viewport->id());
        return ids;
    }

    std::string title(std::string_view id) const override {
        if (id.empty())
            return title_;
        const ui::testing::HeadlessViewport* viewport = harness_.viewport(id);
        return viewport != nullptr ? viewport->setup().title : std::string();
    }

    void poll() override {}

    void pass(const Frame& frame) override {
        const Clock::time_point now = Clock::now();
        // A fixed step replaces the measured time, which makes a run independent of the machine's
        // speed. Otherwise the clock moves by the real seconds since the previous pass.
        harness_.advance(fixed_step_.value_or(std::chrono::duration<double>(now - last_pass_).count()));
        // Updated under a fixed step too, so going back to real time does not add the whole
        // stretch in between at once.
        last_pass_ = now;
        harness_.pass(frame);
        apply(harness_.window_requests());
    }

    void set_fixed_step(std::optional<double> seconds) override { fixed_step_ = seconds; }
    const RgbaImage* pixels(std::string_view) const override { return nullptr; }

private:
    // What the frame asked of the main window, as a window manager grants it.
    void apply(const ui::WindowRequests& asked) {
        ui::WindowState& state = harness_.window_state();
        // Each side is raised to its minimum separately: a request for 300x900 with a minimum of
        // 400x300 gives 400x900.
        if (asked.inner_size)
            state.inner_size = {std::max(asked.inner_size->x, min_size_.x),
                                std::max(asked.inner_size->y, min_size_.y)};
        if (asked.close)
            state.close_requested = true;
        // Checked after the close request, so a frame that asks for both keeps the window open.
        if (asked.cancel_close)
            state.close_requested = false;
        if (asked.maximized)
            state.maximized = *asked.maximized;
        if (asked.minimized)
            state.minimized = *asked.minimized;
        // Comes last, so a restore overrides a maximize or minimize asked for in the same frame.
        if (asked.restore) {
            state.maximized = false;
            state.minimized = false;
        }
    }

    // Declared before main_, because members are initialised in this order and main_ points into
    // the harness.
    ui::testing::Harness harness_;
    ui::Ctx* main_;
    std::string title_;
    ui::Vec2 min_size_;
    std::optional<double> fixed_step_;
    // Starts at construction, so the first measured pass covers the time since the windows were
    // opened.
    Clock::time_point last_pass_ = Clock::now();
};

} // namespace

Result<std::unique_ptr<Windows>> open_headless_windows(const ui::MainWindowSetup& setup) {
    return std::make_unique<HeadlessWindows>(setup);
}

} // namespace zevo::ui_shot
