// The window host on the test display (no window manager): frames reach
// the framebuffer, keys stay in the window they were typed in, pop-outs
// share the font texture and the pictures, the host moves, resizes and
// maximises the window itself, first sizes are given once, and the cursors
// drawn for the window library reach the X server; a window is drawn only
// when what it shows changed, and only where it changed, and only that part
// goes to the screen.
#include "zevo-app/ui/cursor_images.hpp"
#include "zevo-app/ui/font_service.hpp"
#include "zevo-app/ui/fonts.hpp"
#include "zevo-app/ui/gl_textures.hpp"
#include "zevo-app/ui/host.hpp"
#include "zevo-app/ui/painter.hpp"
#include "zevo-app/ui/panel.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/viewport.hpp"

#include <gtest/gtest.h>

#include <GLFW/glfw3.h>
// Xlib's macros (None, Bool, Status...) would break the test framework's
// headers: they come after them.
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace zevo::ui {
namespace {

using Pixel = std::array<std::uint8_t, 4>;

// Opens the host that a test works on. A failed open is recorded as a non-fatal failure and gives
// null, because the fatal ASSERT macros cannot be used in a function that returns a value. Callers
// therefore have to check with ASSERT_TRUE(host) before the first use.
std::unique_ptr<Host> open_host(Vec2 size = {320, 240}, Vec2 min_size = {}) {
    MainWindowSetup setup;
    setup.title = "zevo host test";
    setup.inner_size = size;
    setup.min_size = min_size;
    auto opened = Host::open(setup);
    if (!opened) {
        ADD_FAILURE() << opened.error() << " (run the tests under xvfb-run)";
        return nullptr;
    }
    return std::move(*opened);
}

// Takes what the X server sent (all of it, once the server answered a
// round trip on the window library's own connection) and runs a pass.
bool step(Host& host, const Host::Frame& frame) {
    // Fake input and direct Xlib calls made before a step may still sit in this connection's
    // output buffer. The round trip sends them and waits until the server has handled them, and
    // False keeps the resulting events queued for the poll below. Without it a pass could run
    // before its input arrived.
    XSync(glfwGetX11Display(), False);
    glfwPollEvents();
    return host.pass(frame);
}

// Rows lie one after another from the top, four bytes a pixel. In an image 320 wide, (80, 60)
// starts at byte (60 * 320 + 80) * 4 = 77120. Nothing checks the range, so x and y must lie inside
// the image.
Pixel pixel_at(const RgbaImage& image, int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * image.width + static_cast<std::size_t>(x)) * 4;
    return {image.pixels[at], image.pixels[at + 1], image.pixels[at + 2], image.pixels[at + 3]};
}

// Counts the pixels whose red, green and blue are all above 200, which is how the tests find white
// text. The faint pixels at the smoothed edges of glyphs fall below the limit, so the count is a
// lower bound on the pixels that text touches.
int bright_pixels(const RgbaImage& image) {
    int count = 0;
    for (std::size_t i = 0; i + 3 < image.pixels.size(); i += 4)
        count += image.pixels[i] > 200 && image.pixels[i + 1] > 200 && image.pixels[i + 2] > 200;
    return count;
}

// The whole window as one panel.
void panel(Ctx& ctx, std::string_view name, const std::function<void(Ui&)>& body) {
    central_panel(ctx, name, PanelStyle{}, body);
}

// A window's top left corner in desktop pixels. The defaulted comparison is what lets EXPECT_EQ
// compare both coordinates at once.
struct Corner {
    int x = 0;
    int y = 0;
    bool operator==(const Corner&) const = default;
};

Corner window_pos(GLFWwindow* window) {
    Corner c;
    glfwGetWindowPos(window, &c.x, &c.y);
    return c;
}

// Gives x, y, width and height in the order in which glfwGetMonitorWorkarea fills its values, so
// that the maximise test can compare the two arrays directly.
std::array<int, 4> window_rect(GLFWwindow* window) {
    std::array<int, 4> r{};
    glfwGetWindowPos(window, &r[0], &r[1]);
    glfwGetWindowSize(window, &r[2], &r[3]);
    return r;
}

// The pointer and its primary button as a user works them, in desktop pixels.
void pointer_to(int x, int y) {
    // Screen -1 means the screen the pointer is on. The motion is only a request on this
    // connection, and the next step sends it and lets the window library see it.
    XTestFakeMotionEvent(glfwGetX11Display(), -1, x, y, CurrentTime);
}
void primary(bool down) {
    // Button 1 is the primary one. The server keeps it down until the matching call with false, so
    // a test that presses it must also release it before the next drag.
    XTestFakeButtonEvent(glfwGetX11Display(), 1, down ? True : False, CurrentTime);
}
// Sends press and release together, so both are taken in by one poll. A frame has to learn of the
// key from its events, since by then it is no longer held. No modifier is pressed, so XK_a arrives
// as a small "a".
void type_key(KeySym sym) {
    Display* display = glfwGetX11Display();
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, sym), True, CurrentTime);
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, sym), False, CurrentTime);
}

// The keys and text a frame's context saw.
struct Typed {
    // Both fields grow from frame to frame and are never cleared here, so a check after a later
    // step still covers the earlier ones: a key that leaked into the wrong window in any frame
    // stays visible.
    std::vector<Key> keys;
    std::string text;
    void take(Ctx& ctx) {
        // Key presses and text are separate events, so one typed letter adds to both fields.
        // Releases and unknown keys are left out, which keeps the expected list to one entry a
        // stroke.
        for (const InputEvent& e : ctx.input().events()) {
            if (e.kind == InputEvent::Kind::Key && e.pressed && e.key != Key::Unknown)
                keys.push_back(e.key);
            if (e.kind == InputEvent::Kind::Text)
                text += e.text;
        }
    }
};

