/*
 * Fills an AppParts with callbacks that answer at once with fixed values, so that an App made from
 * it runs its normal code paths; a test may replace single members of the result before it makes
 * the App.
 */
#include "zevo-app/app/testing/fake_parts.hpp"

#include "zevo-app/capture/camera.hpp"
#include "zevo-app/capture/web.hpp"
#include "zevo-app/compositor/virtual_camera.hpp"
#include "zevo-platform/virtual_camera.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zevo::testing {

namespace {

class NoCameras final : public capture::CameraBackend {
public:
    Result<std::vector<capture::CameraEntry>> devices() override {
        return std::vector<capture::CameraEntry>{};
    }
    Result<std::unique_ptr<capture::CameraDevice>> open(const std::string&,
                                                        const capture::FormatRequest&) override {
        // devices() lists nothing, so only a caller that asks by name gets here, and it receives
        // an error instead of a null device.
        return fail("no camera");
    }
};

} // namespace

AppParts fake_parts(const std::filesystem::path& recording_folder) {
    AppParts p;
    p.cameras = std::make_shared<NoCameras>();
    p.backend_registered = [] { return false; };
    p.start_camera = [](const std::string& name, std::uint64_t) -> Result<VirtualCamera> {
        return VirtualCamera(name, nullptr);
    };
    p.mic_muted = []() -> Result<bool> { return false; };
    p.set_mic_muted = [](bool) -> Result<void> { return {}; };
    // The folder is copied into the closure as a string, so the callback does not depend on the
    // caller's path object.
    p.recording_folder = [folder = recording_folder.string()] { return folder; };
    p.exit_watchdog = false;
    // A page without a browser to show it: it tells so and starts nothing.
    p.start_web_page = [](const cdp::WebKey& key) { return cdp::spawn_webview(key, {}); };
    p.remote_limits.loopback_only = true;
    // No real dialog ever blocks a test run: every one is cancelled.
    p.file_dialog = [](const platform::FileDialogRequest&) -> platform::FileDialogAnswer {
        // A value holding an empty optional: the dialog worked and was cancelled. A failure would
        // be an error in the outer result.
        return std::optional<std::string>{};
    };
    return p;
}

} // namespace zevo::testing
