// One native window of the window host, as far as the window itself goes:
// its state before a frame, the requests after it, the moves, resizes and
// maximising the host carries out itself where no window manager does them,
// and its cursor. The host's own part; nothing else includes it.
#pragma once

#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/kept_frame.hpp"
#include "zevo-app/ui/viewport.hpp"
#include "zevo-app/ui/window.hpp"
#include "zevo-core/image.hpp"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

struct GLFWwindow;
struct GLFWcursor;
struct ImGuiContext;

namespace zevo::ui {

// A move (no edge) or resize the host follows while the primary button is
// held: where the pointer and the window were when it began, in desktop
// pixels.
struct HostDrag {
    std::optional<Edge> edge;
    int pointer_x = 0;
    int pointer_y = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The cursors of the window library and the ones drawn for it, made once.
class CursorSet {
public:
    CursorSet() = default;
    ~CursorSet();
    CursorSet(const CursorSet&) = delete;
    CursorSet& operator=(const CursorSet&) = delete;
    // Null for the default arrow.
    GLFWcursor* get(Cursor cursor);

private:
    std::map<Cursor, GLFWcursor*> made_;
};

struct NativeWindow {
    std::string id; // the viewport id; empty for the main window
    GLFWwindow* window = nullptr;
    ImGuiContext* imgui = nullptr;
    std::unique_ptr<Ctx> ctx;
    double clock = 0.0;     // the frame clock of window_frame_setup
    double drawn_at = -1.0; // when its last frame was drawn; never yet below 0
    ViewportSetup setup;
    std::optional<Vec2> last_first_size;
    Vec2 min_size{};
    bool shown = false;
    Cursor cursor = Cursor::Default;
    std::optional<HostDrag> drag;
    // Where the window stood before the host maximised it: x, y, width,
    // height in desktop pixels.
    std::optional<std::array<int, 4>> unmaximized;
    bool capture_excluded = false;
    RgbaImage pixels;
    // What its last drawn frame showed, and the texture transfers there had
    // been by then: a frame that shows the same is not drawn again.
    std::optional<std::uint64_t> drawn_hash;
    std::uint64_t transfers_drawn = 0;
    // Frames drawn and swapped since it opened, and those of them drawn
    // only where they changed, over the kept last frame.
    std::uint64_t rendered = 0;
    std::uint64_t rendered_in_part = 0;
    // Those of them put on screen only where they changed, and whether the
    // display can do that (asked at the first frame).
    std::uint64_t presented_in_part = 0;
    std::optional<bool> presents_part;
    // The draw lists and clear colour of the last drawn frame, and its
    // pixels.
    FrameDamage damage;
    std::optional<std::array<float, 4>> drawn_clear;
    KeptFrame kept;
};

// The desktop's scale (and the interface scale switch) into the context.
void apply_density(NativeWindow& w);
WindowState window_state(const NativeWindow& w);
// Carries out a frame's requests; false when the window closes (a close
// request its frame did not cancel).
bool apply_requests(NativeWindow& w, const WindowRequests& requests, CursorSet& cursors);
// The host's own move or resize, one step after the pointer.
void follow_drag(NativeWindow& w);
void set_maximized(NativeWindow& w, bool on);
// A size in points as window pixels.
std::array<int, 2> window_pixels(const NativeWindow& w, Vec2 points);

} // namespace zevo::ui
