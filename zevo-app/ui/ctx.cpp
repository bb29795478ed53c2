#include "zevo-app/ui/ctx.hpp"

#include "zevo-app/shell/openers.hpp"

#include "zevo-app/ui/drag_drop_slot.hpp"
#include "zevo-app/ui/imgui_bridge.hpp"
#include "zevo-app/ui/layers.hpp"
#include "zevo-app/ui/popup_slot.hpp"
#include "zevo-core/log.hpp"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace zevo::ui {

namespace {

// Travel beyond which a held press becomes a drag.
constexpr float drag_threshold = 6.0f;

TreeNode tree_node(Id id, const Rect& rect, const std::string& window) {
    TreeNode node;
    node.id = id;
    node.rect = rect;
    node.window = window;
    return node;
}

struct Animation {
    float from = 0;
    float target = 0;
    double changed_at = 0;
    float duration = 0;

    float value_at(double now) const {
        if (duration <= 0.0f)
            return target;
        const double t = std::clamp((now - changed_at) / duration, 0.0, 1.0);
        return from + (target - from) * static_cast<float>(t);
    }
};

// The press the pointer holds (or released in this frame).
struct Press {
    int button = 0;
    Vec2 origin;
    int click_count = 1;
    std::optional<Id> owner;
    bool owner_drags = false; // the owner senses drags
    bool dragging = false;
    std::uint64_t drag_started_frame = 0;
    std::uint64_t pressed_frame = 0;
};

} // namespace

struct Ctx::State {
    ImGuiContext* context = nullptr;
    std::uint64_t frame_nr = 0;
    float native_ppp = 1.0f;
    float zoom = 1.0f;
    std::optional<double> repaint_request;
    std::optional<double> repaint_after;
    Memory memory;
    std::unordered_map<Id, Animation, IdHash> animations;
    bool cycles_frozen = false;
    Style style = theme::style_for(theme::DARK, false);

    bridge::PointerState pointer;
    Vec2 previous_pos;
    std::optional<Press> press;
    bool release_this_frame = false;

    bool collect_tree = false;
    std::vector<TreeNode> building;
    std::unordered_map<Id, std::size_t, IdHash> node_of;
    std::vector<TreeNode> tree;
    A11yEvents a11y_events;
    // The name the next interactive item takes, and the items of this
    // frame that took one.
    std::optional<RowName> next_control_name;
    std::unordered_map<Id, RowName, IdHash> control_names;

    bool record_paint = false;
    PaintLog paint;

    TextureService* textures = nullptr;
    WindowLink window_link;
    ViewportLink viewport_link;
    std::function<void(std::string_view)> url_opener;
    std::function<void(std::string_view)> clipboard_writer;

    std::vector<InputEvent> queue;
    InputState input;
    // Releases that came in the frame of their press reach the toolkit in
    // the next frame, so that it sees the press at all.
    std::vector<InputEvent> deferred;
    // Keys and text pressed after a Tab that moved the focus, for the item
    // it moved to: they open the next frame.
    std::vector<InputEvent> carried;
    Modifiers held;             // as the toolkit has them
    Modifiers latest_modifiers; // as they arrived

    std::optional<Id> focused;
    std::optional<Id> focus_request;
    std::vector<Id> focusable;
    // The focus as the last frame started, and the item it came to since.
    std::optional<Id> focus_before;
    std::optional<Id> focus_gained;
    // The focusable item a primary press of this frame landed on.
    std::optional<Id> pressed_focusable;

    std::unordered_set<Id, IdHash> seen_ids;
    std::unordered_set<Id, IdHash> reported_duplicates;
    std::string window;

    LayerState layers;
    // Drag and drop, and the pointer's shape asked for in this frame.
    DragDropSlot drag_drop;
    std::optional<Cursor> cursor;

    PopupSlot popup;
};

namespace {

// Focus moves at the end of a frame, after every widget had its chance at
// the keys.
void end_focus_frame(Ctx::State& s);

} // namespace

