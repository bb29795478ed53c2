/*
 * Drives the windows frame by frame: script actions become input events, each followed by a pass
 * that runs the session's frame and collects the accessibility events it raised. Clicks look their
 * node up in the last frame's nodes and make that node's window the target; later keys, text,
 * moves and drags go to the same window until another click changes it or it closes. After play,
 * settle runs frames until things are still, and tree then reads the windows, nodes and events
 * without running another frame.
 */
#include "tools/zevo-ui-shot/run.hpp"

#include "tools/zevo-ui-shot/node_match.hpp"

#include "zevo-app/ui/a11y.hpp"
#include "zevo-app/ui/area.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/font_service.hpp"
#include "zevo-app/ui/input.hpp"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>

namespace zevo::ui_shot {

namespace {

// Seconds the input clock advances per frame during clicks.
constexpr double click_step = 1.0 / 60.0;
constexpr int drag_steps = 10;
constexpr double settle_limit_seconds = 3.0;

using Clock = std::chrono::steady_clock;

// A value that is neither a number nor a string becomes an empty ShotValue.
ShotValue shot_value(const ui::A11yValue& v) {
    if (const double* d = std::get_if<double>(&v))
        return *d;
    if (const std::string* s = std::get_if<std::string>(&v))
        return *s;
    return {};
}

// Nodes in paint order: by their area's place in the stacking, bottom
// first; nodes of the same area keep the order they were recorded in.
std::vector<const ui::TreeNode*> in_paint_order(const ui::Ctx& ctx) {
    const std::vector<ui::AreaInfo>& stack = ui::areas(ctx);
    const auto rank = [&](const ui::TreeNode& n) {
        for (std::size_t i = 0; i < stack.size(); ++i)
            if (stack[i].window == n.window)
                return i;
        // A node whose window is in no listed area ranks with the bottom one.
        return std::size_t{0};
    };
    std::vector<const ui::TreeNode*> out;
    for (const ui::TreeNode& n : ctx.tree())
        out.push_back(&n);
    // The sort must be stable, or nodes of equal rank would lose their recorded order.
    std::stable_sort(out.begin(), out.end(),
                     [&](const ui::TreeNode* a, const ui::TreeNode* b) { return rank(*a) < rank(*b); });
    return out;
}

// The middle of the part of a node its window shows.
ui::Vec2 visible_centre(const ShotNode& node, const ui::Ctx& window) {
    const ui::Rect rect = ui::Rect::from_min_size({node.rect.x, node.rect.y}, {node.rect.w, node.rect.h});
    const ui::Rect shown =
        rect.intersect(ui::Rect::from_min_size({0, 0}, window.window().state().inner_size));
    return shown.is_positive() ? shown.center() : rect.center();
}

// The empty id stands for the main window and comes first, so nodes, windows and newly collected
// events are listed with the main window's ahead of the others.
std::vector<std::string> window_ids(const Windows& windows) {
    std::vector<std::string> ids{""};
    for (std::string& id : windows.viewport_ids())
        ids.push_back(std::move(id));
    return ids;
}

} // namespace

std::string window_name(std::string_view viewport_id) {
    return viewport_id.empty() ? "main" : std::string(viewport_id);
}

Runner::Runner(Windows& windows, Session& session) : windows_(windows), session_(session) {
    // Turned on before the first frames, because nodes() reads the tree they leave behind. The
    // windows and the session are held by reference and must outlive the runner.
    windows_.ctx().set_collect_tree(true);
    // Two frames before the first action: areas are hovered from their
    // second frame on.
    pass();
    pass();
}

// Events are collected after each frame, so those of a window that closes later in the run are
// already kept.
void Runner::pass() {
    windows_.poll();
    windows_.pass([this](ui::Ctx& ctx) { session_.frame(ctx); });
    collect_events();
}

void Runner::collect_events() {
    const std::uint64_t frame = windows_.ctx().frame_nr();
    for (const std::string& id : window_ids(windows_)) {
        const ui::Ctx* ctx = windows_.window_ctx(id);
        if (ctx == nullptr)
            continue;
        // seen_ remembers how much of each window's event list was taken. With 3 taken and 5 now
        // in the list, entries 3 and 4 are added and the mark moves to 5.
        auto seen = std::find_if(seen_.begin(), seen_.end(), [&](const auto& s) { return s.first == id; });
        if (seen == seen_.end())
            seen = seen_.insert(seen_.end(), {id, 0});
        const std::vector<ui::A11yEvent>& all = ctx->a11y_events();
        for (std::size_t i = std::min(seen->second, all.size()); i < all.size(); ++i) {
            const ui::A11yEvent& e = all[i];
            ShotEvent out;
            // Other windows' events are stamped with the main window's frame number, so that the
            // whole run shares one count.
            out.frame = id.empty() ? e.frame : frame;
            out.window = window_name(id);
            out.kind = std::string(ui::event_name(e.kind));
            out.id = e.path;
            out.role = std::string(ui::role_name(e.info.role));
            out.label = e.info.label;
            out.value = shot_value(e.value);
            out.enabled = e.info.enabled;
            out.selected = e.info.selected;
            out.checked = e.info.checked;
            events_.push_back(std::move(out));
        }
        seen->second = all.size();
    }
}

// Falls back to the main window when the target has closed, and forgets the old id so that later
// events go to the main window too.
ui::Ctx& Runner::target() {
    if (ui::Ctx* ctx = windows_.window_ctx(target_))
        return *ctx;
    target_.clear();
    return windows_.ctx();
}

void Runner::push(ui::InputEvent event) {
    target().push_event(std::move(event));
}

void Runner::clicks(ui::Vec2 at, ui::PointerButton button, int count) {
    // The input clock steps evenly, so that a double click always counts.
    windows_.set_fixed_step(click_step);
    // The pointer gets a frame of its own at the spot before the button goes down, so hovering is
    // worked out first. A double click takes five frames in all, with its presses two frames
    // apart, or 2/60 of a second.
    push(ui::InputEvent::moved(at));
    pass();
    for (int i = 0; i < count; ++i) {
        push(ui::InputEvent::button_event(button, true, at));
        pass();
        push(ui::InputEvent::button_event(button, false, at));
        pass();
    }
    windows_.set_fixed_step(std::nullopt);
}

// A click that finds no node returns before any event is pushed, leaving the target as it was.
std::expected<void, std::string> Runner::act(const Action& action) {
    if (const auto* click = std::get_if<Click>(&action)) {
        // Kept in a local because found points into it.
        const std::vector<ShotNode> all = nodes();
        auto found = node_by_label(all, click->label);
        if (!found)
            return std::unexpected(found.error());
        // Translates the tree's window name back to a viewport id. It has to come before
        // visible_centre, which needs the size of the window that target() now returns.
        target_ = (*found)->window == "main" ? std::string() : (*found)->window;
        const ui::Vec2 centre = visible_centre(**found, target());
        const ui::PointerButton button =
            click->kind == Click::Kind::Secondary ? ui::PointerButton::Secondary : ui::PointerButton::Primary;
        clicks(centre, button, click->kind == Click::Kind::Double ? 2 : 1);
    } else if (const auto* by_id = std::get_if<ClickId>(&action)) {
        const std::vector<ShotNode> all = nodes();
        auto found = node_by_id(all, by_id->id);
        if (!found)
            return std::unexpected(found.error());
        target_ = (*found)->window == "main" ? std::string() : (*found)->window;
        clicks(visible_centre(**found, target()), ui::PointerButton::Primary, 1);
    } else if (const auto* move = std::get_if<Move>(&action)) {
        push(ui::InputEvent::moved({move->x, move->y}));
        pass();
    } else if (const auto* drag = std::get_if<Drag>(&action)) {
        const ui::Vec2 from{drag->x1, drag->y1};
        const ui::Vec2 to{drag->x2, drag->y2};
        // A drag without distance has no path to step along, so it is played as a click.
        if (from == to) {
            clicks(from, ui::PointerButton::Primary, 1);
        } else {
            push(ui::InputEvent::moved(from));
            pass();
            push(ui::InputEvent::button_event(ui::PointerButton::Primary, true, from));
            pass();
            // Moves in ten equal steps, one a frame: from (0, 0) to (100, 50) the pointer passes
            // (10, 5), (20, 10) and so on. The last step lands on the end point before the button
            // is released there.
            for (int i = 1; i <= drag_steps; ++i) {
                push(ui::InputEvent::moved(from + (to - from) * (static_cast<float>(i) / drag_steps)));
                pass();
            }
            push(ui::InputEvent::button_event(ui::PointerButton::Primary, false, to));
            pass();
        }
    } else if (const auto* key = std::get_if<KeyChord>(&action)) {
        // Down and up fall in separate frames, so the key is held for one whole frame.
        push(ui::InputEvent::key_event(key->key, key->modifiers, true));
        pass();
        push(ui::InputEvent::key_event(key->key, key->modifiers, false));
        // The modifier keys go up too, as a window reports them (a key
        // without a name of ours): text typed next is not typed with Ctrl.
        if (key->modifiers.any())
            push(ui::InputEvent::key_event(ui::Key::Unknown, {}, false));
        pass();
    } else if (const auto* type = std::get_if<TypeText>(&action)) {
        // As a keyboard types it, all in one frame: each character's key
        // goes down and up around it, so that a key typed where no field
        // has the focus reaches the window's shortcuts as it would.
        for (ui::InputEvent& e : ui::typing_events(type->text))
            push(std::move(e));
        pass();
    } else if (const auto* wait = std::get_if<Wait>(&action)) {
        const Clock::time_point until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                           std::chrono::duration<double>(wait->seconds));
        // Frames go on meanwhile, about sixty a second, so that what runs
        // on the clock runs.
        while (Clock::now() < until) {
            // The last sleep is cut to the time left. A wait of zero seconds never enters the
            // loop.
            std::this_thread::sleep_for(
                std::min<Clock::duration>(std::chrono::milliseconds(16), until - Clock::now()));
            pass();
        }
    } else if (const auto* frames = std::get_if<Frames>(&action)) {
        // play adds its own frame afterwards, so "frames 3" runs four.
        for (int i = 0; i < frames->count; ++i)
            pass();
    }
    return {};
}

