// The main window's whole pass over a clocked App, on a harness whose
// window sits at the screen's corner; the App's clock moves with the
// harness's.
#pragma once

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/tests/clocked_app_fixture.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/window/pass.hpp"

#include <chrono>
#include <memory>
#include <utility>

namespace zevo::window_testing {

class PassFixture : public testing::ClockedAppFixture {
protected:
    void start(ui::Vec2 size = {1600, 1000}) { start_with(clocked_parts(), size); }
    void start_with(AppParts parts, ui::Vec2 size = {1600, 1000}) {
        app = make_app(std::move(parts));
        h = std::make_unique<ui::testing::Harness>(size);
        h->window_state().inner_position = ui::Vec2{0, 0};
        h->window_state().outer_position = ui::Vec2{0, 0};
    }
    void pass(std::chrono::milliseconds step = std::chrono::milliseconds(16)) {
        clock += step;
        h->advance(std::chrono::duration<double>(step).count());
        h->frame([this](ui::Ui& ui) { window::update(*app, ui.ctx()); });
    }

    std::unique_ptr<ui::testing::Harness> h;
};

} // namespace zevo::window_testing
