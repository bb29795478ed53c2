// The render check tool end to end: a settings file whose scene shows a
// flat colour becomes a PNG of that colour; the fixture scene with one of
// each element kind, its split-screen twin, the display under the test's X
// server, a video file and a deck's slide each land in the PNG where they
// belong.
#include "deck_builder.hpp"
#include "testing/files.hpp"
#include "zevo-core/config/app_config.hpp"

#include <X11/Xlib.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

using namespace zevo;

// Each test gets a folder of its own for settings, clips, pictures and the log. The helpers that
// write settings return a path as text, ready to be put in single quotes on the tool's command
// line.
class RenderTool : public ::testing::Test {
protected:
    // Runs the tool with `env` before it; returns its exit code, output in `output_`.
    int run(const std::string& env, const std::string& args) {
        const std::string log = temp_.file("out.txt").string();
        // The variable is dropped first, so a value set in the shell that runs the tests cannot
        // leak in. Assignments in `env` follow on the same env command, so a test can still set it
        // again, and an empty `env` leaves the tool without one.
        const std::string command = "env -u ZEVO_FRAME_PATH " + env + " '" + std::string(ZEVO_RENDER_TOOL) +
                                    "' " + args + " >'" + log + "' 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        output_ = text.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The scene refers to its source by the id that add() returns, so the source has to be added
    // before the scene is stored. Each call overwrites the same settings.json.
    std::string colour_settings(Rgb colour) {
        AppConfig config;
        Profile scene = Profile::make("Colour");
        scene.source_id = config.sources.add(colour, "Teal");
        // Replaces the whole list, so index 0 below is sure to be this scene.
        config.profiles = {scene};
        config.active_profile = 0;
        const auto path = temp_.file("settings.json");
        // The unnamed stream is closed at the end of this statement, so the file is complete
        // before the tool is started.
        std::ofstream(path) << config.serialize();
        return path.string();
    }

    std::string write_settings(const AppConfig& config, const std::string& name) {
        const auto path = temp_.file(name);
        std::ofstream(path) << config.serialize();
        return path.string();
    }

    // A clip of one colour made with ffmpeg; false when it cannot be made.
    bool make_clip(const std::string& path, const std::string& colour) {
        // Two seconds at 30 frames per second, 60 equal frames, so whichever frame the tool shows
        // has the same colour. The yuv420p step shifts the colour a little, which is why checks on
        // clips pass a slack.
        const std::string command = std::string("'") + ZEVO_FFMPEG +
                                    "' -loglevel error -y -f lavfi -i color=c=" + colour +
                                    ":s=320x180:r=30:d=2 -pix_fmt yuv420p '" + path + "'";
        return std::system(command.c_str()) == 0;
    }

    zevo::testing::TempDir temp_;
    std::string output_;
};

// A decoded picture that owns its pixels. A file that cannot be read leaves pixels null, so tests
// assert on it before they call at().
struct Png {
    int width = 0;
    int height = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels{nullptr, stbi_image_free};

    explicit Png(const std::string& path) {
        int channels = 0;
        // Asks for four channels whatever the file holds; at() relies on that for its step of 4
        // bytes.
        pixels.reset(stbi_load(path.c_str(), &width, &height, &channels, 4));
    }
    Rgb at(int x, int y) const {
        // For a width of 1920, pixel (300, 700) starts at byte (700 x 1920 + 300) x 4 = 5,377,200.
        // The coordinates are not checked against the size.
        const stbi_uc* p = pixels.get() + (static_cast<std::size_t>(y) * width + x) * 4;
        return Rgb{p[0], p[1], p[2]};
    }
};

// Within a few steps of the colour in every channel (video frames pass
// through YUV).
::testing::AssertionResult near(Rgb got, Rgb want, int slack = 0) {
    // The limit itself still passes: with slack 12, a wanted 232 accepts 220 to 244. The default
    // of 0 asks for the exact colour.
    const auto off = [&](int a, int b) { return std::abs(a - b) > slack; };
    if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b))
        return ::testing::AssertionFailure()
               << "got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b) << "), want ("
               << int(want.r) << ", " << int(want.g) << ", " << int(want.b) << ")";
    return ::testing::AssertionSuccess();
}

