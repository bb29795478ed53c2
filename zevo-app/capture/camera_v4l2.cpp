// The system's cameras through Video4Linux2: every /dev/video* node that
// captures video, opened with memory-mapped streaming buffers.
#include "zevo-app/capture/camera.hpp"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <tuple>

namespace zevo::capture {
namespace {

// Repeats a call that a signal interrupted, so callers see only real outcomes. After -1, errno
// still belongs to the last attempt.
int xioctl(int fd, unsigned long request, void* argument) {
    int rc;
    do {
        rc = ioctl(fd, request, argument);
    } while (rc == -1 && errno == EINTR);
    return rc;
}

// Reads errno, so it has to run before any other system call can change it. In a return statement
// that holds: the text is built before local guards close their descriptors.
std::string system_text(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// Used twice: to drop formats the program cannot read while enumerating, and to check what the
// driver finally settled on. Both JPEG codes map to Mjpeg, so they share one rank in
// choose_format.
std::optional<PixelFormat> from_fourcc(std::uint32_t fourcc) {
    switch (fourcc) {
    case V4L2_PIX_FMT_MJPEG:
    case V4L2_PIX_FMT_JPEG:
        return PixelFormat::Mjpeg;
    case V4L2_PIX_FMT_YUYV:
        return PixelFormat::Yuyv;
    case V4L2_PIX_FMT_NV12:
        return PixelFormat::Nv12;
    case V4L2_PIX_FMT_GREY:
        return PixelFormat::Gray;
    case V4L2_PIX_FMT_RGB24:
        return PixelFormat::RawRgb;
    case V4L2_PIX_FMT_BGR24:
        return PixelFormat::RawBgr;
    default:
        return std::nullopt;
    }
}

// Owns one descriptor; -1 means it owns nothing, which is also how ownership is given up. Copying
// is deleted because two owners would close the same number twice.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd() {
        if (fd >= 0)
            ::close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
};

// Also fills `caps` for the caller, which takes the camera's name from it.
bool captures_video(int fd, v4l2_capability& caps) {
    if (xioctl(fd, VIDIOC_QUERYCAP, &caps) != 0)
        return false;
    // `capabilities` covers the whole device, `device_caps` just the opened node. One camera may
    // have several nodes, some without video capture, so the node's own flags decide whenever the
    // driver reports them.
    const std::uint32_t device_caps =
        (caps.capabilities & V4L2_CAP_DEVICE_CAPS) ? caps.device_caps : caps.capabilities;
    return (device_caps & V4L2_CAP_VIDEO_CAPTURE) && (device_caps & V4L2_CAP_STREAMING);
}

// Keeps the driver's own code rather than a PixelFormat, because VIDIOC_S_FMT needs exactly the
// code that was enumerated.
struct Choice {
    std::uint32_t fourcc = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Ranks sizes by the request's rule; among equal sizes the earlier allowed format wins.
std::optional<Choice> choose_format(int fd, const FormatRequest& request) {
    std::optional<Choice> best;
    std::optional<std::size_t> best_rank;
    // Tuples compare the first member first, so any size that fits beats any that does not. With a
    // 1920x1080 target, 1280x720 scores {1, 921600} and 1920x1080 scores {1, 2073600}, which wins.
    // If only 2560x1440 and 3840x2160 exist, both get 0 and subtracting the area from the maximum
    // puts the smaller one ahead. The area is computed in 64 bits so that large sizes cannot
    // overflow.
    auto score = [&](const Choice& c) -> std::tuple<int, std::uint64_t> {
        const std::uint64_t area = std::uint64_t{c.width} * c.height;
        if (request.rule == ResolutionRule::AbsoluteHighest)
            return {0, area};
        if (c.width <= request.target_width && c.height <= request.target_height)
            return {1, area};                                         // fits: the largest that fits
        return {0, std::numeric_limits<std::uint64_t>::max() - area}; // else the smallest above it
    };
    v4l2_fmtdesc desc{};
    desc.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    // The driver rejects the first index past its last format, which ends the loop; the size loop
    // below ends the same way. A format that lists no sizes therefore adds no candidate.
    for (desc.index = 0; xioctl(fd, VIDIOC_ENUM_FMT, &desc) == 0; ++desc.index) {
        const auto format = from_fourcc(desc.pixelformat);
        if (!format)
            continue;
        const auto allowed = std::find(request.allowed.begin(), request.allowed.end(), *format);
        if (allowed == request.allowed.end())
            continue;
        // Position in the caller's preference list, 0 being the most wanted.
        const auto rank = static_cast<std::size_t>(allowed - request.allowed.begin());
        v4l2_frmsizeenum size{};
        size.pixel_format = desc.pixelformat;
        for (size.index = 0; xioctl(fd, VIDIOC_ENUM_FRAMESIZES, &size) == 0; ++size.index) {
            Choice c{desc.pixelformat, 0, 0};
            if (size.type == V4L2_FRMSIZE_TYPE_DISCRETE) {
                c.width = size.discrete.width;
                c.height = size.discrete.height;
            } else {
                // A stepwise or continuous entry describes a range. Its maximum serves
                // AbsoluteHighest, while Highest takes the target, each side clamped on its own:
                // widths 160 to 1280 with target 1920 give 1280. The result may fall between two
                // steps; VIDIOC_S_FMT lets the driver adjust it.
                c.width = size.stepwise.max_width;
                c.height = size.stepwise.max_height;
                if (request.rule == ResolutionRule::Highest) {
                    c.width =
                        std::clamp(request.target_width, size.stepwise.min_width, size.stepwise.max_width);
                    c.height =
                        std::clamp(request.target_height, size.stepwise.min_height, size.stepwise.max_height);
                }
            }
            // Rank breaks ties in size and nothing more: a larger fitting size in a less preferred
            // format still wins. `best_rank` is set together with `best`, so it holds a value
            // whenever it is read here.
            if (!best || score(c) > score(*best) || (score(c) == score(*best) && rank < *best_rank)) {
                best = c;
                best_rank = rank;
            }
            // A range is reported as a single entry, so there is no further index to ask for.
            if (size.type != V4L2_FRMSIZE_TYPE_DISCRETE)
                break;
        }
    }
    return best;
}

// Takes over the descriptor. start() maps and queues the buffers, and each next_frame() borrows
// one, copies it out and queues it again.
class V4l2Device final : public CameraDevice {
public:
    V4l2Device(int fd, NegotiatedFormat format) : fd_(fd), format_(format) {}
    // Streaming stops before the buffers are unmapped, and the descriptor closes last, when `fd_`
    // is destroyed after this body. This also cleans up after a start() that failed halfway, since
    // `buffers_` lists just the mappings that succeeded.
    ~V4l2Device() override {
        if (streaming_) {
            v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            xioctl(fd_.fd, VIDIOC_STREAMOFF, &type);
        }
        for (auto& b : buffers_)
            munmap(b.first, b.second);
    }

