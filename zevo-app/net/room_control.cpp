/*
 * Keeps a background connection to a drawing room and wipes the room's pages on demand. The
 * control thread connects, runs a session until it ends, pauses and tries again; it shares a stop
 * flag, the overlay state and a request queue with its handle. Overlay changes travel out through
 * the state flag, while the room's requests pass through handle_text into the queue, where
 * take_annotate_requests collects them. Clearing is independent of that: each call dials a short
 * connection of its own on a thread held by one ClearThreads object.
 */
#include "zevo-app/net/room_control.hpp"

#include "zevo-app/net/room_control_link.hpp"
#include "zevo-app/shell/threads.hpp"
#include "zevo-base/json/json.hpp"
#include "zevo-core/config/sketchpad.hpp"
#include "zevo-core/text.hpp"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

namespace zevo::control {

using namespace std::chrono_literals;

namespace {

std::optional<Address> parse_address(std::string_view url) {
    Address a;
    auto lower = [](std::string_view s) {
        std::string r(s);
        for (char& c : r)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return r;
    };
    auto colon = url.find("://");
    if (colon == std::string_view::npos)
        return std::nullopt;
    std::string scheme = lower(url.substr(0, colon));
    if (scheme == "wss" || scheme == "https")
        a.tls = true;
    else if (scheme != "ws" && scheme != "http")
        return std::nullopt;
    std::string_view rest = url.substr(colon + 3);
    auto slash = rest.find_first_of("/?");
    // Without a slash or question mark `slash` is npos, and substr then takes the whole rest as
    // the authority.
    std::string_view authority = rest.substr(0, slash);
    a.target = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
    if (!a.target.empty() && a.target.front() == '?')
        a.target = "/" + a.target;
    auto port = authority.rfind(':');
    if (port != std::string_view::npos && authority.find(']') == std::string_view::npos) {
        a.host = authority.substr(0, port);
        a.port = authority.substr(port + 1);
    } else {
        a.host = authority;
        a.port = a.tls ? "443" : "80";
    }
    if (a.host.empty() || a.port.empty())
        return std::nullopt;
    return a;
}

// Connects with at most 3 redirects. A redirect is followed only to a TLS
// address, whatever the first address was.
std::unique_ptr<Link> connect(std::string url, const std::atomic<bool>* stop) {
    // Hop 0 is the first address, so at most four dials are made; a redirect from the fourth ends
    // the loop with no link.
    for (int hop = 0; hop <= 3; ++hop) {
        auto a = parse_address(url);
        if (!a)
            return nullptr;
        Dialled dialled = a->tls ? dial_tls(*a, stop) : dial_plain(*a, stop);
        if (dialled.result == Handshake::Open)
            return std::move(dialled.link);
        if (dialled.result == Handshake::Failed || dialled.location.empty())
            return nullptr;
        // Parsed here only to check for TLS before the next dial. A relative location such as
        // "/room" has no scheme, so it is refused too.
        auto next = parse_address(dialled.location);
        if (!next || !next->tls)
            return nullptr;
        url = std::move(dialled.location);
    }
    return nullptr;
}

} // namespace

std::string state_message(bool on) {
    return on ? R"({"t":"ctl-state","annotate":true})" : R"({"t":"ctl-state","annotate":false})";
}

// Runs on the control thread for each text message of a session. {"t":"ctl","annotate":true}
// queues true; text that does not parse, another "t" or a missing boolean is dropped silently.
void handle_text(std::string_view text, Requests& requests) {
    auto v = json::value_from_str(text);
    if (!v)
        return;
    const auto* t = (*v)["t"].as_string();
    auto on = (*v)["annotate"].as_bool();
    if (!t || *t != "ctl" || !on)
        return;
    std::lock_guard lock(requests.mutex);
    requests.pending.push_back(*on);
}

// Does nothing on a moved-from handle, whose pointer is null and whose thread is not joinable, so
// the destructor may call it in any state.
void AnnotateControl::stop_and_join() {
    if (stop_)
        stop_->store(true);
    if (thread_.joinable()) {
        thread_.request_stop();
        thread_.join();
    }
}

AnnotateControl::~AnnotateControl() {
    stop_and_join();
}

AnnotateControl& AnnotateControl::operator=(AnnotateControl&& other) noexcept {
    if (this != &other) {
        // Needed before the members are replaced: std::jthread's own assignment also requests a
        // stop and joins, but the thread's loop ends only on the flag, so that join would never
        // return.
        stop_and_join();
        stop_ = std::move(other.stop_);
        state_ = std::move(other.state_);
        requests_ = std::move(other.requests_);
        thread_ = std::move(other.thread_);
    }
    return *this;
}

std::vector<bool> take_annotate_requests(AnnotateControl& control) {
    std::lock_guard lock(control.requests_->mutex);
    std::vector<bool> taken;
    // Swapping empties the queue in one step under the lock, so a request is handed out exactly
    // once and one arriving later waits for the next call.
    taken.swap(control.requests_->pending);
    return taken;
}

// The thread gets its own copies of the shared pointers, so they stay valid when the handle is
// moved. `overlay_on` is the state the first session reports. Appending with "&" relies on the
// socket address already having a query.
AnnotateControl spawn_annotate_control(std::string_view base_url, std::string_view room, bool overlay_on,
                                       ControlClock clock) {
    std::string url = source::sketchpad_socket_url(base_url, room) + "&control=1";
    auto stop = std::make_shared<std::atomic<bool>>(false);
    auto state = std::make_shared<std::atomic<bool>>(overlay_on);
    auto requests = std::make_shared<Requests>();
    // Without a thread the handle simply does nothing.
    std::jthread thread =
        threads::spawn_named("annotate-control", [url, stop, state, requests, clock](std::stop_token wake) {
            annotate_control_thread(url, stop, state, requests, clock, std::move(wake));
        });
    return AnnotateControl(stop, state, requests, std::move(thread));
}

void annotate_control_thread(std::string url, std::shared_ptr<std::atomic<bool>> stop,
                             std::shared_ptr<std::atomic<bool>> state, std::shared_ptr<Requests> requests,
                             ControlClock clock, std::stop_token wake) {
    auto delay = 2s;
    std::mutex pause_mutex;
    std::condition_variable_any pause;
    while (!*stop) {
        if (auto link = connect(url, stop.get())) {
            {
                // A stop request wakes the session's wait for the socket at
                // once: it closes without sitting out the rest of that wait.
                std::stop_callback waker(wake, [&l = *link] { l.wake(); });
                link->run_session(*stop, *state, *requests, clock);
            }
            if (*stop)
                return;
            // A session that came about resets the pause, so a dropped connection is retried after
            // 2 s however long the earlier failures lasted.
            delay = 2s;
        }
        // Only a stop request ends the pause before the next attempt early.
        std::unique_lock lock(pause_mutex);
        pause.wait_for(lock, wake, delay, [&] { return stop->load(); });
        // Doubles the pause up to 30 s: 2, 4, 8, 16, then min(16, 15) * 2 = 30, and 30 from then
        // on.
        delay = std::min(delay, std::chrono::seconds(15)) * 2;
    }
}

namespace {

// The clear threads: the caller starts one and forgets it; they are owned
// here so that each is joined, finished ones when the next one starts, the
// others by `wait_for_clear_threads` or at exit.
class ClearThreads {
public:
    ~ClearThreads() { wait_all(); }