TEST_F(RenderTool, AColourSceneRendersToAPngOfThatColour) {
    const std::string settings = colour_settings(Rgb{20, 140, 160});
    const std::string png = temp_.file("out.png").string();
    const std::string frame = temp_.file("frame.bin").string();
    // The frame path is given here so the output can be checked for it; the next test leaves it
    // out.
    ASSERT_EQ(run("ZEVO_FRAME_PATH='" + frame + "'", "'" + settings + "' --ticks 5 --png '" + png + "'"), 0)
        << output_;
    EXPECT_NE(output_.find("frames per second"), std::string::npos) << output_;
    EXPECT_NE(output_.find(frame), std::string::npos) << output_;

    int width = 0, height = 0, channels = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(stbi_load(png.c_str(), &width, &height, &channels, 4),
                                                     stbi_image_free);
    ASSERT_TRUE(pixels);
    ASSERT_EQ(width, 1920);
    ASSERT_EQ(height, 1080);
    // The first pixel, the middle and the last pixel, so a picture that is shifted or only partly
    // filled fails.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{960, 540}, std::pair{1919, 1079}}) {
        const stbi_uc* p = pixels.get() + (static_cast<std::size_t>(y) * width + x) * 4;
        EXPECT_EQ(p[0], 20);
        EXPECT_EQ(p[1], 140);
        EXPECT_EQ(p[2], 160);
        EXPECT_EQ(p[3], 255);
    }
}

TEST_F(RenderTool, WithoutAFramePathATemporaryFrameFileIsUsed) {
    const std::string settings = colour_settings(Rgb{1, 2, 3});
    ASSERT_EQ(run("", "'" + settings + "' --ticks 2"), 0) << output_;
    EXPECT_NE(output_.find("(temporary)"), std::string::npos) << output_;
}

TEST_F(RenderTool, BadInputIsRefusedWithAReason) {
    // Exit 2 stands for a command line that cannot be used, 1 for a run that failed on its input.
    EXPECT_EQ(run("", ""), 2);
    EXPECT_EQ(run("", "'" + temp_.file("missing.json").string() + "'"), 1);
    EXPECT_NE(output_.find("cannot read"), std::string::npos) << output_;
    // This is well-formed JSON of the wrong shape, so it gets past the parser and has to be
    // refused when the settings are read from it.
    std::ofstream(temp_.file("broken.json")) << "{\"profiles\": 3}";
    EXPECT_EQ(run("", "'" + temp_.file("broken.json").string() + "' --ticks 1"), 1);
    // The file is broken too, yet the exit is 2: the bad option decides the result, not the
    // settings file.
    EXPECT_EQ(run("", "'" + temp_.file("broken.json").string() + "' --ticks zero"), 2);
}

