// The toolkit layer's state for one UI context (one native window): the
// frame clock, pixels per point, repaint requests, per-widget memory and
// animations, the style, the pointer tracker and, while asked for, the
// accessibility tree and the paint log of the frame.
#pragma once

#include "zevo-app/ui/a11y.hpp"
#include "zevo-app/ui/geometry.hpp"
#include "zevo-app/ui/id.hpp"
#include "zevo-app/ui/input.hpp"
#include "zevo-app/ui/interaction.hpp"
#include "zevo-app/ui/memory.hpp"
#include "zevo-app/ui/paint_log.hpp"
#include "zevo-app/ui/style.hpp"
#include "zevo-app/ui/texture.hpp"
#include "zevo-app/ui/viewport.hpp"
#include "zevo-app/ui/window.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ImGuiContext;

namespace zevo::ui {

class Ui;
struct LayerState;
struct DragDropSlot;
struct PopupSlot;

// One sensed, unclipped item of a frame. Once described, its enabled
// state is the description's, whatever the scope it was drawn in.
struct TreeNode {
    Id id;
    Rect rect;
    bool enabled = true;
    bool focused = false;
    std::string window;
    std::optional<WidgetInfo> info;
    // The id's path (none for automatic ids) and what the description
    // reports, as written out.
    std::optional<std::string> path;
    A11yValue value;
    std::optional<bool> selected;
    std::optional<bool> checked;
};

class Ctx {
public:
    // Wraps a toolkit context that the caller owns and keeps alive.
    explicit Ctx(ImGuiContext* context);
    ~Ctx();
    Ctx(const Ctx&) = delete;
    Ctx& operator=(const Ctx&) = delete;

    ImGuiContext* imgui() const;

    // Queues one input event for the next frame (the window layer's
    // callbacks and the test harness call it; nothing else).
    void push_event(InputEvent event);

    // Starts a frame: takes the queued events into `input()`, hands the
    // pointer's to the toolkit in order (a release that came in the frame
    // of its press reaches the toolkit a frame later) and starts the
    // toolkit's frame. Keys and text reach the toolkit's editor only
    // through our text fields.
    struct FrameSetup {
        Vec2 screen_size; // in points
        double delta_time = 1.0 / 60.0;
        Vec2 framebuffer_scale{1, 1}; // pixels per point of the framebuffer
    };
    void begin_frame(const FrameSetup& setup);
    // Ends the frame's own work (focus moves, the tree); the caller renders.
    void end_frame();
    InputState& input();

    // Keyboard focus, ours: Tab and Shift+Tab move it among the focusable
    // items when nobody took the press, and what was typed after the Tab
    // in that frame reaches the item it moved to in the next; Enter or
    // Space clicks the focused item; an unconsumed Escape or a primary
    // press elsewhere clears it (a press on the focused item keeps it).
    std::optional<Id> focused() const;
    void request_focus(Id id);
    void clear_focus();
    // A text field of the toolkit has the keys.
    bool text_input_active() const;
    std::uint64_t frame_nr() const;
    // The input clock, in seconds.
    double time() const;
    float delta_time() const;

    // Native scale × zoom; the native scale is 1 without a window.
    float pixels_per_point() const;
    float native_pixels_per_point() const;
    void set_native_pixels_per_point(float native);
    float zoom_factor() const;
    void set_zoom_factor(float zoom);

    // Another frame as soon as possible, or after `seconds`; the earliest
    // request of a frame wins.
    void request_repaint();
    void request_repaint_after(double seconds);
    // The delay the last finished frame asked for (0: at once), if any.
    std::optional<double> repaint_after() const;

    Memory& memory();

    // Animated values: linear from the value at the last change of target
    // over the style's animation time; the first call jumps to the target.
    float animate_bool(Id id, bool value);
    float animate_bool_with_time(Id id, bool value, float duration);
    float animate_value_with_time(Id id, float target, float duration);
    // Whether any animated value is still on its way (fades included).
    bool animating() const;

    // Blinks and pulses run on this clock: the input clock, or 0 while a
    // gallery freezes them to draw them as at their start.
    double cycle_time() const;
    void freeze_cycles(bool frozen);
    bool cycles_frozen() const;

