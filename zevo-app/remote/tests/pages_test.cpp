#include "zevo-app/remote/pages.hpp"

#include "zevo-app/remote/answer.hpp"
#include "zevo-app/remote/picture_answers.hpp"
#include "zevo-app/remote/state.hpp"

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <poll.h>

namespace zevo::remote {
namespace {

TEST(RemotePages, HtmlEscapeAmpersandFirst) {
    EXPECT_EQ(html_escape(R"(A&B <i>"x"</i> &amp;)"), "A&amp;B &lt;i&gt;&quot;x&quot;&lt;/i&gt; &amp;amp;");
}

TEST(RemotePages, AnnotatePageEscapesEveryValue) {
    const std::string page = annotate_page_html(
        "tok\"><script>", "https://pad.example/r/ABC?clear=1&annotate=1", "Me & <You> \"{ROOM}\"");
    EXPECT_NE(page.find("<title>Annotate Me &amp; &lt;You&gt; &quot;{ROOM}&quot;</title>"),
              std::string::npos);
    EXPECT_NE(page.find("<b>Me &amp; &lt;You&gt; &quot;{ROOM}&quot;</b>"), std::string::npos);
    EXPECT_NE(page.find(R"(src="https://pad.example/r/ABC?clear=1&amp;annotate=1")"), std::string::npos);
    EXPECT_NE(page.find(R"(data-token="tok&quot;&gt;&lt;script&gt;")"), std::string::npos);
    EXPECT_EQ(page.find("<script>\""), std::string::npos);
    EXPECT_NE(page.find("Turn your phone sideways to draw"), std::string::npos);
    EXPECT_NE(page.find("Show output"), std::string::npos);
    EXPECT_NE(page.find("'/frame.jpg?t='+encodeURIComponent(token)"), std::string::npos);
}

TEST(RemotePages, PhonePageTexts) {
    const std::string_view page = phone_page_html();
    for (const char* text : {"<title>Camera Remote</title>",
                             "Connecting&hellip;",
                             "Scenes",
                             "Record",
                             "save an MP4 of what the call sees",
                             "Freeze",
                             "hold the picture",
                             "Blank",
                             "hide the picture",
                             "Mute",
                             "the real microphone",
                             "Countdown",
                             "break timer",
                             "Lower third",
                             "show the name card",
                             "Annotate",
                             "draw on the output",
                             "Sketchpad",
                             "open the whiteboard",
                             "No scenes yet.",
                             "Disconnected",
                             "Lost the connection to the app.",
                             "Cannot reach the app. Is it still running, and are you on the same wifi?"})
        EXPECT_NE(page.find(text), std::string_view::npos) << text;
    EXPECT_EQ(page.find("innerHTML=String(s.name"), std::string_view::npos);
}

TEST(RemotePages, HttpsCheck) {
    const std::pair<const char*, bool> cases[] = {
        {"https://pad.example/r/ABC", true},
        {"  https://pad.example/r/ABC  ", true},
        {"HTTPS://x", true},
        {"http://pad.example", false},
        {"https://", false},
        {"https:///x", false},
        {"", false},
        {"ftp://x", false},
    };
    for (auto [url, want] : cases)
        EXPECT_EQ(is_https_url(url), want) << url;
    EXPECT_TRUE(is_redirectable(" https://x "));
    EXPECT_FALSE(is_redirectable("https://x\r\nSet-Cookie: a=b"));
    EXPECT_FALSE(is_redirectable("https://x\n"));
}

TEST(RemotePages, JpegOfFullPictureWithoutAlpha) {
    RgbaImage picture = RgbaImage::make(64, 36);
    for (std::size_t i = 0; i < picture.pixels.size(); i += 4) {
        picture.pixels[i] = 200;
        picture.pixels[i + 3] = 0; // alpha must not matter
    }
    auto jpeg = encode_jpeg(picture);
    ASSERT_TRUE(jpeg) << jpeg.error();
    tjhandle h = tjInitDecompress();
    int w = 0, hgt = 0, sub = 0, cs = 0;
    ASSERT_EQ(tjDecompressHeader3(h, jpeg->data(), jpeg->size(), &w, &hgt, &sub, &cs), 0);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(hgt, 36);
    std::vector<unsigned char> rgb(64 * 36 * 3);
    ASSERT_EQ(tjDecompress2(h, jpeg->data(), jpeg->size(), rgb.data(), 64, 0, 36, TJPF_RGB, 0), 0);
    tjDestroy(h);
    EXPECT_NEAR(rgb[0], 200, 4);
    EXPECT_NEAR(rgb[1], 0, 4);
    EXPECT_FALSE(encode_jpeg(RgbaImage{}));
    EXPECT_FALSE(encode_jpeg(RgbaImage{10, 10, {}}));
}

// The answer for the picture, waiting for the encoding thread when it is
// not made yet; `waited` tells whether it had to.
std::shared_ptr<const std::string>
picture_answer_of(PictureAnswers& pictures, const std::shared_ptr<const RgbaImage>& picture, bool& waited) {
    std::uint64_t made = 0;
    waited = false;
    if (auto bytes = pictures.answer_for(picture, made))
        return bytes;
    waited = true;
    pollfd ready{pictures.ready_fd(), POLLIN, 0};
    if (::poll(&ready, 1, 5000) != 1)
        return nullptr;
    pictures.consume();
    return pictures.newer_than(made);
}

TEST(RemotePages, TheLivePictureIsEncodedOncePerPictureOnItsOwnThread) {
    PictureAnswers pictures;
    auto first = std::make_shared<const RgbaImage>(RgbaImage::make(64, 36));
    bool waited = false;
    const auto a = picture_answer_of(pictures, first, waited);
    ASSERT_TRUE(a);
    EXPECT_TRUE(waited);
    EXPECT_TRUE(a->starts_with("HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\n"));
    // Every client gets the very same bytes until the next picture, at once.
    EXPECT_EQ(picture_answer_of(pictures, first, waited), a);
    EXPECT_FALSE(waited);
    EXPECT_FALSE(pictures.newer_than(1));

    RgbaImage red = RgbaImage::make(64, 36);
    for (std::size_t i = 0; i < red.pixels.size(); i += 4)
        red.pixels[i] = 255;
    const auto second = std::make_shared<const RgbaImage>(std::move(red));
    const auto c = picture_answer_of(pictures, second, waited);
    ASSERT_TRUE(c);
    EXPECT_TRUE(waited);
    EXPECT_NE(*c, *a);
    // The answer kept for a picture does not keep the picture itself.
    EXPECT_EQ(first.use_count(), 1);
    // The same picture published again is still the one encoded.
    const auto d = picture_answer_of(pictures, first, waited);
    ASSERT_TRUE(d);
    EXPECT_EQ(*d, *a);
}

TEST(RemotePages, AFrameRequestWaitsForTheEncodingThread) {
    RemoteState state;
    state.session_token = "righttoken";
    auto preview = std::make_shared<Latest<RgbaImage>>();
    state.preview = preview;
    const std::string request = "GET /frame.jpg?t=righttoken HTTP/1.1\r\n";
    // Before the first picture: no frame yet, from either way of answering.
    PictureAnswers pictures;
    for (PictureAnswers* with : {static_cast<PictureAnswers*>(nullptr), &pictures}) {
        state.pictures = with;
        const Answer none = answer_request(request, "10.0.0.1", state);
        ASSERT_TRUE(none.bytes);
        EXPECT_TRUE(none.bytes->starts_with("HTTP/1.1 503 Service Unavailable\r\n"));
    }
    preview->publish(std::make_shared<const RgbaImage>(RgbaImage::make(64, 36)));
    // Served by a loop, the request waits for the answer made on the thread.
    const Answer waiting = answer_request(request, "10.0.0.1", state);
    EXPECT_FALSE(waiting.bytes);
    EXPECT_EQ(waiting.wait_past, 0u);
    // Without one, the request makes its own.
    state.pictures = nullptr;
    const Answer own = answer_request(request, "10.0.0.1", state);
    ASSERT_TRUE(own.bytes);
    EXPECT_TRUE(own.bytes->starts_with("HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\n"));
}

} // namespace
} // namespace zevo::remote
