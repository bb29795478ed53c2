// Web pages as picture sources: one headless browser per page, driven over
// its debugging connection. The worker streams the page's rendering into its
// frame slot, follows the page's navigations and forwards the pointer and key
// events that the user interface sends it.
#pragma once

#include "zevo-app/capture/slots.hpp"
#include "zevo-base/json/value.hpp"
#include "zevo-base/result.hpp"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

namespace zevo::cdp {

// What identifies one running page: equal keys share one browser.
struct WebKey {
    std::string url; // trimmed by the caller
    std::uint32_t width = 1920;
    std::uint32_t height = 1080;
    bool transparent = false;

    bool operator==(const WebKey&) const = default;
};

struct WebKeyHash {
    std::size_t operator()(const WebKey& key) const;
};

// Events sent to the page, in page pixels.
namespace web_input {
struct Move {
    double x = 0;
    double y = 0;
};
struct Button {
    std::uint8_t button = 0; // 0 left, 1 right, 2 middle
    bool pressed = true;     // false for a release
    std::uint32_t clicks = 1;
    double x = 0;
    double y = 0;
};
struct Wheel {
    double x = 0;
    double y = 0;
    double dx = 0;
    double dy = 0;
};
struct Text {
    std::string text;
};
struct Key {
    bool down = true; // false for a release
    std::string key;
    std::string code;
};
} // namespace web_input

using WebInput =
    std::variant<web_input::Move, web_input::Button, web_input::Wheel, web_input::Text, web_input::Key>;

inline constexpr std::string_view status_starting = "Starting browser\u2026";
inline constexpr std::string_view status_no_browser =
    "No Chrome or Edge found. Install either to use web layers.";
inline constexpr std::string_view status_connected = "Connected.";
inline constexpr std::string_view status_live = "Live.";
inline constexpr std::string_view status_not_painted = "Connected, but the page has not painted yet.";

struct WebState {
    std::string status{status_starting};
    std::string url; // the top-level document's address
    std::uint64_t frames = 0;
    bool connected = false;
};

// Events waiting for the worker; sending never blocks.
class InputChannel {
public:
    void send(WebInput input) {
        std::lock_guard lock(mutex_);
        waiting_.push_back(std::move(input));
    }
    std::vector<WebInput> take_all() {
        std::lock_guard lock(mutex_);
        return std::exchange(waiting_, {});
    }

private:
    std::mutex mutex_;
    std::vector<WebInput> waiting_;
};

// What the handle and the worker thread share. Only the worker writes the
// state and the picture.
class WebShared {
public:
    explicit WebShared(std::string url) { state_.url = std::move(url); }

    WebState state() const {
        std::shared_lock lock(mutex_);
        return state_;
    }
    void set_status(std::string status) {
        std::unique_lock lock(mutex_);
        state_.status = std::move(status);
    }
    void set_status(std::string status, bool connected) {
        std::unique_lock lock(mutex_);
        state_.status = std::move(status);
        state_.connected = connected;
    }
    // One more picture was published.
    void mark_live() {
        std::unique_lock lock(mutex_);
        ++state_.frames;
        state_.connected = true;
        state_.status = status_live;
    }
    void set_page_url(std::string url) {
        std::unique_lock lock(mutex_);
        state_.url = std::move(url);
    }

    Latest<RgbaImage> latest;
    StopFlag stop;
    InputChannel input;

private:
    mutable std::shared_mutex mutex_;
    WebState state_;
};

// Only these addresses are handed to the browser; anything else (a "-"
// switch, a "javascript:" address) is refused.
Result<void> check_page_address(std::string_view url);

// The browsers tried, in order; the first that exists is used.
std::vector<std::filesystem::path> browser_candidates();

// The browser's command line after its program path.
std::vector<std::string> browser_arguments(const WebKey& key, std::uint16_t port,
                                           const std::filesystem::path& profile, bool as_root);

// A screencast picture ("data" of the event) as straight-alpha RGBA; none for
// bad base64 or a picture that does not decode.
std::optional<RgbaImage> decode_frame(std::string_view data);

// One command as its method and parameters.
struct Command {
    std::string method;
    json::JsonValue params = json::JsonValue::object();
};

// The set-up commands of a new session, in the order they are sent.
std::vector<Command> setup_commands(const WebKey& key);
Command input_command(const WebInput& input);
// The wire form of a command: {"id":..,"method":..,"params":..}.
std::string command_text(std::uint64_t id, const Command& command);

// The command that clears the background of the loaded document.
Command clear_background_command();

// Starts the page's pictures, at most the key's size, JPEG for opaque pages
// and PNG for transparent ones; and stops them.
Command start_screencast_command(const WebKey& key);
Command stop_screencast_command();

// When a page's pictures fall quiet, says when to ask the browser once more
// for the page as it is now: its first picture can show the page only partly
// painted, and a static page would send no other. A quiet spell of a second
// after a picture asks once, the next one after two seconds, then four; a page
// that keeps sending pictures is never asked.
class QuietRefresh {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int max_refreshes = 3;

    void picture(Clock::time_point at) {
        if (refreshes_ < max_refreshes)
            deadline_ = at + std::chrono::seconds(1 << refreshes_);
    }
    // True once for each quiet spell that has run out.
    bool due(Clock::time_point now) {
        if (!deadline_ || now < *deadline_)
            return false;
        deadline_.reset();
        ++refreshes_;
        return true;
    }

private:
    std::optional<Clock::time_point> deadline_;
    int refreshes_ = 0;
};

struct Handled {
    bool acknowledged = false;   // a picture was acknowledged
    bool document_ready = false; // the top-level document finished parsing
    // The size of the picture published, when one was.
    std::optional<std::pair<std::uint32_t, std::uint32_t>> picture_size;
};

// Handles one text message of the browser: acknowledges screencast pictures
// through `acknowledge` (before decoding them), publishes them, follows
// top-level navigations and shows refused commands. Text that is no JSON is
// ignored.
Handled handle_message(std::string_view text, WebShared& shared,
                       const std::function<void(std::int64_t session_id)>& acknowledge);

// The debugging connection of a running browser: finds its page and runs the
// session until `shared.stop` is set (success) or the session fails (its
// error text).
Result<void> drive_page(WebShared& shared, std::uint16_t port, const WebKey& key);

// The thread's body: checks the address, starts the browser, drives the page,
// then ends the browser and deletes its profile folder.
void browser_worker(std::shared_ptr<WebShared> shared, WebKey key,
                    std::vector<std::filesystem::path> candidates);

// A running page. Dropping the last handle stops the thread, which kills the
// browser (its whole process group) and deletes the profile folder.
class WebWorker {
public:
    WebWorker(WebKey key, std::vector<std::filesystem::path> candidates);
    ~WebWorker();
    WebWorker(const WebWorker&) = delete;
    WebWorker& operator=(const WebWorker&) = delete;

    const WebKey& key() const { return key_; }
    WebState state() const { return shared_->state(); }
    SharedImage latest() const { return shared_->latest.read(); }
    // Forwarded on the worker's next pass; lost once the worker has ended.
    void send(WebInput input) { shared_->input.send(std::move(input)); }
    const std::shared_ptr<WebShared>& shared() const { return shared_; }

private:
    WebKey key_;
    std::shared_ptr<WebShared> shared_;
    std::jthread thread_;
};

std::shared_ptr<WebWorker> spawn_webview(WebKey key);
// With an explicit list of browsers to try instead of the system's.
std::shared_ptr<WebWorker> spawn_webview(WebKey key, std::vector<std::filesystem::path> candidates);

} // namespace zevo::cdp
