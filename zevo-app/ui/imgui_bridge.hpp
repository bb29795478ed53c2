// The one place that reaches into the UI toolkit's internals: hashing,
// items, the held press, pointer state, the panel windows and draw-list
// splitting. Only the layer's own files use it.
#pragma once

#include "zevo-app/ui/geometry.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

namespace zevo::ui::bridge {

struct PointerState {
    bool known = false; // the pointer is over the window
    Vec2 pos;
    std::array<bool, 3> down{};
    std::array<bool, 3> pressed{};  // went down in this frame
    std::array<bool, 3> released{}; // went up in this frame
    std::array<int, 3> click_count{};
    Vec2 wheel; // lines, this frame, not yet taken
};

PointerState pointer();
// Takes this frame's wheel so that no other scroll area moves with it.
void consume_wheel();

double time();
float delta_time();
int frame_count();

// Registers an item; false when it is clipped away.
bool item_add(const Rect& rect, std::uint32_t id);
// The pointer is over the item in the window being drawn and no other item
// holds the press.
bool pointer_over(const Rect& rect, std::uint32_t id);

struct ButtonState {
    bool hovered = false;
    bool held = false;
};
// Holds the press for the item (any of three buttons) while it lasts.
ButtonState button_behavior(const Rect& rect, std::uint32_t id);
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
// Whether the toolkit's window of that name was drawn in the last frame.
bool window_active(std::string_view name);

// A borderless, unpadded window of the toolkit covering `rect`, beneath the
// others; its draw list while it is open.
void begin_panel(std::string_view name, const Rect& rect);
void end_panel();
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
