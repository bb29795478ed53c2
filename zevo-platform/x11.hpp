// Keeps X protocol errors from ending the process: they are noted per thread
// instead, so that a capture worker can turn them into its error text.
#pragma once

#include <memory>
#include <string>

struct _XDisplay; // Xlib's Display, kept out of this header

namespace zevo::x11 {

struct DisplayCloser {
    void operator()(_XDisplay* display) const;
};
using DisplayPtr = std::unique_ptr<_XDisplay, DisplayCloser>;

// A connection of its own to the default display, with the quiet handler
// installed; null when there is no display.
DisplayPtr open_display();

// Installs the quiet handler once for the whole process.
void install_error_handler();

// The code of the last X error seen on this thread since the previous call, 0 for none.
int take_error();

// A short text for an X error code ("BadMatch (invalid parameter attributes)").
std::string error_text(void* display, int code);

} // namespace zevo::x11