Ctx::Ctx(ImGuiContext* context) : state_(std::make_unique<State>()) {
    state_->context = context;
    bridge::setup_keys(context);
}

void Ctx::push_event(InputEvent event) {
    state_->queue.push_back(std::move(event));
}

InputState& Ctx::input() {
    return state_->input;
}

std::optional<Id> Ctx::focused() const {
    return state_->focused;
}

void Ctx::request_focus(Id id) {
    state_->focus_request = id;
}

void Ctx::clear_focus() {
    state_->focused.reset();
    state_->focus_request.reset();
}

bool Ctx::text_input_active() const {
    return bridge::text_input_active(state_->context);
}

Ctx::~Ctx() {
    if (state_->collect_tree)
        keep_id_paths(false);
}

ImGuiContext* Ctx::imgui() const {
    return state_->context;
}

void Ctx::begin_frame(const FrameSetup& setup) {
    State& s = *state_;
    // Keys and text that a move of the focus left to the item it moved to
    // come first, in the order they were pressed.
    std::vector<InputEvent> events = std::move(s.carried);
    s.carried.clear();
    events.insert(events.end(), std::make_move_iterator(s.queue.begin()),
                  std::make_move_iterator(s.queue.end()));
    s.queue.clear();
    // The toolkit reads buttons as states once a frame, so it is handed the
    // longest run of events in which no button changes twice; the rest
    // waits for the next frame, in order (the release of a press in the
    // same frame, a second press, and whatever came after them). It reads
    // no keys; our own input sees every event at once.
    std::vector<InputEvent> pending = std::move(s.deferred);
    s.deferred.clear();
    for (const InputEvent& e : events)
        if (e.kind != InputEvent::Kind::Key && e.kind != InputEvent::Kind::Text)
            pending.push_back(e);
    std::vector<InputEvent> to_toolkit;
    std::array<bool, 3> changed{};
    bool holding_back = false;
    for (InputEvent& e : pending) {
        if (!holding_back && e.kind == InputEvent::Kind::PointerButton) {
            const auto button = static_cast<std::size_t>(e.button);
            holding_back = changed[button];
            changed[button] = true;
        }
        if (holding_back) {
            s.deferred.push_back(std::move(e));
            continue;
        }
        to_toolkit.push_back(std::move(e));
    }
    for (const InputEvent& e : events)
        if (e.kind == InputEvent::Kind::Key)
            s.held = e.modifiers;
    bridge::feed(s.context, to_toolkit, s.held, setup.screen_size, setup.delta_time, setup.framebuffer_scale);
    bridge::new_frame(s.context);
    // Our own view: the modifiers of the latest key event as it arrived.
    for (const InputEvent& e : events)
        if (e.kind == InputEvent::Kind::Key)
            s.latest_modifiers = e.modifiers;
    s.drag_drop.note_events(events);
    s.input.begin(std::move(events), s.latest_modifiers);

    ++s.frame_nr;
    s.repaint_request.reset();
    s.building.clear();
    s.node_of.clear();
    s.a11y_events.begin_frame(s.collect_tree);
    s.next_control_name.reset();
    s.control_names.clear();
    s.focus_gained = s.focused != s.focus_before ? s.focused : std::nullopt;
    s.focus_before = s.focused;
    s.seen_ids.clear();
    s.paint.clear();
    s.focusable.clear();
    s.pressed_focusable.reset();
    s.cursor.reset();

    s.previous_pos = s.pointer.known ? s.pointer.pos : Vec2{};
    s.pointer = bridge::pointer();
    const bridge::PointerState& p = s.pointer;
    for (int b = 0; b < 3; ++b) {
        if (p.pressed[b] && !s.press) {
            Press press;
            press.button = b;
            press.origin = p.pos;
            press.click_count = std::max(1, p.click_count[b]);
            press.pressed_frame = s.frame_nr;
            s.press = press;
        }
    }
    if (s.press) {
        if (!s.press->dragging && s.press->owner && (p.pos - s.press->origin).length() > drag_threshold) {
            s.press->dragging = true;
            s.press->drag_started_frame = s.frame_nr;
        }
        if (p.released[s.press->button] || !p.down[s.press->button])
            s.release_this_frame = true;
    }
    layers::begin_frame(*this, s.layers, setup.screen_size);
}

