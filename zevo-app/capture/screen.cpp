/*
 * Copies one X display through shared memory, blends the pointer in and publishes each copy as an
 * opaque RGBA picture. The loop owns the connection and one capture buffer, lists the displays
 * anew on every pass and rebuilds the buffer when the chosen display moves or changes size.
 * Failures become text in the error slot and are retried after a stoppable sleep, so the thread
 * ends only on a stop request. The buffer must be released before the connection it was made on.
 */
#include "zevo-app/capture/screen.hpp"

#include "zevo-platform/x11.hpp"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xfixes.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace zevo::screen {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace x11 = platform::x11;
using x11::DisplayPtr;
using x11::open_display;

std::vector<DisplayInfo> query_displays(Display* display) {
    std::vector<DisplayInfo> out;
    for (const x11::Monitor& m : x11::monitors(display)) {
        DisplayInfo info;
        info.device = m.device;
        info.x = m.x;
        info.y = m.y;
        // A negative size becomes 0 before the unsigned cast, and capture_loop treats a zero size
        // as no usable display.
        info.width = static_cast<std::uint32_t>(std::max(m.width, 0));
        info.height = static_cast<std::uint32_t>(std::max(m.height, 0));
        info.primary = m.primary;
        out.push_back(std::move(info));
    }
    sort_and_label(out);
    return out;
}

// One shared-memory image of the display's size, kept while the geometry stays.
class ShmCapture {
public:
    // Returns null when any step fails. The object exists before the first step, so its destructor
    // releases whatever had been acquired by then.
    static std::unique_ptr<ShmCapture> make(Display* display, std::uint32_t width, std::uint32_t height) {
        auto capture = std::unique_ptr<ShmCapture>(new ShmCapture(display));
        const int screen = DefaultScreen(display);
        capture->image_ =
            XShmCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen), ZPixmap,
                            nullptr, &capture->shm_, width, height);
        // draw_cursor and to_rgba step four bytes per pixel, so other layouts are refused here.
        if (!capture->image_ || capture->image_->bits_per_pixel != 32)
            return nullptr;
        // The size comes from bytes_per_line, not width * 4, because rows may be padded.
        const std::size_t bytes = static_cast<std::size_t>(capture->image_->bytes_per_line) * height;
        capture->shm_.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        if (capture->shm_.shmid < 0)
            return nullptr;
        void* address = shmat(capture->shm_.shmid, nullptr, 0);
        if (address == reinterpret_cast<void*>(-1))
            return nullptr;
        capture->shm_.shmaddr = capture->image_->data = static_cast<char*>(address);
        capture->shm_.readOnly = False;
        // Clears an older error so that the check after XSync sees just the attach.
        x11::take_error();
        if (!XShmAttach(display, &capture->shm_))
            return nullptr;
        // XShmAttach is only queued; the round trip makes the server process it, so that a refusal
        // is known before the segment is used.
        XSync(display, False);
        if (x11::take_error() != 0)
            return nullptr;
        // From here the destructor must detach on the server side, and it no longer removes the
        // segment itself because the next call marks it.
        capture->attached_ = true;
        // Marked for removal now; the segment lives until both sides detach.
        shmctl(capture->shm_.shmid, IPC_RMID, nullptr);
        capture->width_ = width;
        capture->height_ = height;
        return capture;
    }

    ~ShmCapture() {
        if (attached_) {
            XShmDetach(display_, &shm_);
            // Waits until the server has let go of the segment before this side unmaps it.
            XSync(display_, False);
        }
        if (image_) {
            // The pixels belong to the shared segment, which shmdt releases below; XDestroyImage
            // must not treat them as its own.
            image_->data = nullptr;
            XDestroyImage(image_);
        }
        if (shm_.shmaddr)
            shmdt(shm_.shmaddr);
        // Reached when make failed between shmget and a confirmed attach: nothing has marked the
        // segment yet, and without this it would outlive the process.
        if (shm_.shmid >= 0 && !attached_)
            shmctl(shm_.shmid, IPC_RMID, nullptr);
    }

    XImage* image() const { return image_; }

