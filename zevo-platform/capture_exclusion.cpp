/*
 * Checks only that the handle is nonzero and calls no window system.
 */
#include "zevo-platform/capture_exclusion.hpp"

namespace zevo::platform {

bool exclude_from_capture(NativeWindowHandle window) {
    return window != 0;
}

} // namespace zevo::platform
