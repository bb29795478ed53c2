// Window capture: the list of other programs' top-level windows and one worker
// thread per (title, program) choice that copies the window's own rendering,
// so a window that others cover is still captured whole.
#pragma once

#include "zevo-app/capture/picture_worker.hpp"
#include "zevo-app/capture/slots.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zevo::window_capture {

struct WindowInfo {
    std::string title;
    std::string exe; // the owning program's file name; empty when unknown
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

struct FoundWindow {
    std::uint64_t window = 0; // the X window id
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Largest area first; equal areas keep their order.
void sort_by_area(std::vector<WindowInfo>& windows);

// In an area-sorted list: the first exact title match, else (for a non-empty
// `exe`) the first window of that program, ASCII case ignored.
std::optional<std::size_t> pick(const std::vector<WindowInfo>& sorted, const std::string& title,
                                const std::string& exe);

// The capturable windows in picker order.
std::vector<WindowInfo> list_windows();

std::optional<FoundWindow> find_window(const std::string& title, const std::string& exe);

// A running window capture (the thread "window-capture").
class WindowWorker : public capture::PictureWorker {
public:
    WindowWorker(std::string title, std::string exe);
};

std::shared_ptr<WindowWorker> spawn(std::string title, std::string exe);

// The body of a window-capture thread; returns once the stop flag is set.
void capture_loop(std::string title, std::string exe, std::shared_ptr<WorkerSlots> slots);

} // namespace zevo::window_capture
