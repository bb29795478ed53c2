// The page interaction frame against a recording page: how it fits the
// room, where pointer positions land on the page, what one frame of
// pointer, wheel and keyboard input sends and in which order, when keys
// reach the page at all, and when the picture is uploaded.
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui5/interact_frame.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zevo::ui5 {
namespace interact_frame_tests {

using ui::PaintKind;
using ui::Rect;
using ui::Vec2;
using ui::testing::Harness;

// Records what the frame sends, as short texts.
class RecordingPage final : public PageLink {
public:
    // Tests swap this between frames to act as a page with a new picture; null means that the page
    // has none yet.
    SharedImage picture;
    std::vector<std::string> sent;

    SharedImage latest() const override { return picture; }
    void send(cdp::WebInput input) override { sent.push_back(describe(input)); }

    // To a thousandth, enough for page pixels; -0 reads as 0.
    static std::string number(double v) {
        // Rounding comes first so that tiny float errors from scaling do not reach the text. A
        // value of -0.0002 rounds to -0, which compares equal to 0 and is printed as 0.
        const double rounded = std::round(v * 1000) / 1000;
        std::string text = std::to_string(rounded == 0 ? 0.0 : rounded);
        // to_string writes six decimals, so 393.75 arrives as 393.750000 and loses its last zeros
        // here. A whole number such as 540.000000 is left as "540." and drops the point in the
        // next step.
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
        return text;
    }
    static std::string at(double x, double y) { return " " + number(x) + " " + number(y); }
    // The texts are compared literally by the tests, so a change of format here means changing the
    // expected strings too. A primary press at page point (480, 240) reads "Button 0 down x1 480
    // 240".
    static std::string describe(const cdp::WebInput& input) {
        namespace in = cdp::web_input;
        if (const auto* m = std::get_if<in::Move>(&input))
            return "Move" + at(m->x, m->y);
        if (const auto* b = std::get_if<in::Button>(&input))
            return "Button " + std::to_string(b->button) + (b->pressed ? " down" : " up") + " x" +
                   std::to_string(b->clicks) + at(b->x, b->y);
        if (const auto* w = std::get_if<in::Wheel>(&input))
            return "Wheel" + at(w->x, w->y) + at(w->dx, w->dy);
        if (const auto* t = std::get_if<in::Text>(&input))
            return "Text \"" + t->text + "\"";
        // Key is what remains after the four checks above; std::get throws if the variant ever
        // holds another kind.
        const auto& k = std::get<in::Key>(input);
        return std::string("Key ") + (k.down ? "down " : "up ") + k.key + "/" + k.code;
    }
};

SharedImage picture(std::uint32_t width, std::uint32_t height, std::uint8_t shade = 200) {
    RgbaImage image = RgbaImage::make(width, height);
    // The shade fills the alpha bytes as well as the colours, so two shades give pictures of equal
    // size that differ in their bytes.
    std::fill(image.pixels.begin(), image.pixels.end(), shade);
    return std::make_shared<const RgbaImage>(std::move(image));
}

// Counts uploads, to tell an in-place update from none.
class CountingTextures final : public ui::testing::FakeTextures {
public:
    int uploads = 0;
    using FakeTextures::upload;
    ui::TextureId upload(const std::string& name, int width, int height, std::span<const std::uint8_t> rgba,
                         ui::TextureFilter filter) override {
        // Counts first, then forwards to the fake, so find() and count() still see the texture.
        ++uploads;
        return FakeTextures::upload(name, width, height, rgba, filter);
    }
};

// A 1920 x 1080 page in an 800 x 800 room at the top left: the frame is
// (0, 0)-(800, 450). A button below it takes the focus that Tab moves on.
struct Bench {
    // The window is larger than the room, which leaves points such as (900, 900) inside the window
    // but off the frame.
    Harness h{{1000, 1000}};
    RecordingPage page;
    cdp::WebKey key;
    Vec2 room{800, 800};
    bool with_button = false;

    // The picture has the page's 16:9 shape but far fewer pixels. Expected positions are in page
    // pixels, so they show that the mapping does not use the picture's size.
    Bench() { page.picture = picture(16, 9); }
    void draw() {
        h.frame([this](ui::Ui& ui) {
            // The child is pinned at the origin, so window positions and positions in the frame
            // are the same numbers in these tests.
            ui.child_at(Rect::from_min_size({0, 0}, room), ui::Layout::top_down(), [this](ui::Ui& inner) {
                interact_frame(inner, page, key);
                if (with_button)
                    ui::button(inner, "After");
            });
        });
    }
    std::vector<ui::PaintCall> images() const { return h.paint().of_kind(PaintKind::Image); }
    // Clicks inside the frame, so that it takes the keys; forgets what that sent.
    void focus_by_click() {
        // Move, press and release get a frame apiece, and one more lets the new focus settle
        // before a test sends keys. The point lies inside the 800 x 450 frame.
        h.move_to({400, 200});
        draw();
        h.press();
        draw();
        h.release();
        draw();
        draw();
        page.sent.clear();
    }
    // One frame with the pointer outside the frame, so no Move is sent.
    void draw_away() {
        h.move_to({900, 900});
        draw();
        // Drops whatever leaving the frame sent, so that a test can compare the whole list with
        // what its own input caused.
        page.sent.clear();
    }
};

TEST(Ui5InteractFrame, FitsThePageShapeIntoTheRoom) {
    struct Case {
        const char* name;
        std::uint32_t width, height;
        Vec2 room;
        Vec2 frame;
    };
    // The frame takes the smaller of the two scales. For 1920 x 1080 in 800 x 800 that is 800 /
    // 1920, giving 800 x 450; for 1080 x 1920 in 1200 x 700 it is 700 / 1920, giving 393.75 x 700.
    // With no room the width is held at 1 and the height follows the page's shape.
    const Case cases[] = {
        {"landscape in a square", 1920, 1080, {800, 800}, {800, 450}},
        {"portrait in a wide room", 1080, 1920, {1200, 700}, {393.75f, 700}},
        {"no room", 1920, 1080, {0, 0}, {1, 1080.0f / 1920.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bench b;
        b.key.width = c.width;
        b.key.height = c.height;
        b.room = c.room;
        b.draw();
        const auto images = b.images();
        ASSERT_EQ(images.size(), 1u);
        EXPECT_NEAR(images[0].rect.width(), c.frame.x, 1e-3);
        EXPECT_NEAR(images[0].rect.height(), c.frame.y, 1e-3);
        EXPECT_EQ(images[0].uv, (Rect{{0, 0}, {1, 1}}));
        EXPECT_EQ(images[0].fill, ui::white);
    }
}

TEST(Ui5InteractFrame, PointerPositionsLandOnThePage) {
    struct Case {
        const char* name;
        Vec2 pointer;
        const char* move;
    };
    // The page is 1920 / 800 = 2.4 times the frame, so (600, 300) becomes (1440, 720).
    const Case cases[] = {
        {"the top left corner", {0, 0}, "Move 0 0"},
        {"the middle", {400, 225}, "Move 960 540"},
        {"a point in the lower right", {600, 300}, "Move 1440 720"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bench b;
        b.h.move_to(c.pointer);
        b.draw();
        b.page.sent.clear();
        b.draw(); // hovering shows from the frame after the move
        EXPECT_EQ(b.page.sent, std::vector<std::string>{c.move});
    }
}

TEST(Ui5InteractFrame, DragsLandOnTheCornerAndBeyondTheEdgeOnTheEdge) {
    struct Case {
        const char* name;
        Vec2 to;
        const char* move;
    };
    // The press began inside the frame, so moves are still sent once the pointer has left it, held
    // to the page: x = -200 becomes 0, and (1000, 900) becomes (1920, 1080), the page's full size
    // and not one less.
    const Case cases[] = {
        {"the bottom right corner", {800, 450}, "Move 1920 1080"},
        {"past the left edge", {-200, 225}, "Move 0 540"},
        {"past the bottom right", {1000, 900}, "Move 1920 1080"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bench b;
        b.h.move_to({400, 225});
        b.draw();
        b.h.press();
        b.draw();
        // A stop halfway makes this a drag over several frames and not one jump. For the last case
        // it is (700, 562.5), already below the frame.
        b.h.move_to((Vec2{400, 225} + c.to) / 2);
        b.draw();
        b.h.move_to(c.to);
        b.draw();
        ASSERT_FALSE(b.page.sent.empty());
        // The button is still down, so the newest message is the Move for the final position.
        EXPECT_EQ(b.page.sent.back(), c.move);
    }
}

TEST(Ui5InteractFrame, ClickWithinOneFrameSendsMoveDownUpAtOnePlace) {
    Bench b;
    b.h.move_to({200, 100});
    b.draw();
    b.page.sent.clear();
    // Both events are queued before a single draw, so the frame has to replay them from its input;
    // looking at the button's state at the end of the frame would miss the click.
    b.h.press();
    b.h.release();
    b.draw();
    EXPECT_EQ(b.page.sent, (std::vector<std::string>{"Move 480 240", "Button 0 down x1 480 240",
                                                     "Button 0 up x1 480 240"}));
}

TEST(Ui5InteractFrame, PointerButtonsGoInTheirOrder) {
    Bench b;
    b.h.move_to({200, 100});
    b.draw();
    b.page.sent.clear();
    // The page numbers the buttons 0 primary, 1 middle, 2 secondary. Middle is pressed first, and
    // the list must keep that order after the one Move.
    b.h.press(ui::PointerButton::Middle);
    b.h.press(ui::PointerButton::Secondary);
    b.draw();
    EXPECT_EQ(b.page.sent, (std::vector<std::string>{"Move 480 240", "Button 1 down x1 480 240",
                                                     "Button 2 down x1 480 240"}));
}

TEST(Ui5InteractFrame, WheelSendsTheLayersDeltaNegated) {
    struct Case {
        const char* name;
        Vec2 lines;
        const char* wheel;
    };
    // A line comes out as 50 with its sign turned, so two lines up give -100. The position is
    // scaled to the page by 2.4, but the delta is not.
    const Case cases[] = {
        {"down a line", {0, -1}, "Wheel 480 240 0 50"},
        {"up two lines", {0, 2}, "Wheel 480 240 0 -100"},
        {"left a line", {1, 0}, "Wheel 480 240 -50 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bench b;
        b.h.move_to({200, 100});
        b.draw();
        b.page.sent.clear();
        b.h.scroll(c.lines);
        b.draw();
        EXPECT_EQ(b.page.sent, (std::vector<std::string>{"Move 480 240", c.wheel}));
    }
}

TEST(Ui5InteractFrame, NoPointerNoPointerMessages) {
    Bench b;
    b.h.move_to({200, 100});
    b.draw();
    b.page.sent.clear();
    // The pointer goes away before the frame that holds the scroll, so the wheel has no place on
    // the page and nothing may be sent.
    b.h.move_away();
    b.h.scroll({0, -1});
    b.draw();
    EXPECT_TRUE(b.page.sent.empty());
}

TEST(Ui5InteractFrame, FocusedFrameSendsTextAndEditingKeys) {
    struct Case {
        const char* name;
        std::function<void(Harness&)> input;
        std::vector<std::string> sent;
    };
    // Characters travel as Text and editing keys as Key. The space, letter and Ctrl+V key events
    // send nothing; a space that arrives as text is sent once, inside the Text message.
    const std::vector<Case> cases{
        {"text with a space", [](Harness& h) { h.type("a b"); }, {"Text \"a b\""}},
        {"a space key", [](Harness& h) { h.tap(ui::Key::Space); }, {}},
        {"Backspace",
         [](Harness& h) { h.tap(ui::Key::Backspace); },
         {"Key down Backspace/Backspace", "Key up Backspace/Backspace"}},
        {"a held arrow",
         [](Harness& h) {
             // One press and one repeat with no release: two downs are expected and no up.
             h.key(ui::Key::Left, {}, true);
             h.key(ui::Key::Left, {}, true, true);
         },
         {"Key down ArrowLeft/ArrowLeft", "Key down ArrowLeft/ArrowLeft"}},
        {"Ctrl+V", [](Harness& h) { h.tap(ui::Key::V, ui::Modifiers{.ctrl = true}); }, {}},
        {"a letter key", [](Harness& h) { h.tap(ui::Key::A); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bench b;
        b.focus_by_click();
        // The focus stays while the pointer is elsewhere, so the keys still reach the page and no
        // Move mixes with them.
        b.draw_away();
        c.input(b.h);
        b.draw();
        EXPECT_EQ(b.page.sent, c.sent);
    }
}

TEST(Ui5InteractFrame, KeysWaitForAClickOnTheFrame) {
    Bench b;
    // The frame is drawn once without focus, so the silence below comes from the missing click and
    // not from a frame that was never shown.
    b.draw_away();
    b.h.type("x");
    b.h.tap(ui::Key::Enter);
    b.draw();
    EXPECT_TRUE(b.page.sent.empty()) << "before the first click";

    b.focus_by_click();
    b.draw_away();
    b.h.type("y");
    b.draw();
    EXPECT_EQ(b.page.sent, std::vector<std::string>{"Text \"y\""});
}

TEST(Ui5InteractFrame, EscapeReachesThePageThenEndsTheFocus) {
    Bench b;
    b.focus_by_click();
    b.draw_away();
    b.h.tap(ui::Key::Escape);
    b.draw();
    EXPECT_EQ(b.page.sent, (std::vector<std::string>{"Key down Escape/Escape", "Key up Escape/Escape"}));
    b.page.sent.clear();
    // The frame that sent Escape also gives up the focus; one more frame passes before new keys
    // are tried.
    b.draw();
    b.h.type("z");
    b.h.tap(ui::Key::Backspace);
    b.draw();
    EXPECT_TRUE(b.page.sent.empty()) << "after Escape";
}

TEST(Ui5InteractFrame, TabReachesThePageThenMovesTheFocus) {
    Bench b;
    // Set before the first draw, so that the button exists as the next stop when Tab is pressed.
    b.with_button = true;
    b.focus_by_click();
    b.draw_away();
    b.h.tap(ui::Key::Tab);
    b.draw();
    EXPECT_EQ(b.page.sent, (std::vector<std::string>{"Key down Tab/Tab", "Key up Tab/Tab"}));
    b.page.sent.clear();
    // Two frames let the focus arrive at the button before the next text is typed.
    b.draw();
    b.draw();
    b.h.type("z");
    b.draw();
    EXPECT_TRUE(b.page.sent.empty()) << "the focus moved on";
    const ui::TreeNode* after = b.h.find("After", ui::WidgetRole::Button);
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(after->focused);
}

TEST(Ui5InteractFrame, PictureIsUploadedInPlaceOnlyWhenItChanges) {
    CountingTextures textures; // outlives the harness that points at it
    Bench b;
    b.h.ctx().set_textures(&textures);
    b.draw();
    b.draw();
    b.draw();
    EXPECT_EQ(textures.uploads, 1) << "an unchanged picture is not uploaded again";
    const auto first = b.images();
    ASSERT_EQ(first.size(), 1u);
    const ui::testing::FakeTextures::Entry* entry = textures.find(interact_texture);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->width, 16);
    EXPECT_EQ(entry->height, 9);
    EXPECT_EQ(entry->filter, ui::TextureFilter::Linear);
    // Copied by value, because the entry is expected to be updated in place by the next upload.
    const std::uint64_t old_hash = entry->hash;

    // Same size with another shade: just the bytes differ, and that must be enough to cause an
    // upload.
    b.page.picture = picture(16, 9, 10);
    b.draw();
    b.draw();
    EXPECT_EQ(textures.uploads, 2);
    EXPECT_EQ(textures.count(), 1u) << "one texture";
    EXPECT_NE(textures.find(interact_texture)->hash, old_hash);
    ASSERT_EQ(b.images().size(), 1u);
    EXPECT_EQ(b.images()[0].texture, first[0].texture) << "updated in place";
}

TEST(Ui5InteractFrame, PictureOfTheWrongByteCountIsNoPicture) {
    CountingTextures textures;
    Bench b;
    b.h.ctx().set_textures(&textures);
    RgbaImage short_picture = RgbaImage::make(16, 9);
    // Four bytes fewer is one pixel short of 16 x 9, so the data no longer fits the stated size.
    short_picture.pixels.resize(short_picture.pixels.size() - 4);
    b.page.picture = std::make_shared<const RgbaImage>(std::move(short_picture));
    b.h.move_to({200, 100});
    b.draw();
    b.page.sent.clear();
    b.draw();
    EXPECT_TRUE(b.images().empty());
    EXPECT_EQ(textures.uploads, 0);
    EXPECT_EQ(b.page.sent, std::vector<std::string>{"Move 480 240"}) << "input still goes to the page";

    // A null picture must draw no image either.
    b.page.picture = nullptr;
    b.draw();
    EXPECT_TRUE(b.images().empty()) << "no picture yet";
}

} // namespace interact_frame_tests
} // namespace zevo::ui5
