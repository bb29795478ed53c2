// The camera: the list of the machine's cameras, the camera access layer the
// worker talks to, the pixel conversions of camera frames and the single
// camera worker, which opens the chosen camera, reopens it after failures and
// shows a moving colour pattern while no camera works. The worker runs only
// while something shown uses the camera: its thread starts the first time it
// is wanted, and while it is not wanted it lets the camera go and sleeps.
#pragma once

#include "zevo-app/capture/slots.hpp"
#include "zevo-base/result.hpp"

namespace zevo::threads {
class Reaper;
}

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zevo::capture {

struct CameraEntry {
    std::string name;
    std::string id; // the access layer's identifier, handed back to open the device
};

enum class PixelFormat { Mjpeg, Yuyv, Nv12, Gray, RawRgb, RawBgr };

struct CameraFrame {
    std::vector<std::uint8_t> bytes;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    PixelFormat format = PixelFormat::RawRgb;
};

enum class ResolutionRule {
    Highest,         // the size nearest the target, from below first
    AbsoluteHighest, // the camera's largest size
};

struct FormatRequest {
    ResolutionRule rule = ResolutionRule::Highest;
    std::uint32_t target_width = 0;
    std::uint32_t target_height = 0;
    std::vector<PixelFormat> allowed; // in order of preference
};

struct NegotiatedFormat {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    PixelFormat format = PixelFormat::RawRgb;
    double frame_rate = 0;
};

// One open camera; closed when dropped.
class CameraDevice {
public:
    virtual ~CameraDevice() = default;
    virtual NegotiatedFormat format() const = 0;
    virtual Result<void> start() = 0;
    // Blocks until the camera delivers the next frame.
    virtual Result<CameraFrame> next_frame() = 0;
};

// The camera access layer: what the program asks of the system's cameras.
class CameraBackend {
public:
    virtual ~CameraBackend() = default;
    virtual Result<std::vector<CameraEntry>> devices() = 0;
    virtual Result<std::unique_ptr<CameraDevice>> open(const std::string& id,
                                                       const FormatRequest& request) = 0;
};

// The system's cameras (video capture devices).
std::shared_ptr<CameraBackend> system_backend();

// All cameras but virtual ones of the system; empty when the query fails.
std::vector<CameraEntry> list_cameras(CameraBackend& backend);

// 1920x1080 first (refused when the camera only gives grey there), then the
// largest size the camera has. The error is that of the last attempt.
Result<std::unique_ptr<CameraDevice>> open_camera(CameraBackend& backend, const std::string& id);

// 8-bit RGB of a frame by its pixel format; none when the frame is malformed.
std::optional<std::vector<std::uint8_t>> frame_to_rgb(const CameraFrame& frame);

RgbaImage frame_to_image(std::uint32_t width, std::uint32_t height, const std::vector<std::uint8_t>& rgb);

// The 640x360 pattern shown while no camera works.
RgbaImage test_pattern(float phase);

// A camera may hang in a frame fetch for good, so the worker's thread is
// joined by `reaper`, which must outlive the worker.
class CameraWorker {
public:
    // Starts no thread: that waits until the camera is wanted.
    CameraWorker(std::shared_ptr<CameraBackend> backend, std::vector<CameraEntry> cameras,
                 std::uint32_t selected, threads::Reaper& reaper);
    ~CameraWorker(); // stop(1500 ms)
    CameraWorker(const CameraWorker&) = delete;
    CameraWorker& operator=(const CameraWorker&) = delete;

    const std::shared_ptr<CameraFrameSlot>& frame() const { return frame_; }
    std::optional<std::string> error() const { return error_->read(); }
    // Switches cameras without restarting the thread.
    void select(std::uint32_t position) { selected_->store(position, std::memory_order_seq_cst); }

    // Whether something shown uses the camera's picture. The first time it
    // is, the thread starts; while it is not, the thread closes the camera
    // (so that other programs may have it) and sleeps, and the slot keeps
    // the last picture.
    void set_wanted(bool wanted);
    bool wanted() const { return wanted_->load(); }
    // Whether the thread was ever started (and not stopped).
    bool started() const { return thread_.joinable(); }

    // Asks the thread to end, hands it to the reaper and waits for it at most
    // `timeout`. Returns whether it ended in time; a second call returns at
    // once.
    bool stop(std::chrono::milliseconds timeout);

private:
    void start_thread();

    threads::Reaper& reaper_;
    // Kept for the thread, which is started at the first want.
    std::shared_ptr<CameraBackend> backend_;
    std::vector<CameraEntry> cameras_;
    std::shared_ptr<CameraFrameSlot> frame_;
    std::shared_ptr<ErrorSlot> error_;
    std::shared_ptr<StopFlag> stop_;
    std::shared_ptr<std::atomic<std::uint32_t>> selected_;
    std::shared_ptr<std::atomic<bool>> wanted_;
    bool stopped_ = false;
    std::jthread thread_;
};

// A worker wanted from the start.
std::unique_ptr<CameraWorker> spawn_camera(std::shared_ptr<CameraBackend> backend,
                                           std::vector<CameraEntry> cameras, std::uint32_t selected,
                                           threads::Reaper& reaper);

} // namespace zevo::capture