TEST(Host, TheFramesPaintReachesTheFramebuffer) {
    auto host = open_host();
    ASSERT_TRUE(host);
    // Each test that reads pixels() asks for this before its first pass, so that the picture of
    // every drawn frame is there to compare.
    host->set_keep_pixels(true);
    const Host::Frame frame = [](Ctx& ctx) {
        panel(ctx, "main", [](Ui& ui) {
            ui.painter().rect_filled(Rect{{0, 0}, {160, 120}}, 0, Color32{255, 0, 0, 255});
        });
    };
    ASSERT_TRUE(step(*host, frame));
    const RgbaImage* drawn = host->pixels();
    ASSERT_NE(drawn, nullptr);
    ASSERT_EQ(drawn->width, 320u);
    ASSERT_EQ(drawn->height, 240u);
    // The first point is the middle of the 160 x 120 square and the second the middle of the
    // opposite quarter of the 320 x 240 window. A picture flipped upside down or sideways would
    // fail both checks.
    EXPECT_EQ(pixel_at(*drawn, 80, 60), (Pixel{255, 0, 0, 255})) << "the square, at the top left";
    EXPECT_EQ(pixel_at(*drawn, 240, 180), (Pixel{9, 9, 9, 255})) << "the rest in the clear colour, opaque";
}

TEST(Host, KeysTypedInAPopOutReachOnlyItsContext) {
    auto host = open_host();
    ASSERT_TRUE(host);
    Typed in_main;
    Typed in_popout;
    const Host::Frame frame = [&](Ctx& ctx) {
        // Takes the events of the main context before the pop-out's callback takes its own, so the
        // two records are filled in the same pass and can be compared after one step.
        in_main.take(ctx);
        show_viewport(ctx, "typing", ViewportSetup{"Typing", Vec2{200, 120}},
                      [&](Ctx& popout, bool) { in_popout.take(popout); });
    };
    ASSERT_TRUE(step(*host, frame));
    // The pop-out's window exists only once a pass has shown it, so its handle is asked for after
    // the first step.
    GLFWwindow* popout = host->native_window("typing");
    ASSERT_NE(popout, nullptr);
    ASSERT_NE(host->window_ctx("typing"), &host->ctx());

    // The server gives fake keys to the window that has the input focus, so the focus request must
    // come before the keys.
    glfwFocusWindow(popout);
    type_key(XK_a);
    type_key(XK_b);
    ASSERT_TRUE(step(*host, frame));
    EXPECT_EQ(in_popout.keys, (std::vector<Key>{Key::A, Key::B}));
    EXPECT_EQ(in_popout.text, "ab");
    EXPECT_TRUE(in_main.keys.empty());
    EXPECT_TRUE(in_main.text.empty());

    glfwFocusWindow(host->native_window());
    type_key(XK_c);
    ASSERT_TRUE(step(*host, frame));
    // The list must hold C alone. As the record reaches back to the first frame, this also shows
    // that A and B never came to the main window.
    EXPECT_EQ(in_main.keys, (std::vector<Key>{Key::C}));
    EXPECT_EQ(in_main.text, "c");
    EXPECT_EQ(in_popout.keys.size(), 2u) << "nor the other way";
}

TEST(Host, ClosingAPopOutLeavesTheMainWindowsTextDrawn) {
    FontService& fonts = FontService::process();
    // The font service is shared by the whole process, and another test may have installed the
    // fonts already.
    if (!fonts.installed())
        fonts.install(build_definitions(installed_fonts()));
    auto host = open_host();
    ASSERT_TRUE(host);
    host->set_keep_pixels(true);
    bool popout_open = true;
    int closes_heard = 0;
    const Host::Frame frame = [&](Ctx& ctx) {
        panel(ctx, "main", [](Ui& ui) {
            ui.painter().text({16, 16}, Align2::left_top(), "Zevo Studio", FontId{"proportional", 32}, white);
        });
        // Leaving out show_viewport is what closes the pop-out: the host drops a window that a
        // pass did not show.
        if (!popout_open)
            return;
        show_viewport(ctx, "closing", ViewportSetup{"Closing", Vec2{200, 100}}, [&](Ctx& popout, bool close) {
            if (close) {
                // The callback hears of the close and returns without drawing. The flag takes
                // effect in the next frame, so closing needs two passes: one that hears the
                // request and one that no longer shows the window.
                ++closes_heard;
                popout_open = false;
                return;
            }
            panel(popout, "popout", [](Ui& ui) {
                ui.painter().text({8, 8}, Align2::left_top(), "Pop-out", FontId{"proportional", 20}, white);
            });
        });
    };
    // Glyphs met in a frame are baked between frames: drawn from then on.
    RgbaImage before;
    // The picture of the last of these passes is kept as a copy, taken once the glyphs are baked,
    // so that it can be compared byte for byte after the pop-out has gone.
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(step(*host, frame));
        before = *host->pixels();
    }
    // Without this check two windows with no text at all would compare equal at the end, and the
    // test would pass for nothing.
    ASSERT_GT(bright_pixels(before), 100) << "the text is drawn";
    ASSERT_NE(host->pixels("closing"), nullptr);
    EXPECT_GT(bright_pixels(*host->pixels("closing")), 20) << "and the pop-out's, from the same texture";

    glfwSetWindowShouldClose(host->native_window("closing"), GLFW_TRUE);
    ASSERT_TRUE(step(*host, frame));
    EXPECT_EQ(closes_heard, 1);
    ASSERT_TRUE(step(*host, frame));
    EXPECT_TRUE(host->viewport_ids().empty()) << "not shown in a pass: closed";
    EXPECT_EQ(host->native_window("closing"), nullptr);
    ASSERT_TRUE(step(*host, frame));
    // Every byte is compared, so damage to any glyph shows, for instance if closing the pop-out
    // took the shared font texture with it.
    EXPECT_EQ(host->pixels()->pixels, before.pixels) << "the main window draws as before";
}

