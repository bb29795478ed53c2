// The Remote Control page: the switch that lets phones, tablets and the
// Stream Deck plugin reach the studio, the phone link, the counter that
// proves a device got through, the port and network options, and the
// plugin's installer, beside the phone code. The page draws what it is
// handed and reports what the user asked for; it never changes the
// settings or touches the server.
#pragma once

#include "zevo-app/remote/server.hpp"
#include "zevo-app/ui/theme.hpp"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zevo::ui {
class Ui;
}

namespace zevo::remote_ui {

// The plugin bundle "Install plugin…" hands to the shell.
inline constexpr std::string_view plugin_bundle = "com.meridune.zevo.streamDeckPlugin";

struct RemotePageInputs {
    // The cards' column; the phone code takes 196 more, 20 points after it.
    float left_width = 0;
    // Whether the server runs; the switch shows this copy.
    bool running = false;
    // The link shown, copied and drawn as the code: the first of `links`.
    std::optional<std::string> link{};
    // Every link of the running server, in its order.
    std::vector<std::string> links{};
    // Who called last; none while the server is stopped.
    std::optional<remote::ClientStats> client{};
    std::uint16_t port = 9000;
    // The installed look when unset.
    const theme::Theme* theme = nullptr;
    // The clock the counter's age is read against.
    std::chrono::steady_clock::time_point now{};
    // "Install plugin…"; nothing happens when unset.
    std::function<void()> install_plugin{};
};

// What the user asked for in one frame.
struct RemotePageRequests {
    // The switch changed; `running` is its new value.
    bool toggled = false;
    bool running = false;
    bool copy = false;
    bool recheck = false;
    // A port the stepper produced (maybe the current one).
    std::optional<std::uint16_t> port{};
};

// The counter card's texts.
struct PairingTexts {
    enum class Kind { Stopped, Waiting, Connected };
    Kind kind = Kind::Stopped;
    // The hint line (Stopped, Waiting) or the row's hint (Connected).
    std::string hint;
    // The row's title (Connected only).
    std::string title;
};

// "just now" without a time or below one whole second, else the whole
// seconds as "{}s ago", translated.
std::string age_text(std::optional<std::chrono::steady_clock::time_point> last_seen,
                     std::chrono::steady_clock::time_point now);

// What the counter card says for `stats` at `now`: stopped without stats,
// waiting while no other machine has called (this machine's own requests
// never count), else the peer ("Another device" without an address) and
// "{} request(s), last {}" translated, then filled with the other machines'
// count and the age.
PairingTexts pairing_texts(const std::optional<remote::ClientStats>& stats,
                           std::chrono::steady_clock::time_point now);

// The cards in a column `left_width` wide and the phone code beside them.
// Where the column is narrower than the rows' controls, their control
// areas shrink to 40 points and what does not fit is cut at the column's
// edge; the phone code keeps its place and width.
RemotePageRequests page_columns(ui::Ui& ui, const RemotePageInputs& inputs);

// The cards alone, in the room `ui` gives.
void remote_page(ui::Ui& ui, const RemotePageInputs& inputs, RemotePageRequests& requests);

} // namespace zevo::remote_ui