// Actions before the failing line have already taken effect; nothing is undone.
std::expected<void, FailedLine> Runner::play(const std::vector<ScriptLine>& script) {
    for (const ScriptLine& line : script) {
        if (auto done = act(line.action); !done)
            return std::unexpected(FailedLine{line.number, done.error()});
        // One more frame after each action, so its effect is drawn.
        pass();
    }
    return {};
}

// Runs at least one frame, and looks at the clock only when that frame left something busy. A
// frame that ends still therefore counts as settled even past the limit.
bool Runner::settle() {
    const auto until = Clock::now() + std::chrono::duration<double>(settle_limit_seconds);
    while (true) {
        pass();
        bool busy = ui::FontService::process().needs_rebuild();
        for (const std::string& id : window_ids(windows_))
            if (const ui::Ctx* ctx = windows_.window_ctx(id))
                busy = busy || ctx->animating();
        if (!busy)
            return true;
        if (Clock::now() >= until)
            return false;
    }
}

std::vector<ShotNode> Runner::nodes() const {
    std::vector<ShotNode> out;
    for (const std::string& id : window_ids(windows_)) {
        const ui::Ctx* ctx = windows_.window_ctx(id);
        if (ctx == nullptr)
            continue;
        for (const ui::TreeNode* n : in_paint_order(*ctx)) {
            ShotNode node;
            node.window = window_name(id);
            node.id = n->path;
            // A node without info is still listed, with the role "other" and no label, so a script
            // can reach it by id.
            node.role = n->info ? std::string(ui::role_name(n->info->role)) : "other";
            node.label = n->info ? n->info->label : std::string();
            node.value = shot_value(n->value);
            node.enabled = n->enabled;
            node.focused = n->focused;
            node.selected = n->selected;
            node.checked = n->checked;
            node.rect = {n->rect.min.x, n->rect.min.y, n->rect.width(), n->rect.height()};
            out.push_back(std::move(node));
        }
    }
    return out;
}

ShotTree Runner::tree() const {
    ShotTree t;
    t.frame = windows_.ctx().frame_nr();
    for (const std::string& id : window_ids(windows_)) {
        const ui::Ctx* ctx = windows_.window_ctx(id);
        if (ctx == nullptr)
            continue;
        const ui::WindowState& state = ctx->window().state();
        ShotWindow w;
        w.id = window_name(id);
        w.title = windows_.title(id);
        // A window whose position is not known is reported at (0, 0).
        const ui::Vec2 at = state.inner_position.value_or(ui::Vec2{});
        w.x = at.x;
        w.y = at.y;
        w.w = state.inner_size.x;
        w.h = state.inner_size.y;
        w.ppp = ctx->pixels_per_point();
        w.focused = state.focused;
        t.windows.push_back(std::move(w));
    }
    t.nodes = nodes();
    t.events = events_;
    return t;
}

} // namespace zevo::ui_shot
