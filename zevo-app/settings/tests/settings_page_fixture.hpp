// The fixture of the settings pages' tests on an App and the harness.
#pragma once

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/tests/app_fixture.hpp"
#include "zevo-app/compositor/publisher.hpp"
#include "zevo-app/settings/settings_window.hpp"
#include "zevo-app/settings/tests/save_counter.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-core/config/app_config.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string_view>

namespace zevo::testing {

// The settings window of an App in Expert mode on the harness, the App's
// clock standing still unless a test moves it, and the settings file's
// writes counted.
class SettingsPageFixture : public AppFixture {
protected:
    SettingsPageFixture() = default;
    explicit SettingsPageFixture(ui::Vec2 size) : h(size) {}

    void SetUp() override {
        AppFixture::SetUp();
        config.ui.mode = "expert";
        config.ui.tour_done = true;
    }
    void TearDown() override {
        if (app)
            app->on_exit();
    }

    void start(AppParts parts) {
        parts.now = [this] { return clock; };
        app = make_app(std::move(parts));
        saves = std::make_unique<SaveCounter>(dir.file("Zevox2"));
        ASSERT_TRUE(saves->works());
    }
    void start() { start(fake_parts()); }
    void open(SettingsPage page = SettingsPage::Scene) {
        app->panels().settings_page = page;
        app->panels().settings_open = true;
        frames(3);
        saves->take();
    }

    // One pass of the main window: it begins, the App updates, the
    // settings draw.
    void frame() {
        app->begin_pass();
        h.frame([this](ui::Ui& ui) {
            UpdateInputs in;
            in.now = clock;
            app->update(in);
            settings::show(*app, ui.ctx());
        });
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    void click(std::string_view label) {
        ASSERT_TRUE(h.click(label)) << label;
        frames(2);
    }
    // The page scrolled by `lines` wheel lines (50 points each) towards its end.
    void scroll_down(float lines) {
        h.move_to({760, 500});
        h.scroll({0, -lines});
        frames(3);
    }
    // The page's first text field.
    const ui::TreeNode* name_field() const {
        for (const ui::TreeNode& n : h.tree())
            if (n.info && n.info->role == ui::WidgetRole::TextField)
                return &n;
        return nullptr;
    }

    const Profile& scene() const { return app->config().active_profile_ref(); }
    const Profile& published() const { return app->publisher().scene_runtime()->profile; }

    ui::testing::Harness h{{1280, 900}};
    App::Clock::time_point clock = App::Clock::time_point{} + std::chrono::hours(1);
    std::unique_ptr<App> app;
    std::unique_ptr<SaveCounter> saves;
};

} // namespace zevo::testing
