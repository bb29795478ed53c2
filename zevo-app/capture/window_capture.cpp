/*
 * Lists the top-level X11 windows a user could choose and copies the pixels of a chosen one about
 * thirty times a second. Listing and lookup share one filtered enumeration, largest window first,
 * so both work by the same rules. The capture loop keeps one display connection, looks its window
 * up afresh on every pass, redirects it off screen and reads its pixmap. Pictures and error texts
 * leave through the shared slots, whose stop flag ends the loop. X errors arrive late, so an XSync
 * must come before the take_error that judges a request.
 */
#include "zevo-app/capture/window_capture.hpp"

#include "zevo-core/text.hpp"
#include "zevo-platform/x11.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xcomposite.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>

namespace zevo::window_capture {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace x11 = platform::x11;
using x11::DisplayPtr;
using x11::long_property;
using x11::open_display;
using x11::window_title;

// The window names its process id in a property, and the exe link of that process gives the file
// name: a link to /usr/bin/editor gives "editor". The result is empty when the property is missing
// or the link cannot be read.
std::string program_of(Display* display, Window window) {
    const auto pid = long_property(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL);
    if (pid.empty() || pid[0] == 0)
        return {};
    std::error_code error;
    const auto target = std::filesystem::read_symlink("/proc/" + std::to_string(pid[0]) + "/exe", error);
    return error ? std::string() : target.filename().string();
}

// Only A to Z are folded, whatever the locale, so the bytes of other UTF-8 letters must match
// exactly.
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) {
                   return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
               };
               return lower(x) == lower(y);
           });
}

bool has_any(const std::vector<unsigned long>& values, Display* display,
             std::initializer_list<const char*> names) {
    for (const char* name : names) {
        // True asks only for atoms that already exist. A name nobody has used yet gives None and
        // cannot be among the values.
        const Atom atom = XInternAtom(display, name, True);
        if (atom != None && std::find(values.begin(), values.end(), atom) != values.end())
            return true;
    }
    return false;
}

struct Candidate {
    WindowInfo info;
    Window window = 0;
};

// The top-level windows a user would pick, in the order the server lists them.
std::vector<Candidate> enumerate(Display* display) {
    const Window root = DefaultRootWindow(display);
    std::vector<Window> windows;
    const Atom client_list = XInternAtom(display, "_NET_CLIENT_LIST", False);
    // The window manager keeps this list on the root window. If it is empty or missing, the code
    // below takes it that no manager is running.
    for (unsigned long w : long_property(display, root, client_list, XA_WINDOW))
        windows.push_back(static_cast<Window>(w));
    const bool managed = !windows.empty();
    if (!managed) {
        // No window manager: the root's children are the top-level windows.
        for (x11::WindowId w : x11::child_windows(display, root))
            windows.push_back(static_cast<Window>(w));
    }
    const Atom wm_state = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom wm_type = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);

    std::vector<Candidate> out;
    for (Window window : windows) {
        XWindowAttributes attributes{};
        // A window can close between the listing and this query, which then fails; it is passed
        // over.
        if (!XGetWindowAttributes(display, window, &attributes))
            continue;
        // A viewable window is mapped together with all its parents. Windows that are not
        // InputOutput have no pixels to copy.
        if (attributes.map_state != IsViewable || attributes.c_class != InputOutput)
            continue;
        if (!managed && attributes.override_redirect)
            continue; // menus, tooltips and other transient pop-ups
        const auto states = long_property(display, window, wm_state, XA_ATOM);
        if (has_any(states, display, {"_NET_WM_STATE_HIDDEN"}))
            continue;
        const auto types = long_property(display, window, wm_type, XA_ATOM);
        if (has_any(states, display, {"_NET_WM_STATE_SKIP_TASKBAR"}) ||
            has_any(types, display,
                    {"_NET_WM_WINDOW_TYPE_UTILITY", "_NET_WM_WINDOW_TYPE_TOOLBAR", "_NET_WM_WINDOW_TYPE_MENU",
                     "_NET_WM_WINDOW_TYPE_DOCK", "_NET_WM_WINDOW_TYPE_DESKTOP", "_NET_WM_WINDOW_TYPE_SPLASH",
                     "_NET_WM_WINDOW_TYPE_TOOLTIP", "_NET_WM_WINDOW_TYPE_NOTIFICATION"}))
            continue;
        std::string title = window_title(display, window);
        if (text::trim(title).empty())
            continue;
        // Both sides must reach the minimum: 80 by 60 passes, 300 by 59 does not.
        if (attributes.width < 80 || attributes.height < 60)
            continue;
        std::string exe = program_of(display, window);
        if (equal_ignoring_ascii_case(exe, "zevo-app"))
            continue; // the program's own windows
        out.push_back({{std::move(title), std::move(exe), static_cast<std::uint32_t>(attributes.width),
                        static_cast<std::uint32_t>(attributes.height)},
                       window});
    }
    // Largest first. Windows of equal area keep the server's order, which a plain sort would not
    // promise.
    std::stable_sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) {
        return std::uint64_t{a.info.width} * a.info.height > std::uint64_t{b.info.width} * b.info.height;
    });
    return out;
}

