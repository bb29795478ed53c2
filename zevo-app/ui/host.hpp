// The window host: the program's main native window and the pop-outs its
// frames show, each a window of the window library with a GL context of its
// own (all of them sharing one group of GL objects) and a toolkit context
// of its own on the one font atlas. A pass waits for the earliest repaint
// any window asked for or for an event, bakes pending fonts, runs the main
// frame (inside which every pop-out that is shown runs its whole frame),
// carries out what each frame asked of its window, draws and swaps each
// window whose frame shows something new, and closes the pop-outs the pass
// did not show. A frame that shows what the window shows already (same
// draw lists, size and textures) costs no GL work: an idle window is built
// at the pass's pace but drawn only when it changes, and a frame that only
// moved or recoloured vertices is drawn only where it changed.
#pragma once

#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/geometry.hpp"
#include "zevo-base/result.hpp"
#include "zevo-core/image.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct GLFWwindow;

namespace zevo::ui {

class GlTextures;

struct MainWindowSetup {
    std::string title;
    // In points at the desktop's scale when the window opens.
    Vec2 inner_size{1280, 800};
    Vec2 min_size{};
    // With the system's title bar and borders; without, the program moves
    // and resizes the window itself (`ctx.window()`).
    bool decorated = true;
    std::optional<RgbaImage> icon;
};

class Host {
public:
    // Opens the main window; the reason when there is no display or no
    // OpenGL 3.3.
    static Result<std::unique_ptr<Host>> open(const MainWindowSetup& setup);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // The main window's context.
    Ctx& ctx();
    // The pictures of every window.
    GlTextures& textures();

    using Frame = std::function<void(Ctx&)>;
    // Waits and passes until the main window closes: a close request that
    // its frame did not cancel.
    void run(const Frame& frame);
    // Until the earliest repaint a window asked for, or an event.
    void wait();
    // Takes the events that came, without waiting.
    void poll();
    // One pass with the main window's frame; false when the main window
    // closes.
    bool pass(const Frame& frame);

    // For scripted runs: every frame's input clock steps by `seconds`
    // (none: by the real time between frames).
    void set_fixed_step(std::optional<double> seconds);
    // For tests and pictures: keeps what each window drew in its last frame,
    // as the screen shows it (opaque, rows top to bottom).
    void set_keep_pixels(bool keep);
    // The main window's ("") or an open pop-out's; null when there is none.
    const RgbaImage* pixels(std::string_view viewport_id = {}) const;
    // The title the window was given.
    std::string title(std::string_view viewport_id = {}) const;
    GLFWwindow* native_window(std::string_view viewport_id = {}) const;
    Ctx* window_ctx(std::string_view viewport_id = {}) const;
    // The frames the main window ("") or an open pop-out drew and swapped
    // since it opened; a frame showing what its last one showed is not.
    std::uint64_t rendered_frames(std::string_view viewport_id = {}) const;
    // Those of them drawn only where they changed (a frame whose vertices
    // alone moved or changed colour), over the window's kept last frame.
    std::uint64_t rendered_in_part(std::string_view viewport_id = {}) const;
    // Those of them put on screen only where they changed (where the
    // display can copy a part of the back buffer to the window); the others
    // were swapped whole.
    std::uint64_t presented_in_part(std::string_view viewport_id = {}) const;
    // The pop-outs open now, in the order the last pass showed them.
    std::vector<std::string> viewport_ids() const;
    // The window's last request to be kept out of screen captures; only
    // recorded, as X11 has no such thing.
    bool capture_excluded(std::string_view viewport_id = {}) const;

    struct Impl;

private:
    explicit Host(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace zevo::ui
