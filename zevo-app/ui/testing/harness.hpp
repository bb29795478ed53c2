// Frames of the toolkit layer without a window or renderer: a context on
// the process's font atlas (rebuilt between frames, as the program's is), a
// given size and pixels per point, a fake clock, fake textures, a fake
// native window and pointer input set by hand. After each frame it holds
// the paint log, the renderer's draw data, the accessibility tree and what
// the frame asked of its window. Several harnesses work side by side, as
// the program's windows do.
#pragma once

#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/interaction.hpp"
#include "zevo-app/ui/paint_log.hpp"
#include "zevo-app/ui/texture.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/viewport.hpp"
#include "zevo-app/ui/window.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ImGuiContext;

namespace zevo::ui::testing {

// Remembers what was uploaded: name, size, filter and a hash of the pixels,
// and how many uploads each name has had.
class FakeTextures : public TextureService {
public:
    struct Entry {
        std::string name;
        int width = 0;
        int height = 0;
        std::uint64_t hash = 0;
        TextureFilter filter = TextureFilter::Linear;
    };
    using TextureService::upload;
    TextureId upload(const std::string& name, int width, int height, std::span<const std::uint8_t> rgba,
                     TextureFilter filter) override;
    std::optional<TextureInfo> info(TextureId id) const override;
    void release(TextureId id) override;
    const Entry* find(std::string_view name) const;
    std::size_t count() const { return entries_.size(); }
    // Uploads under that name so far, replacements included.
    std::size_t uploads(std::string_view name) const;

private:
    std::map<std::uint64_t, Entry> entries_;
    std::map<std::string, std::size_t, std::less<>> uploads_;
    std::uint64_t next_ = 1;
};

struct DrawVertex {
    Vec2 pos;
    Vec2 uv;
    theme::StraightColor color;
};

struct DrawCommand {
    Rect clip;
    TextureId texture;
    unsigned elements = 0;
};

// The renderer's input of a frame, colours in the straight alpha it blends.
struct DrawData {
    // Vertices in the order they were added; `indices` in the order the
    // renderer draws them (which a box painted after its contents changes).
    std::vector<DrawVertex> vertices;
    std::vector<std::size_t> indices;
    std::vector<DrawCommand> commands;
    // The place in drawing order of the first vertex of that colour, if any.
    std::optional<std::size_t> first_drawn(theme::StraightColor c) const;
    bool has_color(theme::StraightColor c) const;
    std::vector<Vec2> positions_of(theme::StraightColor c) const;
};

// A pop-out window as the harness runs it: a context of its own on the
// same atlas and textures, drawn inside the main frame when the frame shows
// it, with a size that follows the first-size rule and input set by hand.
class HeadlessViewport {
public:
    HeadlessViewport(std::string id, TextureService* textures, ViewportHost* host, float pixels_per_point);
    ~HeadlessViewport();
    HeadlessViewport(const HeadlessViewport&) = delete;
    HeadlessViewport& operator=(const HeadlessViewport&) = delete;

    const std::string& id() const { return id_; }
    // A stand-in for the native window's handle, its own for each pop-out
    // made, as each new native window has its own.
    std::uint64_t native_handle() const { return handle_; }
    // As the last pass showed it.
    const ViewportSetup& setup() const { return setup_; }
    Ctx& ctx() { return *ctx_; }
    Vec2 size() const { return size_; }
    // What its last frame asked of its window.
    const WindowRequests& requests() const { return requests_; }
    const PaintLog& paint() const { return paint_; }
    const std::vector<TreeNode>& tree() const;
    const TreeNode* find(std::string_view label, std::optional<WidgetRole> role = std::nullopt) const;

    // As the user does it to the window: a new size, the close button (the
    // body hears of it from the next pass on, until it cancels the close).
    void resize(Vec2 size) { size_ = size; }
    void request_close() { close_requested_ = true; }

    // Input for its next frame.
    void move_to(Vec2 pos);
    void press(PointerButton button = PointerButton::Primary);
    void release(PointerButton button = PointerButton::Primary);
    void tap(Key key, Modifiers modifiers = {});
    void type(std::string text);
    void push(InputEvent event);

