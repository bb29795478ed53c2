// The music block through headless frames: which rows show when, what each
// row writes into the record and reports, the device list's entries and the
// separate popups of two blocks; and the fade sliders' conversion to whole
// milliseconds.
#include "zevo-app/media/music.hpp"
#include "zevo-app/ui/popup.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/music_row.hpp"
#include "zevo-app/ui2/row_markers.hpp"
#include "zevo-app/ui5/markers.hpp"
#include "zevo-core/overlay/settings.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace zevo::ui2_widgets {
namespace music_row_tests {

using ui::Key;
using ui::Rect;
using ui::TreeNode;
using ui::WidgetRole;
using ui::testing::Harness;

// ---- The fade conversion ----------------------------------------------------

TEST(Ui2FadeMsFromSlider, RoundsTowardZeroAndClampsToTheRange) {
    // 4294967295 has no exact float; the nearest is 4294967296, already one too large. The limit
    // must therefore be applied before the conversion, as converting a float out of range is
    // undefined.
    constexpr std::uint32_t largest = std::numeric_limits<std::uint32_t>::max();
    struct Case {
        float value;
        std::uint32_t expected;
    };
    // Fractions are cut, not rounded, so 1500.9 gives 1500. Anything below zero gives 0, and so
    // does NaN, which fails every ordinary comparison and needs care of its own. Near the top,
    // floats lie 256 apart, so 4294967040 is the last that fits.
    for (const Case& c : {
             Case{0.0f, 0},
             Case{1500.0f, 1500},
             Case{1500.9f, 1500},
             Case{0.99f, 0},
             Case{10000.0f, 10000},
             Case{-0.5f, 0},
             Case{-3000.0f, 0},
             Case{4294967040.0f, 4294967040u}, // the largest float below the limit
             Case{4294967296.0f, largest},
             Case{1e30f, largest},
             Case{std::numeric_limits<float>::infinity(), largest},
             Case{-std::numeric_limits<float>::infinity(), 0},
             Case{std::numeric_limits<float>::quiet_NaN(), 0},
         }) {
        EXPECT_EQ(fade_ms_from_slider(c.value), c.expected) << c.value;
    }
}

// ---- The block on headless frames -------------------------------------------

// One block per salt, side by side, 380 wide from x = 20 and x = 420, each
// over its own record; what each returned in the last frame.
struct Blocks {
    Harness h{{840, 1000}};
    // The salt keeps the two blocks' widgets apart. Both draw the same rows, and with one shared
    // salt their drop-downs could not hold separate popups.
    std::array<const char*, 2> salts{"blank_music", "cd_music"};
    std::array<MusicSettings, 2> music{};
    // The second value marks a device that routes to calls, which adds a note to its entry in the
    // list.
    std::vector<OutputDevice> devices{{"Speakers", false}, {"Cable Input", true}};
    std::size_t count = 1;
    bool show_fades = true;
    // Overwritten on each frame, so a report has to be read before the next draw.
    std::array<MusicRowResult, 2> results{};

