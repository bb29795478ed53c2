// Display capture: the list of the machine's displays and one worker thread
// per (display, cursor) choice that copies the display about 30 times a
// second into its frame slot.
#pragma once

#include "zevo-app/capture/picture_worker.hpp"
#include "zevo-app/capture/slots.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zevo::screen {

struct DisplayInfo {
    std::string device; // the output's name; what a screen source stores
    std::string label;  // "Primary — 1920x1080", "Display 2 — 1280x1024"
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool primary = false;
};

// Primary first, then by x, then by y (stable), and gives every entry its label.
void sort_and_label(std::vector<DisplayInfo>& displays);

// The connected displays of the X server named by $DISPLAY, sorted and labelled;
// empty when the server cannot be reached.
std::vector<DisplayInfo> list_displays();

// The body of a screen-capture thread; returns once `slots.stop` is set.
// No `device` means the first display of the list.
void capture_loop(std::optional<std::string> device, bool cursor, std::shared_ptr<WorkerSlots> slots);

// A running display capture (the thread "screen-capture").
class ScreenWorker : public capture::PictureWorker {
public:
    ScreenWorker(std::optional<std::string> device, bool cursor);
};

} // namespace zevo::screen