    // Used by the harness: one frame of the pop-out inside the main frame.
    void run(const ViewportSetup& setup, const ViewportBody& body, double step);

private:
    std::string id_;
    std::uint64_t handle_;
    ImGuiContext* context_;
    std::unique_ptr<Ctx> ctx_;
    ViewportSetup setup_;
    Vec2 size_{480, 320};
    std::optional<Vec2> last_first_size_;
    bool close_requested_ = false;
    Vec2 pointer_{-1, -1};
    WindowRequests requests_;
    PaintLog paint_;
};

class Harness {
public:
    using Body = std::function<void(Ui&)>;

    explicit Harness(Vec2 size = {800, 600}, float pixels_per_point = 1.0f);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    Ctx& ctx() { return *ctx_; }
    FakeTextures& textures() { return textures_; }
    Vec2 size() const { return window_.inner_size; }

    // The native window as the next frames see it: its place on the
    // desktop, close request, maximised and so on; its inner size is the
    // size of the frames. (The context's pixels per point stay as set on
    // the context.)
    WindowState& window_state() { return window_; }
    // What the last frame asked of its window, taken from it after the
    // frame as the window host does.
    const WindowRequests& window_requests() const { return requests_; }

    // Runs one frame with `body` on a central panel "harness" covering the
    // whole size (areas and panels drawn in `body` go above it); the
    // clock moves by the step set with `advance` (1/60 s otherwise).
    void frame(const Body& body);
    // Runs the last body again.
    void frame();
    // Runs one frame of `frame` on the context itself, with no panel of the
    // harness's own, as the window host runs the program's frames.
    void pass(const std::function<void(Ctx&)>& frame);
    void advance(double seconds);

    // Pointer input for the next frame.
    void move_to(Vec2 pos);
    void press(PointerButton button = PointerButton::Primary);
    void release(PointerButton button = PointerButton::Primary);
    void move_away();
    // Wheel lines for the next frame (positive: up or left).
    void scroll(Vec2 lines);
    // Move, press and release over `pos`, a frame each, with the last body.
    void click_at(Vec2 pos, PointerButton button = PointerButton::Primary);

    // Keyboard input for the next frame: a key going down (or repeating)
    // or up, a press and release (with its modifiers let go after), typed
    // text.
    void key(Key key, Modifiers modifiers, bool pressed = true, bool repeat = false);
    void tap(Key key, Modifiers modifiers = {});
    void type(std::string text);
    // Typed on a keyboard: each character with its key going down and up
    // around it (see `typing_events`).
    void type_keys(std::string_view text);
    // Any event, as the window layer would queue it.
    void push(InputEvent event);

    // What widgets asked the desktop to open, and put on the clipboard.
    const std::vector<std::string>& opened_urls() const { return opened_; }
    const std::vector<std::string>& copied_texts() const { return copied_; }

    const PaintLog& paint() const { return paint_; }
    const DrawData& draw_data() const { return draw_data_; }
    const std::vector<TreeNode>& tree() const;
    // The widgets' events in order: of the whole run, as the tree is
    // collected unless a test turns it off.
    const std::vector<A11yEvent>& events() const;

    // The node whose description has this label (and role, when given);
    // without a role, a widget's node before a painted text's.
    const TreeNode* find(std::string_view label, std::optional<WidgetRole> role = std::nullopt) const;
    // Clicks the centre of the node with that label, in the main window or
    // a pop-out; false unless exactly one widget has it (or, with no widget,
    // exactly one painted text).
    bool click(std::string_view label);

    // The pop-outs the last frame showed, in the order it showed them.
    std::vector<HeadlessViewport*> viewports() const;
    HeadlessViewport* viewport(std::string_view id) const;

    struct Popouts;

private:
    void run(const std::function<void(Ctx&)>& frame);

    ImGuiContext* context_;
    std::unique_ptr<Ctx> ctx_;
    FakeTextures textures_;
    WindowState window_;
    WindowRequests requests_;
    double step_ = 1.0 / 60.0;
    Vec2 pointer_{-1, -1};
    std::vector<std::string> opened_;
    std::vector<std::string> copied_;
    Body last_body_;
    PaintLog paint_;
    DrawData draw_data_;
    std::unique_ptr<Popouts> popouts_;
};

} // namespace zevo::ui::testing