// Renders two profiles of one settings file. The first run checks the layered scene, the second
// switches the active profile and checks the split screen. Points on flat colours are compared
// exactly; where text is drawn, the test only asks that the pixel is no longer the colour behind
// it.
TEST_F(RenderTool, TheFixtureSceneShowsEachElementKindWhereItBelongs) {
    const std::filesystem::path data = ZEVO_RENDER_DATA;
    for (const char* name : {"backdrop.png", "badge.png"})
        std::filesystem::copy_file(data / name, temp_.file(name));
    // The pictures and the clip go into the temporary folder because that folder's path replaces
    // the marker in the scene.
    ASSERT_TRUE(make_clip(temp_.file("clip.mp4").string(), "0xE8D020"));
    std::ifstream in(data / "everything.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string settings = text.str();
    const std::string marker = "@DATA@";
    // Each search starts where the last path was put in. The loop ends because that path does not
    // contain the marker itself.
    for (auto at = settings.find(marker); at != std::string::npos; at = settings.find(marker, at))
        settings.replace(at, marker.size(), temp_.path().string());
    // Going through AppConfig rather than the raw text lets the test change the active profile
    // later and write the file again.
    auto config = AppConfig::from_json_str(settings);
    ASSERT_TRUE(config.has_value());

    const std::string png = temp_.file("everything.png").string();
    ASSERT_EQ(run("", "'" + write_settings(*config, "all.json") + "' --ticks 5 --card 1 --png '" + png + "'"),
              0)
        << output_;
    const Png all(png);
    ASSERT_TRUE(all.pixels);
    // Kept by name because the split scene's first slot is expected to show the same colour.
    const Rgb left{30, 60, 110};
    EXPECT_TRUE(near(all.at(300, 700), left)) << "main source, left half";
    EXPECT_TRUE(near(all.at(1500, 700), (Rgb{40, 110, 90}))) << "main source, right half";
    EXPECT_TRUE(near(all.at(150, 120), (Rgb{220, 40, 160}))) << "picture layer in its rectangle";
    // 0xE8D020 is (232, 208, 32); the slack covers the clip's trip through YUV.
    EXPECT_TRUE(near(all.at(1650, 170), (Rgb{232, 208, 32}), 12)) << "video layer in its rectangle";
    EXPECT_TRUE(near(all.at(1740, 980), (Rgb{40, 200, 80}))) << "colour source layer at the bottom right";
    EXPECT_TRUE(near(all.at(3, 700), (Rgb{250, 250, 250}))) << "border";
    EXPECT_FALSE(near(all.at(200, 990), left, 20)) << "the name card at the bottom left";
    // The point lies over the right half of the main source, so it is compared with that half's
    // colour and not with `left`.
    EXPECT_FALSE(near(all.at(960, 270), (Rgb{40, 110, 90}), 20)) << "the title text's panel";

    // Index 1 is the second profile, so the fixture has to keep the split scene there.
    config->active_profile = 1;
    const std::string split_png = temp_.file("split.png").string();
    ASSERT_EQ(run("", "'" + write_settings(*config, "split.json") + "' --ticks 3 --png '" + split_png + "'"),
              0)
        << output_;
    const Png split(split_png);
    ASSERT_TRUE(split.pixels);
    EXPECT_TRUE(near(split.at(10, 10), (Rgb{20, 20, 28}))) << "backdrop";
    EXPECT_TRUE(near(split.at(200, 500), left)) << "first slot, filled";
    EXPECT_TRUE(near(split.at(1325, 340), (Rgb{40, 200, 80}))) << "colour slot, whole rectangle";
    EXPECT_TRUE(near(split.at(1690, 270), (Rgb{240, 170, 30})));
    // The backdrop's colour is expected here as at (10, 10): the rounded corner has to leave the
    // pixel uncovered.
    EXPECT_TRUE(near(split.at(1155, 628), (Rgb{20, 20, 28}))) << "outside the squircle's corner";
    EXPECT_FALSE(near(split.at(555, 112), (Rgb{20, 20, 28}), 10)) << "caption above the first slot";
}

TEST_F(RenderTool, AnUnknownNameCardIsRefused) {
    // A number that names no card is a failed run, exit 1, while a word in place of the number
    // below is a bad command line, exit 2.
    EXPECT_EQ(run("", "'" + colour_settings(Rgb{1, 2, 3}) + "' --ticks 1 --card 42"), 1);
    EXPECT_NE(output_.find("no name card with id 42"), std::string::npos) << output_;
    EXPECT_EQ(run("", "'" + colour_settings(Rgb{1, 2, 3}) + "' --card many"), 2);
}

// The root window of the test's X server painted one colour, black again afterwards.
class PaintedRoot {
public:
    // A null name makes Xlib take the server from DISPLAY. Without a connection nothing is
    // painted, open() is false and the destructor returns early.
    explicit PaintedRoot(unsigned long pixel) : display_(XOpenDisplay(nullptr)) {
        if (display_)
            paint(pixel);
    }
    ~PaintedRoot() {
        if (!display_)
            return;
        paint(0);
        XCloseDisplay(display_);
    }
    bool open() const { return display_ != nullptr; }

private:
    void paint(unsigned long pixel) {
        const Window root = DefaultRootWindow(display_);
        // Setting the background changes nothing on screen until the window is cleared, so both
        // calls are needed.
        XSetWindowBackground(display_, root, pixel);
        XClearWindow(display_, root);
        // Waits until the server has handled the requests; otherwise the tool, a separate client,
        // could capture the old contents.
        XSync(display_, False);
    }
    Display* display_;
};

TEST_F(RenderTool, ASceneShowingTheDisplayShowsWhatIsOnIt) {
    // Has to stay alive until the tool has run, since the destructor paints the root black. The
    // pixel value splits into red 0x20, green 0x80 and blue 0xc0, the colour checked at the end.
    PaintedRoot root(0x2080c0);
    ASSERT_TRUE(root.open()) << "runs under the test command's X server";
    AppConfig config;
    Profile scene = Profile::make("Display");
    scene.source_id = config.sources.add(ScreenTarget{}, "Display");
    config.profiles = {scene};
    const std::string png = temp_.file("display.png").string();
    ASSERT_EQ(run("", "'" + write_settings(config, "display.json") + "' --ticks 3 --png '" + png + "'"), 0)
        << output_;
    const Png picture(png);
    ASSERT_TRUE(picture.pixels);
    for (const auto& [x, y] : {std::pair{40, 40}, std::pair{1500, 900}})
        EXPECT_TRUE(near(picture.at(x, y), (Rgb{0x20, 0x80, 0xc0})));
}

TEST_F(RenderTool, ASceneShowingAVideoFileShowsItsFrames) {
    const std::string clip = temp_.file("blue.mp4").string();
    ASSERT_TRUE(make_clip(clip, "0x3366CC"));
    AppConfig config;
    Profile scene = Profile::make("Video");
    Layer layer;
    MediaStyle whole;
    // The rectangle is in fractions of the picture: 0, 0, 1, 1 covers all of it, so points near
    // the corners must show the clip too.
    whole.rect = LayerRect{0.0f, 0.0f, 1.0f, 1.0f};
    whole.fit = Fit::Stretch;
    layer.kind = VideoLayer{clip, whole, {}};
    scene.layers.push_back(layer);
    config.profiles = {scene};
    const std::string png = temp_.file("video.png").string();
    ASSERT_EQ(run("", "'" + write_settings(config, "video.json") + "' --ticks 3 --png '" + png + "'"), 0)
        << output_;
    const Png picture(png);
    ASSERT_TRUE(picture.pixels);
    for (const auto& [x, y] : {std::pair{10, 10}, std::pair{960, 540}, std::pair{1900, 1070}})
        EXPECT_TRUE(near(picture.at(x, y), (Rgb{0x33, 0x66, 0xcc}), 12));
}

// The slide is drawn on the deck's own worker after the first frame asks for
// it; the tool counts its frames once it is drawn.
TEST_F(RenderTool, ASceneShowingADeckShowsItsSlide) {
    const std::string deck = temp_.file("talk.pptx").string();
    // The smallest deck the test needs: one slide with a background and no shapes. Its size,
    // 12192000 by 6858000, is 16:9 like the 1920x1080 picture, so the background reaches the
    // corners without bars.
    zevo::test::write_zip(
        deck,
        {{"ppt/presentation.xml", zevo::test::presentation_xml(R"(<p:sldSz cx="12192000" cy="6858000"/>)")},
         {"ppt/slides/slide1.xml",
          zevo::test::slide_xml(
              "", R"(<p:bg><p:bgPr><a:solidFill><a:srgbClr val="2A7F3C"/></a:solidFill></p:bgPr></p:bg>)")}});
    AppConfig config;
    Profile scene = Profile::make("Deck");
    scene.source_id = config.sources.add(PowerPointSource{deck, 0}, "Talk");
    config.profiles = {scene};
    const std::string png = temp_.file("deck.png").string();
    ASSERT_EQ(run("", "'" + write_settings(config, "deck.json") + "' --ticks 1 --png '" + png + "'"), 0)
        << output_;
    const Png picture(png);
    ASSERT_TRUE(picture.pixels);
    for (const auto& [x, y] : {std::pair{10, 10}, std::pair{960, 540}, std::pair{1900, 1070}})
        EXPECT_TRUE(near(picture.at(x, y), (Rgb{0x2a, 0x7f, 0x3c})));
}

} // namespace
