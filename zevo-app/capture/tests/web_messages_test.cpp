// What a page session sends to the browser and does with its answers, and
// how the browser is started, without a browser.
#include <gtest/gtest.h>

#include "deck_builder.hpp"
#include "zevo-app/capture/web.hpp"
#include "zevo-core/base64.hpp"

#include "testing/jpeg_fixture.hpp"

#include <algorithm>

namespace zevo::cdp {
namespace {

// The encoder works on unsigned bytes, so the string's characters are viewed as such without a
// copy. Embedded zero bytes survive, because the length comes from the string and not from a
// terminator.
std::string base64_of(const std::string& bytes) {
    return base64::encode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::string jpeg_base64(std::uint32_t w, std::uint32_t h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    const auto jpeg = zevo::testing::solid_jpeg(w, h, r, g, b, 95);
    return base64_of(std::string(jpeg.begin(), jpeg.end()));
}

TEST(PageAddress, OnlyWebAndFileAddressesReachTheBrowser) {
    // The upper-case address is here because a scheme is matched without regard to case.
    for (const char* good : {"http://127.0.0.1:8080/page", "https://example.org", "HTTPS://EXAMPLE.ORG/",
                             "file:///home/ann/page.html"})
        EXPECT_TRUE(check_page_address(good).has_value()) << good;
    for (const char* bad : {"", "-", "--remote-allow-origins=*", "--user-data-dir=/tmp/x",
                            "javascript:alert(1)", "data:text/html,<b>x</b>", "chrome://settings",
                            "ftp://example.org", "http://", "file:", " http://example.org", "example.org"}) {
        // The assertion ends the test on an accepted address, since error() may only be read when
        // there is no value.
        const auto checked = check_page_address(bad);
        ASSERT_FALSE(checked.has_value()) << bad;
        EXPECT_EQ(checked.error(), "Only http, https and file addresses can be shown as web pages.");
    }
}

TEST(BrowserArguments, AddressLastAfterTheEndOfSwitchesAndSandboxOnlyDroppedForRoot) {
    const WebKey key{"http://127.0.0.1/a", 1080, 1920, false};
    const auto args = browser_arguments(key, 4242, "/run/zevo/zevo-web-Ab12Cd", false);
    // Guards the index below: size() - 2 would wrap around on a shorter list.
    ASSERT_GE(args.size(), 3u);
    // Chromium reads nothing after "--" as a switch, so even an odd address stays an address.
    EXPECT_EQ(args[args.size() - 2], "--");
    EXPECT_EQ(args.back(), key.url);
    for (const char* needed : {"--headless=new", "--remote-debugging-port=4242", "--no-first-run",
                               "--disable-background-networking", "--disable-component-update",
                               "--disable-sync", "--user-data-dir=/run/zevo/zevo-web-Ab12Cd",
                               "--window-size=1080,1920", "--hide-scrollbars", "--mute-audio"})
        EXPECT_NE(std::find(args.begin(), args.end(), needed), args.end()) << needed;
    // Without root the sandbox stays on, and no list of extra origins for the debugging port may
    // slip in. The first check is on the prefix, so it catches the switch with whatever value.
    for (const auto& a : args) {
        EXPECT_FALSE(a.starts_with("--remote-allow-origins")) << a;
        EXPECT_NE(a, "--no-sandbox");
    }
    const auto as_root = browser_arguments(key, 4242, "/p", true);
    const auto sandbox = std::find(as_root.begin(), as_root.end(), "--no-sandbox");
    ASSERT_NE(sandbox, as_root.end());
    // Index size() - 2 holds "--", so the switch must come before it to count as a switch. The
    // cast keeps the comparison between signed numbers.
    EXPECT_LT(sandbox - as_root.begin(), static_cast<std::ptrdiff_t>(as_root.size()) - 2);
}

// Numbers the commands from 1 in list order, so the command at index 2 has id 3 in the expected
// texts.
std::vector<std::string> wire(const std::vector<Command>& commands) {
    std::vector<std::string> out;
    std::uint64_t id = 1;
    for (const auto& c : commands)
        out.push_back(command_text(id++, c));
    return out;
}

TEST(SessionSetup, OpaquePagesStreamJpegAndTransparentPagesPngAfterClearingTheBackground) {
    // The texts are compared whole, so the order of keys, which is alphabetical within the
    // parameters, is part of the expectation, as is the absence of spaces.
    const auto opaque = wire(setup_commands({"http://a", 1920, 1080, false}));
    const std::vector<std::string> expected_opaque = {
        R"({"id":1,"method":"Page.enable","params":{}})",
        R"({"id":2,"method":"Emulation.setDeviceMetricsOverride","params":{"deviceScaleFactor":1,"height":1080,"mobile":false,"width":1920}})",
        R"({"id":3,"method":"Page.startScreencast","params":{"everyNthFrame":1,"format":"jpeg","maxHeight":1080,"maxWidth":1920,"quality":80}})",
    };
    EXPECT_EQ(opaque, expected_opaque);

    // PNG is used here because JPEG has no alpha channel. The commands that clear the background
    // come before the screencast starts, so that streaming does not begin ahead of them.
    const auto clear = setup_commands({"http://a", 1080, 1920, true});
    std::vector<std::string> methods;
    for (const auto& c : clear)
        methods.push_back(c.method);
    const std::vector<std::string> expected_methods = {"Page.enable",
                                                       "Emulation.setDeviceMetricsOverride",
                                                       "Emulation.setDefaultBackgroundColorOverride",
                                                       "Page.addScriptToEvaluateOnNewDocument",
                                                       "Runtime.evaluate",
                                                       "Page.startScreencast"};
    EXPECT_EQ(methods, expected_methods);
    EXPECT_EQ(
        command_text(3, clear[2]),
        R"({"id":3,"method":"Emulation.setDefaultBackgroundColorOverride","params":{"color":{"a":0,"b":0,"g":0,"r":0}}})");
    // One script is sent two ways: registered for documents loaded later, and evaluated at once
    // for the document already there. Were the two texts to differ, a page could look different
    // after a navigation.
    EXPECT_EQ(clear[3].params["source"], clear[4].params["expression"]);
    EXPECT_NE(clear[3].params["source"].as_string()->find("background:transparent !important"),
              std::string::npos);
    // Unlike the JPEG request, this one carries no quality. The size follows the key, here
    // upright: 1080 wide and 1920 high.
    EXPECT_EQ(
        command_text(6, clear[5]),
        R"({"id":6,"method":"Page.startScreencast","params":{"everyNthFrame":1,"format":"png","maxHeight":1920,"maxWidth":1080}})");
}

TEST(QuietRefresh, AsksAgainAfterLongerQuietSpellsAndNeverWhilePicturesKeepComing) {
    using namespace std::chrono_literals;
    // Times are handed in rather than read from a clock, so hours of quiet can be tested without
    // waiting.
    const QuietRefresh::Clock::time_point t0{};
    QuietRefresh refresh;
    EXPECT_FALSE(refresh.due(t0 + 1h)) << "nothing to refresh before the first picture";

    // A page that keeps painting moves the deadline on with every picture.
    for (int i = 0; i < 50; ++i) {
        // Pictures come 100 ms apart and each check falls 99 ms after one, just before the next.
        // Fifty of them cover almost five seconds, far more than the first quiet spell, so a
        // deadline counted from the first picture would fail here.
        refresh.picture(t0 + i * 100ms);
        EXPECT_FALSE(refresh.due(t0 + i * 100ms + 99ms));
    }
    // The time of the loop's last picture: 49 * 100 ms.
    const auto last = t0 + 4900ms;
    EXPECT_FALSE(refresh.due(last + 999ms));
    EXPECT_TRUE(refresh.due(last + 1s));
    // A call that returns true also uses up the ask, so calling due() is not a mere query. Only
    // another picture can arm it again.
    EXPECT_FALSE(refresh.due(last + 10s)) << "one ask for one quiet spell";

    // The asks' answers open the next spells: two seconds, then four, then none.
    refresh.picture(last + 1100ms);
    // The spell counts from the answer's arrival, not from the ask: 1100 ms + 2 s = 3100 ms.
    EXPECT_FALSE(refresh.due(last + 3099ms));
    EXPECT_TRUE(refresh.due(last + 3100ms));
    refresh.picture(last + 3200ms);
    // Likewise 3200 ms + 4 s = 7200 ms.
    EXPECT_FALSE(refresh.due(last + 7199ms));
    EXPECT_TRUE(refresh.due(last + 7200ms));
    refresh.picture(last + 7300ms);
    // After three asks a further picture arms nothing, so a still page is not asked for ever.
    EXPECT_FALSE(refresh.due(last + 1h));
}

TEST(InputCommands, EveryEventKind) {
    struct Case {
        WebInput input;
        const char* expected;
    };
    // Button numbers map as 0 left, 1 right and 2 middle, which is not the order of the DOM, where
    // 1 is the middle button. Coordinates are floating point, hence 20 is written as 20.0.
    const Case cases[] = {
        {web_input::Move{10.5, 20},
         R"({"method":"Input.dispatchMouseEvent","params":{"type":"mouseMoved","x":10.5,"y":20.0}})"},
        {web_input::Button{0, true, 1, 3, 4},
         R"({"method":"Input.dispatchMouseEvent","params":{"button":"left","clickCount":1,"type":"mousePressed","x":3.0,"y":4.0}})"},
        {web_input::Button{1, false, 2, 3, 4},
         R"({"method":"Input.dispatchMouseEvent","params":{"button":"right","clickCount":2,"type":"mouseReleased","x":3.0,"y":4.0}})"},
        {web_input::Button{2, true, 1, 0, 0},
         R"({"method":"Input.dispatchMouseEvent","params":{"button":"middle","clickCount":1,"type":"mousePressed","x":0.0,"y":0.0}})"},
        {web_input::Wheel{1, 2, -0.5, 120},
         R"({"method":"Input.dispatchMouseEvent","params":{"deltaX":-0.5,"deltaY":120.0,"type":"mouseWheel","x":1.0,"y":2.0}})"},
        {web_input::Text{"h\u00e9 \"x\""}, R"({"method":"Input.insertText","params":{"text":"hé \"x\""}})"},
        {web_input::Key{true, "Enter", "Enter"},
         R"({"method":"Input.dispatchKeyEvent","params":{"code":"Enter","key":"Enter","type":"keyDown"}})"},
        {web_input::Key{false, "a", "KeyA"},
         R"({"method":"Input.dispatchKeyEvent","params":{"code":"KeyA","key":"a","type":"keyUp"}})"},
    };
    for (const auto& c : cases) {
        // The id prefix is eight characters long, so substr(8) starts at "method" and the brace is
        // put back for the comparison. This holds only while the id has one digit.
        std::string text = command_text(9, input_command(c.input));
        ASSERT_TRUE(text.starts_with(R"({"id":9,)")) << text;
        EXPECT_EQ("{" + text.substr(8), c.expected);
    }
}

TEST(DecodeFrame, PngColoursBecomeStraightAndJpegStaysOpaque) {
    RgbaImage premultiplied = RgbaImage::make(4, 1);
    // Four RGBA pixels with premultiplied colours. For the first, red gives (50 * 255 + 64) / 128
    // = 100 and blue (100 * 255 + 64) / 128 = 199, rounded down. In the last, colours exceed
    // alpha: 3 * 255 / 1 = 765 does not fit a byte and must be capped, not wrapped.
    const std::uint8_t px[] = {50, 25, 100, 128, 200, 10, 0, 255, 0, 0, 0, 0, 3, 2, 1, 1};
    std::copy(std::begin(px), std::end(px), premultiplied.pixels.begin());
    const auto png = decode_frame(base64_of(test::png_bytes(premultiplied)));
    ASSERT_TRUE(png);
    ASSERT_EQ(png->width, 4u);
    const std::vector<std::uint8_t> expected = {
        100, 50,  199, 128, // (c * 255 + 64) / 128
        200, 10,  0,   255, // opaque: unchanged
        0,   0,   0,   0,   // clear: unchanged
        255, 255, 255, 1,   // limited to 255
    };
    EXPECT_EQ(png->pixels, expected);

    const auto jpeg = decode_frame(jpeg_base64(16, 8, 30, 144, 255));
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->width, 16u);
    EXPECT_EQ(jpeg->height, 8u);
    // Each step is one RGBA pixel. Alpha is exact because the decoder fills it in, while blue gets
    // a tolerance because JPEG is lossy.
    for (std::size_t i = 0; i < jpeg->pixels.size(); i += 4) {
        EXPECT_EQ(jpeg->pixels[i + 3], 255);
        EXPECT_NEAR(jpeg->pixels[i + 2], 255, 3);
    }