void Ctx::end_frame() {
    State& s = *state_;
    end_focus_frame(s);
    layers::end_frame(s.layers, s.context, &s.paint);
    s.window_link.set_cursor(s.cursor.value_or(bridge::item_cursor()));
    // A payload lives as long as the press that carries it.
    if (!s.press || s.release_this_frame)
        s.drag_drop.clear_payload();
    if (s.press && s.release_this_frame) {
        s.press.reset();
        s.release_this_frame = false;
    }
    s.tree = std::move(s.building);
    s.building = {};
    s.repaint_after = s.repaint_request;
}

std::uint64_t Ctx::frame_nr() const {
    return state_->frame_nr;
}

double Ctx::time() const {
    return bridge::time(state_->context);
}

float Ctx::delta_time() const {
    return bridge::delta_time(state_->context);
}

float Ctx::pixels_per_point() const {
    return state_->native_ppp * state_->zoom;
}

float Ctx::native_pixels_per_point() const {
    return state_->native_ppp;
}

void Ctx::set_native_pixels_per_point(float native) {
    if (native > 0.0f)
        state_->native_ppp = native;
}

float Ctx::zoom_factor() const {
    return state_->zoom;
}

void Ctx::set_zoom_factor(float zoom) {
    if (zoom > 0.0f)
        state_->zoom = zoom;
}

void Ctx::request_repaint() {
    request_repaint_after(0.0);
}

void Ctx::request_repaint_after(double seconds) {
    seconds = std::max(0.0, seconds);
    auto& request = state_->repaint_request;
    if (!request || seconds < *request)
        request = seconds;
}

std::optional<double> Ctx::repaint_after() const {
    return state_->repaint_after;
}

Memory& Ctx::memory() {
    return state_->memory;
}

float Ctx::animate_bool(Id id, bool value) {
    return animate_bool_with_time(id, value, style().animation_time);
}

float Ctx::animate_bool_with_time(Id id, bool value, float duration) {
    return animate_value_with_time(id, value ? 1.0f : 0.0f, duration);
}

float Ctx::animate_value_with_time(Id id, float target, float duration) {
    const double now = time();
    auto [found, inserted] = state_->animations.try_emplace(id, Animation{target, target, now, duration});
    Animation& a = found->second;
    if (inserted)
        return target;
    if (a.target != target)
        a = Animation{a.value_at(now), target, now, duration};
    else
        a.duration = duration;
    const float value = a.value_at(now);
    if (value != a.target)
        request_repaint();
    return value;
}

bool Ctx::animating() const {
    const double now = time();
    for (const auto& [id, a] : state_->animations)
        if (a.value_at(now) != a.target)
            return true;
    return false;
}

double Ctx::cycle_time() const {
    return state_->cycles_frozen ? 0.0 : time();
}

void Ctx::freeze_cycles(bool frozen) {
    state_->cycles_frozen = frozen;
}

bool Ctx::cycles_frozen() const {
    return state_->cycles_frozen;
}

const Style& Ctx::style() const {
    return state_->style;
}

void Ctx::set_style(Style style) {
    state_->style = std::move(style);
}

void Ctx::set_collect_tree(bool collect) {
    if (state_->collect_tree != collect)
        keep_id_paths(collect);
    state_->collect_tree = collect;
}

bool Ctx::collects_tree() const {
    return state_->collect_tree;
}

const std::vector<TreeNode>& Ctx::tree() const {
    return state_->tree;
}

const std::vector<A11yEvent>& Ctx::a11y_events() const {
    return state_->a11y_events.all();
}

void Ctx::set_record_paint(bool record) {
    state_->record_paint = record;
}

