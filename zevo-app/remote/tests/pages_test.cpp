/*
 * Checks what the remote server sends to a browser: the escaped annotate page, the fixed texts of
 * the phone page, the test for https addresses, and the live picture as JPEG. No socket is opened;
 * the last test hands request text straight to answer_request together with a RemoteState it fills
 * itself. The picture travels from a published RgbaImage through the encoder into an answer, and
 * the tests decode it again or compare the resulting bytes.
 */
#include "zevo-app/remote/pages.hpp"

#include "zevo-app/remote/answer.hpp"
#include "zevo-app/remote/state.hpp"

#include <gtest/gtest.h>
#include <turbojpeg.h>

namespace zevo::remote {
namespace {

TEST(RemotePages, HtmlEscapeAmpersandFirst) {
    // Replacing & after the other characters would turn a fresh &lt; into &amp;lt;. Text that is
    // already escaped is escaped again, so &amp; becomes &amp;amp; and the browser shows exactly
    // what was passed in.
    EXPECT_EQ(html_escape(R"(A&B <i>"x"</i> &amp;)"), "A&amp;B &lt;i&gt;&quot;x&quot;&lt;/i&gt; &amp;amp;");
}

TEST(RemotePages, AnnotatePageEscapesEveryValue) {
    const std::string page = annotate_page_html(
        "tok\"><script>", "https://pad.example/r/ABC?clear=1&annotate=1", "Me & <You> \"{ROOM}\"");
    // The name contains {ROOM} in braces, which must reach the page as plain text like the rest of
    // the value.
    EXPECT_NE(page.find("<title>Annotate Me &amp; &lt;You&gt; &quot;{ROOM}&quot;</title>"),
              std::string::npos);
    EXPECT_NE(page.find("<b>Me &amp; &lt;You&gt; &quot;{ROOM}&quot;</b>"), std::string::npos);
    EXPECT_NE(page.find(R"(src="https://pad.example/r/ABC?clear=1&amp;annotate=1")"), std::string::npos);
    EXPECT_NE(page.find(R"(data-token="tok&quot;&gt;&lt;script&gt;")"), std::string::npos);
    // An unescaped token would end with a script tag followed by the attribute's closing quote.
    // Searching for the tag together with that quote avoids a match on a script tag of the page
    // itself.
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
                             "Name card",
                             "show this scene's card",
                             "Annotate",
                             "draw on the output",
                             "Sketchpad",
                             "open the whiteboard",
                             "No scenes yet.",
                             "Disconnected",
                             "Lost the connection to the app.",
                             "Cannot reach the app. Is it still running, and are you on the same wifi?"})
        EXPECT_NE(page.find(text), std::string_view::npos) << text;
    // A scene's name is free text; assigned to innerHTML as it stands, the browser would parse it
    // as markup.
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
    // The address ends up in a Location header, where a line break would start a new header line.
    // Surrounding blanks are accepted, yet a newline is refused even at the very end, where
    // trimming would have hidden it.
    EXPECT_FALSE(is_redirectable("https://x\n"));
}

TEST(RemotePages, JpegOfFullPictureWithoutAlpha) {
    RgbaImage picture = RgbaImage::make(64, 36);
    for (std::size_t i = 0; i < picture.pixels.size(); i += 4) {
        // Red is the one channel set; green and blue stay as make left them, which the check for a
        // green near 0 relies on.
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
    // Three bytes for each of the 64 x 36 pixels, 6912 in all. The pitch of 0 passed below means
    // rows without padding.
    std::vector<unsigned char> rgb(64 * 36 * 3);
    ASSERT_EQ(tjDecompress2(h, jpeg->data(), jpeg->size(), rgb.data(), 64, 0, 36, TJPF_RGB, 0), 0);
    tjDestroy(h);
    // JPEG is lossy and converts the colours on the way, so the value may come back a few steps
    // off.
    EXPECT_NEAR(rgb[0], 200, 4);
    EXPECT_NEAR(rgb[1], 0, 4);
    EXPECT_FALSE(encode_jpeg(RgbaImage{}));
    // A picture that claims 10 x 10 pixels but holds no bytes must be refused; encoding it would
    // read past the end of the buffer.
    EXPECT_FALSE(encode_jpeg(RgbaImage{10, 10, {}}));
}

TEST(RemotePages, TheLivePictureIsEncodedOncePerPicture) {
    RemoteState state;
    state.session_token = "righttoken";
    auto preview = std::make_shared<Latest<RgbaImage>>();
    state.preview = preview;
    const std::string request = "GET /frame.jpg?t=righttoken HTTP/1.1\r\n";
    auto first = std::make_shared<const RgbaImage>(RgbaImage::make(64, 36));
    preview->publish(first);
    const Answer a = answer_request(request, "10.0.0.1", state);
    const Answer b = answer_request(request, "10.0.0.2", state);
    // The bytes member is a pointer: comparing it plainly asks whether two answers share one
    // buffer, while comparing what it points to asks whether the contents match. The test uses
    // both.
    ASSERT_TRUE(a.bytes);
    EXPECT_TRUE(a.bytes->starts_with("HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\n"));
    // Every client gets the very same bytes until the next picture.
    EXPECT_EQ(a.bytes, b.bytes);

    RgbaImage red = RgbaImage::make(64, 36);
    for (std::size_t i = 0; i < red.pixels.size(); i += 4)
        red.pixels[i] = 255;
    preview->publish(std::make_shared<const RgbaImage>(std::move(red)));
    // The answer kept for a picture does not keep the picture itself.
    EXPECT_EQ(first.use_count(), 1);
    const Answer c = answer_request(request, "10.0.0.1", state);
    EXPECT_NE(c.bytes, a.bytes);
    // The first picture was left as make filled it and this one is red, so the encoded contents
    // must differ as well.
    EXPECT_NE(*c.bytes, *a.bytes);
    EXPECT_EQ(answer_request(request, "10.0.0.3", state).bytes, c.bytes);
    // The same picture published again is still the one encoded.
    preview->publish(first);
    const Answer d = answer_request(request, "10.0.0.1", state);
    // The contents are compared here and not the pointers: the red picture was answered in
    // between, so this one may have been encoded anew, and equal pixels give equal JPEG bytes.
    EXPECT_EQ(*d.bytes, *a.bytes);
}

} // namespace
} // namespace zevo::remote
