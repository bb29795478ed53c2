// The answer to one request: the phone page needs no token; every other
// route is checked against the lock-out and the tokens first.
#include "zevo-app/remote/answer.hpp"

#include "zevo-app/remote/http.hpp"
#include "zevo-app/remote/link.hpp"
#include "zevo-app/remote/pages.hpp"
#include "zevo-app/remote/state.hpp"

#include <fmt/format.h>

#include <chrono>

namespace zevo::remote {

namespace {

using Clock = std::chrono::steady_clock;

// The result is const and shared, so several clients can send from the same string without copying
// it.
std::shared_ptr<const std::string> response_bytes(std::string_view status, std::string_view type,
                                                  std::string_view body) {
    std::string bytes = response_head(status, type, body.size());
    bytes.append(body);
    return std::make_shared<const std::string>(std::move(bytes));
}

// Drain is on for every answer built here. The redirect fills in its Answer by hand to switch it
// off, and answer_frame does so because its bytes come from the cache.
Answer response(std::string_view status, std::string_view type, std::string_view body) {
    return {response_bytes(status, type, body), true};
}

Answer locked_out_answer() {
    return response("429 Too Many Requests", "application/json",
                    R"({"error":"too many wrong tokens; wait a minute"})");
}

// These are the paths that the drawing token opens, and only for GET. A path added here can be
// reached with that token as well as with the session token.
bool drawing_route(std::string_view path) {
    return path == "/annotate" || path == "/frame.jpg" || path == "/sketchpad";
}

Answer answer_do(RemoteState& state, std::string_view query) {
    auto command = parse_command(query);
    if (!command)
        return response("400 Bad Request", "application/json", R"({"error":"unknown action"})");
    // With 64 commands waiting, a further one is not queued. The 200 below says that the action
    // was understood, not that it has been carried out.
    state.commands.with([&](std::vector<RemoteCommand>& q) {
        if (q.size() < command_queue_limit)
            q.push_back(std::move(*command));
        return 0;
    });
    return response("200 OK", "application/json", R"({"ok":true})");
}

// Two pointers mean the same picture when neither orders before the other by owner, that is, when
// they share a control block. A weak pointer keeps that block in being after the picture is gone,
// so a new picture at a reused address is not taken for the old one. An empty `held` matches no
// picture.
bool same_picture(const std::weak_ptr<const RgbaImage>& held,
                  const std::shared_ptr<const RgbaImage>& picture) {
    return !held.owner_before(picture) && !picture.owner_before(held);
}

// The picture is encoded once, by the first request that sees it; every
// later request for it gets the same bytes until the next picture comes.
Answer answer_frame(RemoteState& state) {
    // This shared pointer keeps the picture alive through the encoding, even if a newer one is
    // published meanwhile.
    const std::shared_ptr<const RgbaImage> picture = state.preview->read();
    if (!picture)
        return response("503 Service Unavailable", "text/plain", "no frame yet");
    auto made = state.live_frame.with([&](const LiveFrameAnswer& live) {
        return same_picture(live.picture, picture) ? live.answer : nullptr;
    });
    if (!made) {
        auto jpeg = encode_jpeg(*picture);
        made =
            jpeg ? response_bytes("200 OK", "image/jpeg",
                                  std::string_view(reinterpret_cast<const char*>(jpeg->data()), jpeg->size()))
                 : response_bytes("500 Internal Server Error", "text/plain", "encode failed");
        // A failed encoding is stored as well: the 500 is repeated for this picture, and the next
        // attempt comes with the next picture.
        state.live_frame.set({picture, made});
    }
    return {std::move(made), true};
}

Answer answer_sketchpad(RemoteState& state) {
    const std::string url = state.sketchpad_url.get();
    if (url.empty())
        return response("404 Not Found", "text/plain", "no room yet");
    // The address goes unescaped into a header line below, so it has to pass this check first.
    if (!is_redirectable(url))
        return response("502 Bad Gateway", "text/plain", "the sketchpad address is not https");
    return {std::make_shared<const std::string>(fmt::format(
                "HTTP/1.1 302 Found\r\nLocation: {}\r\nContent-Length: 0\r\nConnection: close\r\n\r\n", url)),
            false};
}

} // namespace

// Sent without a request having been read, so it takes nothing from the state. It joins head and
// body itself because the head carries an extra header line.
std::string busy_answer() {
    constexpr std::string_view body = R"({"error":"too many connections; try again in a second"})";
    std::string bytes =
        response_head("503 Service Unavailable", "application/json", body.size(), "Retry-After: 1\r\n");
    bytes.append(body);
    return bytes;
}

Answer answer_request(std::string_view request_line, const std::optional<std::string>& peer,
                      RemoteState& state) {
    const RequestTarget target = split_request_line(request_line);
    if (target.path == "/")
        return response("200 OK", "text/html; charset=utf-8", phone_page_html());
    // Only the peer's own wrong tokens lock it out: a right token from an
    // address that is not locked out is always answered.
    if (peer && state.wrong_tokens.locked_out(*peer, Clock::now()))
        return locked_out_answer();
    const std::optional<std::string> token = query_param(target.query, "t");
    // The session token opens every route, the drawing token only GET requests for the drawing
    // routes. While no drawing token is set, the empty() test keeps a request with an empty "t"
    // from matching it.
    const bool accepted =
        token && (tokens_equal(*token, state.session_token) ||
                  (target.method == "GET" && drawing_route(target.path) && !state.drawing_token.empty() &&
                   tokens_equal(*token, state.drawing_token)));
    if (!accepted) {
        // The guesses of addresses that find no place in the table are
        // limited all together.
        if (peer && !state.wrong_tokens.note_wrong(*peer, Clock::now()))
            return locked_out_answer();
        return response("403 Forbidden", "application/json", R"({"error":"bad token"})");
    }
    // Reached only with an accepted token, so the peer's record of wrong ones is updated before
    // the route is looked at, even if that ends in a 404.
    if (peer)
        state.wrong_tokens.note_good(*peer);

    if (target.method == "GET" && target.path == "/api/state") {
        const std::string document =
            state.snapshot.with([](const RemoteSnapshot& s) { return state_json(s); });
        return response("200 OK", "application/json", document);
    }
    if (target.method == "POST" && target.path == "/api/do")
        return answer_do(state, target.query);
    if (target.method == "GET" && target.path == "/frame.jpg")
        return answer_frame(state);
    // The page is given the token this request came with, so a visitor who holds the drawing token
    // does not learn the session token.
    if (target.method == "GET" && target.path == "/annotate")
        return response("200 OK", "text/html",
                        annotate_page_html(*token, state.annotate_url.get(), state.instance_name.get()));
    if (target.method == "GET" && target.path == "/sketchpad")
        return answer_sketchpad(state);
    return response("404 Not Found", "text/plain", "not found");
}

} // namespace zevo::remote