    // A block that is switched off shows a single row, so most tests need it on from the start.
    Blocks() {
        music[0].enabled = true;
        music[1].enabled = true;
    }
    void draw() {
        h.frame([this](ui::Ui& ui) {
            for (std::size_t i = 0; i < count; ++i) {
                // Each block starts its rows at 0 again; otherwise the second block's first row
                // would count on from the first block's last.
                const ui5::MarkerScope<std::uint32_t> counter(ROW_COUNTER, 0);
                const Rect column =
                    Rect::from_min_size({20 + 400.0f * static_cast<float>(i), 20}, {380, 960});
                ui.child_at(column, ui::Layout::top_down(), [&](ui::Ui& body) {
                    // The block edits its record in place and the result merely says that
                    // something changed.
                    results[i] = music_row(body, salts[i], music[i], devices, show_fades);
                });
            }
        });
    }
    // Two frames: geometry is measured from the second frame of a process.
    void settle() {
        draw();
        draw();
    }
    // The results and the tree are the release frame's.
    void click(const TreeNode* node) {
        ASSERT_NE(node, nullptr);
        // The click draws frames itself, so the node passed in is spent afterwards and must be
        // looked up again.
        h.click_at(node->rect.center());
    }
    // The nodes keep the order of the tree, which follows the order of drawing. Tests rely on it
    // when they take the first check box or the second slider.
    std::vector<const TreeNode*> of_role(WidgetRole role) const {
        std::vector<const TreeNode*> found;
        for (const TreeNode& n : h.tree())
            if (n.info && n.info->role == role)
                found.push_back(&n);
        return found;
    }
    // A node of this label drawn in block `i`'s column.
    const TreeNode* in_block(std::size_t i, std::string_view label) const {
        // Columns start 400 apart, so block 0 takes x from 20 up to but not including 420, and
        // block 1 from 420 to 820. An open list belongs to the block it hangs under.
        const float left = 20 + 400.0f * static_cast<float>(i);
        for (const TreeNode& n : h.tree())
            if (n.info && n.info->label == label && n.rect.min.x >= left && n.rect.min.x < left + 400)
                return &n;
        return nullptr;
    }
    // A row's label is painted with its hint in one text.
    bool shows(std::string_view text) const {
        for (const TreeNode& n : h.tree())
            if (n.info && n.info->label.find(text) != std::string::npos)
                return true;
        return false;
    }
    // Keeps the list's entries and leaves out buttons such as "Choose…" and "Clear". "Old" is
    // included so that a stored device wrongly added to the list would show up.
    std::vector<std::string> menu_entries() const {
        std::vector<std::string> labels;
        for (const TreeNode* n : of_role(WidgetRole::Button))
            if (n->info->label == "(system default)" || n->info->label.starts_with("Speakers") ||
                n->info->label.starts_with("Cable") || n->info->label.starts_with("Old"))
                labels.push_back(n->info->label);
        return labels;
    }
};

// All of these show for an enabled block with fades and no file. The last two appear only because
// no file is set.
constexpr std::array<const char*, 8> later_rows{
    "Music file", "Plays out of",         "Volume",         "Fade in",
    "Fade out",   "Repeat until stopped", "No file chosen", "MP3, WAV, FLAC or OGG"};

TEST(Ui2MusicRow, OffShowsOnlyTheSwitchAndSwitchingOnShowsTheRestInThatFrame) {
    Blocks b;
    b.music[0].enabled = false;
    b.settle();
    EXPECT_TRUE(b.shows("Play music"));
    for (const char* row : later_rows)
        EXPECT_FALSE(b.shows(row)) << row;
    ASSERT_EQ(b.of_role(WidgetRole::CheckBox).size(), 1u);

    b.click(b.of_role(WidgetRole::CheckBox).front());
    EXPECT_TRUE(b.music[0].enabled);
    EXPECT_TRUE(b.results[0].changed);
    // No further frame is drawn here: the switch must write the record before the block decides
    // which other rows to draw.
    for (const char* row : later_rows)
        EXPECT_TRUE(b.shows(row)) << row << " in the frame of the switch";
    EXPECT_FALSE(b.shows("Forget the file")) << "no file yet";

    // Switching off again keeps the other fields as they were.
    b.music[0].volume = 0.3f;
    b.draw();
    // The Repeat check box is in the tree by now as well. The first one is still the block's own
    // switch, as it is drawn at the top.
    b.click(b.of_role(WidgetRole::CheckBox).front());
    EXPECT_FALSE(b.music[0].enabled);
    EXPECT_TRUE(b.results[0].changed);
    // The rows are checked as gone only after one more frame, then the volume is read to show that
    // hiding it did not reset it.
    b.draw();
    EXPECT_FALSE(b.shows("Volume"));
    EXPECT_FLOAT_EQ(b.music[0].volume, 0.3f);
}

TEST(Ui2MusicRow, ChooseAsksForAFileInItsFrameOnlyAndChangesNothing) {
    Blocks b;
    b.settle();
    // A copy of the whole record, so a change to any of its fields would be noticed. Choosing the
    // file is left to the caller.
    const MusicSettings before = b.music[0];
    b.click(b.h.find("Choose…", WidgetRole::Button));
    EXPECT_TRUE(b.results[0].choose_file);
    EXPECT_FALSE(b.results[0].changed);
    EXPECT_EQ(b.music[0], before);
    // The request lasts one frame; if it stayed set, the caller would open its file dialog again
    // and again.
    b.draw();
    EXPECT_FALSE(b.results[0].choose_file) << "the next frame";
}

TEST(Ui2MusicRow, ClearForgetsTheFileAndHidesItsRowFromTheNextFrame) {
    Blocks b;
    b.music[0].path = "/home/me/Music/intro theme.mp3";
    b.settle();
    // Only the last part of the path is shown, not the folders before it.
    EXPECT_TRUE(b.shows("intro theme.mp3"));
    EXPECT_FALSE(b.shows("MP3, WAV, FLAC or OGG")) << "no note while a file is set";
    EXPECT_TRUE(b.shows("Forget the file"));

    b.click(b.h.find("Clear", WidgetRole::Button));
    EXPECT_FALSE(b.music[0].path.has_value());
    EXPECT_TRUE(b.results[0].changed);
    EXPECT_TRUE(b.music[0].enabled);
    // The row to forget the file was laid out in the frame of the click, so its absence is checked
    // in the next.
    b.draw();
    EXPECT_FALSE(b.shows("Forget the file"));
    EXPECT_FALSE(b.shows("Clear"));
    EXPECT_TRUE(b.shows("No file chosen"));
    EXPECT_TRUE(b.shows("MP3, WAV, FLAC or OGG"));
}

TEST(Ui2MusicRow, APathWithoutAFileNameStillOffersClear) {
    Blocks b;
    // The root has no file name, so the text falls back to "No file chosen". The path is still
    // set, though, and the choice of rows goes by that: no format note, and Clear stays as the way
    // out.
    b.music[0].path = "/";
    b.settle();
    EXPECT_TRUE(b.shows("No file chosen"));
    EXPECT_FALSE(b.shows("MP3, WAV, FLAC or OGG"));
    EXPECT_NE(b.h.find("Clear", WidgetRole::Button), nullptr);
}

TEST(Ui2MusicRow, TheVolumeShowsAsPercentAndStoresTheTypedPercentAsAFraction) {
    Blocks b;
    b.music[0].volume = 0.25f;
    b.settle();
    const std::vector<const TreeNode*> sliders = b.of_role(WidgetRole::Slider);
    ASSERT_EQ(sliders.size(), 3u) << "volume and the two fades";
    EXPECT_EQ(sliders[0]->info->label, "Volume") << "named by its row";
    // The record holds 0.25 and the slider works on 25; the factor of 100 is applied on the way in
    // and undone on the way out.
    EXPECT_EQ(sliders[0]->info->number, 25.0);

    // The value box is the first text field of the block.
    const std::vector<const TreeNode*> fields = b.of_role(WidgetRole::TextField);
    ASSERT_FALSE(fields.empty());
    b.h.click_at(fields.front()->rect.center());
    b.draw();
    // Selects the old text so that the typing replaces it; without this the 40 would be added to
    // the digits already there.
    b.h.tap(Key::A, {.ctrl = true});
    b.draw();
    b.h.type("40");
    b.draw();
    // Stored while the field is still being edited, with no Enter or loss of focus needed.
    EXPECT_FLOAT_EQ(b.music[0].volume, 0.4f);
    EXPECT_TRUE(b.results[0].changed);
    b.draw();
    EXPECT_EQ(b.of_role(WidgetRole::Slider)[0]->info->number, 40.0);
}

TEST(Ui2MusicRow, FadesAreTypedAsWholeMillisecondsAndHiddenWhenNotAsked) {
    Blocks b;
    b.settle();
    std::vector<const TreeNode*> sliders = b.of_role(WidgetRole::Slider);
    ASSERT_EQ(sliders.size(), 3u);
    EXPECT_EQ(sliders[1]->info->label, "Fade in") << "named by its row";
    EXPECT_EQ(sliders[2]->info->label, "Fade out");
    EXPECT_EQ(sliders[1]->info->number, 1500.0);
    EXPECT_EQ(sliders[2]->info->number, 1500.0);

    const std::vector<const TreeNode*> fields = b.of_role(WidgetRole::TextField);
    // One box per slider in the order of the rows: volume at 0, fade in at 1, fade out at 2.
    ASSERT_EQ(fields.size(), 3u);
    b.h.click_at(fields[1]->rect.center());
    b.draw();
    b.h.tap(Key::A, {.ctrl = true});
    b.draw();
    b.h.type("2500.7");
    b.draw();
    // 2500.7 is cut to 2500, and fade out keeps its default of 1500, so the two boxes do not share
    // a value.
    EXPECT_EQ(b.music[0].fade_in_ms, 2500u);
    EXPECT_EQ(b.music[0].fade_out_ms, 1500u);
    EXPECT_TRUE(b.results[0].changed);
    // Ends the editing before the row goes away. The typed value stays, as the check at the end
    // shows.
    b.h.tap(Key::Escape);
    b.draw();

    b.show_fades = false;
    // An unusual value set while the row is hidden: if the block still wrote its fades back, 123
    // would not survive the frames that follow.
    b.music[0].fade_out_ms = 123;
    b.settle();
    EXPECT_FALSE(b.shows("Fade in"));
    EXPECT_FALSE(b.shows("Fade out"));
    EXPECT_EQ(b.of_role(WidgetRole::Slider).size(), 1u);
    EXPECT_TRUE(b.shows("Repeat until stopped"));
    EXPECT_EQ(b.music[0].fade_in_ms, 2500u);
    EXPECT_EQ(b.music[0].fade_out_ms, 123u);
}

TEST(Ui2MusicRow, RepeatFlipsTheLoopAndReportsAChange) {
    Blocks b;
    b.settle();
    ASSERT_EQ(b.of_role(WidgetRole::CheckBox).size(), 2u);
    // The block's switch comes first and Repeat last. A new record has the loop on, so one click
    // turns it off.
    b.click(b.of_role(WidgetRole::CheckBox).back());
    EXPECT_FALSE(b.music[0].loop_music);
    EXPECT_TRUE(b.results[0].changed);
}

TEST(Ui2MusicRow, TheDeviceListNamesCallDevicesAndStoresThePick) {
    Blocks b;
    // A device can be unplugged and come back, so the stored name is kept and shown even when the
    // list lacks it.
    b.music[0].device = "Old Headset"; // no longer in the list
    b.settle();
    const TreeNode* opener = b.h.find("Old Headset", WidgetRole::ComboBox);
    ASSERT_NE(opener, nullptr) << "a stored device is shown as stored";
    b.click(opener);
    // The list is drawn from the frame after the opening click.
    b.draw();
    EXPECT_EQ(b.menu_entries(),
              (std::vector<std::string>{"(system default)", "Speakers", "Cable Input   (routes to calls)"}))
        << "the current device is not marked or added";

    b.click(b.h.find("Cable Input   (routes to calls)", WidgetRole::Button));
    // The note is for display only. Stored along with the name, it would match no device later.
    EXPECT_EQ(b.music[0].device, std::optional<std::string>("Cable Input")) << "the name without the note";
    EXPECT_TRUE(b.results[0].changed);
    EXPECT_FALSE(ui::any_popup_open(b.h.ctx())) << "a pick closes the list";
    b.draw();
    // The ComboBox role picks out the drop-down itself, whose text has no note.
    EXPECT_NE(b.h.find("Cable Input", WidgetRole::ComboBox), nullptr);

    b.click(b.h.find("Cable Input", WidgetRole::ComboBox));
    b.draw();
    b.click(b.h.find("(system default)", WidgetRole::Button));
    // The system default is stored as no name at all, not as the text of its entry.
    EXPECT_FALSE(b.music[0].device.has_value());
    EXPECT_TRUE(b.results[0].changed);
    b.draw();
    EXPECT_NE(b.h.find("(system default)", WidgetRole::ComboBox), nullptr);
}

TEST(Ui2MusicRow, AClickOnTheOpenDropDownClosesItsList) {
    Blocks b;
    // Without devices the list still opens, with the system default as its single entry.
    b.devices.clear();
    b.settle();
    const TreeNode* opener = b.h.find("(system default)", WidgetRole::ComboBox);
    b.click(opener);
    b.draw();
    EXPECT_EQ(b.menu_entries(), std::vector<std::string>{"(system default)"}) << "an empty device list";
    // The same text now belongs to the drop-down and to the open list's entry; the role makes sure
    // that the drop-down is the one clicked.
    b.click(b.h.find("(system default)", WidgetRole::ComboBox));
    b.draw();
    EXPECT_FALSE(ui::any_popup_open(b.h.ctx()));
    // Closing without a pick must not report, or the caller would save settings that did not
    // change.
    EXPECT_FALSE(b.results[0].changed);
}

TEST(Ui2MusicRow, TwoSaltsHaveTheirOwnDeviceLists) {
    Blocks b;
    b.count = 2;
    b.settle();
    // While a block's list is closed, this text appears in it just once, on the drop-down. That
    // holds for the second block too when it is opened below.
    b.click(b.in_block(0, "(system default)"));
    b.draw();
    const TreeNode* first_list = b.in_block(0, "Speakers");
    ASSERT_NE(first_list, nullptr) << "the first block's list hangs under its drop-down";
    EXPECT_EQ(b.in_block(1, "Speakers"), nullptr);

    // Opening the second block's list closes the first's.
    b.click(b.in_block(1, "(system default)"));
    b.draw();
    // One click both closes the first list and opens the second, so the user need not click twice
    // to move between blocks.
    EXPECT_EQ(b.in_block(0, "Speakers"), nullptr);
    ASSERT_NE(b.in_block(1, "Speakers"), nullptr);
    b.click(b.in_block(1, "Speakers"));
    EXPECT_EQ(b.music[1].device, std::optional<std::string>("Speakers"));
    EXPECT_TRUE(b.results[1].changed);
    // The pick lands in the record of the block whose list was open; the other block neither
    // stores nor reports anything.
    EXPECT_FALSE(b.music[0].device.has_value());
    EXPECT_FALSE(b.results[0].changed);
}

} // namespace music_row_tests
} // namespace zevo::ui2_widgets