    EXPECT_FALSE(decode_frame("not base64!"));
    EXPECT_FALSE(decode_frame("iVBO"));                     // a PNG signature alone
    EXPECT_FALSE(decode_frame(base64_of("GIF89a......."))); // not a screencast format
}

// Feeds single messages to the handler and records what it would send back. GoogleTest builds a
// new fixture for each test, so state carries over between messages of one test but not between
// tests.
class Messages : public ::testing::Test {
protected:
    Handled handle(const std::string& text) {
        return handle_message(
            text, shared_,
            [this](std::int64_t id) {
                acks_.push_back(id);
                // The acknowledgement goes out before the picture is decoded.
                published_before_ack_ = shared_.latest.read() != nullptr;
            });
    }
    // The data goes into the JSON unescaped, which suits base64 as its alphabet has no quotes or
    // backslashes.
    std::string frame_message(std::int64_t session, const std::string& data) {
        return R"({"method":"Page.screencastFrame","params":{"sessionId":)" + std::to_string(session) +
               R"(,"data":")" + data + R"(","metadata":{}}})";
    }

    // The starting address stays in the state until the main frame navigates.
    WebShared shared_{"http://start"};
    std::vector<std::int64_t> acks_;
    // Overwritten at each acknowledgement, so it tells something only after the first picture;
    // from then on an earlier picture is already there.
    bool published_before_ack_ = false;
};