private:
    explicit ShmCapture(Display* display) : display_(display) {
        // 0 is a valid segment id, so -1 stands for none.
        shm_.shmid = -1;
        shm_.shmaddr = nullptr;
    }
    Display* display_;
    XShmSegmentInfo shm_{};
    XImage* image_ = nullptr;
    bool attached_ = false;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
};

// Blends the pointer's premultiplied ARGB image over the capture (B, G, R, X bytes).
void draw_cursor(Display* display, XImage* image, std::int32_t origin_x, std::int32_t origin_y) {
    XFixesCursorImage* cursor = XFixesGetCursorImage(display);
    if (!cursor)
        return;
    // The cursor position is that of its hot spot on the root window. For x 2000, xhot 4 and a
    // display starting at 1920, the image's left edge falls on capture column 76. It can be
    // negative, so the loops clip pixel by pixel.
    const int left = cursor->x - cursor->xhot - origin_x;
    const int top = cursor->y - cursor->yhot - origin_y;
    for (int cy = 0; cy < cursor->height; ++cy) {
        const int y = top + cy;
        if (y < 0 || y >= image->height)
            continue;
        for (int cx = 0; cx < cursor->width; ++cx) {
            const int x = left + cx;
            if (x < 0 || x >= image->width)
                continue;
            // XFixes stores each pixel in an unsigned long, which may be 64 bits wide; the ARGB
            // value is in the low 32.
            const auto argb = static_cast<std::uint32_t>(cursor->pixels[cy * cursor->width + cx]);
            const unsigned alpha = argb >> 24;
            if (alpha == 0)
                continue;
            auto* px = reinterpret_cast<std::uint8_t*>(image->data) + y * image->bytes_per_line + x * 4;
            const unsigned src[3] = {argb & 0xff, (argb >> 8) & 0xff, (argb >> 16) & 0xff};
            // The source is already multiplied by alpha, so only the old pixel is scaled: alpha
            // 128, source 128 over 200 gives 128 + 200 * 127 / 255 = 227. The minimum stops a
            // source brighter than its alpha from wrapping the byte.
            for (int c = 0; c < 3; ++c)
                px[c] = static_cast<std::uint8_t>(std::min(255u, src[c] + px[c] * (255 - alpha) / 255));
        }
    }
    XFree(cursor);
}

// Turns the server's 32-bit pixels into an opaque RGBA picture.
RgbaImage to_rgba(const XImage* image) {
    const auto width = static_cast<std::uint32_t>(image->width);
    const auto height = static_cast<std::uint32_t>(image->height);
    RgbaImage out = RgbaImage::make(width, height);
    // With these masks the bytes lie in memory as B, G, R on a little-endian machine, so bytes 0
    // and 2 change places; otherwise they keep their order.
    const bool bgr = image->red_mask == 0xff0000 && image->blue_mask == 0xff;
    for (std::uint32_t y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint8_t*>(image->data) + y * image->bytes_per_line;
        std::uint8_t* dst = out.pixel(0, y);
        for (std::uint32_t x = 0; x < width; ++x, row += 4, dst += 4) {
            dst[0] = bgr ? row[2] : row[0];
            dst[1] = row[1];
            dst[2] = bgr ? row[0] : row[2];
            // The fourth byte from the server is padding, not alpha, and is replaced.
            dst[3] = 255;
        }
    }
    return out;
}

} // namespace

void sort_and_label(std::vector<DisplayInfo>& displays) {
    std::stable_sort(displays.begin(), displays.end(), [](const DisplayInfo& a, const DisplayInfo& b) {
        if (a.primary != b.primary)
            return a.primary;
        if (a.x != b.x)
            return a.x < b.x;
        return a.y < b.y;
    });
    for (std::size_t i = 0; i < displays.size(); ++i) {
        auto& d = displays[i];
        // Numbers count positions in the sorted list, the primary included: after a primary the
        // next entry is "Display 2", and without one the list starts at "Display 1".
        const std::string title = d.primary ? std::string("Primary") : fmt::format("Display {}", i + 1);
        d.label = fmt::format("{} \u2014 {}x{}", title, d.width, d.height);
    }
}

