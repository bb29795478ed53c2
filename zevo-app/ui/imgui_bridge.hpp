// The one place that reaches into the UI toolkit's internals: hashing,
// items, the held press, pointer state, the areas' windows and draw-list
// splitting. Only the layer's own files use it.
#pragma once

#include "zevo-app/shell/key.hpp"
#include "zevo-app/ui/geometry.hpp"
#include "zevo-app/ui/input.hpp"
#include "zevo-app/ui/window.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct ImGuiContext;

namespace zevo::ui::bridge {

// The toolkit reads no key of its own: its editor is handed every key and
// character in order by our fields (see `editor_key`), and keyboard
// navigation is off.
void setup_keys(ImGuiContext* context);
// Hands a frame's pointer events to the toolkit in order, with the held
// modifiers, the screen size in points and the frame's time step; keys and
// text are not its to see.
void feed(ImGuiContext* context, const std::vector<InputEvent>& events, Modifiers held, Vec2 screen,
          double delta_time, Vec2 framebuffer_scale);
void new_frame(ImGuiContext* context);
void set_clipboard(ImGuiContext* context, std::string_view text);
// A toolkit item has the keys (a text field, or a held press).
bool text_input_active(ImGuiContext* context);

struct PointerState {
    bool known = false; // the pointer is over the window
    Vec2 pos;
    std::array<bool, 3> down{};
    std::array<bool, 3> pressed{};  // went down in this frame
    std::array<bool, 3> released{}; // went up in this frame
    std::array<int, 3> click_count{};
};

PointerState pointer();

double time(const ImGuiContext* context);
float delta_time(const ImGuiContext* context);
int frame_count();

// Registers an item; false when it is clipped away.
bool item_add(const Rect& rect, std::uint32_t id);
// The pointer is over the item in the window being drawn and no other item
// holds the press.
bool pointer_over(const Rect& rect, std::uint32_t id);
// The pointer is over the rectangle in the window being drawn, whoever holds
// the press.
bool pointer_in(const Rect& rect);

struct ButtonState {
    bool hovered = false;
    bool held = false;
};
// Holds the press for the item (any of three buttons) while it lasts. An
// item `beneath` lets items laid over it later take the pointer: it is
// hovered only when none of them was in the last frame.
ButtonState button_behavior(const Rect& rect, std::uint32_t id, bool beneath = false);
std::uint32_t active_id();

// For the widgets still drawn with the toolkit's own items: how long the
// toolkit's last item has been hovered (0 when it has no id or is not the
// hovered one, so its tip shows at once), whether keyboard focus is being
// shown, and focusing an item of the current window by its toolkit id.
float last_item_hover_time();
bool last_item_hover_timed();
bool focus_shown();
void focus_item(std::uint32_t id);
std::uint32_t last_item_id();
// The pointer shape the toolkit's own items asked for in this frame (its
// text editor's I-beam, the older widgets' hand).
Cursor item_cursor();
// Whether the toolkit's window of that name was drawn in the last frame.
bool window_active(std::string_view name);

struct TextEditSetup {
    Rect rect;
    // Where the editor may paint and be pointed at: the clip of the Ui it
    // sits in (a scroll area's view, say), not only its area's.
    std::optional<Rect> clip;
    std::uint32_t id = 0;
    std::string hint;
    bool password = false;
    int rows = 1;
    Vec2 padding;
    bool frameless = false;
    bool enabled = true;
    // Give the editor the keys, from this frame on.
    bool focus_now = false;
    std::string font_family;
    float font_size = 14.0f;
};

struct TextEditResult {
    std::uint32_t item = 0; // the editor's own id
    bool changed = false;
    bool active = false;
    bool activated = false;
    bool deactivated = false;
    // The cursor and the selection's other end, in editor characters, while active.
    std::optional<std::pair<int, int>> cursor;
};

// The toolkit's text editor over `text` (UTF-8, nothing above U+FFFF).
TextEditResult text_edit(const TextEditSetup& setup, std::string& text);
// Ends the editor's edit (it keeps the text as it stands).
void end_text_edit(std::uint32_t item);
// An item beneath the field `id` lets go of the press and the hover it
// took in this frame, so that the field's editor, drawn over it, reacts
// to the press. Another editor lets go by itself.
void yield_press_to_field(std::uint32_t id);

// The id of the editor `text_edit` runs for the field `id`.
std::uint32_t editor_id(std::uint32_t id);
// The editor has the keys: typing below reaches it.
bool editing(std::uint32_t editor);

// What a key does in the editor, acted on at once in the order pressed.
enum class EditorKey {
    Left,
    Right,
    Up,
    Down,
    LineStart,
    LineEnd,
    TextStart,
    TextEnd,
    WordLeft,
    WordRight,
    PageUp,
    PageDown,
    Delete,
    Backspace,
    Undo,
    Redo,
};
// Acts on the editing editor; `select` moves the cursor and keeps the
// selection's other end.
void editor_key(std::uint32_t editor, EditorKey key, bool select);
// Types one character (a 16-bit unit) over the selection. `join` makes it
// one step of the undo history with the character typed just before (the
// characters of a paste undo together).
void editor_type(std::uint32_t editor, char16_t c, bool join);
void editor_select_all(std::uint32_t editor);
bool editor_has_selection(std::uint32_t editor);
// The selected text, UTF-8 as the editor holds it.
std::string editor_selection(std::uint32_t editor);
// The editor's whole text, UTF-8 as it holds it.
std::string editor_text(std::uint32_t editor);
// The clipboard's text, as the window's clipboard (or the toolkit's own,
// without a window) has it.
std::string clipboard();

// An area's window of the toolkit: undecorated, fixed, unpadded, never
// resized to fit, kept out of keyboard navigation and of the toolkit's own
// raising; passive ones take no pointer input. It covers `rect` for the
// pointer and paints within `clip`.
void begin_area(std::string_view name, const Rect& rect, bool interactive, const Rect& clip);
// Moves what the open area (and the toolkit windows inside it) has drawn.
void move_area_output(Vec2 offset);
// Closes the open area; the pointer finds it on `hit` from the next frame on.
void end_area(const Rect& hit);
// Stacks the named windows of `context` bottom to top above every other;
// the toolkit's own tooltips and popups stay above them.
void raise_windows(ImGuiContext* context, const std::vector<std::string>& names);
// The draw list of the window being drawn.
void* window_draw_list();

void push_clip(void* draw_list, const Rect& rect, bool intersect);
void pop_clip(void* draw_list);

// Lets a box be painted after its contents yet drawn beneath them; nests.
class Splitter {
public:
    Splitter();
    ~Splitter();
    Splitter(const Splitter&) = delete;
    Splitter& operator=(const Splitter&) = delete;
    // Contents go to the upper channel from here on.
    void split(void* draw_list);
    // The lower channel, for the box.
    void to_lower(void* draw_list);
    void merge(void* draw_list);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace zevo::ui::bridge
