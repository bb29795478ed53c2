// The name-card list's entries: one per library card, with its trigger's
// label and whether it can be shown; the trigger, timing, place and style
// editors on a card of their own.
#include "zevo-app/scenes/lower_thirds_tab.hpp"

#include "zevo-app/scenes/card_movements.hpp"
#include "zevo-app/scenes/lower_thirds_place.hpp"
#include "zevo-app/scenes/lower_thirds_trigger.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-core/lower_third/picture_hash.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zevo::lower_thirds_tab {
namespace lower_thirds_tab_tests {

// Checks the name-card editors at two levels: first the plain functions behind them, on tables of
// inputs and expected values, then the drawn sections, clicked through a UI harness. The
// CardEditors fixture holds the trigger, card, preview and `changed` flag that the sections edit
// in place, so a test clicks, draws again and reads those values. The flag is only ever raised by
// the editors, so a test that needs a fresh answer clears it itself. Nothing here needs an app or
// a settings file.
NamedLowerThird named(std::uint64_t id, std::string name, AutoTrigger trigger, LowerThird card = {}) {
    return {id, std::move(name), std::move(card), std::move(trigger)};
}

TEST(CardEntries, EveryTriggerKindHasItsLabel) {
    // A second cue that looks for words instead of a picture: both sorts share one label, since
    // the label follows the kind of trigger and not what is inside it.
    ScreenCue words;
    words.match_on = CueMatch::Text;
    words.text = "Agenda";
    const struct {
        AutoTrigger trigger;
        std::string_view label;
    } cases[] = {
        {auto_trigger::Manual{}, "Only when I ask"},     {auto_trigger::AtTime{14, 30}, "At a time of day"},
        {auto_trigger::InSequence{}, "In the sequence"}, {ScreenCue{}, "When this appears on screen"},
        {words, "When this appears on screen"},
    };
    for (const auto& c : cases) {
        const std::vector<NamedLowerThird> cards = {named(7, "Host", c.trigger)};
        const std::vector<CardEntry> entries = card_entries(cards);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].trigger, c.label);
    }
}

TEST(CardEntries, KeepLibraryOrderNamesIdsAndWhetherACardCanShow) {
    // Three cards for the three outcomes: one that can show, one switched off, and one that is on
    // but has nothing except blanks in both lines.
    LowerThird off;
    off.enabled = false;
    LowerThird blank;
    blank.title = "  ";
    blank.subtitle = "\t";
    const std::vector<NamedLowerThird> cards = {
        named(3, "Host", auto_trigger::Manual{}),
        named(1, "Guest", auto_trigger::InSequence{}, off),
        named(9, "Empty", auto_trigger::Manual{}, blank),
    };
    // The ids 3, 1, 9 stay in library order and are not sorted. The default card counts as
    // showable, the other two do not.
    const std::vector<CardEntry> expected = {
        {"Host", "Only when I ask", 3, true},
        {"Guest", "In the sequence", 1, false},
        {"Empty", "Only when I ask", 9, false},
    };
    EXPECT_EQ(card_entries(cards), expected);
    EXPECT_TRUE(card_entries({}).empty());
}

TEST(TriggerKind, ThePickedKindInstallsItsStartingValueAndTheCurrentOneKeepsItsOwn) {
    ScreenCue cue;
    cue.hash = 42;
    const struct {
        AutoTrigger before;
        std::size_t kind;
        AutoTrigger after;
        bool changed;
    } cases[] = {
        {auto_trigger::AtTime{14, 30}, 1, auto_trigger::AtTime{14, 30}, false},
        {auto_trigger::Manual{}, 1, auto_trigger::AtTime{9, 0}, true},
        {auto_trigger::InSequence{1200}, 2, auto_trigger::InSequence{1200}, false},
        {auto_trigger::AtTime{14, 30}, 2, auto_trigger::InSequence{500}, true},
        // Away from the cue and back: the fingerprint is gone.
        {cue, 0, auto_trigger::Manual{}, true},
        {auto_trigger::Manual{}, 3, ScreenCue{}, true},
        {cue, 3, cue, false},
        {auto_trigger::Manual{}, 4, auto_trigger::Manual{}, false},
    };
    for (const auto& c : cases) {
        // Works on a copy because the pick changes the trigger in place, while the table is const.
        AutoTrigger trigger = c.before;
        EXPECT_EQ(pick_trigger_kind(trigger, c.kind), c.changed) << c.kind;
        EXPECT_EQ(trigger, c.after) << c.kind;
    }
}

