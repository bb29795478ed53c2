#include "zevo-app/remote/answer.hpp"
#include "zevo-app/remote/http.hpp"
#include "zevo-app/remote/lockout.hpp"
#include "zevo-app/remote/state.hpp"

#include <gtest/gtest.h>

namespace zevo::remote {
namespace {

TEST(RemoteQuery, Decoding) {
    const std::tuple<const char*, const char*, std::optional<std::string>> cases[] = {
        {"t=a%2Bb", "t", "a+b"},      {"t=a+b", "t", "a b"},   {"t=%zz", "t", "%zz"},
        {"t=ab%4", "t", "ab%4"},      {"t=ab%", "t", "ab%"},   {"t=%41%6a", "t", "Aj"},
        {"t=1&t=2", "t", "1"},        {"t&t=2", "t", "2"},     {"x=1&t=", "t", ""},
        {"x=1", "t", std::nullopt},   {"", "t", std::nullopt}, {"T=1", "t", std::nullopt},
        {"%74=1", "t", std::nullopt}, {"t=a=b", "t", "a=b"},   {"t=%ff", "t", "\xef\xbf\xbd"},
    };
    for (const auto& [query, key, want] : cases)
        EXPECT_EQ(query_param(query, key), want) << query;
}

TEST(RemoteHttp, RequestLineAndContentLength) {
    auto r = split_request_line("POST /api/do?a=next&t=x HTTP/1.1\r\n");
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, "/api/do");
    EXPECT_EQ(r.query, "a=next&t=x");
    r = split_request_line("\r\n");
    EXPECT_EQ(r.method, "");
    EXPECT_EQ(r.path, "/");
    r = split_request_line("GET");
    EXPECT_EQ(r.path, "/");
    EXPECT_EQ(r.query, "");

