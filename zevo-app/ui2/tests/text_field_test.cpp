// Hinted text fields: the text put back on Escape, Enter keeping it, the
// Escape press taken from the window beneath, the roomy and fixed looks of
// the setups, one remembered text per salt, and the hidden stream key.
#include "zevo-app/ui/escape.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/text_field.hpp"
#include "zevo-app/ui5/markers.hpp"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace zevo::ui2_widgets {
namespace text_field_tests {

using ui::Key;
using ui::Rect;
using ui::WidgetRole;
using ui::testing::Harness;

// ---- The looks of the setups ------------------------------------------------

TEST(Ui2FieldLook, RoomyUnderAMarkerFixedWhereTheSetupSaysSo) {
    const FieldWidth available = FieldWidth::available();
    const FieldWidth plain{};
    // The first number is the margin at the left and right, the second the one above and below. It
    // counts twice, so a 14-point line becomes 30 high with the roomy margins and 18 with the
    // defaults.
    const FieldMargins roomy{10, 8};
    const FieldMargins defaults{4, 2};
    struct Case {
        const char* name;
        TextFieldSetup setup;
        FieldLook plain_look;
        FieldLook marked_look;
    };
    // Each row holds the look without a marker, then the look under one. A marker can change width
    // and margins (device-name), margins alone (lt-title, preset-name) or nothing (palette-format,
    // set-rename). The argument of set_new_name is not the width itself: 400 gives 240, and 100
    // ends at 0 rather than going negative.
    for (const Case& c : {
             Case{"device-name", field_setup::device_name(), {plain, defaults}, {available, roomy}},
             // The support window's field is as wide and roomy as the
             // message under it, marked or not.
             Case{"support-email", field_setup::support_email(), {available, roomy}, {available, roomy}},
             Case{"lt-title", field_setup::lt_title(), {available, defaults}, {available, roomy}},
             Case{"preset-name",
                  field_setup::preset_name(),
                  {FieldWidth::of(220), defaults},
                  {FieldWidth::of(220), roomy}},
             Case{"tpl-rename",
                  field_setup::tpl_rename(),
                  {FieldWidth::of(180), defaults},
                  {FieldWidth::of(180), roomy}},
             Case{"place-search",
                  field_setup::place_search(150),
                  {FieldWidth::of(150), defaults},
                  {FieldWidth::of(150), roomy}},
             Case{"palette-format", field_setup::palette_format(), {available, {8, 5}}, {available, {8, 5}}},
             Case{"stream-key", field_setup::stream_key(false), {available, roomy}, {available, roomy}},
             Case{"set-rename",
                  field_setup::set_rename(300),
                  {FieldWidth::of(300), {10, 6}},
                  {FieldWidth::of(300), {10, 6}}},
             Case{"set-new-name",
                  field_setup::set_new_name(400),
                  {FieldWidth::of(240), roomy},
                  {FieldWidth::of(240), roomy}},
             Case{"set-new-name, narrow",
                  field_setup::set_new_name(100),
                  {FieldWidth::of(0), roomy},
                  {FieldWidth::of(0), roomy}},
             Case{"scene-rename",
                  field_setup::scene_rename(260),
                  {FieldWidth::of(260), roomy},
                  {FieldWidth::of(260), roomy}},
         }) {
        EXPECT_EQ(field_look(c.setup, false), c.plain_look) << c.name;
        EXPECT_EQ(field_look(c.setup, true), c.marked_look) << c.name;
    }
}

TEST(Ui2FieldSetups, HintsAndHiddenInput) {
    struct Case {
        const char* name;
        TextFieldSetup setup;
        const char* hint;
        bool hidden;
    };
    // The argument of stream_key says whether the key is shown, so the hidden flag is its
    // opposite. The one of annotate_name is passed on as the hint.
    for (const Case& c : {
             Case{"stream-url YouTube", field_setup::stream_url(StreamKind::Youtube),
                  "rtmps://a.rtmps.youtube.com:443/live2", false},
             Case{"stream-url LinkedIn", field_setup::stream_url(StreamKind::Linkedin),
                  "Paste the stream URL from your LinkedIn Live event", false},
             Case{"stream-url Custom", field_setup::stream_url(StreamKind::Custom), "rtmp://server/app",
                  false},
             Case{"stream-key hidden", field_setup::stream_key(false), "Paste the stream key", true},
             Case{"stream-key shown", field_setup::stream_key(true), "Paste the stream key", false},
             Case{"palette-web-url", field_setup::palette_web_url(), "https://…", false},
             Case{"source-url", field_setup::source_url(), "https://…", false},
             Case{"place-search", field_setup::place_search(100), "Liverpool, Tokyo, 90210…", false},
             Case{"caption", field_setup::caption(), "leave empty for none", false},
             Case{"set-new-name", field_setup::set_new_name(300), "Name, for example Work or Acme Ltd",
                  false},
             Case{"lt-subtitle", field_setup::lt_subtitle(), "optional", false},
             Case{"cue-text", field_setup::cue_text(), "Any Questions?", false},
             Case{"support-email", field_setup::support_email(), "name@example.com", false},
             Case{"annotate-name", field_setup::annotate_name("Page 2"), "Page 2", false},
             Case{"scene-name", field_setup::scene_name(), "", false},
         }) {
        EXPECT_EQ(c.setup.hint, c.hint) << c.name;
        EXPECT_EQ(c.setup.hidden, c.hidden) << c.name;
    }
    // Ties the hint to the configuration constant as well as to the literal in the table, so
    // changing the address in only one of these places fails here.
    EXPECT_EQ(field_setup::stream_url(StreamKind::Youtube).hint, config::youtube_ingest_url)
        << "the same address new settings start with";
}

// ---- Fields on headless frames ------------------------------------------------

// A field over `text` and, drawn after it, a window that asks for Escape
// as window hosts do; what the field returned in each frame and how often
// the window got the press.
struct Ui2HintedField : ::testing::Test {
    Harness h;
    std::string text = "Studio A";
    // The frame closure reads the text through this pointer each time it runs, so a test can swap
    // the edited string between frames. The string must outlive the frames that use it.
    std::string* edited = &text;
    // Also read anew in each frame: a test that assigns another setup sees it from the next frame
    // on.
    TextFieldSetup setup = field_setup::scene_name();
    // One entry for each frame drawn since the last clear.
    std::vector<HintedFieldOutput> outputs;
    int window_escapes = 0;
    // Sampled after the field and before the window asks for the press. It therefore shows what
    // the field left behind, even when the window takes the press in the same frame.
    bool escape_left = false;

