// The box every floating surface of the program is drawn in: modal windows
// over a dimming backdrop, dialogs, the transient message, tips, the canvas
// toolbar, the element drawer, banners, menus, the drag chip, the align
// popover and the inspector column. Each surface names where it lives (its
// layer and place, whether it takes the pointer) and how its box looks;
// nothing is kept between frames but what the layer keeps of its areas.
#pragma once

#include "zevo-app/ui/area.hpp"
#include "zevo-app/ui/geometry.hpp"
#include "zevo-app/ui/id.hpp"
#include "zevo-app/ui/shape.hpp"
#include "zevo-app/ui/style.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zevo::ui2_widgets {

// Where a surface stands in the window's one stacking (see ui::Order):
// Overlay over the canvas, Toast for the transient message, Foreground for
// windows over the main one, Dialog for the confirmation and the update
// prompt, Popup for menus, Topmost with tooltips.
enum class ShellLayer : std::uint8_t { Overlay, Toast, Foreground, Dialog, Popup, Topmost };

ui::Order order_of(ShellLayer layer);

// Where a surface lives; the owner gives it every frame.
struct ShellPlacement {
    ui::Id id{};
    ShellLayer layer = ShellLayer::Foreground;
    // The top-left corner; centred on the room the panels leave when unset.
    std::optional<ui::Vec2> fixed_at{};
    // A passive surface lets the pointer through to what lies beneath.
    bool interactive = true;
    // The contents' width when they are narrower, and the most they get.
    std::optional<float> default_width{};
};

struct ShellMargin {
    float left = 0, right = 0, top = 0, bottom = 0;
    bool operator==(const ShellMargin&) const = default;
};

// How a surface's box looks.
struct ShellStyle {
    ui::Color32 fill{};
    // The outline, 1 point wide unless `border_width` says otherwise.
    std::optional<ui::Color32> border{};
    float border_width = 1.0f;
    float radius = 0;
    ShellMargin margin{};
    std::optional<ui::Shadow> shadow{};
    // The contents lay out (and wrap) within at most this width.
    std::optional<float> max_content_width{};
    // How far the contents may paint beyond the box, left and right.
    std::optional<float> clip_widening{};
    // The style the contents are drawn with instead of the context's.
    std::optional<ui::Style> contents_style{};
};

// The looks, for the theme installed now (theme::IS_LIGHT): shadows and
// theme colours are read at every call, so a switch shows on the next frame.
ShellStyle modal_window_style();
ShellStyle new_scene_style();
ShellStyle rename_style();
ShellStyle dialog_card_style();
// Contents at most (stage width − 80) wide.
ShellStyle transient_message_style(float stage_width);
ShellStyle tip_bubble_style();
ShellStyle toolbar_style();
// May paint 60 points beyond its box on both sides, for its shadow.
ShellStyle drawer_style();
// Contents at most (stage width − 32) wide.
ShellStyle banner_style(float stage_width);
ShellStyle menu_style();
ShellStyle drag_chip_style();
// The layer's popup box as theme::copy_style makes it from `current`, with
// the contents drawn under that copy.
ShellStyle popover_style(const ui::Style& current);
// No box at all: the inspector draws its own.
ShellStyle column_style();

// The frame of the layer a style paints.
ui::FrameStyle frame_style(const ShellStyle& style);

// Every surface the program floats over its main window.
enum class Surface : std::uint8_t {
    NewScene,
    SceneSets,
    RenameScene,
    LiveStreaming,
    RemoteControl,
    ReportProblem,
    UpdateDialog,
    ConfirmDialog,
    TransientMessage,
    CanvasToolbar,
    TipBubble,
    ElementDrawer,
    StageBanner,
    InspectorColumn,
    AddSourceMenu,
    DragChip,
    AlignPopover,
};

// The looks above, by name.
enum class ShellLook : std::uint8_t {
    ModalWindow,
    NewSceneWindow,
    RenameWindow,
    DialogCard,
    TransientMessage,
    TipBubble,
    Toolbar,
    Drawer,
    Banner,
    Menu,
    DragChip,
    Popover,
    Column,
};

// What is fixed about a surface whoever shows it.
struct SurfaceTraits {
    ShellLayer layer = ShellLayer::Foreground;
    bool centred = false;
    bool interactive = true;
    // A modal window: a backdrop goes before it.
    bool backdrop = false;
    ShellLook look = ShellLook::ModalWindow;
    bool operator==(const SurfaceTraits&) const = default;
};
SurfaceTraits surface_traits(Surface surface);

// The surface's placement under `id`; `at` is the top-left corner of those
// not centred, which their owners work out every frame.
ShellPlacement surface_placement(Surface surface, ui::Id id, ui::Vec2 at = {});
// A look for the theme installed now; the transient message and the banner
// take the stage's width, the popover the context's style.
ShellStyle look_style(ShellLook look, const ui::Style& current, float stage_width);
ShellStyle surface_style(Surface surface, const ui::Style& current, float stage_width);

// Shows the surface for this frame: not movable, kept on screen, fading in
// when it first appears; its box is painted beneath what `contents` lays
// out. The contents' ids start from the placement's id. The rectangle the
// surface covered.
ui::Rect window_shell(ui::Ctx& ctx, const ShellPlacement& placement, const ShellStyle& style,
                      const std::function<void(ui::Ui&)>& contents);

// The id of the backdrop of the window `window`.
ui::Id backdrop_id(ui::Id window);

// A dimming surface in theme colour 35 over the whole window (title bar,
// strip and rail too) that takes every press and click outside the window
// shown after it, and does nothing with them. Drawn before its window, in
// the same layer: the layer raises no surface on a press, so the window
// stays above it. A dialog puts its backdrop in its own layer, over the
// windows.
void modal_backdrop(ui::Ctx& ctx, ui::Id window, const theme::Theme& theme,
                    ShellLayer layer = ShellLayer::Foreground);

// The standard top strip of a modal window.
struct HeaderSettings {
    std::string_view icon{};
    // English; a "{}" in it takes `argument`, which is not translated.
    std::string_view title{};
    std::optional<std::string> argument{};
    // Combined with the contents' id for the close button's id.
    std::string_view close_id{};
    // The window's contents width, which the strip takes whole.
    float width = 640;
    // The large header: 52 high, its pieces further in.
    bool large = false;
    float title_size = 14.5f;
    float close_icon_size = 16;
};

HeaderSettings scene_sets_header();
// "New scene", or "Start “name”" when a name is given.
HeaderSettings new_scene_header(std::optional<std::string> name = std::nullopt);
HeaderSettings live_streaming_header();
HeaderSettings remote_control_header();
HeaderSettings report_problem_header();
HeaderSettings settings_header();

// Lays the strip out at the top of `ui` (whose item spacing it sets to 0,
// so the strip and the body touch): icon, title, close button, hairline.
// A click on the close button, by pointer or keyboard, sets
// `close_requested`; nothing clears it.
void window_header(ui::Ui& ui, const theme::Theme& theme, const HeaderSettings& settings,
                   bool& close_requested);

// A 1-point line in theme colour 5 across a window `width` wide, between
// its body and its footer.
void window_rule(ui::Ui& ui, const theme::Theme& theme, float width);

// Where the transient message goes: centred over the stage for its width
// in the previous frame (360 before it has one), 72 points above the
// stage's bottom.
ui::Vec2 toast_position(const ui::Rect& stage, std::optional<float> previous_width);

// The transient message's text: 14 points, theme colour 8, wrapped to the
// room.
ui::Response message_body(ui::Ui& ui, std::string_view text);

} // namespace zevo::ui2_widgets
