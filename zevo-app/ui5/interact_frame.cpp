/*
 * Shows a page's newest picture and turns the frame's input over it into page input. Each call
 * takes its room, paints the picture, then sends the pointer's move, buttons and wheel in page
 * coordinates, and last the keys and text if the frame has focus. Messages go through PageLink, so
 * the same code serves a worker or any other link. The uploaded picture is remembered between
 * calls, per thread and texture service.
 */
#include "zevo-app/ui5/interact_frame.hpp"

#include "zevo-app/ui/input.hpp"
#include "zevo-app/ui/ui.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>
#include <utility>

namespace zevo::ui5 {

namespace {

// The picture on show per texture service (one per set of windows): kept
// so that an unchanged picture is not uploaded again, and held so that its
// address cannot be taken by a newer picture.
struct Shown {
    SharedImage picture;
    ui::TextureId texture;
};

// Each thread has its own map, so no lock is needed here even though the pictures may be made on
// another thread.
std::unordered_map<std::uint64_t, Shown>& shown_pictures() {
    thread_local std::unordered_map<std::uint64_t, Shown> shown;
    return shown;
}

// A picture from another thread counts only when its bytes match its size.
bool whole(const RgbaImage& picture) {
    // Zero sizes are refused separately, since an empty pixel buffer could match the byte count of
    // an empty picture.
    return picture.width > 0 && picture.height > 0 &&
           picture.pixels.size() == RgbaImage::byte_size(picture.width, picture.height);
}

// The texture of the page's newest picture, uploaded only when it changed.
std::optional<ui::TextureId> picture_texture(ui::Ctx& ctx, const SharedImage& picture) {
    ui::TextureService* service = ctx.textures();
    if (!picture || !whole(*picture) || service == nullptr)
        return std::nullopt;
    // The first use of a service creates an empty entry, whose null picture differs from the new
    // one and so leads to an upload.
    Shown& shown = shown_pictures()[service->serial()];
    // Compares which picture object it is, not the pixels. An empty texture id is tried again in
    // the next call, even for the same picture.
    if (shown.picture != picture || !shown.texture) {
        shown.texture = service->upload(std::string(interact_texture), *picture, ui::TextureFilter::Linear);
        shown.picture = picture;
    }
    if (!shown.texture)
        return std::nullopt;
    return shown.texture;
}

std::uint8_t page_button(ui::PointerButton button) {
    // The enumerator's own value is what the page receives, so renumbering ui::PointerButton would
    // change which button it sees.
    return static_cast<std::uint8_t>(button);
}

// However many events a button has in the frame, at most one press and one release go out, the
// press first, so a click that starts and ends within one frame arrives whole. Both carry the
// frame's one pointer position.
void send_buttons(PageLink& page, const std::vector<ui::InputEvent>& events, double x, double y) {
    constexpr std::array buttons{ui::PointerButton::Primary, ui::PointerButton::Secondary,
                                 ui::PointerButton::Middle};
    for (const ui::PointerButton button : buttons) {
        const auto went = [&](bool pressed) {
            return std::ranges::any_of(events, [&](const ui::InputEvent& e) {
                return e.kind == ui::InputEvent::Kind::PointerButton && e.button == button &&
                       e.pressed == pressed;
            });
        };
        for (const bool pressed : {true, false})
            if (went(pressed))
                page.send(cdp::web_input::Button{page_button(button), pressed, 1, x, y});
    }
}

// Keeps the order of the events, so typed text and editing keys reach the page in the sequence
// they were made.
void send_keys(PageLink& page, const std::vector<ui::InputEvent>& events) {
    for (const ui::InputEvent& e : events) {
        if (e.kind == ui::InputEvent::Kind::Text) {
            if (!e.text.empty())
                page.send(cdp::web_input::Text{e.text});
        } else if (e.kind == ui::InputEvent::Kind::Key) {
            if (const auto name = page_key_name(e.key))
                page.send(cdp::web_input::Key{e.pressed, std::string(*name), std::string(*name)});
        }
    }
}

} // namespace

// These are the DOM's names, and for each key listed its `key` and `code` are the same word, which
// lets send_keys pass one name for both. A letter would not fit this scheme: its `key` is "a" but
// its `code` is "KeyA".
std::optional<std::string_view> page_key_name(ui::Key key) {
    using ui::Key;
    switch (key) {
    case Key::Down:
        return "ArrowDown";
    case Key::Left:
        return "ArrowLeft";
    case Key::Right:
        return "ArrowRight";
    case Key::Up:
        return "ArrowUp";
    case Key::Escape:
        return "Escape";
    case Key::Tab:
        return "Tab";
    case Key::Backspace:
        return "Backspace";
    case Key::Enter:
        return "Enter";
    case Key::Delete:
        return "Delete";
    case Key::Home:
        return "Home";
    case Key::End:
        return "End";
    case Key::PageUp:
        return "PageUp";
    case Key::PageDown:
        return "PageDown";
    default:
        return std::nullopt;
    }
}

void interact_frame(ui::Ui& ui, PageLink& page, const cdp::WebKey& key) {
    const ui::Vec2 room = ui.available_size();
    // A size of 0 counts as 1, which keeps both divisions by the aspect's parts defined.
    const float page_w = static_cast<float>(std::max<std::uint32_t>(key.width, 1));
    const float page_h = static_cast<float>(std::max<std::uint32_t>(key.height, 1));
    const float aspect = page_w / page_h;
    // The width is limited by the room's width or by what its height allows. For a 1600 x 900
    // page, a room of 800 x 300 gives about 533 x 300, and one of 400 x 300 gives 400 x 225.
    const float w = std::max(1.0f, std::min(room.x, std::max(1.0f, aspect * room.y)));
    const float h = w / aspect;
    // The shape comes from `key`, not from the picture, so the layout does not jump when the first
    // picture arrives.
    const ui::Response r = ui.allocate_exact({w, h}, ui::Sense::click_and_drag());
    const ui::Rect rect = r.rect;

    if (const auto texture = picture_texture(ui.ctx(), page.latest()))
        ui.painter().image(*texture, rect, {{0, 0}, {1, 1}}, ui::white);

    // Every event of the frame, those already taken included: Tab and
    // Escape reach the page before the layer moves or ends the focus.
    const std::vector<ui::InputEvent>& events = ui.ctx().input().events();

    const std::optional<ui::Vec2> pointer = r.interact_pos ? r.interact_pos : r.hover_pos;
    if ((r.hovered || r.pressed || r.dragged) && pointer) {
        // The position becomes a share of the frame, then page units: on a 400-wide frame showing
        // a 1600-wide page, 100 points in gives 0.25 and x = 400. A drag that leaves the frame is
        // held at its edge.
        const float fx = std::clamp((pointer->x - rect.min.x) / std::max(rect.width(), 1.0f), 0.0f, 1.0f);
        const float fy = std::clamp((pointer->y - rect.min.y) / std::max(rect.height(), 1.0f), 0.0f, 1.0f);
        const double x = static_cast<double>(fx) * key.width;
        const double y = static_cast<double>(fy) * key.height;
        // The move goes first, so the page has the pointer in place before a button or the wheel
        // acts there.
        page.send(cdp::web_input::Move{x, y});
        send_buttons(page, events, x, y);
        // The layer's delta says how content moves; the page's how far it
        // scrolls: the opposite sign.
        const ui::Vec2 wheel = ui.ctx().input().raw_scroll_delta();
        if (wheel.x != 0 || wheel.y != 0)
            page.send(
                cdp::web_input::Wheel{x, y, -static_cast<double>(wheel.x), -static_cast<double>(wheel.y)});
    }

    // The frame can hold the interface's focus while its window is not the active one; both are
    // needed before keys are passed on.
    if (r.has_focus && ui.ctx().window().state().focused)
        send_keys(page, events);

    // Asked for after the keys were handled, so a click that first gives focus does not send that
    // same frame's keys.
    if (r.clicked || r.dragged)
        ui.ctx().request_focus(r.id);
}

void interact_frame(ui::Ui& ui, cdp::WebWorker& worker, const cdp::WebKey& key) {
    // The link only borrows the worker and lasts for this one call.
    WorkerLink link(worker);
    interact_frame(ui, link, key);
}

} // namespace zevo::ui5