PaintLog* Ctx::paint_log() {
    if (!state_->record_paint)
        return nullptr;
    // Each area paints into a log of its own, put in drawing order when the
    // frame ends.
    const std::vector<PaintLog*>& painting = state_->layers.painting;
    return painting.empty() ? &state_->paint : painting.back();
}

void Ctx::open_url(std::string_view url) {
    if (state_->url_opener) {
        state_->url_opener(url);
        return;
    }
    if (auto opened = app_paths::open_with_shell(url); !opened)
        log::write("ui", "could not open " + std::string(url) + ": " + opened.error());
}

void Ctx::copy_text(std::string_view text) {
    if (state_->clipboard_writer) {
        state_->clipboard_writer(text);
        return;
    }
    bridge::set_clipboard(state_->context, text);
}

void Ctx::set_url_opener(std::function<void(std::string_view)> opener) {
    state_->url_opener = std::move(opener);
}

void Ctx::set_clipboard_writer(std::function<void(std::string_view)> writer) {
    state_->clipboard_writer = std::move(writer);
}

WindowLink& Ctx::window() {
    return state_->window_link;
}

const WindowLink& Ctx::window() const {
    return state_->window_link;
}

void Ctx::set_cursor(Cursor cursor) {
    state_->cursor = cursor;
}

TextureService* Ctx::textures() const {
    return state_->textures;
}

void Ctx::set_textures(TextureService* service) {
    state_->textures = service;
}

ViewportLink& Ctx::viewport() {
    return state_->viewport_link;
}

const ViewportLink& Ctx::viewport() const {
    return state_->viewport_link;
}

PopupSlot& Ctx::popup_slot() {
    return state_->popup;
}

const PopupSlot& Ctx::popup_slot() const {
    return state_->popup;
}

std::optional<Vec2> Ctx::pointer_pos() const {
    if (!state_->pointer.known)
        return std::nullopt;
    return state_->pointer.pos;
}

bool Ctx::pointer_down() const {
    const auto& down = state_->pointer.down;
    return down[0] || down[1] || down[2];
}

const std::string& Ctx::current_window() const {
    return state_->window;
}

Response Ctx::interact(const Rect& rect, const Rect& clip, Id id, Sense sense, bool enabled, bool beneath) {
    State& s = *state_;
    Response r;
    r.ctx = this;
    r.id = id;
    r.rect = rect;
    r.sense = sense;
    r.enabled = enabled;

    if (!s.seen_ids.insert(id).second && s.reported_duplicates.insert(id).second)
        log::write("ui", "two widgets share the id " + std::to_string(id.value()) + " in one frame");
    // Taken before the clip is looked at, so that a scrolled-away control
    // keeps the name from passing on to the next one.
    // A text field senses no click of its own but takes the focus: it is
    // a row's control too.
    if (s.next_control_name && (sense.interactive() || sense.focusable))
        s.control_names.insert_or_assign(id, *s.next_control_name);

    const Rect visible = rect.intersect(clip);
    if (!visible.is_positive() || !bridge::item_add(visible, id.value()))
        return r;

    r.contains_pointer = bridge::pointer_in(visible);
    if (enabled && sense.focusable) {
        s.focusable.push_back(id);
        r.has_focus = s.focused == id;
        r.gained_focus = r.has_focus && s.focus_gained == id;
        if (r.contains_pointer && s.press && s.press->pressed_frame == s.frame_nr && s.press->button == 0)
            s.pressed_focusable = id;
    }
    if (s.collect_tree) {
        s.node_of[id] = s.building.size();
        TreeNode& node = s.building.emplace_back(tree_node(id, rect, s.window));
        node.enabled = enabled;
        node.focused = r.has_focus;
        node.path = id_path(id);
    }

    const bridge::PointerState& p = s.pointer;
    if (!enabled || !sense.interactive()) {
        r.hovered = bridge::pointer_over(visible, id.value());
    } else {
        const bridge::ButtonState button = bridge::button_behavior(visible, id.value(), beneath);
        r.hovered = button.hovered || (button.held && bridge::pointer_over(visible, id.value()));
        if (s.press && !s.press->owner && s.press->pressed_frame == s.frame_nr &&
            bridge::active_id() == id.value()) {
            s.press->owner = id;
            s.press->owner_drags = sense.drag;
            if (sense.drag && !sense.click) {
                s.press->dragging = true;
                s.press->drag_started_frame = s.frame_nr;
            }
        }
        if (s.press && s.press->owner == id) {
            Press& press = *s.press;
            r.pressed = !s.release_this_frame;
            r.interact_pos = p.pos;
            r.press_origin = press.origin;
            if (press.dragging && sense.drag) {
                r.drag_started = press.drag_started_frame == s.frame_nr;
                r.dragged = !s.release_this_frame;
                r.drag_stopped = s.release_this_frame;
                r.drag_delta =
                    press.drag_started_frame == s.frame_nr ? p.pos - press.origin : p.pos - s.previous_pos;
            }
            // A click: released over the item, without a drag in between.
            if (s.release_this_frame && !press.dragging && sense.click && visible.contains(p.pos)) {
                r.clicked = press.button == 0;
                r.secondary_clicked = press.button == 1;
                r.middle_clicked = press.button == 2;
                r.double_clicked = press.button == 0 && press.click_count == 2;
                r.triple_clicked = press.button == 0 && press.click_count == 3;
            }
        }
    }
    // Enter or Space on the focused item clicks it (not a held key's repeats).
    if (r.has_focus && sense.click &&
        (s.input.consume_key(Key::Enter, Modifiers{}, true, false) ||
         s.input.consume_key(Key::Space, Modifiers{}, true, false)))
        r.clicked = true;
    if (r.hovered)
        r.hover_pos = p.pos;
    return r;
}