std::vector<DisplayInfo> list_displays() {
    DisplayPtr display = open_display();
    if (!display)
        return {};
    return query_displays(display.get());
}

void capture_loop(std::optional<std::string> device, bool cursor, std::shared_ptr<WorkerSlots> slots) {
    DisplayPtr display;
    std::unique_ptr<ShmCapture> capture;
    struct Geometry {
        std::int32_t x, y;
        std::uint32_t width, height;
        bool operator==(const Geometry&) const = default;
    } geometry{};
    bool fixes = false;

    while (!slots->stop.requested()) {
        const auto pass_start = Clock::now();
        if (!display) {
            display = open_display();
            int event_base = 0, error_base = 0;
            fixes = display && XFixesQueryExtension(display.get(), &event_base, &error_base);
        }
        const auto displays = display ? query_displays(display.get()) : std::vector<DisplayInfo>{};
        const DisplayInfo* chosen = nullptr;
        for (const auto& d : displays) {
            // Without a device the first entry wins, which is the primary display when there is
            // one.
            if (!device || d.device == *device) {
                chosen = &d;
                break;
            }
        }
        // The last published picture stays in its slot; only the error text tells readers that it
        // is no longer renewed.
        if (!chosen || chosen->width == 0 || chosen->height == 0) {
            slots->error.set(device ? "Display " + *device + " is not connected." : "No display found.");
            capture.reset();
            sleep_unless_stopped(slots->stop, 500ms);
            continue;
        }
        const Geometry wanted{chosen->x, chosen->y, chosen->width, chosen->height};
        if (!capture || !(wanted == geometry)) {
            // Frees the old segment before a new one is made. If make then fails, the null capture
            // forces another try on the next pass, although geometry already equals wanted.
            capture.reset();
            geometry = wanted;
            capture = ShmCapture::make(display.get(), wanted.width, wanted.height);
            if (!capture) {
                slots->error.set("Could not prepare a capture buffer.");
                sleep_unless_stopped(slots->stop, 500ms);
                continue;
            }
        }
        // Drops any error left by the display queries, so the code taken after the copy belongs to
        // the copy.
        x11::take_error();
        const bool copied = XShmGetImage(display.get(), DefaultRootWindow(display.get()), capture->image(),
                                         wanted.x, wanted.y, AllPlanes);
        const int code = x11::take_error();
        if (!copied || code != 0) {
            slots->error.set("screen copy failed: " +
                             (code != 0 ? x11::error_text(display.get(), code) : std::string("no reply")));
            // This sleep already exceeds the frame time, so the pacing below adds nothing.
            sleep_unless_stopped(slots->stop, 200ms);
        } else {
            if (cursor && fixes)
                draw_cursor(display.get(), capture->image(), wanted.x, wanted.y);
            RgbaImage picture = to_rgba(capture->image());
            // A good copy ends any earlier error, so text and picture recover together.
            slots->error.clear();
            slots->latest.publish(std::move(picture));
        }
        const auto elapsed = Clock::now() - pass_start;
        // Work time counts towards the frame: a pass of 8 ms sleeps about 25.3 ms. A longer pass
        // than the frame starts the next at once, with no catching up.
        if (elapsed < 33'333'000ns)
            sleep_unless_stopped(slots->stop, 33'333'000ns - elapsed);
    }
    // The destructor still talks to the server through a raw display pointer, so it has to run
    // while the connection is open.
    capture.reset();
}

ScreenWorker::ScreenWorker(std::optional<std::string> device, bool cursor)
    : PictureWorker("screen-capture", [device = std::move(device), cursor](const auto& slots) {
          capture_loop(device, cursor, slots);
      }) {}

} // namespace zevo::screen
