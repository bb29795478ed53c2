// The first-run tour over a real App for the tour's tests: an empty setup
// as a first start leaves it, the backend and the cameras as a test sets
// them, the hotkey lists the App hands out, what its opener was asked to
// open, and frames of the tour's host.
#pragma once

#include "zevo-app/settings/wizard/tour_window.hpp"

#include "zevo-app/app/tests/app_fixture.hpp"
#include "zevo-app/capture/camera.hpp"
#include "zevo-app/compositor/virtual_camera.hpp"
#include "zevo-app/ui/memory.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/tests/support.hpp"
#include "zevo-core/config/app_config.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zevo::wizard::tour_testing {

// Two cameras that never open, so the worker reports why.
class TwoCameras final : public capture::CameraBackend {
public:
    Result<std::vector<capture::CameraEntry>> devices() override {
        return std::vector<capture::CameraEntry>{{"Front camera", "front"}, {"Desk camera", "desk"}};
    }
    Result<std::unique_ptr<capture::CameraDevice>> open(const std::string&,
                                                        const capture::FormatRequest&) override {
        return fail("the camera is busy");
    }
};

class Tour : public zevo::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // An empty setup, as a first start leaves it.
        config.profiles = {Profile::make("Default")};
        // Starting the remote then saves nothing of its own.
        config.annotate_token = "drawing-token";
        config.remote_port = 0;
        // The tour's choices outlive a tour; every test starts afresh.
        ui::process_memory().remove(go_live_now_key());
        ui::process_memory().remove(start_pick_key());
    }

    AppParts parts() {
        AppParts p = fake_parts();
        p.backend_registered = [this] { return registered; };
        p.backend_state = [this] { return state; };
        p.run_elevated = [this](std::string_view argument) -> Result<void> {
            elevated.emplace_back(argument);
            if (elevate_error)
                return fail(*elevate_error);
            return {};
        };
        p.start_camera = [this](const std::string& name, std::uint64_t) -> Result<VirtualCamera> {
            ++camera_starts;
            return VirtualCamera(name, nullptr);
        };
        p.install_error_path = [this] { return dir.file("zevo-install-error.txt"); };
        p.hotkey_bindings = [this](std::vector<HotkeyBinding> list) { bindings.push_back(std::move(list)); };
        p.open_with_shell = [this](std::string_view target) -> Result<void> {
            if (refuse_opening)
                return fail("no browser");
            opened.emplace_back(target);
            return {};
        };
        if (two_cameras)
            p.cameras = std::make_shared<TwoCameras>();
        return p;
    }

    // Draws until the window has faded in, so the paint log holds its own
    // colours.
    void start(std::optional<TourStep> at = std::nullopt) {
        // Each App its own frame file: a dropped App's render thread may
        // still write to the last one, which looks like another copy
        // publishing.
        env.set("ZEVO_FRAME_PATH", dir.file("frame-" + std::to_string(++apps) + ".bin").string());
        app = make_app(parts());
        if (at)
            app->panels().tour_step = static_cast<std::uint8_t>(*at);
        frames(12);
    }
    // Each frame begins a pass, as the main window's does.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            app->begin_pass();
            h.frame([this](ui::Ui& ui) { show(*app, ui.ctx()); });
        }
    }
    bool click(std::string_view label) {
        const bool clicked = h.click(label);
        frames(2);
        return clicked;
    }
    void press(ui::Key key) {
        h.tap(key);
        frames(2);
    }
    std::optional<TourStep> step() const { return step_of(app->panels().tour_step); }

    bool painted(std::string_view text) const { return ui5::testing::text_call(h.paint(), text) != nullptr; }
    bool painted_containing(std::string_view part) const {
        for (const ui::PaintCall& c : h.paint().calls())
            if (c.kind == ui::PaintKind::Text && c.text.find(part) != std::string::npos)
                return true;
        return false;
    }
    bool has_widget(std::string_view label) const {
        const ui::TreeNode* node = h.find(label);
        return node && node->info;
    }
    const ui::TreeNode* name_field() const {
        for (const ui::TreeNode& n : h.tree())
            if (n.info && n.info->role == ui::WidgetRole::TextField)
                return &n;
        return nullptr;
    }

    ui::testing::Harness h{{1280, 900}};
    std::unique_ptr<App> app;
    bool registered = false;
    backend::BackendState state = backend::BackendState::Current;
    bool two_cameras = false;
    std::vector<std::string> elevated;
    std::optional<std::string> elevate_error;
    int camera_starts = 0;
    int apps = 0;
    // Every binding list the App handed to the hotkey thread, in order.
    std::vector<std::vector<HotkeyBinding>> bindings;
    // What the App's opener was asked to open, in order.
    std::vector<std::string> opened;
    bool refuse_opening = false;
};

} // namespace zevo::wizard::tour_testing
