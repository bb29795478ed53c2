#include "zevo-app/ui/window_present.hpp"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#define GLFW_EXPOSE_NATIVE_GLX
#include <GLFW/glfw3native.h>
// Its types come from the headers above.
#include <GL/glxext.h>

namespace zevo::ui {

namespace {

// The copy's entry point, looked up once for the process: every window is
// on the one display. Null when the display does not offer it. Asked with a
// context current.
PFNGLXCOPYSUBBUFFERMESAPROC copy_call() {
    static const PFNGLXCOPYSUBBUFFERMESAPROC call = []() -> PFNGLXCOPYSUBBUFFERMESAPROC {
        if (glfwGetX11Display() == nullptr || glfwExtensionSupported("GLX_MESA_copy_sub_buffer") != GLFW_TRUE)
            return nullptr;
        return reinterpret_cast<PFNGLXCOPYSUBBUFFERMESAPROC>(glfwGetProcAddress("glXCopySubBufferMESA"));
    }();
    return call;
}

} // namespace

bool presents_part(GLFWwindow* window) {
    return window != nullptr && copy_call() != nullptr && glfwGetGLXWindow(window) != None;
}

void present_part(GLFWwindow* window, const PixelRect& pixels) {
    copy_call()(glfwGetX11Display(), glfwGetGLXWindow(window), pixels.x0, pixels.y0, pixels.x1 - pixels.x0,
                pixels.y1 - pixels.y0);
}

} // namespace zevo::ui
