// The property inspector over a real App: a list of the active scene's
// elements at the left selects by label, the rest of the window is the
// stage area the inspector docks in or is dragged over, and edits save as
// the program saves them. While the inspector is floated, its Parameters
// body shows in a window inside the surface, which its dock button closes.
#include "tools/zevo-ui-shot/surface.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/canvas/items.hpp"
#include "zevo-app/palette/element_editor.hpp"
#include "zevo-app/palette/window.hpp"
#include "zevo-app/ui/area.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/panel.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/theme_imgui.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-core/config/app_config.hpp"

#include <memory>
#include <utility>
#include <vector>

namespace zevo::ui_shot {

namespace {

// Splits the window at this width: the element list to the left, the stage to the right, and the
// inspector drawn afterwards over both. The selection lives in the App's editing state and not in
// the session, so the list and the rest of the App work on the same one. The list is built again
// from the settings on every frame, so it follows edits that add or remove elements. The same
// width also places the floating Parameters window.
constexpr float list_width = 200;

// The elements of the active scene the list offers.
std::vector<CanvasItem> elements(const AppConfig& settings) {
    std::vector<CanvasItem> out;
    const Profile& scene = settings.active_profile_ref();
    // These kinds have no index or id to carry, hence the 0; item_exists decides which of them are
    // offered.
    for (CanvasItem item : {CanvasItem{CanvasKind::Background, 0}, CanvasItem{CanvasKind::Border, 0},
                            CanvasItem{CanvasKind::LowerThird, 0}})
        if (canvas::item_exists(settings, item))
            out.push_back(item);
    // Boxes are told apart by their position in slots, while layers and notes carry their own ids.
    // A scene with a background, two slots and one layer, but no border, lower third or notes,
    // gives five entries: Background, Box 0, Box 1, the layer and Annotation.
    if (scene.dual)
        for (std::size_t box = 0; box < scene.dual->slots.size(); ++box)
            out.push_back({CanvasKind::Box, box});
    for (const Layer& layer : scene.layers)
        out.push_back({CanvasKind::Layer, layer.id});
    for (const Note& note : scene.notes)
        out.push_back({CanvasKind::Note, note.id});
    // Added without a check, so the list has at least this one entry, even for an empty scene.
    out.push_back({CanvasKind::Annotation, 0});
    return out;
}

class InspectorSession final : public Session {
public:
    InspectorSession(std::unique_ptr<App> app, int mode) : app_(std::move(app)), mode_(mode) {}

    void frame(ui::Ctx& ctx) override {
        theme::apply(ctx, mode_);
        ui::PanelStyle style;
        style.fill = theme::active().bg;
        ui::central_panel(ctx, "inspector-stage", style, [this](ui::Ui& ui) {
            const ui::Rect room = ui.available_rect();
            // Both edges are measured from the room's left, so the list is 192 points wide: from 8
            // to 200.
            ui.child_at(ui::Rect{{room.min.x + 8, room.min.y + 12}, {room.min.x + list_width, room.max.y}},
                        ui::Layout::top_down(), [this](ui::Ui& list) {
                            CanvasEditing& editing = app_->editing();
                            for (const CanvasItem item : elements(app_->config())) {
                                const std::string label = canvas::item_label(app_->config(), item);
                                // The row is drawn with the selection as it was before the click,
                                // so a newly clicked row lights up on the next frame.
                                if (ui::selectable_label(list, editing.selected.same(item), label).clicked)
                                    editing.selected = item;
                            }
                        });
            // Takes everything right of the list: 1240 points when the room is 1440 wide.
            const ui::Rect stage{{room.min.x + list_width, room.min.y}, room.max};
            // Stored as position and size, not as two corners. It has to be set before
            // show_inspector below, so that the inspector's stage area is this frame's and follows
            // a resized window.
            app_->editing().canvas_area_rect = {stage.min.x, stage.min.y, stage.width(), stage.height()};
            ui.painter().rect_filled(stage, 0, ui5::palette(3));
        });
        palette::show_inspector(*app_, ctx);
        // Asked after show_inspector, so that if that call floats or docks the inspector, the
        // window appears or goes in the same frame.
        if (app_->parameters_floating()) {
            app_->set_parameters_sized(true);
            ui::AreaSetup setup;
            setup.id = ui::Id::root("parameters");
            setup.order = ui::Order::Foreground;
            // Fixed at (220, 40), just inside the stage, so that the window leaves the element
            // list free.
            setup.place = ui::AreaPlace::fixed({list_width + 20, 40});
            ui::area(ctx, setup, [this](ui::Ui& ui) {
                ui::FrameStyle frame;
                frame.fill = ui5::palette(1);
                frame.stroke = ui::Stroke{1, ui5::palette(6)};
                frame.radius = 10;
                frame.margins(8, 6);
                ui.frame(frame, [this](ui::Ui& body) {
                    // The editor gets a fixed rectangle at the frame's inner corner. Placing a
                    // child there does not by itself claim the room, so allocate_space below asks
                    // for the same 1040 by 300, which makes the frame enclose the editor; the two
                    // sizes must stay equal.
                    body.child_at(ui::Rect::from_min_size(body.available_rect().min, {1040, 300}),
                                  ui::Layout::top_down(),
                                  [this](ui::Ui& content) { palette::element_editor(*app_, content); });
                    body.allocate_space({1040, 300});
                });
            });
        }
    }

    void finish() override { app_->on_exit(); }

private:
    std::unique_ptr<App> app_;
    int mode_;
};

} // namespace

const Surface panel_inspector_surface{
    .name = "panel:inspector",
    .default_size = {1440, 800},
    .uses_settings = true,
    .window = gallery_window,
    .start = [](ui::Ctx& ctx, const Look& look) -> std::unique_ptr<Session> {
        return std::make_unique<InspectorSession>(gallery_app(ctx, look),
                                                  look.theme == "light" ? 1 : 0);
    },
};

} // namespace zevo::ui_shot
