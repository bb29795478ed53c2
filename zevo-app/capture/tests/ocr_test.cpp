// The screen-text recogniser on pictures drawn by the test.
#include <gtest/gtest.h>

#include "testing/files.hpp"
#include "testing/scoped_env.hpp"
#include "testing/threads.hpp"
#include "zevo-app/capture/ocr.hpp"
#include "zevo-core/overlay/text.hpp"

#include <fstream>
#include <thread>

namespace zevo::ocr {
namespace {

using namespace std::chrono_literals;

// Draws near-black text on white, 900 x 160 pixels.
RgbaImage text_picture(const std::string& text) {
    const std::string path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    auto bytes = testing::read_file(path);
    auto font = overlay::Font::from_bytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    // EXPECT and not ASSERT, since a function that returns a value cannot use ASSERT. Without the
    // font the test fails here and goes on with a blank picture.
    EXPECT_NE(font, nullptr) << path;
    RgbaImage picture = RgbaImage::make(900, 160);
    // Fills the alpha bytes as well, which makes the white opaque.
    std::fill(picture.pixels.begin(), picture.pixels.end(), 255);
    if (font)
        overlay::draw_glyph_run(picture, text, *font, 56, 30, 40, Rgb{10, 10, 10});
    return picture;
}

// The predicate is asked once more after the deadline, so a change during the last sleep still
// counts.
template <typename Predicate> bool eventually(Predicate predicate, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (predicate())
            return true;
        std::this_thread::sleep_for(10ms);
    }
    return predicate();
}

// One worker throughout: starting the recogniser is the slow part.
TEST(Ocr, ReadsRenderedTextAndForgetsItWhenSwitchedOff) {
    OcrWorker worker;
    worker.submit_frame(text_picture("Nothing yet"));
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(worker.result(), nullptr) << "pictures offered while off are skipped";

    worker.set_enabled(true);
    // A picture without text gives the empty text, not "no result".
    worker.submit_frame(RgbaImage::make(0, 0));
    // The long limit covers the start of the recogniser; the later picture gets half of it.
    ASSERT_TRUE(eventually([&] { return worker.result() != nullptr; }, 60s)) << worker.error().value_or("");
    EXPECT_EQ(*worker.result(), "");

    // Kept so that the next wait can tell a new result from this one by its pointer.
    const auto empty = worker.result();
    worker.submit_frame(text_picture("Welcome Ada Lovelace"));
    ASSERT_TRUE(eventually([&] { return worker.result() != empty; }, 30s)) << worker.error().value_or("");
    const auto text = worker.result();
    EXPECT_NE(text->find("Welcome Ada Lovelace"), std::string::npos) << *text;
    EXPECT_EQ(worker.error(), std::nullopt);

    worker.set_enabled(false);
    EXPECT_EQ(worker.result(), nullptr);
    EXPECT_NE(text->find("Welcome"), std::string::npos) << "a reader's copy stays intact";
}

// Switched off, the worker sleeps until it is switched on: it never wakes to
// look, and it starts at once when switched on.
TEST(Ocr, SwitchedOffItSleepsUntilSwitchedOn) {
    testing::TempDir empty;
    testing::ScopedEnv env;
    // Set before the worker is made, so its engine finds the empty folder from the start.
    env.set("TESSDATA_PREFIX", empty.path().string()); // a quick engine failure tells it runs
    // Counted first, so that threads of this name from elsewhere do not pass for the new one.
    const std::size_t others = testing::threads_named("ocr");
    OcrWorker worker;
    ASSERT_TRUE(eventually([&] { return testing::threads_named("ocr") == others + 1; }, 2s));
    // Lets the new thread settle into its sleep, so that its start-up is not counted as waking.
    std::this_thread::sleep_for(50ms);
    const std::uint64_t before = testing::switches_of("ocr");
    std::this_thread::sleep_for(400ms);
    // One switch is allowed for a thread that was only just going to sleep; polling every 10 ms
    // would add about 40 in this time.
    EXPECT_LE(testing::switches_of("ocr") - before, 1u) << "no polling while switched off";
    worker.set_enabled(true);
    EXPECT_TRUE(eventually([&] { return worker.error().has_value(); }, 1s)) << "switching on wakes it";
}

TEST(Ocr, MissingLanguageDataIsReportedAndRetried) {
    // The folder stays empty, so Tesseract finds no English data there and has to fail.
    testing::TempDir empty;
    testing::ScopedEnv env;
    env.set("TESSDATA_PREFIX", empty.path().string());
    OcrWorker worker;
    worker.set_enabled(true);
    ASSERT_TRUE(eventually([&] { return worker.error().has_value(); }, 10s));
    EXPECT_EQ(*worker.error(),
              "The text recogniser could not start (Tesseract could not load its English language data). "
              "Text matching needs Tesseract's English language data \u2014 install the tesseract-ocr-eng "
              "package.");
    // A failed start must not look like the empty text of a picture without words.
    EXPECT_EQ(worker.result(), nullptr);
}

} // namespace
} // namespace zevo::ocr
