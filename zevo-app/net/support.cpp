/*
 * Asks the support server whether it is up and posts reports to it, both away from the caller's
 * thread. The state and the worker share a Locked cell for the answer, so a worker can still write
 * after the state has moved on to a newer cell. A new probe stops and joins the old one, while a
 * report's thread is handed to the reaper. start_report sets `sending` and the code here does not
 * clear it.
 */
#include "zevo-app/net/support.hpp"

#include "zevo-app/net/http.hpp"
#include "zevo-app/net/update_manifest.hpp"
#include "zevo-app/shell/threads.hpp"
#include "zevo-base/json/json.hpp"
#include "zevo-core/log.hpp"
#include "zevo-core/text.hpp"
#include "zevo-core/version.hpp"

#include <fmt/format.h>

namespace zevo::support {

namespace {

std::string without_trailing_slashes(std::string_view s) {
    while (!s.empty() && s.back() == '/')
        s.remove_suffix(1);
    return std::string(s);
}

} // namespace

// The shared pointers are null in a default-constructed state, and probe_result and start_report
// dereference them, so a state has to come from here.
SupportState SupportState::make() {
    SupportState s;
    s.probe = std::make_shared<Locked<ProbeStatus>>(ProbeStatus::Unknown);
    s.send_result = std::make_shared<Locked<SendResult>>();
    s.report_threads = std::make_shared<threads::Reaper>();
    s.start_thread = [](std::string name, std::function<void(std::stop_token)> body) -> Result<std::jthread> {
        std::jthread thread = threads::spawn_named(std::move(name), std::move(body));
        // A refused thread comes back as one that is not joinable; this turns it into an error
        // that start_report can pass on.
        if (!thread.joinable())
            return fail("the system could not start a thread for it");
        return Result<std::jthread>(std::move(thread));
    };
    return s;
}

std::string health_url(std::string_view server_url) {
    return fmt::format("{}/api/health", without_trailing_slashes(server_url));
}

std::string report_url(std::string_view server_url) {
    return fmt::format("{}/api/support", without_trailing_slashes(server_url));
}

json::JsonValue report_body(const SupportState& state, std::string_view diagnostics) {
    json::JsonValue body = json::JsonValue::object();
    body.set("app_version", std::string(version_text));
    // The key is sent even when the user leaves diagnostics out; its value is then empty.
    body.set("diagnostics", state.include_diagnostics ? std::string(diagnostics) : std::string());
    body.set("email", std::string(text::trim(state.email)));
    body.set("message", std::string(text::trim(state.message)));
    return body;
}

void spawn_probe(SupportState& state, std::string_view server_url) {
    // A fresh cell: the probe this one replaces is stopped with "unreachable"
    // as its answer, and it must write that where nobody reads any more.
    state.probe = std::make_shared<Locked<ProbeStatus>>(ProbeStatus::Unknown);
    // The new thread is already running when the assignment asks the old one to stop and joins it,
    // so this call can block until the old probe has ended.
    state.probe_thread = threads::spawn_named(
        "support-probe", [url = health_url(server_url), probe = state.probe](std::stop_token stop) {
            probe_thread(url, probe, std::move(stop));
        });
    // With no thread to write the answer, the cell would stay Unknown for good.
    if (!state.probe_thread.joinable())
        state.probe->set(ProbeStatus::Unreachable);
}

void probe_thread(std::string url, SharedLocked<ProbeStatus> probe, std::stop_token stop) {
    // Stands for every path that brings no usable answer: no agent, a transport failure or a
    // status of 400 and above.
    ProbeStatus result = ProbeStatus::Unreachable;
    if (auto agent = net::agent(6)) {
        agent->stop = std::move(stop);
        // Any answer below 400 counts, even one whose body cannot be read.
        auto answer = net::get(*agent, url);
        if (answer || answer.error().kind == net::Failure::Kind::Read)
            result = ProbeStatus::Reachable;
    }
    probe->set(result);
}

// Turns each way the request can fail into a sentence for the user. The scheme is checked before
// an agent is made, so a report does not leave over plain http.
Result<void> send_report(std::string_view url, const json::JsonValue& body) {
    if (!update_manifest::is_https_url(url))
        return fail("the server address must start with https://");
    auto agent = net::agent(20);
    if (!agent)
        return fail(agent.error());
    auto text = json::to_compact(body);
    if (!text)
        return fail(text.error().to_string());
    auto answer = net::post(*agent, url, "application/json", *text);
    std::string reply;
    if (!answer) {
        const auto& f = answer.error();
        if (f.kind == net::Failure::Kind::Transport)
            return fail(net::friendly_error(f.text));
        if (f.kind == net::Failure::Kind::Status) {
            if (f.status == 404)
                return fail("this server cannot take reports yet; use the file instead");
            if (f.status == 429)
                return fail("too many reports in a row; try again in a while");
            return fail(fmt::format("the server answered {}", f.status));
        }
        // An unreadable body counts as an empty one.
    } else {
        reply = std::move(answer->body);
    }
    // A good status is not enough: the reply must be a JSON object whose "ok" is true. An empty
    // reply, a web page or {"ok": false} all end in the failure below.
    auto value = json::value_from_str(reply);
    if (value && value->is_object() && (*value)["ok"].as_bool() == true)
        return {};
    return fail("the server did not accept the report");
}

void report_thread(std::string url, json::JsonValue body, SharedLocked<SendResult> result) {
    auto outcome = send_report(url, body);
    // The log line has to come first, because the next line moves the outcome away.
    log::write("support", outcome ? std::string("report sent") : "report failed: " + outcome.error());
    result->set(std::move(outcome));
}

void renew_send_result(SupportState& state) {
    state.send_result = std::make_shared<Locked<SendResult>>();
}

Result<void> start_report(SupportState& state, std::string url, json::JsonValue body) {
    // The cell stays local until the thread has started, so a failed start leaves the state's own
    // cell in place. The thread holds its own reference and may fill the cell before the state
    // points to it.
    SharedLocked<SendResult> cell = std::make_shared<Locked<SendResult>>();
    auto thread = state.start_thread(
        "support-report", [url = std::move(url), body = std::move(body), cell](std::stop_token) mutable {
            // The report runs to its end even when asked to stop: the user
            // sent it, and the reaper only joins it.
            report_thread(std::move(url), std::move(body), cell);
        });
    if (!thread)
        return fail(thread.error());
    state.send_result = std::move(cell);
    state.sending = true;
    state.report_threads->take("support-report", std::move(*thread));
    return {};
}

} // namespace zevo::support