TEST(Host, APictureDrawnInTwoWindowsGoesToTheGlOnceAPass) {
    auto host = open_host();
    ASSERT_TRUE(host);
    host->set_keep_pixels(true);
    RgbaImage preview = RgbaImage::make(64, 36);
    for (std::size_t i = 0; i < preview.pixels.size(); i += 4) {
        preview.pixels[i] = 230;
        preview.pixels[i + 1] = 40;
        preview.pixels[i + 2] = 40;
        preview.pixels[i + 3] = 255;
    }
    const auto draw = [&](Ctx& ctx, std::string_view name) {
        // Both windows send the same picture under the same name in every pass, so the frame makes
        // two upload calls a pass.
        const TextureId id = ctx.textures()->upload("preview", preview);
        panel(ctx, name, [&](Ui& ui) { ui.painter().image(id, ui.max_rect()); });
    };
    const Host::Frame frame = [&](Ctx& ctx) {
        draw(ctx, "main");
        show_viewport(ctx, "preview", ViewportSetup{"Preview", Vec2{160, 90}},
                      [&](Ctx& popout, bool) { draw(popout, "popout"); });
    };
    ASSERT_TRUE(step(*host, frame));
    // Counted from after the first pass, so what opening the windows cost is left out. Two more
    // passes must then add 2 transfers, where one for each window would add 4.
    const std::uint64_t first = host->textures().transfers();
    ASSERT_TRUE(step(*host, frame));
    ASSERT_TRUE(step(*host, frame));
    EXPECT_EQ(host->textures().transfers() - first, 2u) << "one upload a pass for two windows";
    const Pixel red{230, 40, 40, 255};
    // The picture fills both windows, so their middles are tested: (160, 120) of 320 x 240 and
    // (80, 45) of 160 x 90. The colour is the same all over, so stretching cannot change it.
    EXPECT_EQ(pixel_at(*host->pixels(), 160, 120), red);
    ASSERT_NE(host->pixels("preview"), nullptr);
    EXPECT_EQ(pixel_at(*host->pixels("preview"), 80, 45), red) << "the pop-out draws the same GL texture";
}

// A pass builds every window's frame, but draws and swaps only the windows
// whose frame shows something their screen does not: other draw lists,
// another size, a texture that changed, or content the window system lost.
TEST(Host, AWindowIsDrawnAgainOnlyWhenWhatItShowsChanged) {
    auto host = open_host();
    ASSERT_TRUE(host);
    host->set_keep_pixels(true);
    Color32 square{255, 0, 0, 255};
    RgbaImage picture = RgbaImage::make(8, 8);
    bool upload = false;
    // Keeps the texture's id after the frame that uploaded it, so later frames draw the picture
    // without sending it again.
    std::optional<TextureId> shown;
    const Host::Frame frame = [&](Ctx& ctx) {
        panel(ctx, "main", [&](Ui& ui) {
            ui.painter().rect_filled(Rect{{0, 0}, {160, 120}}, 0, square);
            // The exchange clears the flag as it reads it, so setting it asks for one upload in
            // the next frame and none after that.
            if (std::exchange(upload, false))
                shown = ctx.textures()->upload("picture", picture);
            if (shown)
                ui.painter().image(*shown, Rect{{10, 10}, {50, 50}});
        });
        show_viewport(ctx, "still", ViewportSetup{"Still", Vec2{120, 80}}, [](Ctx& popout, bool) {
            panel(popout, "popout", [](Ui& ui) {
                ui.painter().rect_filled(Rect{{0, 0}, {40, 40}}, 0, Color32{0, 0, 255, 255});
            });
        });
    };
    // Frames drawn since the windows settled (a window just mapped is
    // exposed once more).
    std::array<std::uint64_t, 2> settled{};
    // Counts for the main window and the pop-out, in that order, less the counts at the time they
    // settled. {1, 0} therefore means that the main window was drawn once and the pop-out not at
    // all.
    const auto drawn = [&] {
        return std::array<std::uint64_t, 2>{host->rendered_frames() - settled[0],
                                            host->rendered_frames("still") - settled[1]};
    };
    ASSERT_TRUE(step(*host, frame));
    EXPECT_GE(host->rendered_frames(), 1u);
    EXPECT_GE(host->rendered_frames("still"), 1u);
    // These passes let the extra exposures run out before the counts are taken as the base. Taken
    // earlier, a late exposure would count as a redraw of an unchanged frame.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(step(*host, frame));
    settled = {host->rendered_frames(), host->rendered_frames("still")};
    using Drawn = std::array<std::uint64_t, 2>;
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(step(*host, frame));
    EXPECT_EQ(drawn(), (Drawn{0, 0})) << "unchanged frames are not drawn again";
    EXPECT_EQ(pixel_at(*host->pixels(), 80, 60), (Pixel{255, 0, 0, 255})) << "the screen keeps the frame";

    square = Color32{0, 255, 0, 255};
    ASSERT_TRUE(step(*host, frame));
    EXPECT_EQ(drawn(), (Drawn{1, 0})) << "only the window that changed";
    EXPECT_EQ(pixel_at(*host->pixels(), 80, 60), (Pixel{0, 255, 0, 255}));

    upload = true;
    ASSERT_TRUE(step(*host, frame));
    EXPECT_EQ(drawn(), (Drawn{2, 0})) << "the picture shows in the main window only";
    // Taken after the picture first appeared, since that frame also changed what was drawn. From
    // here on the draw calls stay the same and only the texture's content differs.
    const std::uint64_t in_part = host->rendered_in_part();
    // One byte, the red of the top left texel. The frame issues the same drawing as before, so the
    // redraw must come from the changed texture alone.
    picture.pixels[0] = 255;
    upload = true;
    ASSERT_TRUE(step(*host, frame));
    EXPECT_EQ(drawn(), (Drawn{3, 0})) << "its new pixels are drawn where it shows, and nowhere else";
    EXPECT_EQ(host->rendered_in_part(), in_part + 1);
    ASSERT_TRUE(step(*host, frame));
    EXPECT_EQ(drawn(), (Drawn{3, 0}));

    glfwSetWindowSize(host->native_window(), 300, 200);
    ASSERT_TRUE(step(*host, frame));
    ASSERT_TRUE(step(*host, frame));
    // A lower bound, because the new size can bring exposures of its own and so one more drawing.
    // The count was 3 before, and at least one must follow.
    EXPECT_GE(drawn()[0], 4u) << "another size is drawn (with the area it exposed)";
    EXPECT_EQ(host->pixels()->width, 300u);

    // The window system lost what the window showed.
    const std::uint64_t still = drawn()[1];
    Display* display = glfwGetX11Display();
    // A width and height of 0 reach to the window's far edges, and True makes the server send an
    // Expose event for the cleared area. This stands in for content that the window system lost.
    XClearArea(display, glfwGetX11Window(host->native_window("still")), 0, 0, 0, 0, True);
    ASSERT_TRUE(step(*host, frame));
    EXPECT_EQ(drawn()[1], still + 1) << "an exposed window is drawn again";
}