TEST_F(Messages, PicturesAreAcknowledgedFirstThenPublished) {
    const Handled first = handle(frame_message(7, jpeg_base64(8, 6, 0, 255, 0)));
    EXPECT_TRUE(first.acknowledged);
    EXPECT_EQ(first.picture_size, (std::pair<std::uint32_t, std::uint32_t>{8, 6}));
    EXPECT_EQ(acks_, std::vector<std::int64_t>{7});
    EXPECT_FALSE(published_before_ack_);
    const auto picture = shared_.latest.read();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width, 8u);
    auto state = shared_.state();
    EXPECT_EQ(state.frames, 1u);
    EXPECT_TRUE(state.connected);
    EXPECT_EQ(state.status, status_live);

    // Undecodable data is acknowledged, then dropped; the last picture stays.
    const Handled undecodable = handle(frame_message(8, "AAAA"));
    // The acknowledgement matters even for bad data, because the browser holds back further
    // screencast frames while earlier ones stay unacknowledged.
    EXPECT_TRUE(undecodable.acknowledged);
    EXPECT_FALSE(undecodable.picture_size);
    EXPECT_EQ(acks_, (std::vector<std::int64_t>{7, 8}));
    EXPECT_EQ(shared_.latest.read(), picture);
    EXPECT_EQ(shared_.state().frames, 1u);

    // No usable session id: neither acknowledged nor shown.
    EXPECT_FALSE(
        handle(R"({"method":"Page.screencastFrame","params":{"sessionId":1.5,"data":"AAAA"}})").acknowledged);
    // This id is 2^64 - 1, too large for the signed 64-bit number that an acknowledgement takes.
    EXPECT_FALSE(handle(R"({"method":"Page.screencastFrame","params":{"sessionId":18446744073709551615}})")
                     .acknowledged);
    EXPECT_EQ(acks_.size(), 2u);
}

