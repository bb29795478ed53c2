// One scripted run of a surface on its windows: the script's actions as
// input events of the target window, then frames until nothing animates,
// and what the last frame shows.
#pragma once

#include "tools/zevo-ui-shot/script.hpp"
#include "tools/zevo-ui-shot/shot_tree.hpp"
#include "tools/zevo-ui-shot/surface.hpp"
#include "tools/zevo-ui-shot/windows.hpp"

#include <expected>
#include <string>
#include <vector>

namespace zevo::ui_shot {

struct FailedLine {
    int line = 0;
    std::string message;
};

class Runner {
public:
    Runner(Windows& windows, Session& session);

    // Runs the script; the first line that fails stops it.
    std::expected<void, FailedLine> play(const std::vector<ScriptLine>& script);
    // Frames until no window has a font rebuild or an animation pending, at
    // most three seconds; false when that time ran out.
    bool settle();
    // The windows, the last frame's nodes and the run's events.
    ShotTree tree() const;

private:
    void pass();
    ui::Ctx& target();
    void push(ui::InputEvent event);
    void clicks(ui::Vec2 at, ui::PointerButton button, int count);
    std::expected<void, std::string> act(const Action& action);
    std::vector<ShotNode> nodes() const;
    void collect_events();

    Windows& windows_;
    Session& session_;
    std::string target_; // viewport id; empty: the main window
    std::vector<ShotEvent> events_;
    // Per window, the events already collected.
    std::vector<std::pair<std::string, std::size_t>> seen_;
};

// The name of a window in the tree: "main" or its viewport id.
std::string window_name(std::string_view viewport_id);

} // namespace zevo::ui_shot
