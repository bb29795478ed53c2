/*
 * Keeps a slot filled with the latest picture of the selected camera, drawing a moving test
 * pattern whenever no frame can be had. One thread does the opening, fetching and converting; its
 * owner steers it through shared flags for the selection, the demand and the stop, and reads
 * pictures and error texts from shared slots. The thread holds its own references to all of these,
 * so it can outlast the worker object if a fetch hangs. It starts when the camera is first wanted,
 * sleeps while it is not, and cannot be started again once stopped.
 */
#include "zevo-app/capture/camera.hpp"

#include "zevo-app/shell/threads.hpp"

#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <future>
#include <limits>

namespace zevo::capture {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::uint8_t clamp_byte(int value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

// ITU-R BT.601 studio range, integer form.
void yuv_to_rgb(int y, int u, int v, std::uint8_t* out) {
    // Luma runs from 16 to 235 and chroma is centred on 128. The factors are scaled by 256, and
    // adding 128 before the shift rounds. White (235, 128, 128) gives (298 * 219 + 128) >> 8 =
    // 255; luma below 16 goes negative and is clamped to 0.
    const int c = y - 16, d = u - 128, e = v - 128;
    out[0] = clamp_byte((298 * c + 409 * e + 128) >> 8);
    out[1] = clamp_byte((298 * c - 100 * d - 208 * e + 128) >> 8);
    out[2] = clamp_byte((298 * c + 516 * d + 128) >> 8);
}

// Lets the decoder handle be released on every way out of `decode_mjpeg`.
struct JpegFree {
    void operator()(void* handle) const { tjDestroy(handle); }
};

std::optional<std::vector<std::uint8_t>> decode_mjpeg(const CameraFrame& frame) {
    std::unique_ptr<void, JpegFree> handle(tjInitDecompress());
    if (!handle || frame.bytes.empty())
        return std::nullopt;
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    auto* data = const_cast<unsigned char*>(frame.bytes.data());
    const auto size = static_cast<unsigned long>(frame.bytes.size());
    if (tjDecompressHeader3(handle.get(), data, size, &width, &height, &subsampling, &colourspace) != 0)
        return std::nullopt;
    // A picture of another size than the frame claims would not fit its slot.
    if (static_cast<std::uint32_t>(width) != frame.width ||
        static_cast<std::uint32_t>(height) != frame.height)
        return std::nullopt;
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    // The 0 after the width is the row pitch and means rows without padding, which the buffer of
    // width * height * 3 bytes relies on.
    if (tjDecompress2(handle.get(), data, size, rgb.data(), width, 0, height, TJPF_RGB, 0) != 0)
        return std::nullopt;
    return rgb;
}

// Stands for "no camera tried yet": it differs from any real list position, so the next turn opens
// the selected camera at once.
constexpr std::uint32_t no_position = std::numeric_limits<std::uint32_t>::max();

// Each turn sleeps if nothing wants the camera, opens or reopens it if needed, and then stores
// exactly one picture, from the camera or the test pattern. The camera belongs to this function
// alone and is closed when the loop ends.
void camera_loop(std::shared_ptr<CameraBackend> backend, std::vector<CameraEntry> cameras,
                 std::shared_ptr<CameraFrameSlot> frame, std::shared_ptr<ErrorSlot> error,
                 std::shared_ptr<StopFlag> stop, std::shared_ptr<std::atomic<std::uint32_t>> selected,
                 std::shared_ptr<std::atomic<bool>> wanted) {
    std::unique_ptr<CameraDevice> camera;
    std::uint32_t tried = no_position;
    auto next_attempt = Clock::now();
    float phase = 0.0f;

    while (!stop->requested()) {
        if (!wanted->load()) {
            // Nothing shown uses it: the camera goes and the thread sleeps;
            // wanted again, it opens the camera at once.
            camera.reset();
            tried = no_position;
            // `set_wanted` changes the flag before it wakes the thread, so the condition sees the
            // new value. Going round again then checks for a stop before anything is opened.
            stop->sleep_until([&] { return wanted->load(); });
            continue;
        }
        // Read once a turn, so a selection that changes during a slow opening is picked up whole
        // on the next turn.
        const std::uint32_t i = selected->load();
        bool reopen = true;
        // A new selection is opened at once, while a camera that failed is tried again only after
        // the wait. If the opening fails at 0 s, the next try comes at about 2 s, but choosing
        // another camera at 1 s does not wait.
        if (i == tried) {
            if (camera)
                reopen = false;
            else if (Clock::now() < next_attempt)
                reopen = false;
        }
        if (reopen) {
            // Set before the opening, so the time the opening takes counts towards the two
            // seconds.
            next_attempt = Clock::now() + 2s;
            std::unique_ptr<CameraDevice> opened;
            // A position past the end of the list opens nothing and sets no error; the test
            // pattern shows instead.
            if (i < cameras.size()) {
                auto result = open_camera(*backend, cameras[i].id);
                if (result) {
                    error->clear();
                    opened = std::move(*result);
                } else {
                    error->set(
                        "Could not open \"" + cameras[i].name +
                        "\" \u2014 it is probably in use by another app (browser tab, Zoom, Teams). Close "
                        "that app; this will reconnect automatically. [" +
                        result.error() + "]");
                }
            }
            // The new camera is opened before the old one is let go.
            camera = std::move(opened);
            // Recorded after a failure too; otherwise every turn would count as a new selection
            // and skip the wait.
            tried = i;
        }

        std::optional<RgbaImage> picture;
        if (camera) {
            if (auto fetched = camera->next_frame()) {
                // For several formats the converted size follows from the bytes alone, so it is
                // compared with the stated width and height here. A frame that is too short is
                // dropped rather than shown in part.
                if (auto rgb = frame_to_rgb(*fetched);
                    rgb && rgb->size() >= std::size_t{fetched->width} * fetched->height * 3)
                    picture = frame_to_image(fetched->width, fetched->height, *rgb);
            }
        }
        if (!picture) {
            // A frame that cannot be converted counts as a missing one. Only a camera that was
            // open sets this message, so the reason of a failed opening stays in place while the
            // pattern runs.
            if (camera) {
                camera.reset();
                error->set("Camera stopped delivering frames; retrying\u2026");
            }
            // The red wave of the pattern repeats after about 314 turns (6.28 / 0.02), roughly ten
            // seconds at 33 ms a turn.
            phase += 0.02f;
            picture = test_pattern(phase);
        }
        frame->store(std::move(*picture));
        // The pause comes on top of the fetching and converting, so the rate stays below about 30
        // pictures a second.
        sleep_unless_stopped(*stop, 33'000'000ns);
    }
}

} // namespace

// Leaves out devices by a part of their name. A backend that cannot list its devices gives an
// empty list, the same as having none.
std::vector<CameraEntry> list_cameras(CameraBackend& backend) {
    auto devices = backend.devices();
    if (!devices)
        return {};
    std::vector<CameraEntry> out;
    for (auto& entry : *devices)
        if (entry.name.find("Windows Virtual Camera") == std::string::npos)
            out.push_back(std::move(entry));
    return out;
}

// Tries for a format near 1920 x 1080 first and then for whatever the camera has at its highest.
// The device returned is already started; if both attempts fail, the error is that of the second.
Result<std::unique_ptr<CameraDevice>> open_camera(CameraBackend& backend, const std::string& id) {
    const std::vector<PixelFormat> allowed = {PixelFormat::Mjpeg, PixelFormat::Yuyv, PixelFormat::Nv12,
                                              PixelFormat::RawRgb, PixelFormat::RawBgr};
    const FormatRequest attempts[] = {
        {ResolutionRule::Highest, 1920, 1080, allowed},
        {ResolutionRule::AbsoluteHighest, 0, 0, allowed},
    };
    std::string last_error;
    for (std::size_t n = 0; n < std::size(attempts); ++n) {
        auto device = backend.open(id, attempts[n]);
        if (!device) {
            last_error = device.error();
            continue;
        }
        // Grey is refused only in the first attempt, so a camera that has nothing else can still
        // be opened by the second.
        if (n == 0 && (*device)->format().format == PixelFormat::Gray) {
            last_error = "the camera gives only grey pictures at 1920x1080";
            continue;
        }
        if (auto started = (*device)->start(); !started) {
            last_error = started.error();
            continue;
        }
        return std::move(*device);
    }
    return fail(last_error);
}

// Gives packed RGB, three bytes a pixel, or none when the bytes do not suit the format. Only MJPEG
// and NV12 are checked against the stated width and height; for the others the caller must compare
// the size of the result.
std::optional<std::vector<std::uint8_t>> frame_to_rgb(const CameraFrame& frame) {
    const std::size_t w = frame.width, h = frame.height;
    const std::size_t pixels = w * h;
    const auto& in = frame.bytes;
    switch (frame.format) {
    case PixelFormat::Mjpeg:
        return decode_mjpeg(frame);
    case PixelFormat::Yuyv: {
        // Four bytes hold two pixels, each with its own luma and both sharing one chroma pair. A
        // 640 x 480 frame of 614400 bytes therefore becomes 921600 bytes of RGB.
        if (in.size() % 4 != 0)
            return std::nullopt;
        std::vector<std::uint8_t> rgb(in.size() / 4 * 6);
        for (std::size_t g = 0, o = 0; g + 3 < in.size(); g += 4, o += 6) {
            yuv_to_rgb(in[g], in[g + 1], in[g + 3], &rgb[o]);
            yuv_to_rgb(in[g + 2], in[g + 1], in[g + 3], &rgb[o + 3]);
        }
        return rgb;
    }
    case PixelFormat::Nv12: {
        // The luma plane is followed by chroma pairs, one for each 2 x 2 block, so both sides must
        // be even. A 4 x 2 frame has 8 + 4 = 12 bytes, and its pixel (3, 1) takes the pair at
        // chroma offset 0 * 4 + 1 * 2 = 2.
        if (w % 2 != 0 || h % 2 != 0 || in.size() != pixels * 3 / 2)
            return std::nullopt;
        std::vector<std::uint8_t> rgb(pixels * 3);
        const std::uint8_t* chroma = in.data() + pixels;
        for (std::size_t y = 0; y < h; ++y)
            for (std::size_t x = 0; x < w; ++x) {
                const std::uint8_t* uv = chroma + (y / 2) * w + (x / 2) * 2;
                yuv_to_rgb(in[y * w + x], uv[0], uv[1], &rgb[(y * w + x) * 3]);
            }
        return rgb;
    }
    case PixelFormat::Gray: {
        std::vector<std::uint8_t> rgb(in.size() * 3);
        for (std::size_t i = 0; i < in.size(); ++i)
            rgb[i * 3] = rgb[i * 3 + 1] = rgb[i * 3 + 2] = in[i];
        return rgb;
    }
    case PixelFormat::RawRgb:
        return in;
    case PixelFormat::RawBgr: {
        std::vector<std::uint8_t> rgb = in;
        // Swaps red and blue in place; one or two bytes left over at the end stay as they are.
        for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
            std::swap(rgb[i], rgb[i + 2]);
        return rgb;
    }
    }
    return std::nullopt;
}

RgbaImage frame_to_image(std::uint32_t width, std::uint32_t height, const std::vector<std::uint8_t>& rgb) {
    RgbaImage out = RgbaImage::make(width, height);
    const std::size_t pixels = std::size_t{width} * height;
    // Ends at whichever runs out first, the picture or the input, so short input is not read past
    // its end.
    for (std::size_t i = 0; i < pixels && i * 3 + 2 < rgb.size(); ++i) {
        out.pixels[i * 4] = rgb[i * 3];
        out.pixels[i * 4 + 1] = rgb[i * 3 + 1];
        out.pixels[i * 4 + 2] = rgb[i * 3 + 2];
        out.pixels[i * 4 + 3] = 255;
    }
    return out;
}

RgbaImage test_pattern(float phase) {
    constexpr std::uint32_t width = 640, height = 360;
    constexpr float two_pi = 6.2831855f;
    // Maps a sine of -1..1 to 1..255, with 0 at 128.
    auto s = [](float v) { return static_cast<std::uint8_t>(std::clamp(v * 127.0f + 128.0f, 0.0f, 255.0f)); };
    RgbaImage out = RgbaImage::make(width, height);
    for (std::uint32_t y = 0; y < height; ++y) {
        const float v = static_cast<float>(y) / 360.0f;
        for (std::uint32_t x = 0; x < width; ++x) {
            const float u = static_cast<float>(x) / 640.0f;
            std::uint8_t* px = out.pixel(x, y);
            px[0] = s(std::sin(two_pi * u + phase));
            px[1] = s(std::sin(two_pi * v + 1.3f * phase));
            px[2] = s(std::sin(two_pi * (u + v) + 0.7f * phase));
            px[3] = 255;
        }
    }
    return out;
}

// Starts no thread and opens no camera; that waits for the first `set_wanted(true)`.
CameraWorker::CameraWorker(std::shared_ptr<CameraBackend> backend, std::vector<CameraEntry> cameras,
                           std::uint32_t selected, threads::Reaper& reaper)
    : reaper_(reaper), backend_(std::move(backend)), cameras_(std::move(cameras)),
      frame_(std::make_shared<CameraFrameSlot>()), error_(std::make_shared<ErrorSlot>()),
      stop_(std::make_shared<StopFlag>()), selected_(std::make_shared<std::atomic<std::uint32_t>>(selected)),
      wanted_(std::make_shared<std::atomic<bool>>(false)) {}

void CameraWorker::start_thread() {
    // The thread captures copies of the shared pointers and of the list, not `this`, so it stays
    // valid after the worker is gone. It ignores the stop token it is handed and ends on the stop
    // flag alone.
    thread_ = threads::spawn_named("camera",
                                   [backend = backend_, cameras = cameras_, frame = frame_, error = error_,
                                    stop = stop_, selected = selected_, wanted = wanted_](std::stop_token) {
                                       camera_loop(backend, cameras, frame, error, stop, selected, wanted);
                                   });
    if (!thread_.joinable())
        error_->set("could not start thread camera");
}

void CameraWorker::set_wanted(bool wanted) {
    // Only a change has an effect, so calling this repeatedly with the same value is cheap.
    if (wanted_->exchange(wanted) == wanted)
        return;
    // Once the thread runs, a change only wakes it to look at the flag again. If starting it
    // failed, switching off and on tries once more.
    if (wanted && !thread_.joinable() && !stopped_)
        start_thread();
    else
        stop_->wake();
}

CameraWorker::~CameraWorker() {
    // Destruction waits at most this long for a hung camera.
    stop(1500ms);
}

bool CameraWorker::stop(std::chrono::milliseconds timeout) {
    // Set first, so that no later `set_wanted` starts a thread again.
    stopped_ = true;
    stop_->request();
    if (!thread_.joinable())
        return true;
    // The camera may be stuck in a frame fetch: the reaper joins it, so that
    // this call can give up after `timeout`.
    auto joined = reaper_.take("camera", std::move(thread_));
    // False means the thread was still running at the timeout; the reaper then holds it until it
    // ends.
    return joined.wait_for(timeout) == std::future_status::ready;
}

std::unique_ptr<CameraWorker> spawn_camera(std::shared_ptr<CameraBackend> backend,
                                           std::vector<CameraEntry> cameras, std::uint32_t selected,
                                           threads::Reaper& reaper) {
    auto worker = std::make_unique<CameraWorker>(std::move(backend), std::move(cameras), selected, reaper);
    worker->set_wanted(true);
    return worker;
}

} // namespace zevo::capture
