// Publishing the composed picture as a webcam: creating and starting the
// system camera whose media source is the camera library, retrying while the
// system is still settling, the sentences for its errors, and removal.
#pragma once

#include "zevo-base/result.hpp"
#include "zevo-platform/com.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace zevo {

namespace platform::virtual_camera {
class Camera;
}

// The created camera; dropping it stops and removes it.
class VirtualCamera {
public:
    VirtualCamera(std::string name, std::unique_ptr<platform::virtual_camera::Camera> camera);
    VirtualCamera(VirtualCamera&&) noexcept;
    VirtualCamera& operator=(VirtualCamera&&) noexcept;
    ~VirtualCamera();

    const std::string& name() const { return name_; }

private:
    std::string name_;
    std::unique_ptr<platform::virtual_camera::Camera> camera_;
};

namespace publisher {

inline constexpr const char* camera_source_id = "{9E3C6C4F-2B7A-4E1D-9B0A-5C6D7E8F9A0B}";
inline constexpr const char* settling_marker = "(settling)";

std::string camera_error_text(std::string_view step, com::HResult error);

// One attempt.
Result<VirtualCamera> create_virtual_camera(const std::string& name);

// Tries again after 120, 250, 500 and 900 ms while the error is the settling
// one and the waits stay within the budget.
Result<VirtualCamera> start_virtual_camera(const std::string& name, std::uint64_t budget_ms);

// The same with the attempt and the sleep given (tests).
using CameraAttempt = std::function<Result<VirtualCamera>(const std::string&)>;
using Sleep = std::function<void(std::uint64_t ms)>;
Result<VirtualCamera> start_virtual_camera(const std::string& name, std::uint64_t budget_ms,
                                           const CameraAttempt& attempt, const Sleep& sleep);

} // namespace publisher
} // namespace zevo
