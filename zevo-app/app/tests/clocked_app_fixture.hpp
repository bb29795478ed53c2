// An App past its tour whose clock is the test's own, for the tests that
// drive it frame by frame; the App says goodbye at the end of each test.
#pragma once

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/tests/app_fixture.hpp"

#include <memory>

namespace zevo::testing {

class ClockedAppFixture : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        config.ui.tour_done = true;
    }
    void TearDown() override {
        if (app)
            app->on_exit();
    }

    // The fakes, with the App reading the time from `clock`.
    AppParts clocked_parts() {
        AppParts parts = fake_parts();
        parts.now = [this] { return clock; };
        return parts;
    }

    App::Clock::time_point clock = App::Clock::now();
    std::unique_ptr<App> app;
};

} // namespace zevo::testing