// A picture sent again with a part changed (a clock ticking in the live
// picture): only that part goes to the GL, and the window is drawn again
// only where it shows, enlarged and blended, exactly as a whole frame would.
TEST(Host, APictureChangedInPartIsDrawnOnlyWhereThatPartShowsAsTheWholeFrameWould) {
    auto host = open_host();
    ASSERT_TRUE(host);
    host->set_keep_pixels(true);
    RgbaImage picture = RgbaImage::make(80, 40);
    for (std::uint32_t y = 0; y < 40; ++y)
        for (std::uint32_t x = 0; x < 80; ++x) {
            std::uint8_t* p = picture.pixel(x, y);
            // The factors keep the values within a byte: at most 79 * 3 = 237 across and 39 * 6 =
            // 234 down. Neighbouring texels all differ, so a part sampled slightly off its place
            // would not match the whole frame.
            p[0] = static_cast<std::uint8_t>(x * 3);
            p[1] = static_cast<std::uint8_t>(y * 6);
            p[2] = 90;
            p[3] = 255;
        }
    bool upload = true;
    std::optional<TextureId> shown;
    const Host::Frame frame = [&](Ctx& ctx) {
        panel(ctx, "main", [&](Ui& ui) {
            // The picture is sent when the flag asks for it, and drawn in every frame at 160 x 80,
            // so one of its 80 x 40 texels covers 2 x 2 pixels and linear filtering has something
            // to blend.
            if (std::exchange(upload, false))
                shown = host->textures().upload_changes("live", picture, TextureFilter::Linear);
            if (shown)
                ui.painter().image(*shown, Rect{{20, 20}, {180, 100}});
        });
    };
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(step(*host, frame));
    const std::uint64_t in_part = host->rendered_in_part();
    const RgbaImage before = *host->pixels();

    // White texels against dark ones: the blending reaches past them.
    for (std::uint32_t y = 5; y < 10; ++y)
        for (std::uint32_t x = 60; x < 70; ++x)
            std::fill_n(picture.pixel(x, y), 3, std::uint8_t{255});
    // The block above is 10 x 5 texels and sets only the three colour bytes, leaving alpha at 255.
    // Enlarged, it covers x 140 to 160 and y 30 to 40 in the window, plus the blended rim.
    upload = true;
    ASSERT_TRUE(step(*host, frame));
    EXPECT_EQ(host->rendered_in_part(), in_part + 1);
    const RgbaImage part = *host->pixels();
    // 130 and 15 pixels into the picture is about texel (65, 7), well inside the white block of x
    // 60 to 69 and y 5 to 9, so the filter meets only white there. The point checked next lies
    // near texel (10, 30), far from the change.
    EXPECT_EQ(pixel_at(part, 20 + 130, 20 + 15), (Pixel{255, 255, 255, 255})) << "the new texels";
    EXPECT_EQ(pixel_at(part, 40, 80), pixel_at(before, 40, 80));

    // The exposure forces the same content to be drawn whole, which gives the reference for the
    // part drawn before.
    XClearArea(glfwGetX11Display(), glfwGetX11Window(host->native_window()), 0, 0, 0, 0, True);
    ASSERT_TRUE(step(*host, frame));
    EXPECT_EQ(host->rendered_in_part(), in_part + 1) << "drawn whole";
    // Compared inside EXPECT_TRUE, so a failure does not print hundreds of thousands of bytes.
    EXPECT_TRUE(host->pixels()->pixels == part.pixels) << "the part drawn matches the whole frame";

    // Asks for an upload although the picture was not touched since the last one, so the texture
    // has no difference to send.
    upload = true;
    const std::uint64_t drawn = host->rendered_frames();
    ASSERT_TRUE(step(*host, frame));
    EXPECT_EQ(host->rendered_frames(), drawn) << "the same pixels again: nothing sent, nothing drawn";
}