    NegotiatedFormat format() const override { return format_; }

    // Meant to be called once per device: `buffers_` is appended to, and next_frame() relies on
    // position i there being the driver's buffer i.
    Result<void> start() override {
        v4l2_requestbuffers request{};
        // Four is a wish; the driver writes back the count it granted, and the loop below uses
        // that.
        request.count = 4;
        request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        request.memory = V4L2_MEMORY_MMAP;
        if (xioctl(fd_.fd, VIDIOC_REQBUFS, &request) != 0 || request.count == 0)
            return fail(system_text("request buffers"));
        for (std::uint32_t i = 0; i < request.count; ++i) {
            v4l2_buffer buffer{};
            buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            buffer.memory = V4L2_MEMORY_MMAP;
            buffer.index = i;
            if (xioctl(fd_.fd, VIDIOC_QUERYBUF, &buffer) != 0)
                return fail(system_text("query buffer"));
            void* address =
                mmap(nullptr, buffer.length, PROT_READ | PROT_WRITE, MAP_SHARED, fd_.fd, buffer.m.offset);
            if (address == MAP_FAILED)
                return fail(system_text("map buffer"));
            buffers_.emplace_back(address, buffer.length);
            // Buffers are queued before streaming starts, so the driver has somewhere to put the
            // first frames.
            if (xioctl(fd_.fd, VIDIOC_QBUF, &buffer) != 0)
                return fail(system_text("queue buffer"));
        }
        v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        if (xioctl(fd_.fd, VIDIOC_STREAMON, &type) != 0)
            return fail(system_text("start stream"));
        streaming_ = true;
        return {};
    }