    Ui2HintedField() {
        // The harness keeps this closure, and a frame call without an argument runs it again.
        // Inside it the order matters: the field is drawn first and so gets to Escape before the
        // window does.
        h.frame([this](ui::Ui& ui) {
            outputs.push_back(hinted_text_field(ui, "scene-name", *edited, setup));
            escape_left = ui.ctx().input().key_pressed(Key::Escape);
            const ui::EscapeOffer window{ui::EscapeTaker::Area, ui::Id::root("window-beneath")};
            if (ui::take_escape_press(ui.ctx(), window))
                ++window_escapes;
            // The offer is repeated in each frame, after asking for the press, so the window stays
            // a candidate for the next Escape.
            ui::offer_escape(ui.ctx(), window);
        });
        h.frame();
        // Drops the results of the two opening frames, so a test starts with an empty list.
        outputs.clear();
    }
    // Returns the first text field in the tree. With none there, it records a failure and hands
    // out an empty static node, so the reference stays valid.
    const ui::TreeNode& node() {
        for (const ui::TreeNode& n : h.tree())
            if (n.info && n.info->role == WidgetRole::TextField)
                return n;
        ADD_FAILURE() << "no field";
        static const ui::TreeNode none;
        return none;
    }
    // Clicks the field's centre and lets two frames pass before checking for focus. The assertion
    // needs a function returning void, and when it fails it leaves this helper only, not the test
    // that called it.
    void focus() {
        h.click_at(node().rect.center());
        h.frame();
        h.frame();
        ASSERT_TRUE(node().focused);
    }
    // The focusing click lands in the middle of the field, so End first moves the caret behind the
    // text. It gets a frame of its own, so the caret is there before the typing arrives.
    void append(const std::string& typed) {
        h.tap(Key::End);
        h.frame();
        h.type(typed);
        h.frame();
    }
    // Sends `key` and returns what the field gave in that frame.
    HintedFieldOutput press(Key key) {
        // Cleared first, so the entry read below belongs to the frame that saw the key and not to
        // an earlier one.
        outputs.clear();
        h.tap(key);
        h.frame();
        return outputs.empty() ? HintedFieldOutput{} : outputs.front();
    }
};

// The text held when focus arrived is what Escape restores: "Studio A" is remembered, the typing
// makes it "Studio A 2", and the key brings the first one back.
TEST_F(Ui2HintedField, EscapePutsTheTextBackAndEndsTheEdit) {
    focus();
    append(" 2");
    ASSERT_EQ(text, "Studio A 2");
    const HintedFieldOutput out = press(Key::Escape);
    EXPECT_EQ(text, "Studio A");
    // Putting the text back alters the caller's string, so it is reported as a change, in the
    // result and in the response alike. Callers that save on a change thus save the restored text
    // too.
    EXPECT_TRUE(out.changed);
    EXPECT_TRUE(out.response.changed);
    EXPECT_EQ(out.end, TextFieldEnd::Escape);
    h.frame();
    EXPECT_FALSE(node().focused);
    EXPECT_EQ(node().info->value, "Studio A");
    EXPECT_EQ(window_escapes, 0);
    EXPECT_FALSE(escape_left) << "the press that ended the edit is taken";
}

// With nothing to put back, Escape must still count as the end of the edit and be taken, yet
// report no change.
TEST_F(Ui2HintedField, EscapeOnAnUnchangedTextStillEndsTheEdit) {
    focus();
    const HintedFieldOutput out = press(Key::Escape);
    EXPECT_EQ(out.end, TextFieldEnd::Escape);
    EXPECT_FALSE(out.changed);
    EXPECT_EQ(text, "Studio A");
    h.frame();
    EXPECT_FALSE(node().focused);
    EXPECT_EQ(window_escapes, 0) << "nor does the window beneath get it";

    // Without a field in the way, the window takes the next press.
    press(Key::Escape);
    h.frame();
    EXPECT_EQ(window_escapes, 1);
}

// This setup hands Escape on. The field ends its edit on the press but does not take it, so one
// key ends the edit and reaches the window as well.
TEST_F(Ui2HintedField, AFieldThatPassesEscapeEndsItsEditAndLeavesThePressToTheWindow) {
    setup = field_setup::scene_rename(260);
    focus();
    append(" 2");
    const HintedFieldOutput out = press(Key::Escape);
    EXPECT_EQ(out.end, TextFieldEnd::Escape);
    EXPECT_TRUE(out.ended);
    // Still true although the window took the press in this very frame, because the sample is made
    // before the window asks.
    EXPECT_TRUE(escape_left) << "the press stays for whoever looks next";
    EXPECT_EQ(window_escapes, 1) << "the window beneath takes it in the same frame";
    h.frame();
    EXPECT_FALSE(node().focused);
}

TEST_F(Ui2HintedField, EnterEndsTheEditAndKeepsTheText) {
    focus();
    append(" 2");
    const HintedFieldOutput out = press(Key::Enter);
    EXPECT_EQ(out.end, TextFieldEnd::Enter);
    EXPECT_TRUE(out.ended);
    // The typing was reported in the earlier frames that received it. Enter itself leaves the text
    // alone, so its frame reports an end without a change.
    EXPECT_FALSE(out.changed);
    EXPECT_EQ(text, "Studio A 2");
    h.frame();
    EXPECT_FALSE(node().focused);
    // Frames without a key end nothing.
    outputs.clear();
    h.frame();
    // One frame gives one result, so this entry is surely the one without a key.
    ASSERT_EQ(outputs.size(), 1u);
    EXPECT_EQ(outputs[0].end, TextFieldEnd::None);
    EXPECT_FALSE(outputs[0].ended);
}

// The remembered text belongs to the salt, not to the string being edited. Two strings shown under
// one salt share it, so fields that can be edited separately need salts of their own.
TEST_F(Ui2HintedField, OneSaltSharesOneRememberedText) {
    focus();
    append(" 2");
    // Another text under the same salt, in the same Ui, while focused.
    std::string other = "Studio B";
    // The focus stays where it is during the swap, so nothing is remembered anew: Escape writes
    // the old "Studio A" into the second string and leaves the first as typed.
    edited = &other;
    h.frame();
    press(Key::Escape);
    EXPECT_EQ(other, "Studio A") << "the text the salt's field had when focus came";
    EXPECT_EQ(text, "Studio A 2");
}

// The key must stay out of two places: the value in the widget tree and the text of the paint
// calls.
TEST_F(Ui2HintedField, TheHiddenKeyIsMaskedAndHasNoValue) {
    text = "live_1234_secret";
    setup = field_setup::stream_key(false);
    h.frame();
    h.frame();
    EXPECT_FALSE(node().info->value.has_value());
    for (const ui::PaintCall& c : h.paint().calls())
        EXPECT_EQ(c.text.find("secret"), std::string::npos) << c.text;
    // Its remembered text works as any other's.
    focus();
    append("_more");
    // Undoing works on the real string, not on the mask: "_more" is gone from it, while the tree
    // still gives no value.
    press(Key::Escape);
    EXPECT_EQ(text, "live_1234_secret");
    h.frame();
    EXPECT_FALSE(node().info->value.has_value());

    // The same field and salt with the key shown: only the setup differs, and the value appears in
    // the tree from the next frame.
    setup = field_setup::stream_key(true);
    h.frame();
    EXPECT_EQ(node().info->value, "live_1234_secret") << "shown keys are plain text";
}

TEST_F(Ui2HintedField, RoomyUnderEitherMarkerAndFixedMarginsEverywhere) {
    struct Case {
        const char* name;
        TextFieldSetup setup;
        bool compact, floating;
        float width, height;
    };
    // Fields that take the available width span the whole harness, so they are compared with its
    // full size.
    const float room = h.size().x;
    // Each expected height is this line plus twice the vertical margin: 2 + 2 for the defaults, 5
    // + 5 for palette-format and 8 + 8 for the roomy look.
    const float line = 14;
    const float default_width = h.ctx().style().text_edit_width;
    for (const Case& c : {
             Case{"roomy-if, plain", field_setup::device_name(), false, false, default_width, line + 4},
             Case{"roomy-if, compact", field_setup::device_name(), true, false, room, line + 16},
             Case{"roomy-if, floating", field_setup::device_name(), false, true, room, line + 16},
             Case{"fixed, plain", field_setup::palette_format(), false, false, room, line + 10},
             Case{"fixed, compact", field_setup::palette_format(), true, false, room, line + 10},
             Case{"preset-name, compact", field_setup::preset_name(), true, false, 220, line + 16},
         }) {
        h.frame([&](ui::Ui& ui) {
            // The markers hold only while these scope objects live, so they are set inside the
            // frame, around the field. Either one alone is enough for the roomy look.
            ui5::MarkerScope compact(ui5::COMPACT_PANEL, c.compact);
            ui5::MarkerScope floating(palette::FLOATING_PANEL, c.floating);
            hinted_text_field(ui, "field", text, c.setup);
        });
        // Runs the closure above once more. It refers to the loop's current row, so this has to
        // happen before the loop moves on.
        h.frame();
        EXPECT_EQ(node().rect.width(), c.width) << c.name;
        EXPECT_EQ(node().rect.height(), c.height) << c.name;
    }
    // The scopes have put the marker back, so fields drawn later are not made roomy by accident.
    EXPECT_FALSE(ui5::COMPACT_PANEL);
}

// Lists that draw one field per element can use the same name for all of them, as long as the salt
// also carries something that tells the elements apart.
TEST_F(Ui2HintedField, SaltsWithAnElementsIdentityKeepTheirFieldsApart) {
    std::string first = "one", second = "two";
    std::vector<ui::Id> ids;
    h.frame([&](ui::Ui& ui) {
        // A braced list is evaluated from left to right, so the first field is drawn first and its
        // id comes first. Only the number in the tuple differs between the two salts.
        ids = {hinted_text_field(ui, std::tuple{"lt-title", 1}, first, field_setup::lt_title()).response.id,
               hinted_text_field(ui, std::tuple{"lt-title", 2}, second, field_setup::lt_title()).response.id};
    });
    h.frame();
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_NE(ids[0], ids[1]);
}

} // namespace text_field_tests
} // namespace zevo::ui2_widgets