TEST(Host, AFrameThatOnlyRecolouredIsDrawnWhereItChangedAsTheWholeFrameWould) {
    auto host = open_host();
    ASSERT_TRUE(host);
    host->set_keep_pixels(true);
    Color32 dot{255, 0, 0, 255};
    const Host::Frame frame = [&](Ctx& ctx) {
        panel(ctx, "main", [&](Ui& ui) {
            ui.painter().rect_filled(Rect{{20, 20}, {300, 220}}, 8, Color32{40, 60, 80, 255});
            // Its smoothed edge blends with what lies under it.
            ui.painter().circle_filled({100, 100}, 12.5f, dot);
            ui.painter().rect_filled(Rect{{200, 150}, {260, 190}}, 0, Color32{200, 200, 0, 255});
        });
    };
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(step(*host, frame));
    const std::uint64_t drawn = host->rendered_frames();
    const std::uint64_t in_part = host->rendered_in_part();

    // Half transparent, so the colour under the dot counts. The old dot must be painted over with
    // the panel before the new one is blended in.
    dot = Color32{0, 0, 255, 128};
    ASSERT_TRUE(step(*host, frame));
    EXPECT_EQ(host->rendered_frames(), drawn + 1);
    EXPECT_EQ(host->rendered_in_part(), in_part + 1) << "only the dot's pixels";
    const RgbaImage part = *host->pixels();
    const Pixel centre = pixel_at(part, 100, 100);
    // Over the panel's red of 40 about 20 is left, while over the old red dot it would be about
    // 127. The limit of 60 tells the two apart.
    EXPECT_LT(centre[0], 60) << "blended over the panel, not over the red dot";
    EXPECT_GT(centre[2], 120);
    EXPECT_EQ(pixel_at(part, 230, 170), (Pixel{200, 200, 0, 255})) << "the rest kept";

    // The window system lost it: the same frame is drawn whole.
    XClearArea(glfwGetX11Display(), glfwGetX11Window(host->native_window()), 0, 0, 0, 0, True);
    ASSERT_TRUE(step(*host, frame));
    EXPECT_EQ(host->rendered_frames(), drawn + 2);
    EXPECT_EQ(host->rendered_in_part(), in_part + 1);
    EXPECT_TRUE(host->pixels()->pixels == part.pixels) << "the part drawn matches the whole frame";
}

// What the X server shows of the window: its pixels as 0xRRGGBB.
struct ScreenShot {
    // Reads the window back from the server rather than from the host's own copy, so it shows what
    // was really put on screen. The image is null if the server refuses, so tests check it before
    // calling at().
    explicit ScreenShot(GLFWwindow* window) {
        int width = 0;
        int height = 0;
        glfwGetFramebufferSize(window, &width, &height);
        image = XGetImage(glfwGetX11Display(), glfwGetX11Window(window), 0, 0, static_cast<unsigned>(width),
                          static_cast<unsigned>(height), AllPlanes, ZPixmap);
    }
    ~ScreenShot() {
        if (image != nullptr)
            XDestroyImage(image);
    }
    // The destructor frees the image, so a copy would free it twice.
    ScreenShot(const ScreenShot&) = delete;
    ScreenShot& operator=(const ScreenShot&) = delete;
    // The mask drops whatever lies above the 24 colour bits. Neither the image nor the range is
    // checked here.
    unsigned long at(int x, int y) const { return XGetPixel(image, x, y) & 0xffffff; }
    XImage* image = nullptr;
};