bool Ctx::wants_description(Id id, std::optional<WidgetEvent> event) const {
    return state_->collect_tree || (event && state_->a11y_events.due(id));
}

void Ctx::describe_widget(Id id, std::optional<WidgetEvent> event, WidgetInfo info) {
    State& s = *state_;
    if (const auto named = s.control_names.find(id); named != s.control_names.end())
        info.label = row_control_label(named->second, info);
    if (event && s.a11y_events.due(id)) {
        A11yEvent e{s.frame_nr, s.window, *event, id_path(id), info, value_of(info)};
        s.a11y_events.add(std::move(e), id);
    }
    record_widget_info(id, std::move(info));
}

std::optional<RowName> Ctx::exchange_control_name(std::optional<RowName> name) {
    return std::exchange(state_->next_control_name, std::move(name));
}

std::optional<Id> Ctx::dragged_id() const {
    const State& s = *state_;
    if (!s.press || !s.press->dragging || !s.press->owner_drags || s.release_this_frame)
        return std::nullopt;
    return s.press->owner;
}

bool Ctx::take_press(Id id) {
    State& s = *state_;
    if (!s.press || s.press->pressed_frame != s.frame_nr || s.press->button != 0)
        return false;
    if (s.press->owner != id) {
        s.press->owner = id;
        s.press->owner_drags = false;
        s.press->dragging = false;
        bridge::yield_press_to_field(id.value());
    }
    return true;
}

bool Ctx::press_released() const {
    return state_->press && state_->release_this_frame;
}

DragDropSlot& Ctx::drag_drop_slot() {
    return state_->drag_drop;
}

const DragDropSlot& Ctx::drag_drop_slot() const {
    return state_->drag_drop;
}

void Ctx::record_widget_info(Id id, WidgetInfo info) {
    State& s = *state_;
    auto found = s.node_of.find(id);
    if (found == s.node_of.end())
        return;
    TreeNode& node = s.building[found->second];
    node.enabled = info.enabled;
    node.value = value_of(info);
    node.selected = info.selected;
    node.checked = info.checked;
    node.info = std::move(info);
}