std::optional<FoundWindow> find_in(Display* display, const std::string& title, const std::string& exe) {
    const auto candidates = enumerate(display);
    std::vector<WindowInfo> infos;
    infos.reserve(candidates.size());
    // infos keeps the order of candidates, so the index from pick fits both lists.
    for (const auto& c : candidates)
        infos.push_back(c.info);
    const auto index = pick(infos, title, exe);
    if (!index)
        return std::nullopt;
    const auto& c = candidates[*index];
    return FoundWindow{c.window, c.info.width, c.info.height};
}

} // namespace

void sort_by_area(std::vector<WindowInfo>& windows) {
    // The area is computed in 64 bits: 70000 by 70000 is 4900000000, more than 32 bits can hold.
    std::stable_sort(windows.begin(), windows.end(), [](const WindowInfo& a, const WindowInfo& b) {
        return std::uint64_t{a.width} * a.height > std::uint64_t{b.width} * b.height;
    });
}

// An exact title anywhere in the list wins over a matching program name. A small window titled
// "Notes" is therefore taken before a larger one of the same program. If no title matches, say
// because the document changed, the first window of that program is taken, which is the largest
// when the list is sorted.
std::optional<std::size_t> pick(const std::vector<WindowInfo>& sorted, const std::string& title,
                                const std::string& exe) {
    for (std::size_t i = 0; i < sorted.size(); ++i)
        if (sorted[i].title == title)
            return i;
    if (exe.empty())
        return std::nullopt;
    for (std::size_t i = 0; i < sorted.size(); ++i)
        if (equal_ignoring_ascii_case(sorted[i].exe, exe))
            return i;
    return std::nullopt;
}

std::vector<WindowInfo> list_windows() {
    DisplayPtr display = open_display();
    // Without a display the answer is an empty list, the same as when no window qualifies.
    if (!display)
        return {};
    std::vector<WindowInfo> out;
    for (auto& c : enumerate(display.get()))
        out.push_back(std::move(c.info));
    return out;
}

std::optional<FoundWindow> find_window(const std::string& title, const std::string& exe) {
    DisplayPtr display = open_display();
    if (!display)
        return std::nullopt;
    return find_in(display.get(), title, exe);
}

