// An App for the scene panels' tests: the App tests' fakes on the test's
// own clock, every binding list handed to the hotkey thread kept in order,
// and what the tests read back: the scene names, whether a change was
// saved, whether it left a step to undo.
#pragma once

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/tests/app_fixture.hpp"
#include "zevo-core/config/app_config.hpp"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace zevo::testing {

class SceneAppFixture : public AppFixture {
protected:
    void start() {
        AppParts parts = fake_parts();
        parts.now = [this] { return clock; };
        parts.hotkey_bindings = [this](std::vector<HotkeyBinding> list) {
            bindings.push_back(std::move(list));
        };
        adjust(parts);
        app = make_app(std::move(parts));
    }
    // More fakes for one test suite.
    virtual void adjust(AppParts&) {}

    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const Profile& p : app->config().profiles)
            out.push_back(p.name);
        return out;
    }

    // A change that only a save puts on disk.
    void mark_unsaved() { app->config_mut().device_name = "Unsaved mark"; }
    bool saved() { return on_disk().device_name == "Unsaved mark"; }
    // Whether the last change left a step to undo (undoing it).
    bool undo_present() {
        app->undo();
        return app->status() == "Undone.";
    }

    App::Clock::time_point clock = App::Clock::time_point{} + std::chrono::hours(10);
    std::vector<std::vector<HotkeyBinding>> bindings;
    std::unique_ptr<App> app;
};

} // namespace zevo::testing
