/*
 * Performs HTTP requests with libcurl and turns the results into the Outcome values its callers
 * see. get, post and get_stream each prepare a Transfer and hand it to perform, which sets up a
 * fresh handle, blocks until the transfer ends and sorts a failure into Transport, Status or Read.
 * Meanwhile on_write moves body bytes into the Transfer's text or on to a sink, and records there
 * why it refused a piece. The trust store path is shared between requests and guarded by a mutex.
 * friendly_error recognises failure texts by key words, so a changed wording in transport_text can
 * change the sentence it picks.
 */
#include "zevo-app/net/http.hpp"

#include "zevo-core/text.hpp"
#include "zevo-core/utf8.hpp"

#include <curl/curl.h>
#include <fmt/format.h>

#include <memory>
#include <mutex>

namespace zevo::net {

namespace {

std::mutex ca_mutex;
std::filesystem::path ca_path; // empty: the system store

// Concurrent first callers wait in call_once until the one initialisation has finished, so none of
// them creates a handle too early.
void global_init() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct ListDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

bool starts_with_ascii_ci(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

// Our own texts for the client's failure kinds, worded so that the user
// sentences below (and the weather module's) can tell them apart.
std::string transport_text(CURLcode code, std::string_view url) {
    switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL:
        // libcurl reports the same code for a bad first address and a bad redirect target. If the
        // caller's own address was http or https, the refused scheme can only have come from a
        // redirect.
        if (starts_with_ascii_ci(url, "https://") || starts_with_ascii_ci(url, "http://"))
            return "the server redirected to an address that is not https, refused";
        return "unknown scheme in the address";
    case CURLE_URL_MALFORMAT:
        return "the address is not a valid URL";
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return "dns lookup failed: could not resolve the host name";
    case CURLE_OPERATION_TIMEDOUT:
        return "the request timed out";
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        return "the server's certificate was rejected";
    case CURLE_SSL_CONNECT_ERROR:
        return "the TLS handshake failed";
    case CURLE_COULDNT_CONNECT:
        return "connection refused";
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
        return "the connection was reset";
    case CURLE_TOO_MANY_REDIRECTS:
        return "too many redirects";
    default:
        return fmt::format("the request failed (client error {})", static_cast<int>(code));
    }
}

// The client asks this about once a second and whenever data moves; a
// non-zero answer ends the transfer.
int on_progress(void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::stop_token*>(stop)->stop_requested() ? 1 : 0;
}

// The state of one transfer, shared by perform and on_write. libcurl reports a refused piece only
// as a general write error, so `too_long`, `sink_failed` and `sink_error` carry the real reason
// back to perform. `sink` must be set whenever `text_mode` is false.
struct Transfer {
    std::string text;
    bool text_mode = true;
    bool too_long = false;
    bool started = false;
    const StreamSink* sink = nullptr;
    std::string sink_error;
    bool sink_failed = false;
};

// Returning fewer bytes than were offered makes libcurl end the transfer, so each refusal records
// its reason and returns 0.
std::size_t on_write(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::size_t n = size * count;
    if (t->text_mode) {
        // Tested before appending, so the text never grows past the limit: a body of exactly
        // 10,485,760 bytes is accepted, and one more byte is refused.
        if (t->text.size() + n > max_text_body) {
            t->too_long = true;
            return 0;
        }
        t->text.append(data, n);
        return n;
    }
    // `started` is set before the call, so on_start runs at most once even if it fails. get_stream
    // reads the flag afterwards to learn whether a piece ever arrived.
    if (!t->started) {
        t->started = true;
        if (t->sink->on_start) {
            if (auto r = t->sink->on_start(); !r) {
                t->sink_failed = true;
                t->sink_error = r.error();
                return 0;
            }
        }
    }
    auto r = t->sink->on_piece({reinterpret_cast<const std::uint8_t*>(data), n});
    if (!r) {
        t->sink_failed = true;
        t->sink_error = r.error();
        return 0;
    }
    return n;
}

// Runs one blocking request and returns the HTTP status. A null `method_body` means GET, anything
// else a POST of `body_size` bytes. The body goes to `t`, whose flags are read again once the
// transfer has ended.
Outcome<long> perform(const Agent& agent, std::string_view url, const char* method_body,
                      std::size_t body_size, std::string_view content_type, Transfer& t) {
    global_init();
    const auto stopped = [] { return Failure{Failure::Kind::Transport, 0, "the request was stopped"}; };
    if (agent.stop.stop_requested())
        return std::unexpected(stopped());
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        return std::unexpected(Failure{Failure::Kind::Transport, 0, "the HTTP client could not start"});
    // libcurl needs a terminated string, which a string_view does not promise.
    std::string address(url);
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, address.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    // A redirect may never leave TLS, whatever the first address was.
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    // Keeps libcurl from using signals for its timeouts, which is not sound in a program with
    // several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(agent.connect_limit.count()));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(agent.overall_limit.count()));
    // Makes an answer of 400 or above fail with CURLE_HTTP_RETURNED_ERROR instead of handing its
    // error page to on_write as if it were the wanted body.
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(c, CURLOPT_BUFFERSIZE, 65536L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &on_write);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    if (agent.stop.stop_possible()) {
        curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &on_progress);
        // libcurl keeps only this pointer; the agent outlives its use because the transfer ends
        // before perform returns.
        curl_easy_setopt(c, CURLOPT_XFERINFODATA, &agent.stop);
        // The progress callback is off by default, so without this line on_progress would not be
        // called.
        curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    }
    // The path is copied so that the lock is not held during the transfer; a later set_ca_file
    // leaves this request as it is.
    std::string ca;
    {
        std::lock_guard lock(ca_mutex);
        ca = ca_path.string();
    }
    if (!ca.empty())
        curl_easy_setopt(c, CURLOPT_CAINFO, ca.c_str());
    std::unique_ptr<curl_slist, ListDeleter> headers;
    std::string content_header;
    if (method_body) {
        content_header = "content-type: " + std::string(content_type);
        headers.reset(curl_slist_append(nullptr, content_header.c_str()));
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        // libcurl does not copy these bytes, so the caller must keep them alive until perform
        // returns. The explicit size below lets the body contain zero bytes.
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, method_body);
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body_size));
    }
    CURLcode code = curl_easy_perform(c);
    // Stays 0 when no answer arrived, which is how the tests below tell a failed connection from a
    // body that broke off.
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    if (code == CURLE_OK)
        return status;
    if (code == CURLE_ABORTED_BY_CALLBACK)
        return std::unexpected(stopped());
    if (code == CURLE_HTTP_RETURNED_ERROR)
        return std::unexpected(Failure{Failure::Kind::Status, status, {}});
    // These two flags are tested before the general codes because libcurl's own code says only
    // that writing failed.
    if (t.too_long)
        return std::unexpected(Failure{Failure::Kind::Read, status, "the answer is longer than 10 MiB"});
    if (t.sink_failed)
        return std::unexpected(Failure{Failure::Kind::Read, status, t.sink_error});
    // The same code means different things before and after the answer began: a timeout with
    // status 200 is a Read failure, while one with status 0 falls through to Transport.
    if (status > 0 && status < 400 &&
        (code == CURLE_PARTIAL_FILE || code == CURLE_RECV_ERROR || code == CURLE_OPERATION_TIMEDOUT))
        return std::unexpected(Failure{Failure::Kind::Read, status,
                                       code == CURLE_OPERATION_TIMEDOUT
                                           ? "the answer timed out while it was read"
                                           : "the connection broke while the answer was read"});
    return std::unexpected(Failure{Failure::Kind::Transport, 0, transport_text(code, url)});
}