TEST(CaptureCue, StoresThePreviewsFingerprintAndLeavesTheCueWithoutAPicture) {
    ScreenCue cue;
    // A fingerprint stored beforehand shows that a failed capture leaves the old one alone instead
    // of clearing it.
    cue.hash = 7;
    Latest<RgbaImage> preview;
    EXPECT_FALSE(capture_cue(cue, preview));
    // An image without pixels counts as no picture, just like a preview that has never been
    // published.
    preview.publish(RgbaImage{});
    EXPECT_FALSE(capture_cue(cue, preview));
    EXPECT_EQ(cue.hash, 7u);

    RgbaImage picture = RgbaImage::make(18, 8);
    // Steps through the pixels four bytes at a time and sets the first and last byte of each, so
    // the picture is not uniform. The modulus keeps the value within a byte: i = 4 gives 148, i =
    // 8 gives 296 - 251 = 45.
    for (std::size_t i = 0; i < picture.pixels.size(); i += 4)
        picture.pixels[i] = picture.pixels[i + 3] = static_cast<std::uint8_t>((i * 37) % 251);
    preview.publish(picture);
    EXPECT_TRUE(capture_cue(cue, preview));
    EXPECT_EQ(cue.hash, lower_third::picture_hash(picture));
}

TEST(TimingTexts, TheTotalFollowsThePlayRuleAndMinutesKeepTwoDigits) {
    const struct {
        std::uint32_t in_ms, hold_ms, out_ms;
        std::string_view total;
    } cases[] = {
        {450, 4000, 350, "4.8"},
        {0, 200, 0, "0.2"},
        {0, 50, 0, "0.2"},
        {9000, 130000, 9000, "130.0"},
    };
    for (const auto& c : cases) {
        LowerThird card;
        card.in_ms = c.in_ms;
        card.hold_ms = c.hold_ms;
        card.out_ms = c.out_ms;
        EXPECT_EQ(total_seconds(card), c.total) << c.in_ms << " " << c.hold_ms << " " << c.out_ms;
    }
    // Minutes are padded to two digits; 5 becomes "05".
    EXPECT_EQ(clock_minute(0), "00");
    EXPECT_EQ(clock_minute(5), "05");
    EXPECT_EQ(clock_minute(30), "30");
}

TEST(ChoiceLists, EveryCornerAndMovementOnceInListOrder) {
    const std::vector<std::string_view> corners = {"Top Left", "Top Right", "Bottom Left", "Bottom Right",
                                                   "Center"};
    // Checked first, because the loop indexes the list by the expected entries and would run past
    // a shorter one.
    ASSERT_EQ(corner_list().size(), corners.size());
    for (std::size_t i = 0; i < corners.size(); ++i) {
        EXPECT_EQ(corner_list()[i].label, corners[i]);
        // Goes back from the value to its label, so the list and the lookup cannot drift apart.
        EXPECT_EQ(corner_label(corner_list()[i].anchor), corners[i]);
    }
    const std::vector<std::string_view> movements = {"Slide in from the left",
                                                     "Slide in from the right",
                                                     "Rise from below",
                                                     "Drop from above",
                                                     "Fade",
                                                     "Wipe across"};
    ASSERT_EQ(movement_list().size(), movements.size());
    for (std::size_t i = 0; i < movements.size(); ++i) {
        EXPECT_EQ(movement_list()[i].label, movements[i]);
        EXPECT_EQ(movement_label(movement_list()[i].anim), movements[i]);
    }
}

