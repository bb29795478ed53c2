// A soak of the remote server with hostile input: 10,000 malformed requests
// (random bytes, 1 MB lines and headers, bad percent-encoding, traversal,
// wrong tokens from many addresses, pipelining, odd methods, bad lengths,
// invalid UTF-8) from eight clients at once, mixed with valid requests that
// must all be answered. It passes when the server still answers /api/state
// with the published state and its memory (RSS) ends within 5 MB of where
// it started. The clients run in a child process, so that the figure is the
// server's own. Exit status 0 on a pass.
#include "bench/loopback_peer.hpp"
#include "zevo-app/remote/api.hpp"
#include "zevo-app/remote/server.hpp"

#include <fmt/format.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>
#include <vector>

namespace {

using namespace zevo;
using namespace std::chrono_literals;

constexpr int total_requests = 10'000;
// Also decides which client sends which kind of request, through the stride in run_clients.
constexpr int client_threads = 8;
constexpr long rss_margin_kb = 5 * 1024;

// The first two fields of statm are the total and the resident size in pages. With 4096-byte
// pages, 2500 resident pages give 2500 * 4 = 10000 kB. An unreadable file gives 0.
long rss_kb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// Crosses the pipe from child to parent as raw bytes, so it must stay free of pointers, strings
// and containers.
struct Tally {
    int answered = 0; // any HTTP answer
    int closed_unanswered = 0;
    int valid = 0; // requests with the right token that had to be answered
    int valid_failed = 0;
};

// One hostile (or, for every twelfth, valid) request and the address it
// comes from; `valid` is set for the ones that must be answered 200.
std::string request(int i, std::mt19937& random, const std::string& token, const std::string& mega,
                    int thread, std::string& from, bool& valid) {
    valid = false;
    from = fmt::format("127.5.{}.{}", thread, 1 + i % 200);
    const std::string t = "t=" + token;
    // Copies the choice into a std::string, so that lists of C strings and of std::string both
    // work and the result can be joined with +.
    auto pick = [&](const auto& list) { return std::string(list[random() % std::size(list)]); };
    switch (i % 12) {
    case 0: { // random bytes, sometimes none at all
        std::string bytes(random() % 2048, '\0');
        for (char& c : bytes)
            c = static_cast<char>(random());
        return bytes;
    }
    case 1:
        return "GET /" + mega + " HTTP/1.1\r\n\r\n";
    case 2:
        return "GET /api/state?" + t + " HTTP/1.1\r\nX-Long: " + mega + "\r\n\r\n";
    case 3: {
        std::string many = "GET /api/state?" + t + " HTTP/1.1\r\n";
        // Many short headers instead of one long one: 5000 lines of 6 bytes, about 30 kB in all.
        for (int k = 0; k < 5000; ++k)
            many += "X: y\r\n";
        return many + "\r\n";
    }
    case 4: {
        const char* targets[] = {"/api/state?t=%",         "/api/state?t=%zz",
                                 "/api/state?t=%C0%AF",    "/api/state?t=%00",
                                 "/api/do?a=%ff%fe&",      "/%",
                                 "/api/%2e%2e/state?",     "/api/state?t=%%%%%%%%",
                                 "/api/do?a=scene&i=%-1&", "/api/do?a=volume&v=%2B1e999&"};
        std::string target = pick(targets);
        // Targets with an open query get the right token, so that the request can get past the
        // token check to the malformed part. The others go out as they stand.
        if (target.ends_with("&") || target.ends_with("?"))
            target += t;
        return "GET " + target + " HTTP/1.1\r\n\r\n";
    }
    case 5: {
        const char* targets[] = {"/../../etc/passwd",
                                 "/..%2f..%2fetc%2fpasswd",
                                 "/frame.jpg/../../x?",
                                 "//api/state?",
                                 "/api/state/..?",
                                 "/\\..\\..\\windows\\win.ini",
                                 "/%2e%2e/%2e%2e/etc/shadow",
                                 "/./api/./state?"};
        std::string target = pick(targets);
        if (target.ends_with("?"))
            target += t;
        return "GET " + target + " HTTP/1.1\r\n\r\n";
    }
    case 6: { // wrong tokens: one each from many addresses, and a few guessers
        from = i % 7 == 0 ? fmt::format("127.6.0.{}", 1 + i % 20)
                          : fmt::format("127.4.{}.{}", (i / 12) % 250, 1 + (i / 3000) % 250);
        const char* tokens[] = {"", "x", "AAAAAAAAAAAAAAAAAAAAAAAAAA", "%00", "t=t=t="};
        // A strict prefix of the real token, possibly empty, with a wrong ending. The modulo needs
        // a token that isn't empty.
        return "GET /api/state?t=" + token.substr(0, random() % token.size()) + pick(tokens) +
               " HTTP/1.1\r\n\r\n";
    }
    case 7: { // pipelining
        std::string all;
        // Between 3 and 10 requests in one write, GET and POST in turn, beginning with GET.
        const int n = 3 + static_cast<int>(random() % 8);
        for (int k = 0; k < n; ++k)
            all += k % 2 ? "POST /api/do?a=next&" + t + " HTTP/1.1\r\nContent-Length: 0\r\n\r\n"
                         : "GET /api/state?" + t + " HTTP/1.1\r\n\r\n";
        return all;
    }
    case 8: {
        const std::string methods[] = {"DELETE",
                                       "PUT",
                                       "OPTIONS",
                                       "TRACE",
                                       "CONNECT",
                                       "BREW",
                                       "get",
                                       "G\tET",
                                       "PATCH",
                                       "",
                                       std::string(4000, 'M')};
        return pick(methods) + " /api/state?" + t + " HTTP/1.1\r\n\r\n";
    }
    case 9: {
        const char* lengths[] = {"-1",    "99999999999999999999999", "abc", "10\r\nContent-Length: 0", "+5",
                                 " 4096 "};
        // The body is 0 to 8191 bytes whatever length was declared, so the two seldom agree. The
        // fourth length ends its own line and adds a second, contradicting Content-Length.
        return "POST /api/do?a=next&" + t + " HTTP/1.1\r\nContent-Length: " + pick(lengths) + "\r\n\r\n" +
               std::string(random() % 8192, 'b');
    }
    case 10: {
        const char* lines[] = {
            "GET /api/state?t=\xff\xfe HTTP/1.1", "GET /\x00 HTTP/1.1", "GET /a\rb HTTP/1.1",
            "GET /api/state?t=\xc0\x80 HTTP/1.1", "\r\n\r\n\r\n",       "GET"};
        return pick(lines) + std::string("\r\n\r\n");
    }
    default: {
        valid = true;
        // A range apart from the one the wrong tokens come from, so that whatever the server holds
        // against those addresses can't fail a request that must be answered.
        from = fmt::format("127.7.{}.{}", thread, 1 + i % 200);
        const char* targets[] = {"/api/state?", "/frame.jpg?", "/api/do?a=next&"};
        const std::string target = pick(targets);
        return (target.starts_with("/api/do") ? "POST " : "GET ") + target + t + " HTTP/1.1\r\n\r\n";
    }
    }
}

// The child's part: the hostile clients. Writes the tally to `out`.
int run_clients(int in, int out) {
    // Blocks until the parent has started its server and sent the port, then the token. One byte
    // of the buffer is never read into, so the zero fill ends the string; a token of more than 63
    // characters would be cut.
    std::uint16_t port = 0;
    char token[64] = {};
    if (::read(in, &port, sizeof port) != sizeof port || ::read(in, token, sizeof token - 1) <= 0)
        return 2;
    const std::string mega(1 << 20, 'a');
    std::vector<Tally> tallies(client_threads);
    {
        std::vector<std::jthread> threads;
        for (int c = 0; c < client_threads; ++c)
            threads.emplace_back([&, c] {
                // A fixed seed for each client, so every run sends the same requests for the same
                // token, though their interleaving differs.
                std::mt19937 random(static_cast<unsigned>(1234 + c));
                Tally& tally = tallies[static_cast<std::size_t>(c)];
                // Client c takes c, c + 8, c + 16 and so on, so each number is sent once without a
                // shared counter. As 8 and 12 share the factor 4, a client meets only three of the
                // twelve kinds: client 0 sends kinds 0, 8 and 4, and the valid kind 11 falls to
                // clients 3 and 7. There are 833 valid requests in all.
                for (int i = c; i < total_requests; i += client_threads) {
                    std::string from;
                    bool valid = false;
                    const std::string bytes = request(i, random, token, mega, c, from, valid);
                    const std::string answer = bench::exchange(from, port, bytes, true, 8s);
                    (answer.starts_with("HTTP/1.1 ") ? tally.answered : tally.closed_unanswered) += 1;
                    if (valid) {
                        ++tally.valid;
                        tally.valid_failed += !bench::complete_answer(answer, "200");
                    }
                }
            });
    }
    // The block above has joined the clients, so their tallies are final.
    Tally all;
    for (const Tally& t : tallies) {
        all.answered += t.answered;
        all.closed_unanswered += t.closed_unanswered;
        all.valid += t.valid;
        all.valid_failed += t.valid_failed;
    }
    return ::write(out, &all, sizeof all) == sizeof all ? 0 : 2;
}

std::shared_ptr<const RgbaImage> picture(int shift) {
    RgbaImage p = RgbaImage::make(640, 360);
    for (std::size_t k = 0; k < p.pixels.size(); ++k)
        p.pixels[k] = static_cast<std::uint8_t>(k / 64 + static_cast<std::size_t>(shift));
    return std::make_shared<const RgbaImage>(std::move(p));
}

} // namespace

