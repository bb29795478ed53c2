// Keeps X protocol errors from ending the process: they are noted per thread
// instead, so that a capture worker can turn them into its error text.
#pragma once

#include <string>

namespace zevo::x11 {

// Installs the quiet handler once for the whole process.
void install_error_handler();

// The code of the last X error seen on this thread since the previous call, 0 for none.
int take_error();

// A short text for an X error code ("BadMatch (invalid parameter attributes)").
std::string error_text(void* display, int code);

} // namespace zevo::x11