// Runs on the worker's thread until a stop is requested. No failure ends it: each sets an error
// text, waits a little and tries again, so a window that closes and reopens is picked up by
// itself.
void capture_loop(std::string title, std::string exe, std::shared_ptr<WorkerSlots> slots) {
    DisplayPtr display;
    while (!slots->stop.requested()) {
        const auto pass_start = Clock::now();
        // Opened when first needed and tried again on each pass until it works; afterwards the
        // same connection is kept.
        if (!display)
            display = open_display();
        const auto found = display ? find_in(display.get(), title, exe) : std::nullopt;
        if (!found) {
            slots->error.set("\u201c" + title + "\u201d is not open. It will be picked up again when it is.");
            sleep_unless_stopped(slots->stop, 400ms);
            continue;
        }
        Display* dpy = display.get();
        const auto window = static_cast<Window>(found->window);
        // Drops any error the lookup left behind, for instance from a window that closed
        // meanwhile, so it is not blamed on the requests below.
        x11::take_error();
        // The window keeps an off-screen copy of its own rendering from now on,
        // whatever covers it. Asking again for a window already kept is harmless.
        XCompositeRedirectWindow(dpy, window, CompositeRedirectAutomatic);
        XSync(dpy, False);
        // An error from the redirect does not count by itself; whether the pixmap can be named
        // decides.
        x11::take_error();
        // Named anew on every pass, because a window gets a new pixmap when it is resized and an
        // old name would go on showing the old contents.
        const Pixmap pixmap = XCompositeNameWindowPixmap(dpy, window);
        XSync(dpy, False);
        XImage* image = nullptr;
        bool rendered = x11::take_error() == 0;
        if (rendered) {
            // The size is the one seen during the lookup. If the window has shrunk since, the
            // request reaches outside the pixmap and no image comes back; the next pass looks up
            // the new size.
            image = XGetImage(dpy, pixmap, 0, 0, found->width, found->height, AllPlanes, ZPixmap);
            XSync(dpy, False);
            x11::take_error();
        }
        // If naming failed, this id stands for nothing and freeing it raises another error, which
        // is taken away below so it does not reach the next pass.
        XFreePixmap(dpy, pixmap);
        XSync(dpy, False);
        x11::take_error();

        if (!rendered) {
            slots->error.set("the window refused to render itself");
            sleep_unless_stopped(slots->stop, 200ms);
        } else if (!image || image->bits_per_pixel != 32) {
            if (image)
                XDestroyImage(image);
            slots->error.set("could not read the captured pixels");
            sleep_unless_stopped(slots->stop, 200ms);
        } else {
            RgbaImage picture = RgbaImage::make(found->width, found->height);
            // Images of pixmaps carry no colour masks; 24- and 32-bit windows
            // on every common server keep red in the third byte.
            const bool bgr =
                image->red_mask == 0 || (image->red_mask == 0xff0000 && image->blue_mask == 0xff);
            for (std::uint32_t y = 0; y < found->height; ++y) {
                // Rows are found by bytes_per_line, since the server may pad them beyond four
                // bytes per pixel.
                const auto* row =
                    reinterpret_cast<const std::uint8_t*>(image->data) + y * image->bytes_per_line;
                std::uint8_t* dst = picture.pixel(0, y);
                for (std::uint32_t x = 0; x < found->width; ++x, row += 4, dst += 4) {
                    // Puts the bytes in RGBA order: stored as 10, 20, 30 they become 30, 20, 10
                    // when bgr is set, and stay as they are otherwise.
                    dst[0] = bgr ? row[2] : row[0];
                    dst[1] = row[1];
                    dst[2] = bgr ? row[0] : row[2];
                    // The fourth byte is mere padding in a 24-bit window, so it is not read and
                    // every pixel is made opaque.
                    dst[3] = 255;
                }
            }
            XDestroyImage(image);
            slots->error.clear();
            slots->latest.publish(std::move(picture));
        }
        // Work already done counts towards the interval: a pass of 12 ms sleeps about 21.3 ms
        // more, and one longer than 33.3 ms goes straight on. After the 200 ms waits above nothing
        // is added.
        const auto elapsed = Clock::now() - pass_start;
        if (elapsed < 33'333'000ns)
            sleep_unless_stopped(slots->stop, 33'333'000ns - elapsed);
    }
}

WindowWorker::WindowWorker(std::string title, std::string exe)
    : PictureWorker("window-capture", [title = std::move(title), exe = std::move(exe)](const auto& slots) {
          capture_loop(title, exe, slots);
      }) {}

std::shared_ptr<WindowWorker> spawn(std::string title, std::string exe) {
    return std::make_shared<WindowWorker>(std::move(title), std::move(exe));
}

} // namespace zevo::window_capture
