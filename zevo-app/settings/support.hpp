// The "Report a problem" window: the user writes what went wrong and an
// e-mail address for the answer, and sends both to the support service,
// with the diagnostics if they wish. While the service cannot be reached the
// window offers the ways round instead: save the diagnostics to a file, or
// open an e-mail to the support desk. The window only edits its state and
// raises requests; its host carries them out after drawing it.
#pragma once

#include "zevo-app/ui/theme.hpp"

#include <string>
#include <string_view>

namespace zevo {
class App;
}
namespace zevo::ui {
class Ctx;
class Ui;
} // namespace zevo::ui

namespace zevo::support {

struct SupportState;

struct SupportWindowInputs {
    float width = 600;
    const theme::Theme* theme = nullptr; // the installed look when unset
    SupportState* state = nullptr;
    std::string server_url{};
    // The probe found the support server unreachable: the offline layout.
    bool unreachable = false;
};

// What the user asked for in this frame.
struct SupportRequests {
    bool close = false;
    bool save_diagnostics = false;
    bool open_email = false;
    bool send = false;
};

// Draws the window's contents: the header, then the form for the probe's
// answer. "Try again" in the offline layout starts a new probe itself.
SupportRequests support_window(ui::Ui& ui, const SupportWindowInputs& inputs);

// A report goes only with a message that is not blank and an address with
// an "@" in it.
bool can_send(const SupportState& state);

// "mailto:" to the support desk with the subject "Zevo Studio 0.3.1 —
// problem report", every space written as "%20" and nothing else encoded.
std::string mail_link();

// Opens the window: a fresh outcome cell (so a report still on its way from
// an earlier opening is dropped), no status, not sending, and a new probe of
// the support server. The fields keep what they held.
void open_report_window(App& app);

// While the window is open, once per frame: takes a report's outcome,
// draws the window over a backdrop, centred and fixed, and carries out what
// it asked for (Escape closes it unless something above takes the press).
void show(App& app, ui::Ctx& ctx);

} // namespace zevo::support
