// The support report and the support server's health probe, each on a short
// thread that SupportState owns; results reach the support window through it.
#pragma once

#include "zevo-base/result.hpp"
#include "zevo-base/sync/locked.hpp"
#include "zevo-base/json/value.hpp"

#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>

namespace zevo::support {

enum class ProbeStatus { Unknown = 0, Reachable = 1, Unreachable = 2 };

using SendResult = std::optional<Result<void>>;

struct SupportState {
    std::string email;
    std::string message;
    // Kept for the support window: its outcome line and whether the last
    // send succeeded.
    std::optional<std::string> window_notice;
    std::optional<std::string> window_detail;
    bool window_last_ok = false;
    SharedLocked<ProbeStatus> probe;
    SharedLocked<SendResult> send_result;
    bool window_open = false;
    bool include_diagnostics = true;
    bool sending = false;
    // Dropping the state stops the probe and waits for it: a request under
    // way ends within about a second.
    std::jthread probe_thread;

    static SupportState make();
    ProbeStatus probe_result() const { return probe->get(); }
};

// The server address without trailing "/", then "/api/health" or "/api/support".
std::string health_url(std::string_view server_url);
std::string report_url(std::string_view server_url);

// The report's body; the diagnostics text travels only when asked for.
json::JsonValue report_body(const SupportState& state, std::string_view diagnostics);

// Starts the probe on `state`'s thread, after stopping one still running.
void spawn_probe(SupportState& state, std::string_view server_url);
void probe_thread(std::string url, SharedLocked<ProbeStatus> probe, std::stop_token stop = {});
Result<void> send_report(std::string_view url, const json::JsonValue& body);
void report_thread(std::string url, json::JsonValue body, SharedLocked<SendResult> result);

} // namespace zevo::support
