// The editor of the drawing page, the ink laid over the output: the overlay
// on air or off, wiping the ink, the page on this computer and its link for
// a tablet or phone (through the remote server), the name the page shows,
// and whether the sketchpad website may switch the overlay. Its changes
// save themselves and take no undo step.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zevo {
class App;
}
namespace zevo::ui {
class Ui;
}

namespace zevo::palette {

// The running remote server's port and LAN addresses.
struct ServerView {
    std::uint16_t port = 0;
    std::vector<std::string> addresses;
};

struct DrawingPageInputs {
    bool& overlay;
    App& app;
    std::optional<ServerView> server;
    std::string token;
    std::string machine_name;
    std::string& instance_name;
    bool& web_control;
};

void drawing_page_panel(const DrawingPageInputs& in, const std::array<ui::Ui*, 3>& targets);

// "http://{host}:{port}/annotate?t={token}": the preferred LAN address, or
// the machine name without one.
std::string drawing_page_link(std::span<const std::string> addresses, std::string_view machine_name,
                              std::uint16_t port, std::string_view token);
// The name the server shows: the setting trimmed, the machine name when
// nothing is left.
std::string shown_instance_name(std::string_view setting, std::string_view machine_name);

// The drawing-page entry: the editor, then the name and the website switch
// stored and passed on. Always false: what changed has saved itself.
bool drawing_page_entry(App& app, ui::Ui& ui);

} // namespace zevo::palette
