// The right half of the Keys page: a music block over fake output devices
// in a card, the W and H numbers of one box with the size link between
// them, and a 320 x 180 frame in which that box moves by its body and
// resizes by its left-top and right-bottom handles, with a readout of its
// rectangle. The music block's and the size link's changes show in the
// gallery's readout.
#include "zevo-app/media/music.hpp"
#include "zevo-app/ui/interaction.hpp"
#include "zevo-app/ui/painter.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui2/cards.hpp"
#include "zevo-app/ui2/drag_rect.hpp"
#include "zevo-app/ui2/music_row.hpp"
#include "zevo-app/ui2/size_link.hpp"
#include "zevo-app/ui2/tests/gallery/gallery.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/tests/gallery/gallery.hpp"
#include "zevo-core/overlay/settings.hpp"

#include <array>
#include <optional>
#include <string>

namespace zevo::ui2_widgets::gallery {

namespace {

using ui5::gallery::caption;

constexpr ui::Vec2 frame_size{320, 180};
constexpr float handle_size = 10;

// The box the numbers and the frame share, in fractions of the frame.
LayerRect& box() {
    static LayerRect rect{0.5f, 0.3f, 0.3f, 0.2f};
    return rect;
}

void music_sample(ui::Ui& ui) {
    static MusicSettings music = [] {
        MusicSettings m;
        m.enabled = true;
        m.path = "/home/me/Music/Coffee break.mp3";
        m.device = "USB Headset";
        return m;
    }();
    static const std::array<OutputDevice, 3> devices = {{
        {"Speakers (built-in)", false},
        {"USB Headset", false},
        {"Virtual Cable Input", true},
    }};
    caption(ui, "Music row (salt \"blank_music\", fades shown)");
    card(ui, [&](ui::Ui& body) {
        const MusicRowResult result = music_row(body, "blank_music", music, devices, true);
        if (result.choose_file)
            report_change("blank_music: choose file");
        else if (result.changed)
            report_change("blank_music: " +
                          (music.enabled ? music.device.value_or("(system default)") : "off"));
    });
}

void size_numbers(ui::Ui& ui) {
    caption(ui, "W and H with the size link");
    const ui::Id owner = ui.id().with("keys-size");
    LayerRect& rect = box();
    const LinkedSize before{rect.w, rect.h};
    double w = rect.w;
    double h = rect.h;
    bool changed = false;
    bool clicked = false;
    const ui::Rect line = ui.allocate_space({ui.available_size().x, 36});
    ui.child_at(line, ui::Layout::left_to_right(ui::Align::Center), [&](ui::Ui& row) {
        ui::label(row, "W");
        changed |= ui::drag_value(row, owner.with("w"), w, {0.01, 2}, 0.005).changed;
        ui::label(row, "H");
        changed |= ui::drag_value(row, owner.with("h"), h, {0.01, 2}, 0.005).changed;
        size_link_toggle(row, size_link_of(row.ctx(), owner).linked, clicked);
    });
    const LinkedSize after =
        apply_size_link(ui.ctx(), owner, clicked, before, {static_cast<float>(w), static_cast<float>(h)});
    if (clicked)
        report_change(size_link_of(ui.ctx(), owner).linked ? "size link: on" : "size link: off");
    if (changed) {
        rect.w = after.w;
        rect.h = after.h;
        report_change("size: w " + ui::format_value(rect.w, 3) + " h " + ui::format_value(rect.h, 3));
    }
}

// One part of the box that drags; `mode` and `top_edge` say what it moves.
struct DragPart {
    const char* name;
    const char* label; // in the accessibility tree, where scripts find the part
    DragMode mode;
    bool top_edge;
};

void drag_frame(ui::Ui& ui) {
    static std::optional<LayerRect> start;
    caption(ui, "Drag frame: move by the body, resize by the corners");
    const ui::Response frame = ui.allocate_exact(frame_size, ui::Sense::hover());
    const ui::Painter painter = ui.painter();
    painter.rect(frame.rect, 4, ui5::palette(2), ui::Stroke{1, ui5::palette(6)});

    LayerRect& rect = box();
    const auto to_window = [&](float fx, float fy) {
        return ui::Vec2{frame.rect.min.x + fx * frame_size.x, frame.rect.min.y + fy * frame_size.y};
    };
    const ui::Rect body{to_window(rect.x, rect.y), to_window(rect.x + rect.w, rect.y + rect.h)};
    const ui::Vec2 half{handle_size / 2, handle_size / 2};
    const std::array<std::pair<DragPart, ui::Rect>, 3> parts = {{
        {{"drag-box-left-top", "Box left-top handle", DragMode::LeftEdge, true},
         {body.min - half, body.min + half}},
        {{"drag-box-right-bottom", "Box right-bottom handle", DragMode::RightEdge, false},
         {body.max - half, body.max + half}},
        {{"drag-box", "Box", DragMode::Move, false}, body},
    }};
    // The first item under the pointer takes the press, so the handles come
    // before the body. Only what is on the frame takes a press; the part
    // being dragged keeps it also where it has left the frame.
    for (const auto& [part, area] : parts) {
        const ui::Id id = ui.id().with(part.name);
        const ui::Rect sensed = ui.ctx().dragged_id() == id ? area : area.intersect(frame.rect);
        const ui::Response r = ui.interact(sensed, id, ui::Sense::drag_only());
        r.widget_info(ui::WidgetInfo::labeled(ui::WidgetRole::Other, true, part.label));
        if (r.drag_started)
            start = rect;
        if ((r.dragged || r.drag_stopped) && start && r.press_origin && r.interact_pos) {
            const ui::Vec2 moved = *r.interact_pos - *r.press_origin;
            rect =
                drag_rect(*start, part.mode, part.top_edge, moved.x / frame_size.x, moved.y / frame_size.y);
            if (r.drag_stopped)
                start.reset();
        }
    }
    // Drawn clipped to the frame: a box moved off its edge shows only the
    // part still on it.
    const ui::Rect shown{to_window(rect.x, rect.y), to_window(rect.x + rect.w, rect.y + rect.h)};
    const ui::Painter clipped = painter.with_clip_rect(frame.rect);
    clipped.rect(shown, 2, ui5::palette(3), ui::Stroke{1.5f, ui5::palette(22)});
    for (const ui::Vec2 corner : {shown.min, shown.max})
        clipped.rect_filled({corner - half, corner + half}, 2, ui5::palette(22));

    ui::label(ui, "x " + ui::format_value(rect.x, 3) + " y " + ui::format_value(rect.y, 3) + " w " +
                      ui::format_value(rect.w, 3) + " h " + ui::format_value(rect.h, 3));
}

} // namespace

void keys_page_values(ui::Ui& ui) {
    music_sample(ui);
    ui.add_space(12);
    size_numbers(ui);
    ui.add_space(12);
    drag_frame(ui);
}

} // namespace zevo::ui2_widgets::gallery
