// The tool rail, the parameters and the stage floated out of the main
// window into windows of their own: "Tools", "Parameters" and "Canvas".
// Each lives while its floating flag is set; its close button docks it
// back (the flag clears, nothing is saved). A window is given its first
// size once per float, so the user's own resizing stays.
#pragma once

#include "zevo-app/ui/geometry.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zevo {
class App;
}
namespace zevo::ui {
class Ctx;
}

namespace zevo::viewports {

enum class ToolWindow { Tools, Parameters, Canvas };

inline constexpr std::string_view tools_id = "tools";
inline constexpr std::string_view parameters_id = "parameters";
inline constexpr std::string_view canvas_id = "canvas";

// One window as a pass declares it.
struct ToolWindowDesc {
    ToolWindow window = ToolWindow::Tools;
    std::string_view id;
    // Translated.
    std::string title;
    // Only on the pass the window opens.
    std::optional<ui::Vec2> first_size;
    ui::Vec2 min_size;
    bool on_top = false;
};

// The windows whose flags are set, in the order Tools, Parameters, Canvas.
// Marks each sized as it gives its first size and clears the mark of every
// window not declared, so that its next float starts at the first size.
std::vector<ToolWindowDesc> declare_tool_windows(App& app);

// Each window for this pass, from a frame of the main window.
void show_tools_window(App& app, ui::Ctx& main);
void show_parameters_window(App& app, ui::Ctx& main);
void show_canvas_window(App& app, ui::Ctx& main);

// The three in order.
void show_tool_windows(App& app, ui::Ctx& main);

} // namespace zevo::viewports