TEST(Host, AFrameChangedInPartGoesToTheScreenOnlyThereAndALostOrResizedWindowWhole) {
    auto host = open_host();
    ASSERT_TRUE(host);
    GLFWwindow* window = host->native_window();
    Color32 dot{255, 0, 0, 255};
    const Host::Frame frame = [&](Ctx& ctx) {
        panel(ctx, "main", [&](Ui& ui) {
            ui.painter().rect_filled(Rect{{20, 20}, {300, 220}}, 0, Color32{40, 60, 80, 255});
            ui.painter().circle_filled({100, 100}, 12.5f, dot);
        });
    };
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(step(*host, frame));
    const std::uint64_t drawn = host->rendered_frames();
    const std::uint64_t in_part = host->presented_in_part();
    // A mark the frames never drew, far from the dot: only a frame put on
    // screen whole covers it.
    Display* display = glfwGetX11Display();
    // The mark is drawn through Xlib, straight onto the window and unknown to the host, so no
    // counter or draw list changes because of it.
    const Window xwindow = glfwGetX11Window(window);
    GC gc = XCreateGC(display, xwindow, 0, nullptr);
    XSetForeground(display, gc, 0x00ff00);
    XFillRectangle(display, xwindow, gc, 200, 150, 40, 30);
    XFreeGC(display, gc);
    XSync(display, False);

    dot = Color32{0, 0, 255, 255};
    ASSERT_TRUE(step(*host, frame));
    EXPECT_EQ(host->rendered_frames(), drawn + 1);
    // Fatal on purpose: if the frame had gone to the screen whole, the mark would be covered and
    // the checks below would say nothing about partial drawing.
    ASSERT_EQ(host->presented_in_part(), in_part + 1) << "the test display copies a part of the back buffer";
    {
        const ScreenShot screen(window);
        ASSERT_NE(screen.image, nullptr);
        EXPECT_EQ(screen.at(100, 100), 0x0000ffu) << "the dot's new colour on screen";
        // The middle of the mark, which covers x 200 to 240 and y 150 to 180.
        EXPECT_EQ(screen.at(220, 165), 0x00ff00u) << "the rest of the window left as it was";
        // The panel's colour 40, 60, 80 written in hexadecimal.
        EXPECT_EQ(screen.at(50, 50), 0x283c50u);
    }

    // The window system lost what it showed: the whole frame goes to the screen.
    XClearArea(display, xwindow, 0, 0, 0, 0, True);
    ASSERT_TRUE(step(*host, frame));
    EXPECT_EQ(host->rendered_frames(), drawn + 2);
    EXPECT_EQ(host->presented_in_part(), in_part + 1);
    {
        const ScreenShot screen(window);
        ASSERT_NE(screen.image, nullptr);
        // The mark is gone and the panel shows in its place, which proves that the whole frame was
        // copied and not just the dot's area.
        EXPECT_EQ(screen.at(220, 165), 0x283c50u);
        EXPECT_EQ(screen.at(100, 100), 0x0000ffu);
    }

    // A new size: drawn and put on screen whole, the next change in part again.
    glfwSetWindowSize(window, 360, 260);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(step(*host, frame));
    // Unchanged over the three passes at the new size, so none of what they drew went to the
    // screen in part.
    EXPECT_EQ(host->presented_in_part(), in_part + 1);
    dot = Color32{255, 0, 0, 255};
    ASSERT_TRUE(step(*host, frame));
    EXPECT_EQ(host->presented_in_part(), in_part + 2);
    const ScreenShot screen(window);
    ASSERT_NE(screen.image, nullptr);
    EXPECT_EQ(screen.at(100, 100), 0xff0000u);
    // x = 340 lies beyond the old width of 320, and both points lie outside the panel's rectangle,
    // which ends at (300, 220). Both must therefore show the same background.
    EXPECT_EQ(screen.at(340, 240), screen.at(5, 5)) << "the new part of the window drawn";
}

TEST(Host, WithoutAWindowManagerAMoveFollowsThePointerWhileTheButtonIsDown) {
    auto host = open_host();
    ASSERT_TRUE(host);
    GLFWwindow* window = host->native_window();
    glfwSetWindowPos(window, 100, 80);
    bool ask = false;
    const Host::Frame frame = [&](Ctx& ctx) {
        // One request for each time the flag is set. The move then goes on by itself in later
        // passes, without the frame asking again.
        if (std::exchange(ask, false))
            ctx.window().begin_move();
    };
    ASSERT_TRUE(step(*host, frame));
    pointer_to(150, 120);
    primary(true);
    ask = true;
    ASSERT_TRUE(step(*host, frame));
    EXPECT_EQ(window_pos(window), (Corner{100, 80})) << "nothing moves before the pointer does";

    pointer_to(190, 145);
    ASSERT_TRUE(step(*host, frame));
    // The pointer went 40 right and 25 down from where the move began, so the window goes from
    // (100, 80) to (140, 105). The next step is again measured from the start: -30 and +80 give
    // (70, 160).
    EXPECT_EQ(window_pos(window), (Corner{140, 105}));
    pointer_to(120, 200);
    ASSERT_TRUE(step(*host, frame));
    EXPECT_EQ(window_pos(window), (Corner{70, 160}));

    primary(false);
    // The release and a far motion reach the host in the same poll. The motion comes after the
    // release, so it must not carry the window along.
    pointer_to(400, 400);
    ASSERT_TRUE(step(*host, frame));
    ASSERT_TRUE(step(*host, frame));
    EXPECT_EQ(window_pos(window), (Corner{70, 160})) << "the release ends the move";
}

TEST(Host, WithoutAWindowManagerAResizeFollowsThePointerFromItsEdge) {
    struct Case {
        Edge edge;
        int dx;
        int dy;
        // The edge opposite the one dragged stays put, even at the smallest size. North-west by
        // 200, 150 would leave 120 x 90, so the size is held at 200 x 150; the right edge stays at
        // 420 and the bottom at 320, which puts the corner at (220, 170). For a plain side the
        // movement along the edge is ignored.
        std::array<int, 4> rect; // x, y, width, height
    };
    // From 100, 80 at 320 x 240, at least 200 x 150.
    const Case cases[] = {
        {Edge::West, -30, 10, {70, 80, 350, 240}},         {Edge::East, 25, 10, {100, 80, 345, 240}},
        {Edge::North, 5, -20, {100, 60, 320, 260}},        {Edge::SouthEast, 40, 30, {100, 80, 360, 270}},
        {Edge::NorthWest, 200, 150, {220, 170, 200, 150}}, // held at the smallest size
        {Edge::SouthWest, -10, -200, {90, 80, 330, 150}},
    };
    auto host = open_host({320, 240}, {200, 150});
    ASSERT_TRUE(host);
    GLFWwindow* window = host->native_window();
    std::optional<Edge> ask;
    const Host::Frame frame = [&](Ctx& ctx) {
        // Takes the edge out and empties the request in one go, so the resize begins once for each
        // case.
        if (ask)
            ctx.window().begin_resize(*std::exchange(ask, std::nullopt));
    };
    for (const Case& c : cases) {
        // Each case starts from the same rectangle, whatever the one before left behind.
        glfwSetWindowPos(window, 100, 80);
        glfwSetWindowSize(window, 320, 240);
        // The pointer need not be on the edge: the resize follows how far it moves from here, and
        // the edge comes from the request.
        pointer_to(200, 200);
        primary(true);
        ask = c.edge;
        ASSERT_TRUE(step(*host, frame));
        pointer_to(200 + c.dx, 200 + c.dy);
        ASSERT_TRUE(step(*host, frame));
        EXPECT_EQ(window_rect(window), c.rect) << static_cast<int>(c.edge);
        // The release needs a pass of its own so that the host ends this resize before the next
        // case places the window again.
        primary(false);
        ASSERT_TRUE(step(*host, frame));
    }
}