namespace {

// The first unconsumed press of Tab (Shift+Tab when `backward`) with no
// other modifier, if any.
std::optional<std::size_t> tab_press(const InputState& input, bool backward) {
    const std::vector<InputEvent>& events = input.events();
    for (std::size_t i = 0; i < events.size(); ++i) {
        const InputEvent& e = events[i];
        const Modifiers& m = e.modifiers;
        if (e.kind == InputEvent::Kind::Key && e.pressed && !e.consumed && e.key == Key::Tab && !m.ctrl &&
            !m.alt && !m.super && m.shift == backward)
            return i;
    }
    return std::nullopt;
}

void end_focus_frame(Ctx::State& s) {
    const bool primary_press = s.press && s.press->pressed_frame == s.frame_nr && s.press->button == 0;
    if (s.focus_request) {
        s.focused = s.focus_request;
        s.focus_request.reset();
    } else if (primary_press && (!s.press->owner || s.press->owner != s.focused) &&
               s.pressed_focusable != s.focused) {
        // A press elsewhere; one on the focused item itself (a second
        // click into a field) keeps it.
        s.focused.reset();
    }
    if (s.focused && std::find(s.focusable.begin(), s.focusable.end(), *s.focused) == s.focusable.end())
        s.focused.reset();

    std::optional<std::size_t> tab = tab_press(s.input, false);
    const bool forward = tab.has_value();
    if (!tab)
        tab = tab_press(s.input, true);
    if (tab && !s.focusable.empty()) {
        s.input.consume(*tab);
        const auto n = static_cast<std::ptrdiff_t>(s.focusable.size());
        std::ptrdiff_t at = forward ? 0 : n - 1;
        if (s.focused) {
            const auto found = std::find(s.focusable.begin(), s.focusable.end(), *s.focused);
            const std::ptrdiff_t current = found - s.focusable.begin();
            at = ((current + (forward ? 1 : -1)) % n + n) % n;
        }
        s.focused = s.focusable[static_cast<std::size_t>(at)];
        // What was typed after the Tab is the newly focused item's: nobody
        // acted on it in this frame, which the old focus held.
        const std::vector<InputEvent>& events = s.input.events();
        for (std::size_t i = *tab + 1; i < events.size(); ++i) {
            const InputEvent& e = events[i];
            if ((e.kind == InputEvent::Kind::Key || e.kind == InputEvent::Kind::Text) && !e.consumed) {
                InputEvent carried = e;
                s.carried.push_back(std::move(carried));
                s.input.consume(i);
            }
        }
    } else if (tab) {
        s.input.consume(*tab);
    }
    // Escape is only looked at here: whoever acts on it consumes it.
    if (s.input.key_pressed(Key::Escape))
        s.focused.reset();
}

} // namespace

// Painted texts in the accessibility tree: no widget senses them, so each
// takes an id of its own from the window and its place in the frame.
void Ctx::record_text(const Rect& rect, std::string text) {
    State& s = *state_;
    if (!s.collect_tree)
        return;
    const Id id = Id::root(s.window).with(std::string_view("text"), s.building.size());
    TreeNode& node = s.building.emplace_back(tree_node(id, rect, s.window));
    node.info = WidgetInfo::labeled(WidgetRole::Text, true, std::move(text));
}

LayerState& Ctx::layers() {
    return state_->layers;
}

const LayerState& Ctx::layers() const {
    return state_->layers;
}

Ctx::WindowMark Ctx::enter_window(std::string name) {
    State& s = *state_;
    WindowMark mark{std::exchange(s.window, std::move(name)), s.building.size()};
    return mark;
}

void Ctx::leave_window(const WindowMark& mark, Vec2 moved_by) {
    State& s = *state_;
    // Areas drawn inside this one keep their own places.
    if (moved_by.x != 0.0f || moved_by.y != 0.0f)
        for (std::size_t i = mark.first_node; i < s.building.size(); ++i)
            if (s.building[i].window == s.window)
                s.building[i].rect = s.building[i].rect.translate(moved_by);
    s.window = mark.outer;
}

} // namespace zevo::ui
