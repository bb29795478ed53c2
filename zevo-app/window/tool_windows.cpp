/*
 * Turns the floating flags kept in the app into separate windows. Both the declared list and the
 * drawing go through describe(), which reads a piece's flag, updates its sized mark and yields the
 * window's description or nothing. show() hands that description to the viewport, whose callback
 * draws the piece's contents and, on close, clears the flag. Because describe() changes the mark,
 * the first call after a piece floats is the one that receives the first size.
 */
#include "zevo-app/window/tool_windows.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/panel_state.hpp"
#include "zevo-app/canvas/preview.hpp"
#include "zevo-app/canvas/tools_window.hpp"
#include "zevo-app/palette/element_editor.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/panel.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/viewport.hpp"
#include "zevo-app/ui/window_drag.hpp"

#include <functional>
#include <utility>

namespace zevo::viewports {

namespace {

constexpr ui::Color32 canvas_fill{8, 9, 12, 255};

bool floating(const App& app, ToolWindow window) {
    switch (window) {
    case ToolWindow::Tools:
        return app.panels().rail_floating;
    case ToolWindow::Parameters:
        return app.parameters_floating();
    case ToolWindow::Canvas:
        // Canvas leaves the switch here, so the return below answers for it and the function has a
        // value on every path.
        break;
    }
    return app.canvas_floating();
}

bool sized(const App& app, ToolWindow window) {
    switch (window) {
    case ToolWindow::Tools:
        return app.panels().tools_sized;
    case ToolWindow::Parameters:
        return app.parameters_sized();
    case ToolWindow::Canvas:
        break;
    }
    return app.panels().canvas_sized;
}

void set_sized(App& app, ToolWindow window, bool value) {
    switch (window) {
    case ToolWindow::Tools:
        app.panels().tools_sized = value;
        return;
    case ToolWindow::Parameters:
        app.set_parameters_sized(value);
        return;
    case ToolWindow::Canvas:
        app.panels().canvas_sized = value;
        return;
    }
}

ToolWindowDesc fixed_part(ToolWindow window) {
    switch (window) {
    case ToolWindow::Tools:
        // The empty braces are first_size, which describe() fills in when it is due; {104, 200} is
        // the smallest size.
        return {window, tools_id, std::string(i18n::tr("Tools")), {}, {104, 200}, true};
    case ToolWindow::Parameters:
        return {window, parameters_id, std::string(i18n::tr("Parameters")), {}, {760, 288}, true};
    case ToolWindow::Canvas:
        break;
    }
    return {window, canvas_id, std::string(i18n::tr("Canvas")), {}, {480, 270}, false};
}

ui::Vec2 first_size_of(ToolWindow window) {
    switch (window) {
    case ToolWindow::Tools:
        return {104, 700};
    case ToolWindow::Parameters:
        return {1040, 300};
    case ToolWindow::Canvas:
        break;
    }
    return {1024, 576};
}

// Works the sized mark both ways, so it has to run for docked pieces too: a docked one loses its
// mark, and its next float then gets a first size. For Tools the first call after floating carries
// 104 by 700 and sets the mark; the calls after it leave first_size empty until the rail has
// docked.
std::optional<ToolWindowDesc> describe(App& app, ToolWindow window) {
    if (!floating(app, window)) {
        set_sized(app, window, false);
        return std::nullopt;
    }
    ToolWindowDesc desc = fixed_part(window);
    if (!sized(app, window)) {
        desc.first_size = first_size_of(window);
        set_sized(app, window, true);
    }
    return desc;
}

// The close button docks the piece back; nothing is saved.
void dock(App& app, ToolWindow window) {
    switch (window) {
    case ToolWindow::Tools:
        app.panels().rail_floating = false;
        return;
    case ToolWindow::Parameters:
        app.set_parameters_floating(false);
        return;
    case ToolWindow::Canvas:
        app.set_canvas_floating(false);
        return;
    }
}

// The panel's fill with the frame's margins inside it, a drag anywhere on
// the background moving the window.
void framed(ui::Ctx& window, std::string_view name, float horizontal, float vertical,
            const std::function<void(ui::Ui&)>& body) {
    ui::PanelStyle style;
    style.fill = window.style().panel_fill;
    ui::central_panel(window, name, style, [&](ui::Ui& ui) {
        ui::FrameStyle margins;
        margins.margins(horizontal, vertical);
        ui.frame(margins, [&](ui::Ui& inner) {
            ui::drag_window(inner, name);
            body(inner);
        });
    });
}

void body(App& app, ui::Ctx& window, ToolWindow which) {
    switch (which) {
    case ToolWindow::Tools:
        framed(window, "toolbar", 7, 6, [&](ui::Ui& ui) { tools_window::show(app, ui); });
        return;
    case ToolWindow::Parameters:
        framed(window, "palette", 8, 6, [&](ui::Ui& ui) { palette::element_editor(app, ui); });
        return;
    // Does without framed(): the preview gets the panel with no margins and no drag on the
    // background, over a fill of its own.
    case ToolWindow::Canvas: {
        ui::PanelStyle style;
        style.fill = canvas_fill;
        ui::central_panel(window, "canvas", style, [&](ui::Ui& ui) { canvas::show_preview(app, ui); });
        return;
    }
    }
}

void show(App& app, ui::Ctx& main, const ToolWindowDesc& desc) {
    ui::ViewportSetup setup;
    setup.title = desc.title;
    setup.first_size = desc.first_size;
    setup.min_size = desc.min_size;
    setup.on_top = desc.on_top;
    // The callback refers to desc, which show_one() holds only for the length of this call, so it
    // must run before show_viewport() returns.
    ui::show_viewport(main, desc.id, setup, [&](ui::Ctx& window, bool close) {
        // Docking doesn't cut this pass short: the contents are still drawn below, and the next
        // describe() finds the flag clear, drops the sized mark and yields no window.
        if (close)
            dock(app, desc.window);
        body(app, window, desc.window);
    });
}

void show_one(App& app, ui::Ctx& main, ToolWindow window) {
    if (const std::optional<ToolWindowDesc> desc = describe(app, window))
        show(app, main, *desc);
}

} // namespace

std::vector<ToolWindowDesc> declare_tool_windows(App& app) {
    std::vector<ToolWindowDesc> out;
    for (const ToolWindow window : {ToolWindow::Tools, ToolWindow::Parameters, ToolWindow::Canvas})
        if (std::optional<ToolWindowDesc> desc = describe(app, window))
            out.push_back(std::move(*desc));
    return out;
}

void show_tools_window(App& app, ui::Ctx& main) {
    show_one(app, main, ToolWindow::Tools);
}

void show_parameters_window(App& app, ui::Ctx& main) {
    show_one(app, main, ToolWindow::Parameters);
}

void show_canvas_window(App& app, ui::Ctx& main) {
    show_one(app, main, ToolWindow::Canvas);
}

void show_tool_windows(App& app, ui::Ctx& main) {
    show_tools_window(app, main);
    show_parameters_window(app, main);
    show_canvas_window(app, main);
}

} // namespace zevo::viewports
