// The Remote Control window: a modal window of the main window in which the
// user switches the phone remote on and off, copies or scans its link,
// watches who called and changes the port. The window draws the page of
// live/remote_page.hpp with what the running server says and carries out
// what the user asked for on it afterwards. Closing the window leaves the
// server as it is.
#pragma once

#include "zevo-app/live/remote_page.hpp"

#include <optional>
#include <string>

namespace zevo {
class App;
}
namespace zevo::ui {
class Ctx;
class Ui;
} // namespace zevo::ui

namespace zevo::remote_ui {

// The window's contents, 800 points wide: the header, the body in a
// scroll area at most 620 high, and the footer with the guide link and
// "Done". The close button and "Done" set `close_requested`.
void remote_window(ui::Ui& ui, App& app, bool& close_requested);

// The body 760 wide in the settings pages' compact card look, control
// areas at most 300 wide, around remote_panel.
void remote_window_body(ui::Ui& ui, App& app);

// The intro line and the page, from the server's state; then what the
// page asked for is done.
void remote_panel(App& app, ui::Ui& ui);

// Carries out the page's requests, in this order: the switch (on: saved,
// then the server started; off: saved, the server stopped and dropped,
// "Remote turned off."), the copy (the whole `link` to the clipboard, and
// "Link copied"), the recheck of a running server's addresses, and a port
// that differs from the saved one (saved, and a running server started
// again on it). The link goes nowhere but the clipboard.
void apply_page_requests(App& app, ui::Ctx& ctx, const RemotePageRequests& requests,
                         const std::optional<std::string>& link);

// While app.panels().remote_window_open is set, once per frame: the
// window centred over a backdrop. Escape closes it unless a confirmation
// is waiting above it or something else takes the press first.
void show_remote_window(App& app, ui::Ctx& ctx);

} // namespace zevo::remote_ui
