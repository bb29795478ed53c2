// A name card fires on its screen cue: the render loop composes a scene
// whose picture shows a known text, the real recogniser reads it, and only
// the card waiting for that text starts playing.
#include "zevo-app/capture/ocr.hpp"
#include "zevo-app/compositor/tests/publisher_test_util.hpp"
#include "zevo-core/overlay/text.hpp"

#include <thread>

namespace zevo::publisher {
namespace {

using namespace std::chrono_literals;

// A white full-frame picture with black words drawn by our own rasteriser.
SharedImage words_picture(const std::string& words) {
    const auto bytes = testing::read_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    const auto font = overlay::Font::from_bytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    EXPECT_NE(font, nullptr);
    RgbaImage picture = RgbaImage::make(1920, 1080);
    std::fill(picture.pixels.begin(), picture.pixels.end(), 255);
    if (font)
        overlay::draw_glyph_run(picture, words, *font, 96, 200, 460, Rgb{10, 10, 10});
    return std::make_shared<const RgbaImage>(std::move(picture));
}

NamedLowerThird card_on_text(std::uint64_t id, std::string title, std::string words) {
    NamedLowerThird entry;
    entry.id = id;
    entry.name = title;
    entry.card.title = std::move(title);
    ScreenCue cue;
    cue.match_on = CueMatch::Text;
    cue.text = std::move(words);
    cue.delay_ms = 300;
    entry.auto_trigger = cue;
    return entry;
}

class ScreenCueRender : public testing::RenderFixture {};

TEST_F(ScreenCueRender, TheCardWhoseTextIsOnScreenStartsPlaying) {
    SceneRuntime scene = testing::picture_scene(words_picture("Welcome Ada Lovelace"));
    scene.lower_thirds.cards = {card_on_text(1, "Grace Hopper", "grace hopper"),
                                card_on_text(2, "Ada Lovelace", "ada lovelace")};
    put_scene(std::move(scene));

    RenderOptions options = testing::quiet_options();
    options.start_ocr = [] { return ocr::spawn(); };
    RenderLoop loop(context(), std::move(options));

    // Starting the recogniser and reading a frame is slow under the
    // sanitizers; the cue then has to stay seen for its delay.
    std::optional<PlayingLowerThird> playing;
    const auto deadline = std::chrono::steady_clock::now() + 90s;
    while (!playing && std::chrono::steady_clock::now() < deadline) {
        loop.tick();
        std::this_thread::sleep_for(30ms);
        std::lock_guard lock(shared->lower_third_lock);
        playing = shared->lower_third;
    }
    ASSERT_TRUE(playing.has_value()) << [&] {
        std::lock_guard lock(shared->ocr_error_lock);
        return shared->ocr_error.value_or("no card played and no recogniser error");
    }();
    EXPECT_EQ(playing->card.title, "Ada Lovelace");
    std::lock_guard lock(shared->ocr_error_lock);
    EXPECT_EQ(shared->ocr_error, std::nullopt);
}

} // namespace
} // namespace zevo::publisher
