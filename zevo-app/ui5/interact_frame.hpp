// The frame that lets the user work a web page by hand: it shows the page's
// newest picture, fitted to the room, and turns the pointer, the wheel, typed
// text and editing keys over it into input for the page's browser.
#pragma once

#include "zevo-app/capture/web.hpp"
#include "zevo-app/shell/key.hpp"
#include "zevo-core/image.hpp"

#include <optional>
#include <string_view>

namespace zevo::ui {
class Ui;
}

namespace zevo::ui5 {

// What the frame needs of a running page; tests and the gallery put a
// recording stand-in in place of the worker.
class PageLink {
public:
    virtual ~PageLink() = default;
    // The newest picture, or none yet. May come from another thread.
    virtual SharedImage latest() const = 0;
    // Never blocks; lost once the page has ended.
    virtual void send(cdp::WebInput input) = 0;
};

// A running worker as a page link.
class WorkerLink final : public PageLink {
public:
    explicit WorkerLink(cdp::WebWorker& worker) : worker_(worker) {}
    SharedImage latest() const override { return worker_.latest(); }
    void send(cdp::WebInput input) override { worker_.send(std::move(input)); }

private:
    cdp::WebWorker& worker_;
};

// The name of the one texture that carries the picture.
inline constexpr std::string_view interact_texture = "interact-frame";

// The page's name for a key the frame passes on (as both key and code), or
// none for a key that stays in the interface.
std::optional<std::string_view> page_key_name(ui::Key key);

// Takes the largest room of the page's shape that fits what is left of the
// area (at least 1 point wide). The picture is uploaded in place only when
// the page has a new one; one whose byte count does not match its size
// shows nothing. Pointer input goes to the page while the frame is hovered
// or dragged; keys and text once it has keyboard focus, which a click or a
// drag on it gives and Escape or Tab take away, as everywhere.
void interact_frame(ui::Ui& ui, PageLink& page, const cdp::WebKey& key);
void interact_frame(ui::Ui& ui, cdp::WebWorker& worker, const cdp::WebKey& key);

} // namespace zevo::ui5
