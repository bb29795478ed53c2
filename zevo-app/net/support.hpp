// The support report and the support server's health probe, each on a short
// thread of its own; results reach the support window through SupportState.
#pragma once

#include "zevo-base/result.hpp"
#include "zevo-base/sync/locked.hpp"
#include "zevo-base/json/value.hpp"

#include <optional>
#include <string>
#include <string_view>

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

    static SupportState make();
    ProbeStatus probe_result() const { return probe->get(); }
};

// The server address without trailing "/", then "/api/health" or "/api/support".
std::string health_url(std::string_view server_url);
std::string report_url(std::string_view server_url);

// The report's body; the diagnostics text travels only when asked for.
json::JsonValue report_body(const SupportState& state, std::string_view diagnostics);

void spawn_probe(const SupportState& state, std::string_view server_url);
void probe_thread(std::string url, SharedLocked<ProbeStatus> probe);
Result<void> send_report(std::string_view url, const json::JsonValue& body);
void report_thread(std::string url, json::JsonValue body, SharedLocked<SendResult> result);

} // namespace zevo::support
