// The support report and the support server's health probe, each on a short
// thread that SupportState owns; results reach the support window through it.
#pragma once

#include "zevo-app/shell/threads.hpp"
#include "zevo-base/json/value.hpp"
#include "zevo-base/result.hpp"
#include "zevo-base/sync/locked.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>

namespace zevo::support {

enum class ProbeStatus { Unknown = 0, Reachable = 1, Unreachable = 2 };

using SendResult = std::optional<Result<void>>;

// Starts a named thread; fails with the reason when the system refuses one.
using ThreadStarter =
    std::function<Result<std::jthread>(std::string name, std::function<void(std::stop_token)>)>;

struct SupportState {
    std::string email;
    std::string message;
    // The crash report of an earlier run that was offered at start; every
    // diagnostics text ends with it.
    std::optional<std::string> crash_report;
    // Kept for the support window: its outcome line and whether the last
    // send succeeded.
    std::optional<std::string> window_notice;
    std::optional<std::string> window_detail;
    bool window_last_ok = false;
    SharedLocked<ProbeStatus> probe;
    // The outcome of the report in flight. Every send gets a cell of its
    // own, and opening the window replaces it too: a report still on its
    // way when the window was closed writes into a cell nobody reads any
    // more, never into the answer slot of a later send.
    SharedLocked<SendResult> send_result;
    bool window_open = false;
    bool include_diagnostics = true;
    bool sending = false;
    // Dropping the state stops the probe and waits for it: a request under
    // way ends within about a second.
    std::jthread probe_thread;
    // Report threads are joined in the background, so that a later send or
    // the end of the program never waits for a server that is slow to
    // answer; at exit the reaper gives them its bounded wait.
    std::shared_ptr<threads::Reaper> report_threads;
    // How report threads start; tests replace it.
    ThreadStarter start_thread;

    static SupportState make();
    ProbeStatus probe_result() const { return probe->get(); }
};

// The server address without trailing "/", then "/api/health" or "/api/support".
std::string health_url(std::string_view server_url);
std::string report_url(std::string_view server_url);

// The report's body; the diagnostics text travels only when asked for.
json::JsonValue report_body(const SupportState& state, std::string_view diagnostics);

// Starts the probe on `state`'s thread with a fresh answer cell (Unknown until
// it answers), after stopping one still running.
void spawn_probe(SupportState& state, std::string_view server_url);
void probe_thread(std::string url, SharedLocked<ProbeStatus> probe, std::stop_token stop = {});
Result<void> send_report(std::string_view url, const json::JsonValue& body);
void report_thread(std::string url, json::JsonValue body, SharedLocked<SendResult> result);

// A fresh outcome cell for `state`, whatever answer the old one waits for.
void renew_send_result(SupportState& state);
// Sends `body` to `url` on a report thread with a fresh outcome cell and
// marks the state as sending. A thread that cannot start leaves the state
// as it was (not sending) and gives the reason.
Result<void> start_report(SupportState& state, std::string url, json::JsonValue body);

} // namespace zevo::support