TEST(Host, WithoutAWindowManagerMaximiseTakesTheWorkAreaAndRestoreGivesItBack) {
    auto host = open_host();
    ASSERT_TRUE(host);
    GLFWwindow* window = host->native_window();
    glfwSetWindowPos(window, 100, 80);
    std::optional<bool> ask;
    bool seen_maximized = false;
    const Host::Frame frame = [&](Ctx& ctx) {
        // Read before the request is made, so it tells the state that the pass began with. That is
        // why a further step follows each change before the value is checked.
        seen_maximized = ctx.window().maximized();
        if (ask)
            ctx.window().set_maximized(*std::exchange(ask, std::nullopt));
    };
    ASSERT_TRUE(step(*host, frame));
    ask = true;
    ASSERT_TRUE(step(*host, frame));
    std::array<int, 4> work{};
    glfwGetMonitorWorkarea(glfwGetPrimaryMonitor(), &work[0], &work[1], &work[2], &work[3]);
    EXPECT_EQ(work, (std::array<int, 4>{0, 0, 1920, 1080})) << "the test display's one screen";
    EXPECT_EQ(window_rect(window), work);
    ASSERT_TRUE(step(*host, frame));
    EXPECT_TRUE(seen_maximized);
    EXPECT_EQ(host->ctx().window().inner_size(), (Vec2{1920, 1080}));

    ask = false;
    ASSERT_TRUE(step(*host, frame));
    // The position and the size from before maximising both come back, so the host must have kept
    // them while the window filled the screen.
    EXPECT_EQ(window_rect(window), (std::array<int, 4>{100, 80, 320, 240}));
    ASSERT_TRUE(step(*host, frame));
    EXPECT_FALSE(seen_maximized);
}

TEST(Host, APopOutsFirstSizeIsGivenOnlyWhenItChanges) {
    auto host = open_host();
    ASSERT_TRUE(host);
    Vec2 first{200, 150};
    const Host::Frame frame = [&](Ctx& ctx) {
        // The same first size is passed in every frame, so the host has to tell a repeated value
        // from a new one.
        show_viewport(ctx, "sized", ViewportSetup{"Sized", first, Vec2{100, 80}}, [](Ctx&, bool) {});
    };
    ASSERT_TRUE(step(*host, frame));
    GLFWwindow* popout = host->native_window("sized");
    ASSERT_NE(popout, nullptr);
    // The position is set to zero because this test is about the size alone.
    const auto size = [&] {
        return std::array<int, 4>{0, 0, window_rect(popout)[2], window_rect(popout)[3]};
    };
    EXPECT_EQ(size(), (std::array<int, 4>{0, 0, 200, 150}));

    glfwSetWindowSize(popout, 260, 170); // the user resizes it
    ASSERT_TRUE(step(*host, frame));
    ASSERT_TRUE(step(*host, frame));
    EXPECT_EQ(size(), (std::array<int, 4>{0, 0, 260, 170})) << "the same first size again changes nothing";
    EXPECT_EQ(host->window_ctx("sized")->window().inner_size(), (Vec2{260, 170}));

    first = {220, 160};
    // The new first size wins over the 260 x 170 that the window had been given in the meantime.
    ASSERT_TRUE(step(*host, frame));
    EXPECT_EQ(size(), (std::array<int, 4>{0, 0, 220, 160})) << "a new one applies";
}

TEST(Host, AClosePassesUnlessTheFrameCancelsIt) {
    auto host = open_host();
    ASSERT_TRUE(host);
    bool cancel = true;
    bool heard = false;
    const Host::Frame frame = [&](Ctx& ctx) {
        // Written anew in every frame, so after a step it tells whether that very frame saw a
        // request.
        heard = ctx.window().close_requested();
        if (heard && cancel)
            ctx.window().cancel_close();
    };
    ASSERT_TRUE(step(*host, frame));
    EXPECT_FALSE(heard);
    glfwSetWindowShouldClose(host->native_window(), GLFW_TRUE);
    // A pass returns true as long as the window is to stay open, and false once a close was not
    // cancelled.
    EXPECT_TRUE(step(*host, frame)) << "cancelled: the window stays";
    EXPECT_TRUE(heard);
    EXPECT_TRUE(step(*host, frame));
    EXPECT_FALSE(heard) << "and the request is gone";
    glfwSetWindowShouldClose(host->native_window(), GLFW_TRUE);
    cancel = false;
    EXPECT_FALSE(step(*host, frame));
}

