/*
 * Performs blocking GET and POST requests through one reused libcurl handle. Both go through
 * perform(), which sets every option afresh, collects the body in a local Sink and reduces the
 * result to a reply or a transport failure. An HTTP error status still counts as a reply. The
 * handle and its callbacks are used without a lock, so one client must not run two requests at
 * once.
 */
#include "zevo-streamdeck/http_client.hpp"

#include <curl/curl.h>

#include <cstddef>
#include <mutex>

namespace zevo::plugin {

namespace {

// Bodies beyond this are not the studio's state.
constexpr std::size_t max_body = 10 * 1024 * 1024;

struct Sink {
    std::string body;
    bool too_long = false;
};

// libcurl treats a return value other than the bytes it offered as a write error. The flag lets
// perform() tell this deliberate stop from a real failure.
std::size_t on_data(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const std::size_t bytes = size * count;
    if (sink->body.size() + bytes > max_body) {
        sink->too_long = true;
        return 0; // ends the transfer
    }
    sink->body.append(data, bytes);
    return bytes;
}

// Called by libcurl at least once a second while a request runs; a non-zero
// answer aborts the transfer.
int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* abandoned = static_cast<const std::function<bool()>*>(user);
    return (*abandoned)() ? 1 : 0;
}

void global_init() {
    static std::once_flag once;
    // Global set-up runs once per process, however many clients are created and from whichever
    // thread.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

struct HttpClient::Handle {
    CURL* curl = nullptr;
    ~Handle() {
        if (curl)
            curl_easy_cleanup(curl);
    }
};

HttpClient::HttpClient(std::function<bool()> abandoned)
    : handle_(std::make_unique<Handle>()), abandoned_(std::move(abandoned)) {
    // Must come before curl_easy_init. If that returns null, perform() answers every request with
    // a transport failure.
    global_init();
    handle_->curl = curl_easy_init();
}

// Defined here because Handle is incomplete in the header and unique_ptr needs the full type to
// delete it.
HttpClient::~HttpClient() = default;

HttpOutcome HttpClient::get(const std::string& url) {
    return perform(url, false);
}

HttpOutcome HttpClient::post(const std::string& url) {
    return perform(url, true);
}

HttpOutcome HttpClient::perform(const std::string& url, bool post) {
    CURL* curl = handle_->curl;
    if (curl == nullptr)
        return HttpTransportFailure{};
    curl_easy_reset(curl); // keeps the connection cache
    Sink sink;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, 800L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 3000L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // The asterisk matches every host, so proxy settings in the environment are not used.
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_data);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    if (abandoned_) {
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, on_progress);
        // Passes the address of the member, which outlives the transfer; on_progress casts it back
        // to the same type.
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &abandoned_);
        // libcurl calls the progress function only when this is switched off.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    }
    if (post) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, "");
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, 0L);
    }
    const CURLcode rc = curl_easy_perform(curl);
    // An oversized body passes as a reply with its real status and an empty body, so the caller
    // can see that a server did answer.
    if (rc != CURLE_OK && !(rc == CURLE_WRITE_ERROR && sink.too_long))
        return HttpTransportFailure{};
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    if (status == 0)
        return HttpTransportFailure{};
    if (sink.too_long)
        sink.body.clear(); // reads as "not its state" below
    return HttpReply{status, std::move(sink.body)};
}

} // namespace zevo::plugin