// Replaces ill-formed UTF-8 only after the whole body is there, so a character split between two
// pieces is not damaged.
Outcome<Response> as_response(Outcome<long> status, Transfer& t) {
    if (!status)
        return std::unexpected(std::move(status.error()));
    return Response{*status, utf8::to_valid_lossy(t.text)};
}

} // namespace

void init() {
    global_init();
}

// Looks at the features of the libcurl in use, so missing TLS shows up here and not at the first
// request. A `timeout_secs` of 0 sets no overall limit, because libcurl reads a zero timeout as
// none.
Result<Agent> agent(std::uint64_t timeout_secs) {
    global_init();
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    if (!info || !(info->features & CURL_VERSION_SSL) || !info->ssl_version)
        return fail(
            fmt::format("this build cannot make HTTPS requests ({})", "no TLS library in the HTTP client"));
    Agent a;
    a.overall_limit = std::chrono::seconds(timeout_secs);
    return a;
}

void set_ca_file(std::filesystem::path pem) {
    std::lock_guard lock(ca_mutex);
    ca_path = std::move(pem);
}

Outcome<Response> get(const Agent& agent, std::string_view url) {
    Transfer t;
    auto status = perform(agent, url, nullptr, 0, {}, t);
    return as_response(std::move(status), t);
}