TEST(Host, AFramesOwnCloseRequestReachesTheNextFrameWhichMayCancelIt) {
    auto host = open_host();
    ASSERT_TRUE(host);
    bool ask = false;
    bool cancel = true;
    bool heard = false;
    const Host::Frame frame = [&](Ctx& ctx) {
        // The frame looks for a request before it makes its own, so its own can be heard in the
        // next frame at the earliest.
        heard = ctx.window().close_requested();
        if (heard && cancel)
            ctx.window().cancel_close();
        if (std::exchange(ask, false))
            ctx.window().request_close();
    };
    ask = true;
    EXPECT_TRUE(step(*host, frame)) << "asking closes nothing yet";
    EXPECT_FALSE(heard);
    EXPECT_TRUE(step(*host, frame)) << "cancelled by the frame that heard it";
    EXPECT_TRUE(heard);
    ask = true;
    cancel = false;
    // The pass that asks still returns true even though nothing will cancel the request. The close
    // takes effect in the following pass, after the frame has had its chance to object.
    EXPECT_TRUE(step(*host, frame));
    EXPECT_FALSE(step(*host, frame)) << "not cancelled: the window closes";
}

TEST(Host, TheCursorsDrawnForTheWindowLibraryReachTheServer) {
    auto host = open_host();
    ASSERT_TRUE(host);
    Display* display = glfwGetX11Display();
    int event_base = 0;
    int error_base = 0;
    // The extension has to be asked for before its other calls are used on this connection.
    ASSERT_TRUE(XFixesQueryExtension(display, &event_base, &error_base));
    Cursor wanted = Cursor::Default;
    const Host::Frame frame = [&](Ctx& ctx) { ctx.set_cursor(wanted); };
    // The server reports the cursor of the window under the pointer, so the window is put at the
    // corner of the screen with the pointer inside it.
    glfwSetWindowPos(host->native_window(), 0, 0);
    pointer_to(100, 100);
    for (const Cursor cursor : {Cursor::ResizeNwSe, Cursor::ResizeNeSw, Cursor::Grab, Cursor::Grabbing}) {
        wanted = cursor;
        ASSERT_TRUE(step(*host, frame));
        XSync(display, False);
        const std::optional<CursorImage> drawn = drawn_cursor(cursor);
        ASSERT_TRUE(drawn);
        XFixesCursorImage* shown = XFixesGetCursorImage(display);
        ASSERT_NE(shown, nullptr);
        ASSERT_EQ(shown->width, cursor_image_size);
        ASSERT_EQ(shown->height, cursor_image_size);
        EXPECT_EQ(shown->xhot, drawn->hot_x);
        EXPECT_EQ(shown->yhot, drawn->hot_y);
        // Counts the pixels that differ instead of stopping at the first, so a failure tells a
        // stray pixel from a wrong picture.
        int differing = 0;
        for (int i = 0; i < cursor_image_size * cursor_image_size; ++i) {
            const std::uint8_t* p = &drawn->image.pixels[static_cast<std::size_t>(i) * 4];
            // The drawn image holds red, green, blue and alpha bytes, while the server gives one
            // number with alpha on top. Opaque red, 255, 0, 0, 255, becomes 0xFFFF0000.
            const unsigned long argb = (static_cast<unsigned long>(p[3]) << 24) |
                                       (static_cast<unsigned long>(p[0]) << 16) |
                                       (static_cast<unsigned long>(p[1]) << 8) | p[2];
            // The server's pixels come as unsigned long, which can be 64 bits wide, so only the
            // low 32 bits are compared.
            differing += (shown->pixels[i] & 0xFFFFFFFFul) != argb;
        }
        EXPECT_EQ(differing, 0) << static_cast<int>(cursor);
        XFree(shown);
    }
    wanted = Cursor::Text;
    ASSERT_TRUE(step(*host, frame));
    XSync(display, False);
    XFixesCursorImage* shown = XFixesGetCursorImage(display);
    ASSERT_NE(shown, nullptr);
    // Fails only if the size and the hot spot's x all match a drawn cursor. The library's own
    // shape may share some of these values.
    EXPECT_FALSE(shown->width == cursor_image_size && shown->height == cursor_image_size &&
                 shown->xhot == cursor_image_size / 2)
        << "the library's own I-beam, not a drawn one";
    XFree(shown);
}

// With the scale switch at 2: both windows at 2 pixels a point, their
// sizes given in points.
[[noreturn]] void open_scaled() {
    // Set before the host opens, so that the value is in place when the switch is read.
    setenv("ZEVO_UI_SCALE", "2", 1);
    auto host = open_host({200, 100});
    float popout_ppp = 0;
    Vec2 popout_size;
    const Host::Frame frame = [&](Ctx& ctx) {
        show_viewport(ctx, "scaled", ViewportSetup{"Scaled", Vec2{150, 80}}, [&](Ctx& popout, bool) {
            popout_ppp = popout.pixels_per_point();
            popout_size = popout.window().inner_size();
        });
    };
    // The chain stops at a null host, so nothing after it touches one. The pop-out must report 150
    // x 80 points and be 300 pixels wide, and the main window's 200 points must give 400 pixels.
    const bool ok = host && step(*host, frame) && host->ctx().pixels_per_point() == 2.0f &&
                    host->ctx().zoom_factor() == 2.0f && popout_ppp == 2.0f && popout_size == Vec2{150, 80} &&
                    window_rect(host->native_window("scaled"))[2] == 300 &&
                    window_rect(host->native_window())[2] == 400;
    // std::exit does not destroy local objects, so the host is closed by hand first.
    host.reset();
    std::exit(ok ? 0 : 1);
}

// The switch is read once a process: this runs in a process of its own.
TEST(Host, TheScaleSwitchSetsThePixelsPerPointOfEveryWindow) {
    // In this style the child runs the test program afresh instead of going on from a copy of this
    // process, in which another test may already have had the switch read.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child reports through its exit code alone, so any mismatch in open_scaled shows up here
    // as code 1.
    EXPECT_EXIT(open_scaled(), ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace zevo::ui
