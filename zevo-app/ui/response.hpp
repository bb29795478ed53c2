// What one of the program's own widgets reports back for the pass in which
// it was drawn.
#pragma once

namespace zevo {

struct Response {
    // A primary click completed over the widget in this pass.
    bool clicked = false;
    bool hovered = false;
    // The widget holds keyboard focus and the focus is being shown.
    bool focused = false;
};

} // namespace zevo
