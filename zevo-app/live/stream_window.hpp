// The "Live streaming" window: the destinations with their switches,
// addresses and stream keys, the picture quality and the sound, the start
// and stop buttons, and while a stream runs its time on air, upload rate,
// dropped frames and each destination's state. The window only edits the
// streaming settings and the App's window fields and raises requests; its
// host carries them out after drawing it.
#pragma once

#include "zevo-app/stream/session.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-core/config/streaming.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zevo {
class App;
}
namespace zevo::ui {
class Ctx;
class Ui;
} // namespace zevo::ui

namespace zevo::stream_ui {

// What the window shows of the running stream, copied once a frame.
struct StreamView {
    // One per enabled destination, in the order of the enabled ones.
    std::vector<DestinationStatus> statuses{};
    std::uint64_t elapsed = 0; // whole seconds on air
    std::uint64_t kbps = 0;
    std::uint64_t dropped = 0; // frames the encoder could not keep up with
    std::optional<std::string> sound_problem{};
};

// Average upload in kbit/s: bytes × 8 / 1000 / seconds, a second at least,
// in unsigned 64-bit arithmetic (the multiplication wraps).
std::uint64_t kbps_of(std::uint64_t bytes_sent, std::uint64_t seconds);

// The view of the session in the stream slot, read under the slot's lock;
// none while no stream runs.
std::optional<StreamView> stream_view(App& app);

// "m:ss" below an hour, "h:mm:ss" from one.
std::string on_air_text(std::uint64_t seconds);

// "{} kbit/s", and the dropped frames after it when there are any.
std::string statistics_text(std::uint64_t kbps, std::uint64_t dropped);

// "About 3.6 Mbit/s of upload for each destination." (6.1 for 1080p).
std::string upload_estimate(StreamQuality quality);

// A destination's state as its card says it, translated, with its theme
// colour.
struct StatusLine {
    std::string text;
    std::size_t colour = 9;
    bool operator==(const StatusLine&) const = default;
};
StatusLine status_line(const DestinationState& state);

// The status the card of destination `index` carries: the k-th of the
// view's, k being the number of enabled destinations before it; none for a
// disabled destination, without a stream, or past the view's statuses.
std::optional<DestinationStatus> card_status(const std::vector<StreamDest>& destinations, std::size_t index,
                                             const std::optional<StreamView>& view);

// What the window is drawn from in a frame, and the three requests it
// raises (false at the start of every frame).
struct StreamWindowCaptures {
    float width = 620;
    float max_height = 600;
    const theme::Theme* theme = nullptr; // the installed look when unset
    App* app = nullptr;
    const std::optional<StreamView>* view = nullptr;
    bool is_streaming_now = false;
    bool close_requested = false;
    bool settings_changed = false;
    bool toggle_requested = false;
};

// The whole window inside its shell: header, scrolling body, footer.
void stream_window(ui::Ui& ui, StreamWindowCaptures& captures);
// The body: the intro or the on-air lines, the destination cards, the
// settings while not streaming, the last error.
void stream_body(ui::Ui& ui, StreamWindowCaptures& captures);
// The inside of destination `index`'s card.
void destination_row(ui::Ui& ui, StreamWindowCaptures& captures, std::size_t index);
// The footer's note and, from the right, its buttons.
void window_footer(ui::Ui& ui, StreamWindowCaptures& captures);
// The footer's row, the width less 40, holding `window_footer`.
void footer_row(ui::Ui& ui, StreamWindowCaptures& captures);

// A red dot and "On air for {}".
void on_air_label(ui::Ui& ui, const theme::Theme& theme, std::uint64_t seconds);
// From the right: "Stop streaming" (Danger) or "Start streaming" (Primary
// with an enabled destination, else Secondary and without effect), then
// "Close".
void start_stop_buttons(ui::Ui& ui, bool streaming, bool any_enabled, bool& toggle_requested,
                        bool& close_requested);
// The switch of a destination, named after its service and disabled while
// streaming; true when it changed `enabled`.
bool destination_toggle(ui::Ui& ui, StreamDest& destination, bool streaming);

// While the window is open, once per frame: fills the key fields on the
// first frame of an opening, draws the window over a backdrop and carries
// out what it asked for. Closing never stops the stream.
void show_stream_window(App& app, ui::Ctx& ctx);

} // namespace zevo::stream_ui
