// The layer element editor on an application object: every row's edit is
// one undo step that Undo takes back whole, the rows each kind and form
// shows, the video background row following its switch in the same frame,
// the web address's step at Enter, Escape in the two kinds of field, the
// drawing-room row and its Copy, chosen files, the rotation's remainder and
// the ranges of opacity and line height. And, without a window, the crop
// numbers and the salts of the three format fields.
#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/canvas/tests/sample_layers.hpp"
#include "zevo-app/net/weather.hpp"
#include "zevo-app/palette/common_rows.hpp"
#include "zevo-app/palette/layer_panel.hpp"
#include "zevo-app/palette/tests/editor_fixture.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/a11y_labels.hpp"
#include "zevo-app/ui2/timezone_picker.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/sketchpad.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace zevo::palette {
namespace layer_panel_tests {

using ui::Key;
using ui::WidgetRole;

// crop_fraction takes percents and gives a fraction held to 0 to 0.9: 95 gives 0.9, -4 gives 0 and
// 12.5 gives 0.125. NaN and infinity give an empty optional rather than the nearest limit, so a
// caller has nothing to store.
TEST(CropNumbers, TypedPercentsAreHeldToTheRangeAndNoNumberStoresNothing) {
    EXPECT_FLOAT_EQ(*crop_fraction(95), 0.9f);
    EXPECT_FLOAT_EQ(*crop_fraction(-4), 0.0f);
    EXPECT_FLOAT_EQ(*crop_fraction(12.5), 0.125f);
    EXPECT_FALSE(crop_fraction(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(crop_fraction(std::numeric_limits<double>::infinity()));
    // Both sides at 90 % are kept: the sum is the compositor's business.
    Crop crop;
    // Each side is held on its own and without a look at the other, so 0.9 + 0.9 = 1.8 passes
    // although it exceeds the whole width.
    crop.left = *crop_fraction(90);
    crop.right = *crop_fraction(90);
    EXPECT_FLOAT_EQ(crop.left + crop.right, 1.8f);
}

// The salt is the fixed text, the layer id and a number for the kind: 1 for a clock, 2 for a
// countdown, 3 for elapsed time. A field's identity thus changes with the layer and with the kind,
// so what the ui remembers for one text field can't turn up in another.
TEST(FormatFields, EachKindSaltsItsFieldWithItsOwnNumber) {
    EXPECT_EQ(format_field_salt(4, FormatKind::Clock),
              std::make_tuple(std::string_view("palette-format"), 4u, 1));
    EXPECT_EQ(std::get<2>(format_field_salt(4, FormatKind::Countdown)), 2);
    EXPECT_EQ(std::get<2>(format_field_salt(4, FormatKind::Elapsed)), 3);
    EXPECT_NE(format_field_salt(4, FormatKind::Clock), format_field_salt(5, FormatKind::Clock));
}

// Layer ids of the scene, one of each kind (two pictures, two web pages).
enum : std::uint64_t {
    logo = 1,    // Image with a rectangle
    plain = 2,   // Image without one
    clip = 3,    // Video
    title = 4,   // Text
    wall = 5,    // Clock
    timer = 6,   // Countdown
    since = 7,   // Elapsed
    weather = 8, // Temperature
    shows = 9,   // Source
    page = 10,   // Web
    room = 11,   // Web, a drawing-room link
    cutout = 12, // Video with its background effect on
    tinted = 13, // Video with a colour behind it
};

// Both lie outside the layer ids 1 to 13, so a mix-up of layer and source ids shows up as a wrong
// value.
constexpr std::uint64_t desk_cam = 40;
constexpr std::uint64_t screen = 41;
// Differs from the host in the room layer's link, so the Copy test can tell an address built on
// this base from the stored one.
constexpr std::string_view pad_base = "https://pad.example";

// Finds the layer by id and returns its kind's data. An unknown id throws, and so does std::get
// when the layer is of another kind, so a wrong expectation fails loudly. The reference points
// into the given config; the tests look it up again after an edit or undo instead of keeping it,
// since either may replace the layers.
template <class Kind> Kind& kind_of(AppConfig& settings, std::uint64_t id) {
    for (Layer& layer : settings.profiles[0].layers)
        if (layer.id == id)
            return std::get<Kind>(layer.kind);
    throw std::logic_error("no such layer");
}

// For what lies outside the kind, such as enabled and placement, and for replacing the kind
// itself.
Layer& layer_of(AppConfig& settings, std::uint64_t id) {
    for (Layer& layer : settings.profiles[0].layers)
        if (layer.id == id)
            return layer;
    throw std::logic_error("no such layer");
}

CanvasItem layer_item(std::uint64_t id) {
    return {CanvasKind::Layer, id};
}

// Public, so that the table's actions can drive it.
class LayerPanelTest : public palette_testing::EditorFixture {
public:
    // Runs before start(), so the app finds the whole scene when it is built. A test that needs
    // another stored value, like the rotation of 5, sets it in config between the two.
    void SetUp() override {
        EditorFixture::SetUp();
        config.sketchpad_base_url = std::string(pad_base);
        // Plain colours serve as sources, so no camera or screen is needed despite the names.
        for (const auto& [id, name] :
             {std::pair<std::uint64_t, std::string>{desk_cam, "Desk cam"}, {screen, "Screen"}}) {
            NamedSource source;
            source.id = id;
            source.name = name;
            source.source = Rgb{1, 2, 3};
            config.sources.sources.push_back(source);
        }
        std::vector<Layer>& layers = config.profiles[0].layers;
        layers.push_back(testing::image_layer(logo, "Logo", {0.1f, 0.1f, 0.4f, 0.3f}));
        // These layers start from make_of_kind's defaults; the lines after the loop change what a
        // case needs to differ.
        const std::pair<std::uint64_t, NewLayerKind> kinds[] = {{plain, NewLayerKind::Image},
                                                                {clip, NewLayerKind::Video},
                                                                {title, NewLayerKind::Text},
                                                                {wall, NewLayerKind::Clock},
                                                                {timer, NewLayerKind::Countdown},
                                                                {since, NewLayerKind::Elapsed},
                                                                {weather, NewLayerKind::Temperature},
                                                                {shows, NewLayerKind::Source},
                                                                {page, NewLayerKind::Web},
                                                                {room, NewLayerKind::Web},
                                                                {cutout, NewLayerKind::Video},
                                                                {tinted, NewLayerKind::Video}};
        for (const auto& [id, kind] : kinds)
            layers.push_back(Layer::make_of_kind(kind, id));
        // The two links decide the form of the web rows: the page gets an address field, while the
        // link ending in /r/ABC234 gets the room row with its code.
        kind_of<WebLayer>(config, page).url = "https://example.org/talk";
        kind_of<WebLayer>(config, room).url = "https://elsewhere.example/r/ABC234";
        // The box starts off so that the cases which click it have something to switch on.
        kind_of<TextLayer>(config, title).style.background = false;
        // The mode decides which row a case finds: the file button for Image, the colour for
        // Colour. The effect is enabled as well, since the background's extra rows come and go
        // with its switch.
        kind_of<VideoLayer>(config, cutout).blur.enabled = true;
        kind_of<VideoLayer>(config, cutout).blur.mode = BackgroundMode::Image;
        kind_of<VideoLayer>(config, tinted).blur.enabled = true;
        kind_of<VideoLayer>(config, tinted).blur.mode = BackgroundMode::Colour;
        // No installed font is known to the test, so the font row goes back
        // from a stored face to the system default.
        kind_of<TextLayer>(config, title).style.font_path = "/fonts/Brand Sans.ttf";
    }
    // The file dialog runs `during_dialog` before it answers.
    void start() {
        // The fixture's own dialog is moved into the lambda as `ask` before the lambda takes its
        // place, so the answer still comes from it. `during_dialog` runs after the answer is made
        // and before the editor gets it, which lets a test change the config while the editor
        // waits.
        EditorFixture::start([this](AppParts& parts) {
            parts.file_dialog =
                [this, ask = std::move(parts.file_dialog)](
                    const platform::FileDialogRequest& request) -> platform::FileDialogAnswer {
                platform::FileDialogAnswer answer = ask(request);
                // An empty std::function would throw when called.
                if (during_dialog)
                    during_dialog();
                return answer;
            };
        });
    }
    void show(std::uint64_t id, bool stack = false) { EditorFixture::show(layer_item(id), stack); }
    // Counts the nodes of the latest frame with this role; a node without info counts as none.
    int count(WidgetRole role) {
        int n = 0;
        for (const ui::TreeNode& node : h.tree())
            n += node.info && node.info->role == role ? 1 : 0;
        return n;
    }
    std::function<void()> during_dialog;
};

// Each case gives a name, the element, whether the form is stacked, the action and a function that
// writes the expected result into a config. Drags move a percent field by half a percent a point:
// 40 points take X from 0.1 to 0.3 and crop B from 0 to 0.2, while 200 would give 100 % and stop
// at 0.9. Likewise -250 points on Y would give -125 % and stop at -0.5. An opacity typed as 1 is
// raised to 0.05.
TEST_F(LayerPanelTest, EveryRowsEditIsOneStepThatUndoTakesBackWhole) {
    const Edit cases[] = {
        {"shown", layer_item(logo), false, clicking("Shown"),
         [](AppConfig& c) { layer_of(c, logo).enabled = false; }},
        {"fit", layer_item(logo), false, clicking("Fit"),
         [](AppConfig& c) { kind_of<ImageLayer>(c, logo).media.fit = Fit::Contain; }},
        {"stretch", layer_item(logo), true, clicking("Stretch"),
         [](AppConfig& c) { kind_of<ImageLayer>(c, logo).media.fit = Fit::Stretch; }},
        {"rect x", layer_item(logo), false, dragging("X", 40),
         [](AppConfig& c) { kind_of<ImageLayer>(c, logo).media.rect->x = 0.3f; }},
        {"crop left held at 90 %", layer_item(logo), false, dragging("Crop L", 200),
         [](AppConfig& c) { kind_of<ImageLayer>(c, logo).media.crop.left = 0.9f; }},
        {"crop bottom, stacked", layer_item(logo), true, dragging("B", 40),
         [](AppConfig& c) { kind_of<ImageLayer>(c, logo).media.crop.bottom = 0.2f; }},
        {"opacity", layer_item(logo), false, typing("Opacity", "40"),
         [](AppConfig& c) { kind_of<ImageLayer>(c, logo).media.opacity = 0.4f; }},
        {"flip row", layer_item(logo), false, clicking("Upside down"),
         [](AppConfig& c) { layer_of(c, logo).placement.flip_v = true; }},
        {"mirror switch", layer_item(logo), true, clicking("Mirror"),
         [](AppConfig& c) { layer_of(c, logo).placement.flip_h = true; }},
        {"rotate", layer_item(logo), false, clicking("270°"),
         [](AppConfig& c) { layer_of(c, logo).placement.rotate = 3; }},
        {"anchor", layer_item(plain), false, picking("Position", "Top Right"),
         [](AppConfig& c) { layer_of(c, plain).placement.anchor = Anchor::TopRight; }},
        {"nudge x", layer_item(plain), false, dragging("X", 50),
         [](AppConfig& c) { layer_of(c, plain).placement.offset_x = 0.25f; }},
        {"nudge y held at -50 %", layer_item(plain), true, dragging("Y", -250),
         [](AppConfig& c) { layer_of(c, plain).placement.offset_y = -0.5f; }},
        {"video background on", layer_item(clip), false, clicking("Background"),
         [](AppConfig& c) { kind_of<VideoLayer>(c, clip).blur.enabled = true; }},
        {"align", layer_item(title), false, clicking("Centre"),
         [](AppConfig& c) { kind_of<TextLayer>(c, title).style.align = TextAlign::Centre; }},
        {"line height", layer_item(title), false, typing("Line height", "1.5"),
         [](AppConfig& c) { kind_of<TextLayer>(c, title).style.line_height = 1.5f; }},
        {"text size", layer_item(title), false, typing("Size", "64"),
         [](AppConfig& c) { kind_of<TextLayer>(c, title).style.size_px = 64; }},
        {"text box", layer_item(title), false, clicking("Box"),
         [](AppConfig& c) { kind_of<TextLayer>(c, title).style.background = true; }},
        {"text box switch", layer_item(title), true, clicking("Box behind the text"),
         [](AppConfig& c) { kind_of<TextLayer>(c, title).style.background = true; }},
        {"wall format", layer_item(wall), false,
         [](EditorFixture& t) { t.type_into(t.find("Format", WidgetRole::TextField), "%H:%M"); },
         [](AppConfig& c) { kind_of<ClockLayer>(c, wall).format = "%H:%M"; }},
        {"unit", layer_item(weather), false, clicking("°F"),
         [](AppConfig& c) { kind_of<TemperatureLayer>(c, weather).unit = TemperatureUnit::Fahrenheit; }},
        {"weather text style", layer_item(weather), true, typing("Size", "100"),
         [](AppConfig& c) { kind_of<TemperatureLayer>(c, weather).style.size_px = 100; }},
        {"shows", layer_item(shows), false, picking("Shows", "Screen"),
         [](AppConfig& c) { kind_of<SourceLayer>(c, shows).source_id = screen; }},
        {"source opacity", layer_item(shows), true, typing("Opacity", "1"),
         [](AppConfig& c) { kind_of<SourceLayer>(c, shows).media.opacity = 0.05f; }},
        {"countdown format", layer_item(timer), false,
         [](EditorFixture& t) { t.type_into(t.find("Format", WidgetRole::TextField), "%h %m"); },
         [](AppConfig& c) { kind_of<CountdownLayer>(c, timer).format = "%h %m"; }},
        {"elapsed format", layer_item(since), true,
         [](EditorFixture& t) { t.type_into(t.find("Format", WidgetRole::TextField), "%T"); },
         [](AppConfig& c) { kind_of<ElapsedLayer>(c, since).format = "%T"; }},
        {"place", layer_item(weather), false,
         [](EditorFixture& t) {
             // The result is put in by hand, so the case needs no search; the frames after it let
             // its row appear before the click. The empty second part leaves no gap in the label
             // "Oslo, Norway".
             t.app->place_search().results = {{"Oslo", "", "Norway", 59.91, 10.75}};
             t.frames(2);
             t.click("Oslo, Norway");
         },
         [](AppConfig& c) {
             // One click writes three fields, and one undo has to take back all of them.
             TemperatureLayer& w = kind_of<TemperatureLayer>(c, weather);
             w.latitude = 59.91;
             w.longitude = 10.75;
             w.location_label = "Oslo, Norway";
         }},
        {"quick position", layer_item(logo), false, picking("Position", "Center"),
         [](AppConfig& c) {
             // Centring leaves half the free space on each side: (1 - 0.4) / 2 = 0.3 and (1 - 0.3)
             // / 2 = 0.35. Width and height stay.
             LayerRect& r = *kind_of<ImageLayer>(c, logo).media.rect;
             r.x = 0.3f;
             r.y = 0.35f;
         }},
        {"video background mode", layer_item(cutout), false, picking("Background", "Colour"),
         [](AppConfig& c) { kind_of<VideoLayer>(c, cutout).blur.mode = BackgroundMode::Colour; }},
        {"background picture", layer_item(cutout), false,
         [this](EditorFixture& t) {
             // The file is really written, so the chosen path exists. The answer is emptied again
             // after the click, so that a dialog in a later case wouldn't hand out this path.
             const std::string file = dir.file("backdrop.png").string();
             std::ofstream(file) << "png";
             t.chosen = std::optional<std::string>(file);
             t.click("Choose…");
             t.chosen = std::optional<std::string>{};
         },
         [this](AppConfig& c) {
             kind_of<VideoLayer>(c, cutout).blur.image_path = dir.file("backdrop.png").string();
         }},
        {"time zone", layer_item(wall), false,
         [](EditorFixture& t) { t.pick("Timezone", ui2_widgets::time_zone_label("Europe/Paris")); },
         [](AppConfig& c) { kind_of<ClockLayer>(c, wall).timezone = "Europe/Paris"; }},
        {"font back to the system default", layer_item(title), false, picking("Font", "(system default)"),
         [](AppConfig& c) { kind_of<TextLayer>(c, title).style.font_path.reset(); }},
        {"text colour", layer_item(title), false, colouring("Colour", 0, {220, 38, 38}),
         [](AppConfig& c) {
             kind_of<TextLayer>(c, title).style.color = {220, 38, 38};
         }},
        {"box colour", layer_item(weather), false,
         colouring(ui2_widgets::colour_row_accessible_name({0, 0, 0}), 0, {37, 99, 235}),
         [](AppConfig& c) {
             // The row's control is found by the name made from its present colour, so the black
             // given there has to match the layer's stored box colour.
             kind_of<TemperatureLayer>(c, weather).style.background_color = {37, 99, 235};
         }},
        {"text colour, stacked", layer_item(timer), true, colouring("More colours…", 0, {22, 163, 74}),
         [](AppConfig& c) {
             kind_of<CountdownLayer>(c, timer).style.color = {22, 163, 74};
         }},
        {"text colour's own swatch, stacked", layer_item(since), true, clicking("#FF4D64"),
         [](AppConfig& c) {
             // The swatch's hex label is the expected colour: FF is 255, 4D is 77 and 64 is 100.
             kind_of<ElapsedLayer>(c, since).style.color = {255, 77, 100};
         }},
        {"box colour, stacked", layer_item(weather), true, colouring("More colours…", 1, {124, 58, 237}),
         [](AppConfig& c) {
             // In the stacked form both colour rows have a button of the same name, so the index
             // tells them apart: 0 is the text's and 1 the box's.
             kind_of<TemperatureLayer>(c, weather).style.background_color = {124, 58, 237};
         }},
        {"video background colour", layer_item(tinted), false,
         colouring(ui2_widgets::colour_row_accessible_name({0, 177, 64}), 0, {234, 88, 12}),
         [](AppConfig& c) {
             kind_of<VideoLayer>(c, tinted).blur.colour = {234, 88, 12};
         }},
        {"box opacity", layer_item(weather), false, typing("Opacity", "35"),
         [](AppConfig& c) { kind_of<TemperatureLayer>(c, weather).style.background_opacity = 0.35f; }},
        {"web address", layer_item(page), false,
         [](EditorFixture& t) {
             t.type_into(t.find("Address", WidgetRole::TextField), "https://new.example");
         },
         [](AppConfig& c) { kind_of<WebLayer>(c, page).url = "https://new.example"; }},
        // Last: Tab leaves the focus on the next control.
        {"text", layer_item(title), false,
         [](EditorFixture& t) { t.type_into(t.find("Text", WidgetRole::TextField), "Hello", Key::Tab); },
         [](AppConfig& c) { kind_of<TextLayer>(c, title).text = "Hello"; }},
    };
    // The actions hold ids and not references, so the table can be built before the app exists.
    start();
    check_edits(cases);
}

TEST_F(LayerPanelTest, EachKindAndFormShowsItsOwnRows) {
    start();
    // `what` names the case in a failure message. `absent` matters as much as `shown`: it catches
    // a row of one kind or form that turns up in another.
    struct Case {
        std::string_view what;
        std::uint64_t layer;
        bool stacked;
        std::vector<std::string_view> shown;
        std::vector<std::string_view> absent;
    };
    const Case cases[] = {
        {"picture with a rectangle",
         logo,
         false,
         {"CONTENT", "POSITION & SIZE", "STYLE", "Choose image…", "(no image chosen)", "Shown", "W", "H",
          "Fill", "Crop L", "Opacity", "Flip", "Mirror", "Upside down", "Rotate"},
         {"Nudge from the chosen corner, as % of the frame."}},
        {"picture without one",
         plain,
         false,
         {"Shown", "Position", "X", "Y", "Nudge from the chosen corner, as % of the frame."},
         {"W", "Fill", "Crop L"}},
        {"picture, stacked",
         logo,
         true,
         {"Mirror", "Upside down", "R", "T", "B"},
         {"CONTENT", "STYLE", "Flip"}},
        {"text",
         title,
         false,
         {"Text", "Align", "Line height", "Font", "Size", "Colour", "Box", "Position",
          "Nudge from the chosen corner, as % of the frame."},
         {"Opacity", "Rotate", "Flip", "Box colour"}},
        {"wall",
         wall,
         false,
         {"Format", "%H hours  %M minutes  %S seconds   %I hours (12-hour)  %p AM/PM", "Timezone"},
         {"Counts from Go Live."}},
        {"countdown",
         timer,
         false,
         {"%H hours  %M minutes  %S seconds (padded)   %h %m %s unpadded   %T total seconds",
          "Shows while the break runs — duration and music are in Settings, then Break."},
         {"Timezone"}},
        {"elapsed",
         since,
         false,
         {"Counts from Go Live."},
         {"%H hours  %M minutes  %S seconds   %I hours (12-hour)  %p AM/PM"}},
        {"weather", weather, false, {"Search", "Location", "London", "°C", "°F"}, {"Rotate", "Flip"}},
        {"video",
         clip,
         false,
         {"Choose video…", "(no video chosen)", "Loops continuously.", "Background"},
         {}},
        {"source", shows, false, {"Shows", "Nothing chosen"}, {}},
        {"web", page, false, {"Address"}, {"Room", "Copy"}},
        {"drawing room", room, false, {"Room", "ABC234", "Draw at:", "Copy"}, {"Address"}},
    };
    // One app serves all cases, so each show() after the first also tests the change from the
    // element before.
    for (const Case& c : cases) {
        show(c.layer, c.stacked);
        for (std::string_view label : c.shown)
            EXPECT_TRUE(find(label)) << c.what << ": " << label;
        for (std::string_view label : c.absent)
            EXPECT_FALSE(find(label)) << c.what << ": " << label;
    }
}

TEST_F(LayerPanelTest, TheVideoBackgroundRowFollowsItsSwitchInTheSameFrame) {
    start();
    show(clip, true);
    // Counted before the switch is touched, since the form may hold other combos and sliders; the
    // checks look at the difference.
    const int combos = count(WidgetRole::ComboBox);
    const int sliders = count(WidgetRole::Slider);
    const ui::TreeNode* on = control("Background");
    ASSERT_TRUE(on);
    // Copied out of the tree, because the frames that follow draw it anew and may leave `on`
    // dangling.
    const ui::Vec2 at = on->rect.center();
    // Hover, press and release take a frame each, so the click lands in the last one. No further
    // frame is drawn before the checks, so a row that followed its switch one frame late would
    // fail.
    const auto press_and_release = [&] {
        h.move_to(at);
        frame();
        h.press();
        frame();
        h.release();
        frame(); // the click's frame
    };
    press_and_release();
    EXPECT_TRUE(kind_of<VideoLayer>(app->config_mut(), clip).blur.enabled);
    EXPECT_EQ(count(WidgetRole::ComboBox), combos + 1) << "the mode combo, in the click's frame";
    EXPECT_EQ(count(WidgetRole::Slider), sliders + 1) << "Blur's strength, in the click's frame";
    press_and_release();
    EXPECT_FALSE(kind_of<VideoLayer>(app->config_mut(), clip).blur.enabled);
    EXPECT_EQ(count(WidgetRole::ComboBox), combos);
    EXPECT_EQ(count(WidgetRole::Slider), sliders);
}

TEST_F(LayerPanelTest, AnAddressIsOneStepAtEnterAndEscapePutsItBackWithoutOne) {
    start();
    show(page);
    // Typed over several frames, then Enter: Undo brings back the old one.
    const ui::TreeNode* field = find("Address", WidgetRole::TextField);
    ASSERT_TRUE(field);
    h.click_at(field->rect.center());
    frame();
    // Ctrl+A selects the old address, so the first typed part replaces it rather than adding to
    // it.
    h.tap(Key::A, {.ctrl = true});
    frame();
    for (const char* part : {"https://", "typed", ".example"}) {
        h.type(part);
        frame();
    }
    EXPECT_EQ(app->undo_count(), 0u) << "no step while typing";
    // Three parts typed in three frames add up to one step, because the step is taken at Enter and
    // not on each key.
    h.tap(Key::Enter);
    frames(2);
    EXPECT_EQ(kind_of<WebLayer>(app->config_mut(), page).url, "https://typed.example");
    EXPECT_EQ(app->undo_count(), 1u);
    app->undo();
    EXPECT_EQ(kind_of<WebLayer>(app->config_mut(), page).url, "https://example.org/talk");

    // Escape puts the text back and records nothing.
    type_into(find("Address", WidgetRole::TextField), "https://gone.example", Key::Escape);
    EXPECT_EQ(kind_of<WebLayer>(app->config_mut(), page).url, "https://example.org/talk");
    // Undo has already brought the count to 0, so a step taken by the typing or by Escape would
    // show here.
    EXPECT_EQ(app->undo_count(), 0u);
}

// Unlike the address, a format counts as edited while it is typed, so Escape has a change to
// reverse and leaves steps behind.
TEST_F(LayerPanelTest, EscapeInAFormatPutsTheTextBackAndCounts) {
    start();
    // A copy and not a reference, since the typing changes the stored string.
    const std::string old = kind_of<ClockLayer>(app->config_mut(), wall).format;
    show(wall);
    type_into(find("Format", WidgetRole::TextField), "%S", Key::Escape);
    EXPECT_EQ(kind_of<ClockLayer>(app->config_mut(), wall).format, old);
    EXPECT_GE(app->undo_count(), 1u) << "the typing and the restore count";
    // How many steps there are is left open, so the loop undoes them all; the oldest state has to
    // be the format from before the typing.
    while (app->can_undo())
        app->undo();
    EXPECT_EQ(kind_of<ClockLayer>(app->config_mut(), wall).format, old);
}

TEST_F(LayerPanelTest, CopyPutsTheRoomAddressFromTheBaseOnTheClipboard) {
    start();
    show(room);
    click("Copy");
    ASSERT_FALSE(h.copied_texts().empty());
    // The stored link gives just the code ABC234; the address is put together from it and
    // sketchpad_base_url, so the host in the link has no say.
    EXPECT_EQ(h.copied_texts().back(), source::sketchpad_room_url(pad_base, "ABC234"));
    EXPECT_NE(h.copied_texts().back(), "https://elsewhere.example/r/ABC234");
    click("Room"); // the row's control is the link "Draw at:"
    ASSERT_FALSE(h.opened_urls().empty());
    EXPECT_EQ(h.opened_urls().back(), source::sketchpad_room_url(pad_base, "ABC234"));
    EXPECT_EQ(app->undo_count(), 0u) << "the row changes nothing";
}

TEST_F(LayerPanelTest, AChosenFileIsStoredOnlyWhileTheLayerKeptItsKind) {
    const std::string file = dir.file("logo.png").string();
    std::ofstream(file) << "png";
    start();
    chosen = std::optional<std::string>(file);
    show(plain);
    click("File"); // "File: Choose image…", named with its row
    EXPECT_EQ(dialogs, std::vector<std::string>{"Images"});
    EXPECT_EQ(kind_of<ImageLayer>(app->config_mut(), plain).path, file);
    EXPECT_EQ(app->undo_count(), 1u);
    // Undo also returns the count to 0, which the next part relies on to show that no step was
    // added.
    app->undo();
    EXPECT_FALSE(kind_of<ImageLayer>(app->config_mut(), plain).path);

    // The layer becomes a text layer while the dialog is open.
    during_dialog = [this] { layer_of(app->config_mut(), plain).kind = TextLayer{}; };
    click("File"); // "File: Choose image…", named with its row
    // The dialog was opened for a picture, but the layer holds text when the answer comes. The
    // path has to be dropped: a write would put the picture back or fail on the wrong kind.
    EXPECT_TRUE(std::holds_alternative<TextLayer>(layer_of(app->config_mut(), plain).kind));
    EXPECT_EQ(app->undo_count(), 0u);

    // A cancelled dialog changes nothing.
    during_dialog = nullptr;
    chosen = std::optional<std::string>{};
    show(clip);
    click("File"); // "Choose video…"
    EXPECT_EQ(dialogs.back(), "Video");
    EXPECT_FALSE(kind_of<VideoLayer>(app->config_mut(), clip).path);
    EXPECT_EQ(app->undo_count(), 0u);
}

TEST_F(LayerPanelTest, AStoredRotationOfFiveShowsNinetyAndStaysUntilAPick) {
    // Set in the config before start(), since a pick in the panel stores 0 to 3 and can't produce
    // it. 5 mod 4 = 1, so the row marks 90°.
    layer_of(config, logo).placement.rotate = 5;
    start();
    show(logo);
    const ui::TreeNode* ninety = find("Rotate: 90°");
    ASSERT_TRUE(ninety);
    EXPECT_EQ(ninety->selected, std::optional<bool>(true));
    // Drawing leaves the 5 as it is; the remainder is worked out for display alone.
    EXPECT_EQ(layer_of(app->config_mut(), logo).placement.rotate, 5);
    click("90°");
    EXPECT_EQ(layer_of(app->config_mut(), logo).placement.rotate, 1) << "a pick stores 0 to 3";
    // Going from 5 to 1 counts as an edit though both mean 90°.
    EXPECT_EQ(app->undo_count(), 1u);
    click("90°");
    EXPECT_EQ(app->undo_count(), 1u) << "the stored choice again changes nothing";
}

TEST_F(LayerPanelTest, OpacityAndLineHeightKeepToTheirRanges) {
    start();
    show(logo);
    // Typed numbers are held to the nearest limit: opacity 0 becomes 0.05, line height 3 becomes
    // 2.0 and 0.1 becomes 0.8.
    type_number("Opacity", "0");
    EXPECT_FLOAT_EQ(kind_of<ImageLayer>(app->config_mut(), logo).media.opacity, 0.05f) << "never invisible";
    show(title);
    type_number("Line height", "3");
    EXPECT_FLOAT_EQ(kind_of<TextLayer>(app->config_mut(), title).style.line_height, 2.0f);
    type_number("Line height", "0.1");
    EXPECT_FLOAT_EQ(kind_of<TextLayer>(app->config_mut(), title).style.line_height, 0.8f);
    // "nan" changes nothing, so the 0.8 of the edit before stays.
    type_number("Line height", "nan");
    EXPECT_FLOAT_EQ(kind_of<TextLayer>(app->config_mut(), title).style.line_height, 0.8f);
}

} // namespace layer_panel_tests
} // namespace zevo::palette
