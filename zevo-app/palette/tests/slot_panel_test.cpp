// The split-box editor on an application object: every row's edit is one
// undo step of that box only (or of the library entry both boxes show),
// "Shows" brings the new source's rows in the same frame, the caption side
// is kept per box index, a drawing room's Copy fills the clipboard and the
// status line; and, without a window, the drawing-room links and the gap.
#include "zevo-app/palette/room_rows.hpp"
#include "zevo-app/palette/slot_panel.hpp"
#include "zevo-app/palette/tests/editor_fixture.hpp"
#include "zevo-app/ui2/a11y_labels.hpp"
#include "zevo-core/config/sketchpad.hpp"
#include "zevo-core/config/source_library.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zevo::palette {
namespace slot_panel_tests {

using palette_testing::EditorFixture;
using ui::WidgetRole;

// Tests the split-box editor in two layers. The plain tests call the functions that build room
// links and turn a percentage into a gap, with no application involved. The fixture tests fill the
// configuration first, call start(), show a box and drive its rows by hand, then compare the
// resulting configuration, undo count, clipboard or widget tree. Both boxes begin on the same
// library source, which lets the edits tell a box's own settings from shared ones.
TEST(RoomLinks, TheNetworkLinkTakesThePreferredAddressAndNeedsPortAndToken) {
    // The preferred address stands second, so simply taking the first entry would fail the check
    // below.
    const std::vector<std::string> both{"10.0.0.5", "192.168.1.20"};
    EXPECT_EQ(network_room_link(8123, both, "tok"), "http://192.168.1.20:8123/sketchpad?t=tok");
    EXPECT_EQ(network_room_link(8123, std::vector<std::string>{"10.0.0.5"}, "tok"),
              "http://10.0.0.5:8123/sketchpad?t=tok");
    EXPECT_FALSE(network_room_link(std::nullopt, both, "tok")) << "no server";
    EXPECT_FALSE(network_room_link(8123, {}, "tok")) << "no address";
    EXPECT_FALSE(network_room_link(8123, both, "")) << "no token";
}

// The code comes from the entered address but the host comes from the base, as the first case with
// its two different hosts shows.
TEST(RoomLinks, TheRoomLinkIsBuiltFromTheBaseWithTheNormalisedCode) {
    struct Case {
        std::string_view address;
        std::string_view base;
        std::optional<std::string_view> code;
        std::string_view link;
    };
    // The second and third cases show the clean-up: lower case is raised, the hyphen dropped, a
    // query or fragment cut off, and a slash or blanks at the end of the base do not double the
    // separator. The last two give no room: one path has no room part, and the other has a code of
    // three characters.
    const Case cases[] = {
        {"https://elsewhere.example/r/ABC234", "https://pad.example", "ABC234", "https://pad.example/r/ABC234"},
        {"https://pad.example/r/abc-234?x=1", "https://pad.example/", "ABC234", "https://pad.example/r/ABC234"},
        {"https://pad.example/r/abc234#top", "https://pad.example/  ", "ABC234", "https://pad.example/r/ABC234"},
        {"https://pad.example/talk", "https://pad.example", std::nullopt, ""},
        {"https://pad.example/r/ABC", "https://pad.example", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        const std::optional<RoomLink> room = room_of(c.address, c.base);
        // Fatal on purpose: past this point a room implies an expected code, so reading `*c.code`
        // below is valid.
        ASSERT_EQ(room.has_value(), c.code.has_value()) << c.address;
        if (!room)
            continue;
        EXPECT_EQ(room->code, *c.code) << c.address;
        EXPECT_EQ(room->link, c.link) << c.address << " over " << c.base;
    }
}

TEST(CaptionGap, PercentStoresAFractionOfTheFrameHeightUpToATenth) {
    EXPECT_FLOAT_EQ(*gap_fraction(1.2), 0.012f);
    EXPECT_FLOAT_EQ(*gap_fraction(25), 0.1f);
    EXPECT_FLOAT_EQ(*gap_fraction(0), 0.0f);
    EXPECT_FLOAT_EQ(*gap_fraction(-3), 0.0f);
    EXPECT_FALSE(gap_fraction(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(gap_fraction(std::numeric_limits<double>::infinity()));
}

// Ids of the library entries. The fixture adds them in this order, so the entry with id n sits at
// index n - 1, which is how the tests reach `sources[1]` for blue and `sources[2]` for room.
enum : std::uint64_t { red = 1, blue = 2, room = 3 };

// Reaches into the first scene whatever scene is active. The split screen must exist and `box`
// must be one of its slots, since neither is checked; the reference is into `settings` itself, so
// writes through it change the configuration.
Slot& box_of(AppConfig& settings, std::size_t box) {
    return settings.profiles[0].dual->slots[box];
}

// Prepares two scenes with equal split screens and a library of two colours and a web room. The
// tests call start() themselves, after this set-up has completed the configuration.
class SlotPanelTest : public EditorFixture {
public:
    void SetUp() override {
        EditorFixture::SetUp();
        // The base has a closing slash and another host than the stored room address, so the
        // copied link shows both that the slash is not doubled and that the base wins.
        config.sketchpad_base_url = "https://pad.example/";
        const std::tuple<std::uint64_t, std::string, Source> entries[] = {
            {red, "Red", Rgb{200, 0, 0}},
            {blue, "Blue", Rgb{0, 0, 200}},
            {room, "Room", WebSource{"https://other.example/r/abc234"}},
        };
        for (const auto& [id, name, source] : entries) {
            NamedSource entry;
            entry.id = id;
            entry.name = name;
            entry.source = source;
            config.sources.sources.push_back(entry);
        }
        // Kept above the ids 1 to 3 used here, so that an id handed out later does not collide
        // with them.
        config.sources.next_id = 10;
        SplitScreen split = SplitScreen::from_arrangement(0);
        // Both boxes show red, which is what makes a colour edit made from box 1 land in an entry
        // that box 0 shows too.
        split.slots[0].source_id = red;
        split.slots[1].source_id = red;
        // A face no installed font has: the font row can only go back to
        // the system default.
        split.slots[1].above.style.font_path = "/fonts/Brand Sans.ttf";
        config.profiles[0].dual = split;
        // The second scene gets its own copy of the split screen, so a test can switch scenes and
        // still find a box 1 there.
        config.profiles[1].dual = split;
    }
    static CanvasItem box(std::size_t index) { return {CanvasKind::Box, index}; }
};

// Each entry names the edit, the box, whether the stacked form is used, the gesture, and a
// function that makes the same change directly on a configuration. That function must touch just
// what the gesture is meant to change, or the comparison loses its point.
TEST_F(SlotPanelTest, EveryRowsEditIsOneStepOfThatBoxOrOfItsSource) {
    start();
    // Drags the number at the end of the row `row` sideways by `points`.
    const auto dragging_beside = [](std::string_view row, float points) {
        // The row name is captured as a view and used later, when the edit runs, so callers must
        // pass text that outlives the table; the literals below do.
        return [row, points](EditorFixture& t) {
            const ui::TreeNode* number = palette_testing::number_beside(t, row);
            ASSERT_TRUE(number) << "a number in the row " << row;
            // Copied out once so that the press and the drag's end are measured from the same
            // point, even if the number moves or is redrawn between the frames.
            const ui::Vec2 at = number->rect.center();
            // Every step has its own frame: the pointer arrives, goes down, moves and comes up as
            // separate events, so the movement happens while the button is held.
            t.h.move_to(at);
            t.frame();
            t.h.press();
            t.frame();
            t.h.move_to(at + ui::Vec2{points, 0});
            t.frame();
            t.h.release();
            t.frames(2);
        };
    };
    // Numbers are shown in percent and stored as fractions: typing 35 stores 0.35. The long drags
    // overshoot deliberately, 400 points to the right for the gap and 100 to the left for the
    // opacity, and must end exactly on 0.1 and 0.0. An edit of a source's colour is expected in
    // the library and not in the box.
    const EditorFixture::Edit edits[] = {
        {"shows", box(0), false, [](EditorFixture& t) { t.pick("Shows", t.app->config().sources.sources[1].display_label()); }, [](AppConfig& c) { box_of(c, 0).source_id = blue; }},
        {"fit", box(0), false, clicking("Fit"), [](AppConfig& c) { box_of(c, 0).fit = Fit::Contain; }},
        {"shape, stacked", box(1), true, clicking("Circle"),
         [](AppConfig& c) { box_of(c, 1).shape = SlotShape::Circle; }},
        {"quick position", box(0), false, picking("Position", "Center"),
         [](AppConfig& c) {
             // A centred box leaves equal room on both sides: a width of 0.5 gives x = (1 - 0.5) /
             // 2 = 0.25. Width and height stay as they were.
             const LayerRect r = box_of(c, 0).rect;
             box_of(c, 0).rect.x = (1 - r.w) / 2;
             box_of(c, 0).rect.y = (1 - r.h) / 2;
         }},
        // The colour belongs to the library entry that both boxes show.
        {"shared source's colour", box(1), false, colouring("Colour", 0, {22, 163, 74}),
         [](AppConfig& c) { std::get<Rgb>(c.sources.sources[0].source) = {22, 163, 74}; }},
        {"caption text", box(0), false,
         [](EditorFixture& t) { t.type_into(t.find("Text", WidgetRole::TextField), "Ana"); },
         [](AppConfig& c) { box_of(c, 0).above.text = "Ana"; }},
        {"caption size", box(0), false, typing("Size", "64"),
         [](AppConfig& c) { box_of(c, 0).above.style.size_px = 64; }},
        {"caption box off", box(0), false, clicking("Box"),
         [](AppConfig& c) { box_of(c, 0).above.style.background = false; }},
        {"caption align", box(1), false, clicking("Right"),
         [](AppConfig& c) { box_of(c, 1).above.align = CaptionAlign::Right; }},
        {"caption gap held at a tenth, stacked", box(0), true, [](EditorFixture& t) { t.drag_number("Gap", 400); },
         [](AppConfig& c) { box_of(c, 0).above.gap = 0.1f; }},
        {"caption opacity, stacked", box(0), true, typing("Opacity", "35"),
         [](AppConfig& c) { box_of(c, 0).above.style.background_opacity = 0.35f; }},
        // In the row form the opacity is the number at the end of the "Box" row.
        {"caption opacity", box(0), false, dragging_beside("Box", 20),
         [](AppConfig& c) { box_of(c, 0).above.style.background_opacity = 0.7f; }},
        {"caption opacity dragged below 0 % is none", box(1), false, dragging_beside("Box", -100),
         [](AppConfig& c) { box_of(c, 1).above.style.background_opacity = 0.0f; }},
        {"caption box switch, stacked", box(1), true, clicking("Box behind the text"),
         [](AppConfig& c) { box_of(c, 1).above.style.background = false; }},
        {"caption font back to the system default", box(1), false, picking("Font", "(system default)"),
         [](AppConfig& c) { box_of(c, 1).above.style.font_path.reset(); }},
        {"caption colour beside its size", box(0), false,
         colouring(ui2_widgets::colour_row_accessible_name({255, 255, 255}), 0, {22, 163, 74}),
         [](AppConfig& c) { box_of(c, 0).above.style.color = {22, 163, 74}; }},
        {"caption box colour, stacked", box(0), true, colouring("More colours…", 2, {37, 99, 235}),
         [](AppConfig& c) { box_of(c, 0).above.style.background_color = {37, 99, 235}; }},
    };
    // The table is complete before this call, and the local helper is still alive, as the gestures
    // run in here.
    check_edits(edits);
}

// The side chosen with "Below" is a state of the editor, not of the scene: it decides which
// caption the Text field writes to, and is remembered by box index.
TEST_F(SlotPanelTest, TheChosenCaptionSideIsEditedAtOnceAndKeptPerBoxIndex) {
    start();
    show(box(1));
    click("Below");
    type_into(find("Text", WidgetRole::TextField), "Host");
    EXPECT_EQ(box_of(app->config_mut(), 1).below.text, "Host");
    // The edit went to the lower caption alone; the upper one keeps its empty text.
    EXPECT_EQ(box_of(app->config_mut(), 1).above.text, "");
    show(box(0));
    // Each segment keeps its own text after the row's caption.
    ASSERT_TRUE(find("Caption: Above", WidgetRole::RadioButton));
    EXPECT_EQ(find("Caption: Above", WidgetRole::RadioButton)->info->selected, true)
        << "box 0 was never switched";
    // Box 1 of another scene shares the choice.
    app->switch_scene(1);
    // Scene 1 was not touched before, so finding "Below" selected here shows that the choice is
    // looked up by the index 1 and not by scene and box together.
    show(box(1));
    ASSERT_TRUE(find("Caption: Below", WidgetRole::RadioButton));
    EXPECT_EQ(find("Caption: Below", WidgetRole::RadioButton)->info->selected, true);
}

// Goes from a colour source to a web room in one box and checks that the rows follow the source,
// then uses the room's Copy button.
TEST_F(SlotPanelTest, ShowsBringsTheNewSourcesRowsAndARoomsCopyTellsTheStatusLine) {
    start();
    show(box(0));
    EXPECT_TRUE(find("Colour"));
    EXPECT_FALSE(find("Room"));
    // Picking swaps the source of box 0, so the colour row has to go and the room row to appear
    // with its code in normalised form, "ABC234" from the stored "abc234".
    pick("Shows", app->config().sources.sources[2].display_label());
    EXPECT_FALSE(find("Colour"));
    ASSERT_TRUE(find("ABC234"));
    // Counted after the pick, which is an edit itself; counting earlier would mix its step into
    // the check on copying.
    const std::size_t steps = app->undo_count();
    click("Copy");
    // Fatal, because reading the last element of an empty list below would be undefined.
    ASSERT_FALSE(h.copied_texts().empty());
    EXPECT_EQ(h.copied_texts().back(), "https://pad.example/r/ABC234");
    EXPECT_EQ(app->status(), "Address copied.");
    EXPECT_EQ(app->undo_count(), steps) << "copying is no edit";
    EXPECT_FALSE(find("On this network")) << "no remote server runs";
}

// Covers both ways a box can be absent: an index past the slots of an existing split screen, and
// index 0 in a scene that has no split screen. Once `dual` is reset, box_of must not be used on
// this configuration.
TEST_F(SlotPanelTest, ABoxBeyondTheSplitScreenDrawsNothing) {
    start();
    show(box(5));
    EXPECT_FALSE(find("Shows"));
    app->config_mut().profiles[0].dual.reset();
    show(box(0));
    EXPECT_FALSE(find("Shows"));
}

} // namespace slot_panel_tests
} // namespace zevo::palette
