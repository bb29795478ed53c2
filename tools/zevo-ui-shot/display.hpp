// The X display a run draws on: $DISPLAY when set, else a virtual one of
// its own for the length of the run.
#pragma once

#include <expected>
#include <string>

namespace zevo::ui_shot {

class Display {
public:
    // Uses $DISPLAY, or starts Xvfb (1920x1080x24) and points $DISPLAY at
    // it; drawing is in software on a display of our own.
    static std::expected<Display, std::string> open();
    ~Display();
    Display(Display&& other) noexcept;
    Display& operator=(Display&&) = delete;
    Display(const Display&) = delete;

private:
    Display() = default;
    int server_pid_ = -1;
};

} // namespace zevo::ui_shot