    void start(std::string url) {
        std::lock_guard lock(mutex_);
        // Joining under the lock is short here, because `done` is set as the thread's last step
        // and the thread never takes this mutex.
        std::erase_if(running_, [](Running& r) { return r.done->load(); }); // joins them
        auto done = std::make_shared<std::atomic<bool>>(false);
        // Without a thread nothing is cleared, as with any other failure here.
        auto thread = threads::spawn_named("clear-pages", [url, done](std::stop_token) {
            clear_drawing_pages_thread(url);
            done->store(true);
        });
        if (thread.joinable())
            running_.push_back({done, std::move(thread)});
    }

    void wait_all() {
        // The list is moved out first, so that start() is not blocked while the threads are waited
        // for. Threads started after the swap are not covered by this call.
        std::vector<Running> taken;
        {
            std::lock_guard lock(mutex_);
            taken.swap(running_);
        }
        taken.clear(); // joins outside the lock
    }

private:
    // The flag sits behind a shared pointer because the thread keeps writing to it while the
    // vector may move or erase the entry.
    struct Running {
        std::shared_ptr<std::atomic<bool>> done;
        std::jthread thread;
    };
    std::mutex mutex_;
    std::vector<Running> running_;
};

ClearThreads& clear_threads() {
    // Created on first use; its destructor joins the remaining threads at program exit.
    static ClearThreads threads;
    return threads;
}

} // namespace

void clear_drawing_pages(std::string_view base_url, std::string_view room) {
    // A blank room would have no pages to name, so no thread is started. Trimming serves only this
    // test; the room goes into the address as given.
    if (text::trim(room).empty())
        return;
    std::string url = source::sketchpad_socket_url(base_url, room);
    clear_threads().start(std::move(url));
}

void wait_for_clear_threads() {
    clear_threads().wait_all();
}

void clear_drawing_pages_thread(std::string url) {
    // With no stop flag the dial cannot be given up early, so waiting for this thread can last as
    // long as the connection's own limits. A failed connect ends it without a report.
    if (auto link = connect(url, nullptr))
        link->send_clear();
}

} // namespace zevo::control
