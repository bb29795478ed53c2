#include "zevo-platform/x11.hpp"

#include <X11/Xlib.h>

#include <mutex>
#include <utility>

namespace zevo::x11 {
namespace {

thread_local int last_error = 0;

int on_error(Display*, XErrorEvent* event) {
    last_error = event->error_code;
    return 0;
}

} // namespace

void install_error_handler() {
    static std::once_flag once;
    std::call_once(once, [] { XSetErrorHandler(on_error); });
}

int take_error() {
    return std::exchange(last_error, 0);
}

std::string error_text(void* display, int code) {
    char buffer[256] = {};
    XGetErrorText(static_cast<Display*>(display), code, buffer, sizeof buffer);
    return buffer;
}

void DisplayCloser::operator()(_XDisplay* display) const {
    XCloseDisplay(display);
}

DisplayPtr open_display() {
    install_error_handler();
    return DisplayPtr(XOpenDisplay(nullptr));
}

} // namespace zevo::x11