TEST(CardFontFace, TheInstalledNameOrTheFallbackForNoneAndForAFontThatIsGone) {
    // Fonts are looked up by path and shown by name. With no path, a path not in the list, or an
    // empty list, the caller's own fallback text is returned.
    const std::vector<FontEntry> fonts = {{"inter", "/f/inter.ttf"}, {"noto sans", "/f/noto.ttf"}};
    EXPECT_EQ(font_face(std::string("/f/noto.ttf"), fonts, "(system default)"), "noto sans");
    EXPECT_EQ(font_face(std::nullopt, fonts, "(system default)"), "(system default)");
    EXPECT_EQ(font_face(std::string("/gone.ttf"), fonts, "(same as the top line)"), "(same as the top line)");
    EXPECT_EQ(font_face(std::string("/f/inter.ttf"), {}, "(system default)"), "(system default)");
}

// The editors on their own, on a card the test holds.
class CardEditors : public ::testing::Test {
protected:
    // Draws twice by default. After a click the tests ask for one frame, enough to bring the tree
    // up to date with the change.
    void trigger_frames(int n = 2) {
        for (int i = 0; i < n; ++i)
            h.frame([&](ui::Ui& ui) { trigger_editor(ui, trigger, changed, ocr_error, advanced, preview); });
    }
    void place_frames(int n = 2) {
        for (int i = 0; i < n; ++i)
            h.frame([&](ui::Ui& ui) {
                // Place and style are drawn in one frame, one below the other, so lookups by label
                // or suffix in these tests cover both sections.
                place_section(ui, card.anchor, card.offset_x, card.offset_y, card.anim, changed, advanced);
                style_section(ui, card, fonts, changed);
            });
    }
    std::vector<const ui::TreeNode*> sliders(std::string_view suffix) const {
        std::vector<const ui::TreeNode*> found;
        for (const ui::TreeNode& node : h.tree())
            if (node.info && node.info->role == ui::WidgetRole::Slider && node.info->label == suffix)
                found.push_back(&node);
        return found;
    }
    // Opens the combo showing `face` and picks `entry` from its list.
    void pick(std::string_view face, std::string_view entry) {
        // The face must be the one showing now, so a chain of picks names each earlier choice in
        // turn. A failed ASSERT ends just this helper.
        ASSERT_TRUE(h.click(face)) << face;
        h.frame();
        ASSERT_TRUE(h.click(entry)) << entry;
        h.frame();
    }

    ui::testing::Harness h{{700, 1400}};
    AutoTrigger trigger;
    LowerThird card;
    // The sections raise this flag and these helpers never lower it.
    bool changed = false;
    std::optional<std::string> ocr_error;
    bool advanced = false;
    Latest<RgbaImage> preview;
    std::vector<FontEntry> fonts = {{"inter", "/f/inter.ttf"}};
};

TEST_F(CardEditors, AtTimeShowsThePlainHourAndTwoDigitMinutesAndKeepsItsTimeOnARepick) {
    trigger = auto_trigger::AtTime{14, 5};
    trigger_frames();
    EXPECT_NE(h.find("14", ui::WidgetRole::Slider), nullptr);
    EXPECT_NE(h.find("05", ui::WidgetRole::Slider), nullptr);
    // Picking the kind already in force keeps 14:05 and leaves the flag down; going away and back,
    // as below, starts again from 9:00.
    pick("At a time of day", "At a time of day");
    EXPECT_EQ(trigger, AutoTrigger(auto_trigger::AtTime{14, 5}));
    EXPECT_FALSE(changed);
    pick("At a time of day", "In the sequence");
    pick("In the sequence", "At a time of day");
    EXPECT_EQ(trigger, AutoTrigger(auto_trigger::AtTime{9, 0}));
    EXPECT_TRUE(changed);
    EXPECT_NE(h.find("9", ui::WidgetRole::Slider), nullptr);
    EXPECT_NE(h.find("00", ui::WidgetRole::Slider), nullptr);
}

