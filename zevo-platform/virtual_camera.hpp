// The webcam that other programs can open. The system side creates a camera
// for a registered media-source class (with the name programs list it by),
// starts, stops and removes it. The opening side is what happens when a
// program opens the camera: the registered library is loaded, its class
// factory makes the activation object, the media source is activated and
// started, and timed I420 samples are pulled from its stream. While a started
// camera finds a v4l2loopback device, it feeds that device from the opening
// side, so that ordinary Linux programs see the picture; without one nothing
// is pulled.
#pragma once

#include "zevo-base/result.hpp"
#include "zevo-platform/com.hpp"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zevo::platform::virtual_camera {

// The library registered for a class: the machine scope first, then the user's.
std::optional<std::filesystem::path> find_class_server(const com::Guid& clsid);

// The first video device whose driver is v4l2loopback.
std::optional<std::filesystem::path> find_loopback_device();

struct Sample {
    std::int64_t time = 0;     // 100 ns units of the system clock
    std::int64_t duration = 0; // 100 ns units
    // The sample's own memory, read in place: valid while `memory` is held.
    std::span<const std::uint8_t> bytes;
    std::shared_ptr<const void> memory;
};

// A camera as an opening program holds it.
class OpenedCamera {
public:
    static Result<std::unique_ptr<OpenedCamera>> open(const com::Guid& clsid);
    // Asks the stream for one sample and waits for it (the stream sets the pace).
    Result<Sample> next_sample();
    ~OpenedCamera();

    struct Parts;
    explicit OpenedCamera(std::unique_ptr<Parts> parts);

private:
    std::unique_ptr<Parts> parts_;
};

// A camera created on the system.
class Camera {
public:
    // Fails with 0x80070003 when no library is registered for the class, and
    // with 0x80070005 when the camera cannot be recorded.
    static std::expected<std::unique_ptr<Camera>, com::HResult> create(const std::string& friendly_name,
                                                                       const std::string& source_id);
    com::HResult start();
    com::HResult stop();
    com::HResult remove();
    ~Camera();

    struct Feeder;
    Camera(std::string name, com::Guid clsid);

private:
    std::string name_;
    com::Guid clsid_;
    std::unique_ptr<Feeder> feeder_;
};

} // namespace zevo::platform::virtual_camera
