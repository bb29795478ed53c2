// The switcher's controls on an application object: the scene buttons'
// fills, keys and clicks, the options that save at once, the drawing page's
// address, the live picture's sizes and upload, the labels of the paired
// buttons, the Record button's names and tips and the window's own buttons.
#include "zevo-app/live/switcher.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/tests/app_fixture.hpp"
#include "zevo-app/compositor/publisher.hpp"
#include "zevo-app/compositor/publisher_shared.hpp"
#include "zevo-app/ui/panel.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/viewport.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/image.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zevo::switcher {
namespace switcher_tests {

using std::chrono::seconds;

// Drives the switcher's drawing functions without a real window and checks what they paint, run
// and save. Most tests edit `config`, call start() to build the App, then draw the scene or
// control column and read back the painted shapes, the widget tree, the App and the config file. A
// harness click draws the last body again by itself, so a command's effect on the App can be read
// straight after it, while a changed label needs one more frame. The first two tests only compare
// strings and need no App.
TEST(RecordingLabel, NamesTheTimeInMinutesAndSecondsOrRecord) {
    // Minutes run on past 59, with no hours field: 3725 seconds are 62 minutes and 5 seconds, so
    // "62:05". A recording without a time yet counts as 00:00, and when nothing records the time
    // is ignored, so 65 seconds still give "Record".
    const struct {
        bool recording;
        std::optional<seconds> elapsed;
        const char* want;
    } cases[] = {
        {true, seconds{65}, "Recording 01:05"},   {true, seconds{3725}, "Recording 62:05"},
        {true, seconds{4500}, "Recording 75:00"}, {true, std::nullopt, "Recording 00:00"},
        {false, std::nullopt, "Record"},          {false, seconds{65}, "Record"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(recording_label(c.recording, c.elapsed), c.want) << c.want;
}

TEST(RecordTip, EndsWithTheSoundTheRecordingTakes) {
    // The opening is the same for all four combinations of the two flags. Comparing the whole
    // string means a change to the opening fails every row, not just one.
    const std::string start = "Save an MP4 of exactly what the call sees, into Videos \u2014 ";
    const struct {
        bool microphone;
        bool desktop;
        const char* sound;
    } cases[] = {
        {true, true, "with your microphone and desktop audio"},
        {true, false, "with your microphone"},
        {false, true, "with desktop audio"},
        {false, false, "with no sound"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(record_tip(c.microphone, c.desktop), start + c.sound) << c.sound;
}

// Given to the second scene in SetUp(). The expected tint and outline colours in the tests are
// worked out from these three numbers, so they change together.
constexpr Rgb tab{200, 40, 100};

// A texture service that counts what is handed to it by name.
class CountingTextures final : public ui::testing::FakeTextures {
public:
    using TextureService::upload;
    // Forwards every upload to the fake, so the texture really exists there and can be looked up
    // afterwards; only the name "preview" is counted. Overriding one overload would hide the base
    // class's others, which is why the using-declaration stands above.
    ui::TextureId upload(const std::string& name, int width, int height, std::span<const std::uint8_t> rgba,
                         ui::TextureFilter filter) override {
        if (name == "preview")
            ++previews;
        return FakeTextures::upload(name, width, height, rgba, filter);
    }
    int previews = 0;
};

class SwitcherTest : public testing::AppFixture {
protected:
    // Only the second scene, B, gets a tab colour. A and C stay uncoloured, so the tinted and the
    // ordinary look can be compared within one frame.
    void SetUp() override {
        AppFixture::SetUp();
        config.profiles[1].tab_color = tab;
    }
    // The light or dark choice is a global that outlives the fixture. Tests that store 1 would
    // otherwise hand the light look to the next test in the process.
    void TearDown() override { theme::IS_LIGHT.store(0); }

    // Lets a test change the parts before the App takes them; the overload without arguments uses
    // the fake parts as they are.
    void start(AppParts parts) { app = make_app(std::move(parts)); }
    void start() { start(fake_parts()); }

    // The scene column or the control column `width` wide at the top left.
    void scenes(float width = 240) {
        // The column starts at the origin and takes exactly the width asked for, so a full-width
        // button in the default column runs from x 0 to 240 and expected positions can be worked
        // out by hand.
        h.frame([this, width](ui::Ui& ui) {
            ui.child_at(ui::Rect::from_min_size({0, 0}, {width, 760}), ui::Layout::top_down(),
                        [&](ui::Ui& column) { switcher_scene_buttons(*app, column, h.ctx()); });
        });
    }
    void controls() {
        // Passes the recording opener, so a click that would open a page adds its address to
        // `opened` instead.
        h.frame([this](ui::Ui& ui) {
            ui.child_at(ui::Rect::from_min_size({0, 0}, {240, 400}), ui::Layout::top_down(),
                        [&](ui::Ui& column) { live_controls(*app, column, opener); });
        });
    }

    // The painted box of the widget with that label.
    std::optional<ui::PaintCall> box_of(std::string_view label) const {
        // Goes from label to tree node, then to the first painted rectangle with exactly the
        // node's bounds. The result is empty both when no such button was drawn and when the
        // button painted no box of its own.
        const ui::TreeNode* node = h.find(label, ui::WidgetRole::Button);
        if (node == nullptr)
            return std::nullopt;
        for (const ui::PaintCall& call : h.paint().of_kind(ui::PaintKind::Rect))
            if (call.rect == node->rect)
                return call;
        return std::nullopt;
    }

    // The rectangle the live picture took: its image or its placeholder.
    std::optional<ui::Rect> picture_rect() const {
        // Takes the first match in paint order. This relies on nothing else in the column painting
        // an image or a box in this exact grey; a new icon drawn as an image above the picture
        // would be taken for it.
        for (const ui::PaintCall& call : h.paint().calls())
            if (call.kind == ui::PaintKind::Image ||
                (call.kind == ui::PaintKind::Rect && call.fill == ui::Color32{20, 20, 20, 255}))
                return call.rect;
        return std::nullopt;
    }

    // Larger than both columns, so nothing is cut off by the window. Declared before the App and
    // therefore destroyed after it.
    ui::testing::Harness h{{800, 800}};
    std::unique_ptr<App> app;
    std::vector<std::string> opened;
    // Reports success each time, so the caller takes its normal path and no failure text gets in
    // the way.
    help_doc::Opener opener = [this](const std::string& address) -> Result<void> {
        opened.push_back(address);
        return {};
    };
};

TEST_F(SwitcherTest, ATabColouredSceneIsTintedAndOutlinedUntilItIsActive) {
    start();
    for (int i = 0; i < 2; ++i)
        scenes();
    const std::optional<ui::PaintCall> tinted = box_of("B");
    ASSERT_TRUE(tinted);
    // The tab colour at 35 percent with the alpha multiplied in: 200, 40, 100 and 255 times 0.35
    // give 70, 14, 35 and 89.
    EXPECT_EQ(tinted->fill, (ui::Color32{70, 14, 35, 89}));
    EXPECT_EQ(tinted->stroke.width, 1.0f);
    // The outline uses the same tab colour at full strength, not the dimmed one of the fill.
    EXPECT_EQ(tinted->stroke.color, (ui::Color32{200, 40, 100, 255}));
    EXPECT_EQ(tinted->rect.height(), 40.0f);
    EXPECT_EQ(tinted->rect.width(), 240.0f);
    const std::optional<ui::PaintCall> plain = box_of("C");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->fill, theme::DARK[3]) << "no tab colour: the ordinary fill";
    EXPECT_EQ(box_of("A")->fill, theme::DARK[12]) << "the active scene";

    // Switches on the App directly, so this test depends on the drawing alone and not on clicks.
    app->switch_scene(1);
    const struct {
        std::uint8_t light;
        ui::Color32 accent;
    } looks[] = {{0, {124, 108, 255, 255}}, {1, {91, 75, 245, 255}}};
    for (const auto& look : looks) {
        // Stored before the frame, because the colours are picked while the buttons are drawn.
        theme::IS_LIGHT.store(look.light);
        scenes();
        const std::optional<ui::PaintCall> active = box_of("B");
        ASSERT_TRUE(active);
        EXPECT_EQ(active->fill, look.accent) << int(look.light);
        // Only the colour is compared. An active button may still have an outline, as long as it
        // is not the tab colour.
        EXPECT_NE(active->stroke.color, (ui::Color32{200, 40, 100, 255})) << "no outline once active";
    }
}

TEST_F(SwitcherTest, OnFillsAnnotateAndRecordingFillsInBothLooks) {
    start();
    // Both states are set from outside, without a click, which shows that the buttons read their
    // look from the App and keep no state of their own.
    app->publisher().shared()->frozen.store(true);
    app->config_mut().annotate_on = true;
    // The Annotate fill is the accent at 22 percent with the alpha multiplied in. In the dark look
    // 124, 108, 255 and 255 times 0.22 give 27, 24, 56 and 56; in the light look 91, 75 and 245
    // give 20, 17 and 54.
    const struct {
        std::uint8_t light;
        ui::Color32 on;
        ui::Color32 annotate;
        ui::Color32 accent;
    } looks[] = {
        {0, {77, 54, 21, 77}, {27, 24, 56, 56}, {124, 108, 255, 255}},
        {1, {46, 27, 0, 77}, {20, 17, 54, 56}, {91, 75, 245, 255}},
    };
    for (const auto& look : looks) {
        theme::IS_LIGHT.store(look.light);
        for (int i = 0; i < 2; ++i)
            controls();
        SCOPED_TRACE(::testing::Message() << "light " << int(look.light));
        const std::optional<ui::PaintCall> frozen = box_of("Frozen");
        ASSERT_TRUE(frozen);
        EXPECT_EQ(frozen->fill, look.on);
        // Two buttons share the row with 8 points between them, so each gets 116 of the 240.
        // Record, checked below, has a row to itself.
        EXPECT_EQ(frozen->rect.width(), (240.0f - 8) / 2);
        // Mute is off here and serves as the counterexample: it keeps the ordinary fill of the
        // look in force.
        EXPECT_EQ(box_of("Mute")->fill, (look.light ? theme::LIGHT : theme::DARK)[3]);
        const std::optional<ui::PaintCall> annotate = box_of("Annotate");
        ASSERT_TRUE(annotate);
        EXPECT_EQ(annotate->fill, look.annotate);
        EXPECT_EQ(annotate->stroke.width, 1.2f);
        EXPECT_EQ(annotate->stroke.color, look.accent);
        EXPECT_EQ(box_of("Record")->rect.width(), 240.0f);
    }
    app->publisher().shared()->frozen.store(false);
}

// A click runs the control's command, and the next frame shows its state.
TEST_F(SwitcherTest, EachControlRunsItsCommand) {
    start();
    for (int i = 0; i < 2; ++i)
        controls();
    // The rows run in order on one App and are not independent: "Frozen" in the last row can only
    // be clicked because the first row froze the picture. Annotate and Name card keep their label,
    // so for them only the check function proves the command ran.
    const struct {
        const char* label;
        const char* after;
        bool (*done)(App&);
    } cases[] = {
        {"Freeze", "Frozen", [](App& a) { return a.publisher().shared()->frozen.load(); }},
        {"Mute", "Muted", [](App& a) { return a.mic_muted(); }},
        {"Annotate", "Annotate", [](App& a) { return a.config().annotate_on; }},
        {"Blank", "Blanked", [](App& a) { return a.publisher().shared()->blanked.load(); }},
        {"Name card", "Name card",
         [](App& a) { return a.status().starts_with("This scene has no name card chosen"); }},
        {"Frozen", "Freeze", [](App& a) { return !a.publisher().shared()->frozen.load(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(h.click(c.label));
        // Checked before the next controls() call, because the command runs in the frame of the
        // click. The new label is looked for only after that call has drawn the column again.
        EXPECT_TRUE(c.done(*app));
        controls();
        EXPECT_NE(h.find(c.after, ui::WidgetRole::Button), nullptr);
    }
}

TEST_F(SwitcherTest, KeysArePrintedAtTheRightOfTheButtonsWhileAsked) {
    // Set before start() so that the scenes have keys by their position; the labels of the first
    // three are dereferenced below and must exist.
    config.hotkeys.positional_profiles = true;
    const std::string long_name = "A scene name far too long for the button beside its keys";
    config.profiles[2].name = long_name;
    start();
    for (int i = 0; i < 2; ++i)
        scenes();
    const std::string key = *app->config().scene_hotkey_label(0);
    const ui::Rect button = h.find("A", ui::WidgetRole::Button)->rect;
    std::optional<ui::PaintCall> printed;
    for (const ui::PaintCall& call : h.paint().of_kind(ui::PaintKind::Text))
        if (call.text == key)
            printed = call;
    ASSERT_TRUE(printed) << key;
    EXPECT_EQ(printed->font_size, 10.5f);
    // The key ends 8 points inside the button's right edge: at x 232 for a button that ends at
    // 240. The small tolerance allows for rounding in the text layout.
    EXPECT_NEAR(printed->rect.max.x, button.max.x - 8, 0.01);
    EXPECT_NEAR(printed->rect.center().y, button.center().y, 0.5);
    // Makes sure scene 0 is the active one, since the next colour holds only for text on the
    // accent fill.
    ASSERT_EQ(app->config().active_profile, 0u);
    EXPECT_EQ(printed->fill, theme::active()[17]) << "on the accent fill, the button's own text colour";
    const std::string other_key = *app->config().scene_hotkey_label(1);
    for (const ui::PaintCall& call : h.paint().of_kind(ui::PaintKind::Text))
        if (call.text == other_key)
            EXPECT_EQ(call.fill, h.ctx().style().weak_text()) << "on the other buttons, the weak text colour";

    // A long name is cut short of the keys.
    const ui::Rect long_button = h.find(long_name, ui::WidgetRole::Button)->rect;
    const std::string long_key = *app->config().scene_hotkey_label(2);
    std::optional<ui::Rect> name_rect;
    std::optional<ui::Rect> key_rect;
    // The long name may be painted shortened, so it cannot be found by its text. Of the texts
    // whose centre lies in the button, the one equal to the key is the key and what is left is the
    // name.
    for (const ui::PaintCall& call : h.paint().of_kind(ui::PaintKind::Text)) {
        if (!long_button.contains(call.rect.center()))
            continue;
        if (call.text == long_key)
            key_rect = call.rect;
        else
            name_rect = call.rect;
    }
    ASSERT_TRUE(name_rect && key_rect);
    EXPECT_LT(name_rect->max.x, key_rect->min.x);

    // The option is turned off by a click on its own control, and both the App's config and the
    // file must have changed before another frame is drawn.
    ASSERT_TRUE(h.click("Show shortcuts"));
    EXPECT_FALSE(app->config().switcher_show_keys);
    EXPECT_FALSE(on_disk().switcher_show_keys) << "saved at once";
    scenes();
    for (const ui::PaintCall& call : h.paint().of_kind(ui::PaintKind::Text))
        EXPECT_NE(call.text, key);
}

TEST_F(SwitcherTest, AClickOnTheActiveSceneStillReachesTheSwitch) {
    start();
    for (int i = 0; i < 2; ++i)
        scenes();
    ASSERT_TRUE(h.click("A"));
    // The active index is 0 before and after, so the log line is the only proof that the click was
    // passed on and not dropped as a change to the same scene.
    EXPECT_NE(new_log().find("switch 0 -> 0 (switcher)"), std::string::npos) << new_log();
    EXPECT_EQ(app->config().active_profile, 0u);

    ASSERT_TRUE(h.click("C"));
    EXPECT_EQ(app->config().active_profile, 2u);
    EXPECT_EQ(on_disk().active_profile, 2u);
}

// A pointer click and Enter on the focused button land in one frame: the
// button drawn later wins, whichever way it was clicked.
TEST_F(SwitcherTest, OfTwoClicksInOneFrameTheLaterSceneWins) {
    // In the first row the pointer is on the earlier button and the focus on the later one; the
    // second row swaps the roles. C is drawn last in both, so index 2 is expected each time.
    const struct {
        const char* pointer;
        const char* focused;
        std::uint64_t want;
    } cases[] = {{"A", "C", 2}, {"C", "B", 2}};
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pointer);
        // Back to the first scene before each row. Otherwise the second would start on scene 2,
        // its expected result, and pass without any switch.
        app->switch_scene(0);
        for (int i = 0; i < 2; ++i)
            scenes();
        // The pointer gets a frame to arrive and the press a frame of its own, so the button
        // already holds the press when the release comes.
        h.move_to(h.find(c.pointer, ui::WidgetRole::Button)->rect.center());
        scenes();
        h.press();
        scenes();
        // Focused after the press, which would have cleared it.
        h.ctx().request_focus(h.find(c.focused, ui::WidgetRole::Button)->id);
        scenes();
        // Release and Enter are queued without a frame between them, which is what puts both
        // clicks into the single frame drawn next.
        h.release();
        h.tap(ui::Key::Enter);
        scenes();
        // Only events with the current frame number count, so clicks from earlier rows are left
        // out. Both lists are sorted because the order of the events is not what is tested; the
        // scene that wins shows the order of effect.
        std::vector<std::string> clicked;
        for (const ui::A11yEvent& e : h.events())
            if (e.frame == h.ctx().frame_nr() && e.kind == ui::WidgetEvent::Click)
                clicked.push_back(e.info.label);
        std::ranges::sort(clicked);
        std::vector<std::string> both{c.pointer, c.focused};
        std::ranges::sort(both);
        EXPECT_EQ(clicked, both) << "both clicked in the last frame";
        EXPECT_EQ(app->config().active_profile, c.want);
    }
}

TEST_F(SwitcherTest, DrawOpensTheDrawingPageOnlyWhileTheRemoteRuns) {
    // Port 0 leaves the choice of a free port to the system, so the test cannot collide with a
    // port in use. The expected address is built from the port the App reports later.
    config.remote_port = 0;
    AppParts parts = fake_parts();
    parts.remote_limits.loopback_only = true;
    start(std::move(parts));
    for (int i = 0; i < 2; ++i)
        controls();
    const ui::TreeNode* draw = h.find("Draw...", ui::WidgetRole::Button);
    ASSERT_NE(draw, nullptr);
    EXPECT_FALSE(draw->enabled);
    // Clicked by position: the disabled button still occupies its place, but the click must not
    // reach the opener.
    h.click_at(draw->rect.center());
    EXPECT_TRUE(opened.empty());

    app->start_remote();
    ASSERT_TRUE(app->remote_port() && app->remote_token());
    // Taken after start_remote(), which may write a status of its own. The comparison further down
    // then shows that opening the page leaves the status line alone.
    const std::string status = app->status();
    controls();
    EXPECT_TRUE(h.find("Draw...", ui::WidgetRole::Button)->enabled);
    ASSERT_TRUE(h.click("Draw..."));
    const std::string address =
        "http://127.0.0.1:" + std::to_string(*app->remote_port()) + "/annotate?t=" + *app->remote_token();
    // Comparing the whole list also proves that one click opens one page, and that the earlier
    // click on the disabled button added nothing.
    EXPECT_EQ(opened, std::vector<std::string>{address});
    EXPECT_EQ(app->status(), status);
    EXPECT_EQ(new_log().find(*app->remote_token()), std::string::npos) << "the token stays out of the log";
}

TEST_F(SwitcherTest, ThePictureIsSixteenByNineInAWideAndANarrowColumn) {
    config.switcher_show_monitor = true;
    start();
    // The width is the column's but at most 240, and the height is nine sixteenths of it: a 400
    // column gives 240 by 135, a 200 column 200 by 112.5. No picture has arrived, so the
    // placeholder is what gets measured.
    const struct {
        float column;
        ui::Vec2 want;
    } cases[] = {{400, {240, 135}}, {240, {240, 135}}, {200, {200, 112.5f}}};
    for (const auto& c : cases) {
        scenes(c.column);
        const std::optional<ui::Rect> r = picture_rect();
        ASSERT_TRUE(r) << c.column;
        EXPECT_EQ(r->size(), c.want) << c.column;
    }
    // Zero and negative sizes first become 1 by 1. Fitting 16:9 into that square keeps the width
    // of 1 and gives a height of 9/16, which is 0.5625.
    h.frame([this](ui::Ui& ui) { show_preview_image(*app, ui, 0, -5); });
    EXPECT_EQ(picture_rect()->size(), (ui::Vec2{1, 0.5625f})) << "sizes raised to 1 first";
}

// Two windows on one texture service draw the picture in every pass, as
// the stage, the switcher and the output windows do.
TEST_F(SwitcherTest, APlaceholderUntilThePictureThenOneUploadAPassForEveryWindow) {
    start();
    CountingTextures textures;
    ui::testing::Harness other({400, 300});
    h.ctx().set_textures(&textures);
    other.ctx().set_textures(&textures);
    std::shared_ptr<const RgbaImage> picture;
    // Captures `picture` by reference, so assigning a new image changes what the next pass draws
    // in both windows.
    const auto pass = [&] {
        h.frame([&](ui::Ui& ui) { show_preview_picture(*app, ui, 240, 135, picture); });
        other.frame([&](ui::Ui& ui) { show_preview_picture(*app, ui, 400, 300, picture); });
    };

    // The picture is still null here: each window paints a single grey box, nothing is uploaded
    // and the App holds no texture.
    pass();
    for (const ui::testing::Harness* window : {&h, &other}) {
        const std::vector<ui::PaintCall> rects = window->paint().of_kind(ui::PaintKind::Rect);
        ASSERT_EQ(rects.size(), 1u);
        EXPECT_EQ(rects[0].fill, (ui::Color32{20, 20, 20, 255}));
        EXPECT_EQ(rects[0].radius, ui::CornerRadius(4.0f));
        EXPECT_TRUE(window->paint().of_kind(ui::PaintKind::Image).empty());
    }
    EXPECT_EQ(textures.previews, 0);
    EXPECT_FALSE(app->preview_texture());

    picture = std::make_shared<const RgbaImage>(RgbaImage::make(32, 18));
    pass();
    EXPECT_EQ(textures.previews, 1) << "once for both windows";
    ASSERT_TRUE(app->preview_texture());
    for (const ui::testing::Harness* window : {&h, &other}) {
        const std::vector<ui::PaintCall> images = window->paint().of_kind(ui::PaintKind::Image);
        ASSERT_EQ(images.size(), 1u);
        EXPECT_EQ(images[0].texture.value, *app->preview_texture());
        EXPECT_EQ(images[0].fill, ui::white) << "untinted";
        EXPECT_EQ(images[0].uv, (ui::Rect{{0, 0}, {1, 1}}));
    }
    EXPECT_EQ(h.paint().of_kind(ui::PaintKind::Image)[0].rect.size(), (ui::Vec2{240, 135}));
    // The area is 400 by 300. Full width needs a height of only 225, so the width decides and 75
    // points stay unused.
    EXPECT_EQ(other.paint().of_kind(ui::PaintKind::Image)[0].rect.size(), (ui::Vec2{400, 225}));

    // Copied by value, so it can be compared with the id after the second upload.
    const std::uint64_t first = *app->preview_texture();
    // A new image object with other dimensions. It must cause exactly one more upload under the
    // same name, so the service still holds one texture, now 64 wide.
    picture = std::make_shared<const RgbaImage>(RgbaImage::make(64, 36));
    pass();
    EXPECT_EQ(textures.previews, 2);
    EXPECT_EQ(*app->preview_texture(), first) << "replaced in place";
    EXPECT_EQ(textures.count(), 1u);
    EXPECT_EQ(textures.find("preview")->width, 64);
    EXPECT_EQ(textures.find("preview")->filter, ui::TextureFilter::Linear);
}

TEST_F(SwitcherTest, TheBlankLabelIsReadBeforeTheCountdownIsClicked) {
    start();
    for (int i = 0; i < 2; ++i)
        controls();
    ASSERT_FALSE(app->publisher().shared()->blanked.load());
    // Blank is drawn before Countdown in the same frame. Its label was therefore chosen before the
    // click set the blanked flag, and it lags behind the state by one frame.
    ASSERT_TRUE(h.click("Countdown"));
    EXPECT_TRUE(app->publisher().shared()->countdown_running.load());
    EXPECT_TRUE(app->publisher().shared()->blanked.load()) << "the countdown blanks the picture";
    EXPECT_NE(h.find("Blank", ui::WidgetRole::Button), nullptr) << "in the frame of the click";
    controls();
    EXPECT_NE(h.find("Stop timer", ui::WidgetRole::Button), nullptr);
    EXPECT_NE(h.find("Blanked", ui::WidgetRole::Button), nullptr);
    ASSERT_TRUE(h.click("Stop timer"));
    EXPECT_FALSE(app->publisher().shared()->countdown_running.load());
}

TEST_F(SwitcherTest, ThePopOutButtonShowsWithTheMonitorAndFlipsWithoutSaving) {
    start();
    // The button has no text of its own, so the tests find it by its tip.
    const std::string tip = "Pop the monitor out into its own window, or dock it back";
    for (int i = 0; i < 2; ++i)
        scenes();
    EXPECT_EQ(h.find(tip), nullptr) << "the monitor is off";

    ASSERT_TRUE(h.click("Monitor"));
    EXPECT_TRUE(on_disk().switcher_show_monitor) << "saved at once";
    scenes();
    const ui::TreeNode* pop_out = h.find(tip, ui::WidgetRole::Button);
    ASSERT_NE(pop_out, nullptr);
    EXPECT_EQ(pop_out->rect.size(), (ui::Vec2{20, 16}));
    ASSERT_TRUE(pop_out->path);
    EXPECT_EQ(*pop_out->path, "monitor-pop-out");
    ASSERT_TRUE(picture_rect()) << "docked: the picture is in the column";

    // The file's text is kept and compared after the click. Popping out lives only in the App's
    // panels, unlike the Monitor option, which does reach the file.
    const std::string saved = testing::read_file(dir.file("Zevox2/config.json"));
    ASSERT_TRUE(h.click(tip));
    EXPECT_TRUE(app->panels().monitor_popped_out);
    scenes();
    EXPECT_FALSE(picture_rect()) << "popped out: no picture in the column";
    EXPECT_EQ(testing::read_file(dir.file("Zevox2/config.json")), saved) << "not saved";
    ASSERT_TRUE(h.click(tip));
    EXPECT_FALSE(app->panels().monitor_popped_out);
}

// The switcher is a pop-out of the main window, drawn inside its frame;
// what it asks of the main window is carried out after that frame.
TEST_F(SwitcherTest, FullAppRestoresAMinimisedMainWindowThenFocusesIt) {
    start();
    // A second harness plays the main window. The switcher is nested in it as a viewport and is
    // handed the main window's context, which is where its requests must arrive.
    ui::testing::Harness main({1280, 800});
    main.frame([&](ui::Ui& ui) {
        ui::ViewportSetup setup;
        setup.title = "Switcher";
        ui::show_viewport(ui.ctx(), "switcher", setup, [&](ui::Ctx& ctx, bool) {
            ui::central_panel(ctx, "switcher", {},
                              [&](ui::Ui& column) { switcher_scene_buttons(*app, column, main.ctx()); });
        });
    });
    main.frame();
    for (const bool minimised : {true, false}) {
        SCOPED_TRACE(minimised);
        main.window_state().minimized = minimised;
        ASSERT_TRUE(main.click("Full app"));
        const ui::WindowRequests& asked = main.window_requests();
        // A minimised window gets an explicit request to leave that state. For one that is not
        // minimised the request must be absent, not false.
        EXPECT_EQ(asked.minimized, minimised ? std::optional<bool>(false) : std::nullopt);
        EXPECT_FALSE(asked.restore) << "a maximised window stays maximised";
        EXPECT_TRUE(asked.focus);
        // Requests belong to one frame. If the focus request were still there after this frame,
        // the main window would keep pulling the focus to itself.
        main.frame();
        EXPECT_FALSE(main.window_requests().focus) << "once per click";
    }
}

} // namespace switcher_tests
} // namespace zevo::switcher