TEST_F(CardEditors, SwitchingWhatACueLooksForKeepsItsFingerprintAndWords) {
    ScreenCue cue;
    cue.hash = 99;
    cue.text = "Agenda";
    trigger = cue;
    trigger_frames();
    EXPECT_NE(h.find("Forget it", ui::WidgetRole::Button), nullptr);
    pick("The whole picture looks like this", "These words are on screen");
    EXPECT_EQ(std::get<ScreenCue>(trigger).match_on, CueMatch::Text);
    pick("These words are on screen", "The whole picture looks like this");
    // The expected cue is the original with its picture mode spelled out. Comparing it whole shows
    // that the two switches touched nothing but what the cue looks for, so fingerprint 99 and the
    // words are both kept.
    cue.match_on = CueMatch::Picture;
    EXPECT_EQ(trigger, AutoTrigger(cue));
    EXPECT_TRUE(changed);
}

TEST_F(CardEditors, CaptureWithoutAPreviewChangesNothingAndForgetBringsBackTheNotice) {
    trigger = ScreenCue{};
    trigger_frames();
    const std::string nothing =
        "Nothing captured yet, so this will never play. Put the slide on screen, then press Capture.";
    EXPECT_NE(h.find(nothing), nullptr);
    EXPECT_EQ(h.find("Forget it"), nullptr);
    // The button can be pressed without a preview; the press just has no effect, and neither the
    // flag nor the fingerprint changes.
    ASSERT_TRUE(h.click("Capture what is on screen now"));
    trigger_frames(1);
    EXPECT_FALSE(changed);
    EXPECT_EQ(std::get<ScreenCue>(trigger).hash, std::nullopt);

    RgbaImage picture = RgbaImage::make(9, 8);
    // Gives the preview uneven pixels; the remainder by 200 keeps each value within a byte.
    for (std::size_t i = 0; i < picture.pixels.size(); i += 4)
        picture.pixels[i] = picture.pixels[i + 3] = static_cast<std::uint8_t>(i % 200);
    preview.publish(picture);
    ASSERT_TRUE(h.click("Capture what is on screen now"));
    trigger_frames(1);
    EXPECT_TRUE(changed);
    // The stored fingerprint is the same one picture_hash() gives for the published picture, so
    // capture adds no processing of its own.
    EXPECT_EQ(std::get<ScreenCue>(trigger).hash, lower_third::picture_hash(picture));
    EXPECT_NE(h.find("A reference is stored. Put the same slide back on screen and this card will play."),
              nullptr);

    ASSERT_TRUE(h.click("Forget it"));
    trigger_frames(1);
    EXPECT_EQ(std::get<ScreenCue>(trigger).hash, std::nullopt);
    EXPECT_NE(h.find(nothing), nullptr);
}

TEST_F(CardEditors, TheToleranceRowIsGreyedWithoutAdvancedControlsAndBlankWordsAreAnnounced) {
    for (const bool on : {false, true}) {
        advanced = on;
        trigger = ScreenCue{};
        trigger_frames();
        // In picture mode the tolerance is the one slider without a suffix, which is how it is
        // found here.
        const auto tolerance = sliders("");
        ASSERT_EQ(tolerance.size(), 1u);
        EXPECT_EQ(tolerance[0]->info->enabled, on);
        // The value 6 is expected in both rounds: greying the row does not hide or change what is
        // stored.
        EXPECT_EQ(tolerance[0]->info->number, 6.0);
    }
    ScreenCue words;
    words.match_on = CueMatch::Text;
    // Blanks count as no words, so the notice must appear although the text is not empty.
    words.text = "   ";
    trigger = words;
    ocr_error = "The recogniser is not installed.";
    trigger_frames();
    EXPECT_NE(h.find("Type the words to watch for, or this will never play."), nullptr);
    EXPECT_NE(h.find("The recogniser is not installed."), nullptr);
    // The tolerance belongs to comparing pictures, so its row is gone once the cue looks for
    // words.
    EXPECT_TRUE(sliders("").empty());
}