    EXPECT_EQ(content_length("Content-Length: 42\r\n"), 42u);
    EXPECT_EQ(content_length("content-length:+7"), 7u);
    EXPECT_EQ(content_length("CONTENT-LENGTH:   9  "), 9u);
    EXPECT_EQ(content_length("Content-Length: abc"), 0u);
    EXPECT_EQ(content_length("Content-Length: -3"), 0u);
    EXPECT_EQ(content_length("Content-Length:"), 0u);
    EXPECT_EQ(content_length("Host: x"), std::nullopt);
}

TEST(RemoteHttp, ResponseHead) {
    EXPECT_EQ(
        response_head("200 OK", "text/plain", 5),
        "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 5\r\nCache-Control: no-store\r\n"
        "X-Content-Type-Options: nosniff\r\nReferrer-Policy: no-referrer\r\n"
        "Content-Security-Policy: default-src 'self'; script-src 'self' 'unsafe-inline'; style-src "
        "'self' 'unsafe-inline'; img-src 'self' data:; connect-src 'self'; frame-src https:; "
        "frame-ancestors 'none'; form-action 'self'\r\nConnection: close\r\n\r\n");
}

using Clock = std::chrono::steady_clock;

TEST(RemoteLockout, TenWrongInAMinute) {
    WrongTokenLog log;
    const auto t0 = Clock::now();
    for (int i = 0; i < 9; ++i) {
        EXPECT_FALSE(log.locked_out("1.2.3.4", t0 + std::chrono::seconds(i)));
        log.note_wrong("1.2.3.4", t0 + std::chrono::seconds(i));
    }
    EXPECT_FALSE(log.locked_out("1.2.3.4", t0 + std::chrono::seconds(10)));
    log.note_wrong("1.2.3.4", t0 + std::chrono::seconds(10));
    EXPECT_TRUE(log.locked_out("1.2.3.4", t0 + std::chrono::seconds(11)));
    EXPECT_FALSE(log.locked_out("5.6.7.8", t0 + std::chrono::seconds(11)));
    EXPECT_TRUE(log.locked_out("1.2.3.4", t0 + std::chrono::milliseconds(59'999)));
    // A minute after the first wrong token the entry is gone.
    EXPECT_FALSE(log.locked_out("1.2.3.4", t0 + std::chrono::seconds(60)));
    EXPECT_FALSE(log.contains("1.2.3.4"));
}

TEST(RemoteLockout, GoodTokenClearsAndOldWindowRestarts) {
    WrongTokenLog log;
    const auto t0 = Clock::now();
    for (int i = 0; i < 9; ++i)
        log.note_wrong("a", t0);
    log.note_good("a");
    for (int i = 0; i < 9; ++i)
        log.note_wrong("a", t0);
    EXPECT_FALSE(log.locked_out("a", t0));
    // A wrong token after the window starts a new count of one.
    log.note_wrong("a", t0 + std::chrono::seconds(61));
    for (int i = 0; i < 8; ++i)
        log.note_wrong("a", t0 + std::chrono::seconds(62));
    EXPECT_FALSE(log.locked_out("a", t0 + std::chrono::seconds(62)));
}

TEST(RemoteLockout, FloodFromManyAddressesKeepsTheGuesser) {
    const auto t0 = Clock::now();
    // A full map loses its oldest entries, not all of them: a guesser that
    // is newer than most survives a flood from many addresses.
    WrongTokenLog small;
    for (std::size_t i = 0; i + 1 < WrongTokenLog::capacity; ++i)
        small.note_wrong("n" + std::to_string(i), t0 + std::chrono::seconds(1));
    for (int i = 0; i < 10; ++i)
        small.note_wrong("guesser", t0 + std::chrono::seconds(2));
    for (int i = 0; i < 500; ++i)
        small.note_wrong("m" + std::to_string(i), t0 + std::chrono::seconds(3));
    EXPECT_TRUE(small.locked_out("guesser", t0 + std::chrono::seconds(4)));
    EXPECT_EQ(small.size(), WrongTokenLog::capacity);
    std::size_t old_left = 0, new_left = 0;
    for (std::size_t i = 0; i + 1 < WrongTokenLog::capacity; ++i)
        old_left += small.contains("n" + std::to_string(i));
    for (int i = 0; i < 500; ++i)
        new_left += small.contains("m" + std::to_string(i));
    EXPECT_EQ(old_left, WrongTokenLog::capacity - 1 - 500);
    EXPECT_EQ(new_left, 500u);
    // Expired entries go before live ones.
    small.note_wrong("late", t0 + std::chrono::milliseconds(61'500));
    EXPECT_TRUE(small.contains("guesser"));
    EXPECT_TRUE(small.contains("m0"));
    EXPECT_EQ(small.size(), 502u); // the expired old entries are gone
}

TEST(RemoteLockout, AFloodOfNewAddressesCannotPushOutALockedOutOne) {
    const auto t0 = Clock::now();
    WrongTokenLog log;
    for (int i = 0; i < 10; ++i)
        log.note_wrong("guesser", t0);
    // One wrong token from each of more addresses than the table holds:
    // only entries that are not locked out make room, oldest first.
    for (int i = 0; i < 1030; ++i)
        EXPECT_TRUE(log.note_wrong("f" + std::to_string(i), t0 + std::chrono::milliseconds(1 + i)));
    EXPECT_EQ(log.size(), WrongTokenLog::capacity);
    EXPECT_TRUE(log.locked_out("guesser", t0 + std::chrono::seconds(2)));
    EXPECT_FALSE(log.contains("f6"));
    EXPECT_TRUE(log.contains("f7"));
    // The lock-out still ends a minute after the first wrong token.
    EXPECT_TRUE(log.locked_out("guesser", t0 + std::chrono::milliseconds(59'999)));
    EXPECT_FALSE(log.locked_out("guesser", t0 + std::chrono::seconds(60)));
}

TEST(RemoteLockout, ATableOfLockedOutAddressesLimitsNewGuessersAllTogether) {
    const auto t0 = Clock::now();
    WrongTokenLog log;
    for (std::size_t i = 0; i + 1 < WrongTokenLog::capacity; ++i)
        for (int k = 0; k < 10; ++k)
            log.note_wrong("l" + std::to_string(i), t0);
    // The one place not locked out goes to each newcomer in turn, even when
    // its holder is newer than every locked-out entry.
    ASSERT_TRUE(log.note_wrong("open", t0 + std::chrono::seconds(5)));
    EXPECT_FALSE(log.locked_out("new", t0 + std::chrono::seconds(6)));
    ASSERT_TRUE(log.note_wrong("new", t0 + std::chrono::seconds(6)));
    EXPECT_FALSE(log.contains("open"));
    EXPECT_EQ(log.size(), WrongTokenLog::capacity);
    for (int k = 0; k < 9; ++k)
        log.note_wrong("new", t0 + std::chrono::seconds(7));
    // Now every place is locked out. A new address is not locked out itself;
    // its wrong tokens, with those of every other address without a place,
    // get ten a second, and none of them takes a place.
    const auto t8 = t0 + std::chrono::seconds(8);
    EXPECT_FALSE(log.locked_out("another", t8));
    for (std::uint32_t k = 0; k < WrongTokenLog::unplaced_per_second; ++k)
        EXPECT_TRUE(log.note_wrong(k % 2 ? "another" : "third", t8 + std::chrono::milliseconds(k))) << k;
    EXPECT_FALSE(log.note_wrong("fourth", t8 + std::chrono::milliseconds(500)));
    EXPECT_FALSE(log.note_wrong("another", t8 + std::chrono::milliseconds(999)));
    EXPECT_FALSE(log.locked_out("another", t8 + std::chrono::milliseconds(999)));
    EXPECT_TRUE(log.note_wrong("another", t8 + std::chrono::seconds(1)));
    for (const char* peer : {"another", "third", "fourth"})
        EXPECT_FALSE(log.contains(peer)) << peer;
    EXPECT_EQ(log.size(), WrongTokenLog::capacity);
    // When the first lock-outs end, their places are free again.
    EXPECT_TRUE(log.note_wrong("another", t0 + std::chrono::seconds(60)));
    EXPECT_TRUE(log.contains("another"));
    EXPECT_TRUE(log.locked_out("new", t0 + std::chrono::seconds(60)));
    EXPECT_EQ(log.size(), 2u);
}

TEST(RemoteLockout, AFullTableRefusesNoRightToken) {
    RemoteState state;
    state.session_token = "righttoken";
    state.preview = std::make_shared<const Latest<RgbaImage>>();
    auto status_of = [&](const std::string& line, const std::string& peer) {
        const Answer a = answer_request(line, peer, state);
        return a.bytes ? a.bytes->substr(0, a.bytes->find("\r\n")) : std::string();
    };
    const std::string right = "GET /api/state?t=righttoken HTTP/1.1\r\n";
    const std::string wrong = "GET /api/state?t=wrong HTTP/1.1\r\n";
    // 1,024 addresses with ten wrong tokens each fill the table.
    auto address = [](std::size_t i) {
        return "10.0." + std::to_string(i / 256) + "." + std::to_string(i % 256);
    };
    for (std::size_t i = 0; i < WrongTokenLog::capacity; ++i)
        for (int k = 0; k < 10; ++k)
            ASSERT_EQ(status_of(wrong, address(i)), "HTTP/1.1 403 Forbidden") << i;
    ASSERT_EQ(state.wrong_tokens.size(), WrongTokenLog::capacity);
    // The phone, the plugin on this machine and the phone page are answered;
    // the guessers stay locked out, even with the right token.
    EXPECT_EQ(status_of(right, "10.9.9.9"), "HTTP/1.1 200 OK");
    EXPECT_EQ(status_of(right, "127.0.0.1"), "HTTP/1.1 200 OK");
    EXPECT_EQ(status_of("GET / HTTP/1.1\r\n", "10.9.9.8"), "HTTP/1.1 200 OK");
    EXPECT_EQ(status_of(right, address(0)), "HTTP/1.1 429 Too Many Requests");
    EXPECT_EQ(status_of(right, address(1023)), "HTTP/1.1 429 Too Many Requests");
    // A flood of wrong tokens from new addresses is limited as a whole and
    // leaves the table as it was; a right token still gets through.
    int limited = 0;
    for (int i = 0; i < 2000; ++i)
        limited += status_of(wrong, "10.8." + std::to_string(i / 256) + "." + std::to_string(i % 256)) ==
                   "HTTP/1.1 429 Too Many Requests";
    EXPECT_GT(limited, 1000);
    EXPECT_EQ(status_of(right, "10.7.7.7"), "HTTP/1.1 200 OK");
    EXPECT_EQ(state.wrong_tokens.size(), WrongTokenLog::capacity);
    EXPECT_FALSE(state.wrong_tokens.contains("10.8.0.1"));
}

} // namespace
} // namespace zevo::remote
