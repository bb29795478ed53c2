/*
 * Creates and starts the system camera, and turns failures into sentences for the user. The retry
 * loop works on those sentences: camera_error_text puts a marker into the settling one, and
 * start_virtual_camera tries again only while it finds that marker. The VirtualCamera that comes
 * out owns the platform camera and ends it when destroyed or assigned over.
 */
#include "zevo-app/compositor/virtual_camera.hpp"

#include "zevo-platform/virtual_camera.hpp"

#include <chrono>
#include <thread>

namespace zevo {

VirtualCamera::VirtualCamera(std::string name, std::unique_ptr<platform::virtual_camera::Camera> camera)
    : name_(std::move(name)), camera_(std::move(camera)) {}
// Leaves the source without a camera, so only one object ever stops and removes it.
VirtualCamera::VirtualCamera(VirtualCamera&&) noexcept = default;
VirtualCamera& VirtualCamera::operator=(VirtualCamera&& other) noexcept {
    // Without this check, assigning a camera to itself would stop and remove it.
    if (this != &other) {
        if (camera_) {
            camera_->stop();
            camera_->remove();
        }
        name_ = std::move(other.name_);
        camera_ = std::move(other.camera_);
    }
    return *this;
}

VirtualCamera::~VirtualCamera() {
    if (camera_) {
        camera_->stop(); // results are ignored: the camera is going either way
        camera_->remove();
    }
}

namespace publisher {

std::string camera_error_text(std::string_view step, com::HResult error) {
    // The codes have their top bit set, so they are compared as unsigned values.
    const auto bits = static_cast<std::uint32_t>(error);
    if (bits == 0x80070001 || bits == 0xC00D36B2) {
        return std::string("The camera is not ready to be published yet ") + settling_marker +
               ". This happens for a moment after the camera has been installed or updated — press Go Live "
               "again in a few seconds.";
    }
    if (bits == 0x80070003) {
        return std::string(step) +
               " failed: the registered camera source was not found. Install the camera in "
               "Settings › Camera & sound.";
    }
    if (bits == 0x80070005)
        return std::string(step) + " failed: the camera's entry in your settings folder could not be "
                                   "written.";
    return std::string(step) + " failed: " + com::hresult_text(error);
}

Result<VirtualCamera> create_virtual_camera(const std::string& name) {
    auto camera = platform::virtual_camera::Camera::create(name, camera_source_id);
    if (!camera)
        return fail(camera_error_text("Creating the camera", camera.error()));
    if (const com::HResult hr = (*camera)->start(); !com::succeeded(hr))
        return fail(camera_error_text("Starting the camera", hr));
    return VirtualCamera(name, std::move(*camera));
}

// Returns the last attempt's result, whether a camera or an error.
Result<VirtualCamera> start_virtual_camera(const std::string& name, std::uint64_t budget_ms,
                                           const CameraAttempt& attempt, const Sleep& sleep) {
    auto result = attempt(name);
    std::uint64_t waited = 0;
    for (const std::uint64_t delay : {120, 250, 500, 900}) {
        if (result || result.error().find(settling_marker) == std::string::npos)
            return result;
        // Adds up the planned waits, not the time the attempts take. The check comes before the
        // sleep, so a wait that would pass the budget is never begun: with 400 ms, 120 and 370
        // pass and 870 returns the error.
        waited += delay;
        if (waited > budget_ms)
            return result;
        sleep(delay);
        result = attempt(name);
    }
    return result;
}

Result<VirtualCamera> start_virtual_camera(const std::string& name, std::uint64_t budget_ms) {
    return start_virtual_camera(name, budget_ms, create_virtual_camera, [](std::uint64_t ms) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    });
}

} // namespace publisher
} // namespace zevo