TEST_F(CardEditors, TheTimingSectionShowsTheTotal) {
    h.frame([&](ui::Ui& ui) { timing_section(ui, card, changed); });
    // Without an argument the harness draws the same section again.
    h.frame();
    EXPECT_NE(h.find("On screen for 4.8 s in total."), nullptr);
    EXPECT_EQ(sliders(" ms").size(), 3u);
    EXPECT_FALSE(changed);
}

TEST_F(CardEditors, ANewCardShowsItsPlaceAndStyle) {
    // A nudge set while the advanced controls are off, to show that the greyed field displays it
    // and does not fall back to zero.
    card.offset_x = 0.25f;
    place_frames();
    for (const std::string_view text :
         {"Bottom Left", "Slide in from the left", "(system default)", "(same as the top line)",
          "Top line colour", "Second line colour", "Panel colour", "Stripe colour"})
        EXPECT_NE(h.find(text), nullptr) << text;
    const auto pixels = sliders(" px");
    // The order is the drawing order, so a new pixel field placed among these shifts the indices
    // below.
    ASSERT_EQ(pixels.size(), 3u);
    EXPECT_EQ(pixels[0]->info->number, 38.0);
    EXPECT_EQ(pixels[1]->info->number, 22.0);
    EXPECT_EQ(pixels[2]->info->number, 18.0);
    // Nudges and opacity: the nudges greyed without advanced controls, the
    // stored nudge still shown.
    const auto plain = sliders("");
    ASSERT_EQ(plain.size(), 3u);
    EXPECT_FALSE(plain[0]->info->enabled);
    // The card keeps floats and the slider reports a double, and 0.82 has no exact float, so
    // values are compared with a small margin.
    EXPECT_NEAR(*plain[0]->info->number, 0.25, 1e-6);
    EXPECT_FALSE(plain[1]->info->enabled);
    EXPECT_NEAR(*plain[2]->info->number, 0.82, 1e-6);
    EXPECT_TRUE(plain[2]->info->enabled);
    EXPECT_FALSE(changed);
}

TEST_F(CardEditors, TheStripeSwitchHidesItsColourAndKeepsIt) {
    // An unusual colour, so that a reset to the default would be noticed at the end.
    card.accent_colour = Rgb{1, 2, 3};
    place_frames();
    ASSERT_TRUE(h.click("Coloured stripe down the edge"));
    place_frames(1);
    EXPECT_TRUE(changed);
    // The switch changes `accent` and nothing else. The colour row goes away with it, but the
    // stored colour stays and returns with the next click.
    EXPECT_FALSE(card.accent);
    place_frames(1);
    EXPECT_EQ(h.find("Stripe colour"), nullptr);
    ASSERT_TRUE(h.click("Coloured stripe down the edge"));
    place_frames(2);
    EXPECT_NE(h.find("Stripe colour"), nullptr);
    EXPECT_EQ(card.accent_colour, (Rgb{1, 2, 3}));
}

TEST_F(CardEditors, PickingTheCornerMovementOrFontAlreadyChosenStillCounts) {
    const struct {
        std::string_view face, entry;
    } cases[] = {
        {"Bottom Left", "Bottom Left"},
        {"Slide in from the left", "Slide in from the left"},
        {"(same as the top line)", "(same as the top line)"},
    };
    for (const auto& c : cases) {
        // Cleared for each case, since the sections only raise it. Unlike the trigger kind, these
        // lists report a change even when the same entry is picked again.
        changed = false;
        place_frames();
        pick(c.face, c.entry);
        EXPECT_TRUE(changed) << c.face;
        // The flag goes up, yet the card as a whole still equals a default one.
        EXPECT_EQ(card, LowerThird{}) << c.face;
    }
    changed = false;
    pick("Bottom Left", "Top Right");
    EXPECT_EQ(card.anchor, Anchor::TopRight);
    pick("(same as the top line)", "inter");
    // The list shows the font's name, but the card stores its path.
    EXPECT_EQ(card.subtitle_font_path, std::optional<std::string>("/f/inter.ttf"));
    EXPECT_TRUE(changed);
}

} // namespace lower_thirds_tab_tests
} // namespace zevo::lower_thirds_tab