int main() {
    int to_child[2], from_child[2];
    if (::pipe(to_child) != 0 || ::pipe(from_child) != 0)
        return 2;
    // The child starts before any thread, so that it copies nothing but this.
    const pid_t child = ::fork();
    if (child < 0)
        return 2;
    // _exit leaves at once, without running the exit handlers or flushing the stdio buffers copied
    // from the parent. The result of run_clients becomes the status checked at the end.
    if (child == 0)
        ::_exit(run_clients(to_child[0], from_child[1]));

    const auto settings =
        std::filesystem::temp_directory_path() / fmt::format("zevo-remote-soak-{}", ::getpid());
    std::filesystem::create_directories(settings);
    ::setenv("APPDATA", settings.c_str(), 1); // remote.json goes there, not into the user's settings
    auto preview = std::make_shared<Latest<RgbaImage>>();
    const std::shared_ptr<const RgbaImage> pictures[] = {picture(0), picture(1)};
    preview->publish(pictures[0]);
    remote::ServerLimits limits;
    limits.loopback_only = true;
    auto started = remote::start_server(0, preview, "", limits);
    if (!started) {
        std::fprintf(stderr, "%s\n", started.error().c_str());
        return 2;
    }
    auto& server = **started;
    RemoteSnapshot snapshot;
    // The ampersand and the quotes make the state's text need escaping in the JSON.
    snapshot.scenes = {{"Camera", "F1", true}, {"Slides & \"Notes\"", "F2", false}};
    snapshot.live = true;
    // Published once and never changed, so the same expected text holds before and after the soak.
    server.publish_state(snapshot);
    const std::string expected = remote::state_json(snapshot);
    const std::string state_request = "GET /api/state?t=" + server.token() + " HTTP/1.1\r\n\r\n";
    auto state_answered = [&] {
        const std::string a = bench::exchange("127.0.0.1", server.port(), state_request, true, 5s);
        // Matching from the blank line after the headers on means that the body must be exactly
        // the expected JSON, not merely end with it.
        return bench::complete_answer(a, "200") && a.ends_with("\r\n\r\n" + expected);
    };
    // Everything the server keeps for good is made before the first figure.
    const bool answered_before = state_answered();
    (void)bench::exchange("127.0.0.1", server.port(),
                          "GET /frame.jpg?t=" + server.token() + " HTTP/1.1\r\n\r\n", true, 5s);
    // Taken after one state and one picture request, so that what the first of each allocates
    // isn't counted as growth.
    const long rss_start = rss_kb();

    const auto t0 = std::chrono::steady_clock::now();
    std::atomic<bool> running = true;
    std::jthread application([&] {
        // The application's side: a new picture and a take of the commands
        // a few times a second.
        for (int n = 1; running; ++n) {
            preview->publish(pictures[n % 2]);
            (void)server.take_commands();
            std::this_thread::sleep_for(50ms);
        }
    });
    const std::uint16_t port = server.port();
    const std::string token = server.token();
    (void)!::write(to_child[1], &port, sizeof port);
    (void)!::write(to_child[1], token.data(), token.size());
    ::close(to_child[1]);
    Tally tally;
    // The parent waits here for the whole soak, as the child writes its tally only when all its
    // clients are done.
    const bool tallied = ::read(from_child[0], &tally, sizeof tally) == sizeof tally;
    int status = 0;
    ::waitpid(child, &status, 0);
    // The application thread tests this flag between sleeps, so the join takes about 50 ms at
    // most. It has to end before the last figure, since it wasn't running for the first one
    // either.
    running = false;
    application.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

    const bool answered_after = state_answered();
    // Read while the server is still up; after stop() the figure could hide memory it had been
    // holding.
    const long rss_end = rss_kb();
    server.stop();
    std::filesystem::remove_all(settings);

    std::printf("requests        %d in %.1f s from %d clients\n", total_requests, seconds, client_threads);
    std::printf("answered        %d\n", tally.answered);
    std::printf("closed unanswered %d\n", tally.closed_unanswered);
    std::printf("valid requests  %d, failed %d\n", tally.valid, tally.valid_failed);
    std::printf("/api/state      %s before, %s after\n", answered_before ? "right" : "WRONG",
                answered_after ? "right" : "WRONG");
    std::printf("RSS             %ld kB at the start, %ld kB at the end (%+ld kB, bound %ld kB)\n", rss_start,
                rss_end, rss_end - rss_start, rss_margin_kb);
    // WEXITSTATUS means something only after WIFEXITED, hence the order. The difference is signed,
    // so shrinking passes: from 20000 kB, 25120 kB passes and 25121 kB fails. Hostile requests
    // closed without an answer are printed but don't count against the run.
    const bool pass = tallied && WIFEXITED(status) && WEXITSTATUS(status) == 0 && tally.valid_failed == 0 &&
                      answered_before && answered_after && rss_end - rss_start <= rss_margin_kb;
    std::printf("%s\n", pass ? "PASS" : "FAIL");
    // A failed soak gives 1, while a setup that never got going gives 2 further up.
    return pass ? 0 : 1;
}