    const Style& style() const;
    void set_style(Style style);

    // The accessibility tree of the last finished frame while collected.
    // While it is, widgets describe themselves in every frame and ids keep
    // their paths.
    void set_collect_tree(bool collect);
    bool collects_tree() const;
    const std::vector<TreeNode>& tree() const;
    // The widgets' events: of the whole run while the tree is collected,
    // else of the last frame only.
    const std::vector<A11yEvent>& a11y_events() const;

    // The paint log of the current frame, or null when not recorded.
    void set_record_paint(bool record);
    PaintLog* paint_log();

    // Opens a link (the desktop's opener) and puts text on the clipboard;
    // tests put recorders in place.
    void open_url(std::string_view url);
    void copy_text(std::string_view text);
    void set_url_opener(std::function<void(std::string_view)> opener);
    void set_clipboard_writer(std::function<void(std::string_view)> writer);

    // The native window this context draws into (a stand-in without one).
    WindowLink& window();
    const WindowLink& window() const;
    // The pointer's shape for this frame (the last call wins); without one,
    // the I-beam over a hovered text field, else the default arrow. It
    // reaches the window's requests when the frame ends.
    void set_cursor(Cursor cursor);

    TextureService* textures() const;
    void set_textures(TextureService* service);

    // The pop-out windows this context can open (`show_viewport`) and the
    // viewport id of its own window.
    ViewportLink& viewport();
    const ViewportLink& viewport() const;

    // The one popup of this context (see popup.hpp).
    PopupSlot& popup_slot();
    const PopupSlot& popup_slot() const;

    // The press the pointer holds, if any.
    std::optional<Vec2> pointer_pos() const;
    // A pointer button is held down at this frame.
    bool pointer_down() const;

    // Used by Ui: the response of an item on `rect`, clipped to `clip`.
    // An item `beneath` leaves the pointer to the items laid over it later
    // in the frame (a window's drag handle under its contents).
    Response interact(const Rect& rect, const Rect& clip, Id id, Sense sense, bool enabled,
                      bool beneath = false);
    // Used by Response: whether a description is wanted, for the tree or
    // for an event not yet reported for `id` in this frame; takes it.
    bool wants_description(Id id, std::optional<WidgetEvent> event) const;
    void describe_widget(Id id, std::optional<WidgetEvent> event, WidgetInfo info);
    // Used by ControlName: sets the row name the interactive items sensed
    // from now on take, handing back the one set before.
    std::optional<RowName> exchange_control_name(std::optional<RowName> name);
    // Fills the node of `id` in this frame's tree, if collected.
    void record_widget_info(Id id, WidgetInfo info);
    // Used by Ui: the name of the window being drawn.
    const std::string& current_window() const;

    // Used by the painter: a painted text, a node of role text labelled
    // with it while the tree is collected.
    void record_text(const Rect& rect, std::string text);

    // Used by areas, panels, tooltips and Escape: what the context keeps of
    // its layers. Items recorded between entering a window and leaving it
    // belong to it and move with it when the window is moved after its
    // contents were laid out.
    LayerState& layers();
    const LayerState& layers() const;
    struct WindowMark {
        std::string outer;
        std::size_t first_node = 0;
    };
    WindowMark enter_window(std::string name);
    void leave_window(const WindowMark& mark, Vec2 moved_by);
    // Used by drag and drop: the item that holds the press and is dragged
    // by it (not in the frame of the release), whether the held press ends
    // in this frame, and the payload slot.
    std::optional<Id> dragged_id() const;
    bool press_released() const;
    // A text field under the pointer takes the primary press that began in
    // this frame, also from an item beneath it that sensed the press first
    // (a card, a scroll area): the press is the topmost item's, and the
    // field's editor is left free to place its cursor. True when taken.
    bool take_press(Id id);
    DragDropSlot& drag_drop_slot();
    const DragDropSlot& drag_drop_slot() const;

    struct State;

private:
    std::unique_ptr<State> state_;
};

} // namespace zevo::ui