    Result<CameraFrame> next_frame() override {
        // The descriptor is non-blocking, so VIDIOC_DQBUF would fail at once when no frame is
        // ready; the waiting is done by poll.
        pollfd p{fd_.fd, POLLIN, 0};
        // A camera that sends nothing for 2 s counts as stopped.
        const int ready = poll(&p, 1, 2000);
        if (ready <= 0)
            return fail(ready == 0 ? std::string("no frame within 2 s") : system_text("wait for frame"));
        v4l2_buffer buffer{};
        buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buffer.memory = V4L2_MEMORY_MMAP;
        if (xioctl(fd_.fd, VIDIOC_DQBUF, &buffer) != 0)
            return fail(system_text("take frame"));
        CameraFrame frame;
        frame.width = format_.width;
        frame.height = format_.height;
        frame.format = format_.format;
        // An index without a mapping leaves `bytes` empty instead of reading foreign memory.
        // `bytesused` varies with compressed frames and is capped at the mapped length.
        if (buffer.index < buffers_.size()) {
            const auto* data = static_cast<const std::uint8_t*>(buffers_[buffer.index].first);
            frame.bytes.assign(data,
                               data + std::min<std::size_t>(buffer.bytesused, buffers_[buffer.index].second));
        }
        // Queued again only after the copy, because from here on the driver may overwrite the
        // memory.
        xioctl(fd_.fd, VIDIOC_QBUF, &buffer);
        return frame;
    }

private:
    Fd fd_;
    NegotiatedFormat format_;
    std::vector<std::pair<void*, std::size_t>> buffers_;
    bool streaming_ = false;
};

class V4l2Backend final : public CameraBackend {
public:
    Result<std::vector<CameraEntry>> devices() override {
        std::vector<std::pair<int, std::string>> nodes;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator("/dev", error)) {
            const std::string name = entry.path().filename().string();
            // Accepts "video" followed by digits alone, so "video0" passes while "video" and
            // "video-x" do not. The conversion to a number below depends on this.
            if (name.rfind("video", 0) != 0 || name.size() == 5 ||
                !std::all_of(name.begin() + 5, name.end(), [](char c) { return c >= '0' && c <= '9'; }))
                continue;
            nodes.emplace_back(std::stoi(name.substr(5)), entry.path().string());
        }
        if (error)
            return fail("list cameras: " + error.message());
        // Directory order is arbitrary. Sorting by number puts video2 before video10, which
        // sorting by path would not.
        std::sort(nodes.begin(), nodes.end());
        std::vector<CameraEntry> out;
        for (const auto& [number, path] : nodes) {
            // A node that cannot be opened or does not capture is left out without failing the
            // whole list. Each descriptor closes at the end of its turn.
            Fd fd(::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
            v4l2_capability caps{};
            if (fd.fd < 0 || !captures_video(fd.fd, caps))
                continue;
            out.push_back({reinterpret_cast<const char*>(caps.card), path});
        }
        return out;
    }

    Result<std::unique_ptr<CameraDevice>> open(const std::string& id, const FormatRequest& request) override {
        const int fd = ::open(id.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return fail(system_text("open " + id));
        // Closes the descriptor on every failure return below, until it is released for the
        // device.
        Fd guard(fd);
        v4l2_capability caps{};
        if (!captures_video(fd, caps))
            return fail(id + " is not a video capture device");
        const auto choice = choose_format(fd, request);
        if (!choice)
            return fail("no usable pixel format");
        v4l2_format format{};
        format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        format.fmt.pix.width = choice->width;
        format.fmt.pix.height = choice->height;
        format.fmt.pix.pixelformat = choice->fourcc;
        format.fmt.pix.field = V4L2_FIELD_ANY;
        // The driver may change size and pixel format in place, so everything after this reads
        // `format` and no longer `choice`.
        if (xioctl(fd, VIDIOC_S_FMT, &format) != 0)
            return fail(system_text("set format"));
        const auto negotiated = from_fourcc(format.fmt.pix.pixelformat);
        if (!negotiated)
            return fail("the camera chose a pixel format we cannot read");
        // Packed formats must come without row padding.
        const std::uint32_t packed =
            *negotiated == PixelFormat::Yuyv                                           ? 2
            : *negotiated == PixelFormat::RawRgb || *negotiated == PixelFormat::RawBgr ? 3
                                                                                       : 1;
        // CameraFrame has no row stride, so padded rows would shear the picture. For 1300 pixels
        // of RGB24, 3900 bytes per line pass and 3904 are refused. MJPEG has no fixed rows, and a
        // driver reporting 0 is accepted.
        if (*negotiated != PixelFormat::Mjpeg && format.fmt.pix.bytesperline != 0 &&
            format.fmt.pix.bytesperline != format.fmt.pix.width * packed)
            return fail("the camera pads its rows");
        NegotiatedFormat result{format.fmt.pix.width, format.fmt.pix.height, *negotiated, 0};
        v4l2_streamparm parm{};
        parm.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        // The driver gives seconds per frame, so the fraction is inverted: 1/30 becomes 30.
        // Without a usable answer the rate stays 0, and opening still succeeds.
        if (xioctl(fd, VIDIOC_G_PARM, &parm) == 0 && parm.parm.capture.timeperframe.numerator != 0)
            result.frame_rate = static_cast<double>(parm.parm.capture.timeperframe.denominator) /
                                parm.parm.capture.timeperframe.numerator;
        // Released because the guard would otherwise close the descriptor that the device now
        // uses.
        guard.fd = -1;
        return std::unique_ptr<CameraDevice>(std::make_unique<V4l2Device>(fd, result));
    }
};

} // namespace

std::shared_ptr<CameraBackend> system_backend() {
    return std::make_shared<V4l2Backend>();
}

} // namespace zevo::capture