TEST_F(Messages, RefusedCommandsNavigationsAndNoise) {
    struct Case {
        const char* message;
        const char* status;
        const char* url;
    };
    // The rows run in order on one shared state, so each expects what earlier rows left behind.
    // The inner frame is ignored because it has a parentId, the address 7 because it is not a
    // string, and a successful result clears no earlier refusal.
    const Case cases[] = {
        {R"({"id":4,"error":{"code":-32602,"message":"Invalid parameters"}})",
         "Browser refused a command: Invalid parameters", "http://start"},
        {R"({"id":5,"error":{"code":1}})", "Browser refused a command: unknown error", "http://start"},
        {R"({"method":"Page.frameNavigated","params":{"frame":{"id":"F2","parentId":"F1","url":"http://inner"}}})",
         "Browser refused a command: unknown error", "http://start"},
        {R"({"method":"Page.frameNavigated","params":{"frame":{"id":"F1","url":"http://next/"}}})",
         "Browser refused a command: unknown error", "http://next/"},
        {R"({"method":"Page.frameNavigated","params":{"frame":{"id":"F1","url":7}}})",
         "Browser refused a command: unknown error", "http://next/"},
        {"not json", "Browser refused a command: unknown error", "http://next/"},
        {R"({"id":6,"result":{}})", "Browser refused a command: unknown error", "http://next/"},
    };
    for (const auto& c : cases) {
        const auto handled = handle(c.message);
        EXPECT_FALSE(handled.acknowledged);
        EXPECT_FALSE(handled.document_ready);
        const auto state = shared_.state();
        EXPECT_EQ(state.status, c.status) << c.message;
        EXPECT_EQ(state.url, c.url) << c.message;
    }
    EXPECT_TRUE(acks_.empty());
    EXPECT_TRUE(
        handle(R"({"method":"Page.domContentEventFired","params":{"timestamp":1.5}})").document_ready);
    // The next picture replaces a refusal with "Live.".
    handle(frame_message(1, jpeg_base64(2, 2, 1, 2, 3)));
    EXPECT_EQ(shared_.state().status, status_live);
}

} // namespace
} // namespace zevo::cdp
