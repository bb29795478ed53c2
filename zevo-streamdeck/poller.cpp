/*
 * Runs one loop that waits briefly for a request, carries it out, then fetches the state if a key
 * is visible and a poll is due. Every fetch and command resolves the endpoint anew from the
 * current link, so a changed link counts from the next request on. The link and the visible flag
 * are locals of the thread and need no lock.
 */
#include "zevo-streamdeck/poller.hpp"

#include "zevo-base/json/json.hpp"
#include "zevo-core/text.hpp"
#include "zevo-core/utf8.hpp"
#include "zevo-streamdeck/http_client.hpp"

#include <chrono>

namespace zevo::plugin {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto period = std::chrono::milliseconds(400);
// Also bounds how late an idle loop notices that a poll is due.
constexpr auto request_wait = std::chrono::milliseconds(100);

// The token travels encoded: a token holding "&", "#" or "%" must reach the
// server as the same text, not cut the query.
std::string state_url(const Endpoint& e) {
    return e.base + "/api/state?t=" + url_encode(e.token);
}

// The command goes in as it is: its names are already encoded, and a second pass would turn "%"
// into "%25".
std::string command_url(const Endpoint& e, const std::string& command) {
    return e.base + "/api/do?t=" + url_encode(e.token) + "&a=" + command;
}

// Checks from the outside in, and the first failure picks the sentence: endpoint, connection,
// status, UTF-8, JSON. Any JSON value passes as a state.
PollerEvent poll_once(HttpClient& http, const std::optional<std::string>& link) {
    const std::optional<Endpoint> endpoint = resolve_endpoint(link);
    if (!endpoint)
        return poller_event::LinkError{std::string(link ? error_foreign_link : error_remote_off)};
    const HttpOutcome outcome = http.get(state_url(*endpoint));
    const auto* reply = std::get_if<HttpReply>(&outcome);
    if (reply == nullptr)
        return poller_event::LinkError{std::string(error_unreachable)};
    // Must come before the general test for 400 and above, or a refused code would be reported as
    // unreachable.
    if (reply->status == 401 || reply->status == 403)
        return poller_event::LinkError{std::string(error_refused)};
    if (reply->status >= 400)
        return poller_event::LinkError{std::string(error_unreachable)};
    if (!utf8::is_valid(reply->body))
        return poller_event::LinkError{std::string(error_not_state)};
    auto state = json::value_from_str(reply->body);
    if (!state)
        return poller_event::LinkError{std::string(error_not_state)};
    return poller_event::State{*endpoint, std::move(*state)};
}

bool post_command(HttpClient& http, const std::optional<std::string>& link, const std::string& command) {
    const std::optional<Endpoint> endpoint = resolve_endpoint(link);
    if (!endpoint)
        return false;
    const HttpOutcome outcome = http.post(command_url(*endpoint, command));
    const auto* reply = std::get_if<HttpReply>(&outcome);
    return reply != nullptr && reply->status < 400;
}

} // namespace

void poller_thread(ChannelReceiver<PollerRequest> requests, ChannelSender<PollerEvent> events) {
    // A request still running when the main thread closes the channel is
    // cut short, so that the program's exit does not wait for it.
    HttpClient http([&requests] { return requests.senders_gone(); });
    bool active = false;
    std::optional<std::string> link;
    // One period back, so that the first poll is due at once.
    Clock::time_point last_poll = Clock::now() - period;

    while (true) {
        std::optional<PollerRequest> request;
        const Received got = requests.receive_for(request_wait, request);
        if (got == Received::Closed)
            return;
        if (got == Received::Item) {
            // A blank link is stored as none, so a failure then reads as error_remote_off, not
            // error_foreign_link.
            if (auto* v = std::get_if<poller_request::Visible>(&*request))
                active = v->visible;
            else if (auto* l = std::get_if<poller_request::Link>(&*request))
                link = l->link && !text::trim(*l->link).empty() ? l->link : std::nullopt;
            else if (auto* c = std::get_if<poller_request::Command>(&*request))
                events.try_send(poller_event::CommandDone{post_command(http, link, c->command)});
            // Any request makes the next poll due immediately, so a command's effect shows early.
            last_poll = Clock::now() - period;
        }
        if (active && Clock::now() - last_poll >= period) {
            // Taken before the fetch, so the period runs from start to start.
            last_poll = Clock::now();
            events.try_send(poll_once(http, link));
        }
    }
}

} // namespace zevo::plugin