Outcome<Response> post(const Agent& agent, std::string_view url, std::string_view content_type,
                       std::string_view body) {
    Transfer t;
    // An empty view may hold a null pointer, which perform would take for a GET. The copy's
    // c_str() is never null, so an empty body still goes out as a POST.
    std::string copy(body);
    auto status = perform(agent, url, copy.c_str(), copy.size(), content_type, t);
    return as_response(std::move(status), t);
}

Outcome<void> get_stream(const Agent& agent, std::string_view url, const StreamSink& sink) {
    Transfer t;
    t.text_mode = false;
    t.sink = &sink;
    auto status = perform(agent, url, nullptr, 0, {}, t);
    if (!status)
        return std::unexpected(std::move(status.error()));
    // A successful answer with an empty body never reaches on_write, so on_start is called here;
    // the sink then still learns of the success, and its failure counts as a Read failure as
    // usual.
    if (!t.started && sink.on_start) {
        if (auto r = sink.on_start(); !r)
            return std::unexpected(Failure{Failure::Kind::Read, *status, r.error()});
    }
    return {};
}

// Picks the first matching group of key words; a text that matches none is cut down to one short
// line. "the request timed out" becomes "the server did not answer in time", while the
// refused-redirect text matches nothing and comes back unchanged.
std::string friendly_error(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    auto has = [&](std::string_view a, std::string_view b) {
        return lower.find(a) != std::string::npos || lower.find(b) != std::string::npos;
    };
    if (has("unknown scheme", "no tls"))
        return "this build cannot make HTTPS requests (no TLS backend)";
    if (has("dns", "resolve"))
        return "could not find the server (check the address, and your connection)";
    if (has("timed out", "timeout"))
        return "the server did not answer in time";
    if (has("certificate", "handshake"))
        return "the server's security certificate was not accepted";
    // Tested last because "connect" is the broadest word: it also matches inside "connection", so
    // the more specific causes must have had their turn.
    if (has("connection refused", "connect"))
        return "nothing answered at that address";

    std::string_view line = text;
    if (auto lf = line.find('\n'); lf != std::string_view::npos) {
        line = line.substr(0, lf);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
    }
    line = text::trim(line);
    // Counts characters but advances in bytes, so the cut never splits a valid UTF-8 sequence. An
    // ill-formed byte counts as one character, which also keeps the loop moving.
    std::size_t pos = 0, chars = 0;
    while (pos < line.size() && chars < 120) {
        auto d = utf8::decode_at(line, pos);
        pos += d ? d->size : 1;
        ++chars;
    }
    if (pos >= line.size())
        return std::string(line);
    std::string_view head = line.substr(0, pos);
    // Cuts at the last space so that no word is split, but only if that space lies past byte 40.
    // With spaces at 30 and 115 the cut is at 115; with one at 30 alone the full 120 characters
    // stay.
    if (auto sp = head.rfind(' '); sp != std::string_view::npos && sp > 40)
        head = head.substr(0, sp);
    return std::string(head) + "…";
}

} // namespace zevo::net

namespace zevo::net {

std::filesystem::path ca_file() {
    std::lock_guard lock(ca_mutex);
    return ca_path;
}

} // namespace zevo::net
