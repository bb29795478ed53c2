// The windows a run drives: the main window and the pop-outs its frames
// show. The tool opens the real window host on an X display; checks that
// read only the tree and the settings file run the same frames headless,
// in their own process, without a display or a renderer.
#pragma once

#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/host.hpp"
#include "zevo-base/result.hpp"
#include "zevo-core/image.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zevo::ui_shot {

class Windows {
public:
    using Frame = std::function<void(ui::Ctx&)>;

    virtual ~Windows() = default;

    // The main window's context.
    virtual ui::Ctx& ctx() = 0;
    // The main window's ("") or an open pop-out's; null when there is none.
    virtual ui::Ctx* window_ctx(std::string_view viewport_id) const = 0;
    // The pop-outs open now, in the order the last pass showed them.
    virtual std::vector<std::string> viewport_ids() const = 0;
    virtual std::string title(std::string_view viewport_id) const = 0;

    // Takes the events that came, without waiting.
    virtual void poll() = 0;
    // One pass with the main window's frame.
    virtual void pass(const Frame& frame) = 0;
    // Every frame's input clock steps by `seconds` (none: by the real time
    // between frames).
    virtual void set_fixed_step(std::optional<double> seconds) = 0;
    // What the window showed in its last frame; null where nothing is drawn
    // (headless).
    virtual const RgbaImage* pixels(std::string_view viewport_id) const = 0;
};

// Opens the main window for a run; the reason when it cannot (no display,
// no OpenGL 3.3).
using OpenWindows = std::function<Result<std::unique_ptr<Windows>>(const ui::MainWindowSetup& setup)>;

// The real window host on $DISPLAY, or on an Xvfb of the run's own.
Result<std::unique_ptr<Windows>> open_host_windows(const ui::MainWindowSetup& setup);

} // namespace zevo::ui_shot
