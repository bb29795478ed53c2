// The Break page: the length rules and the background choices on their
// own, then the section and the two cards on an App and the harness with
// scripted file pickers, a fake device list and a count of the settings
// file's writes.
#include "zevo-app/settings/settings_pages/break.hpp"
#include "zevo-app/settings/settings_window.hpp"
#include "zevo-app/settings/tests/settings_page_fixture.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/tests/app_fixture.hpp"
#include "zevo-app/compositor/publisher.hpp"
#include "zevo-app/media/music.hpp"
#include "zevo-app/ui/popup.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-core/config/app_config.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <fstream>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace zevo::settings {
namespace break_page_tests {

using namespace settings_pages;

TEST(BreakLength, ThePresetAndTheStepperFieldsOfALength) {
    struct Case {
        std::uint32_t length;
        std::optional<std::size_t> preset;
        double minutes;
        double seconds;
    };
    for (const Case& c :
         {Case{300, 1, 5, 0}, Case{450, std::nullopt, 7, 30}, Case{0, std::nullopt, 0, 0}, Case{120, 0, 2, 0},
          Case{900, 3, 15, 0}, Case{35999, std::nullopt, 599, 59}, Case{40000, std::nullopt, 599, 40}}) {
        EXPECT_EQ(break_preset_of(c.length), c.preset) << c.length;
        const LengthFields shown = length_fields(c.length);
        EXPECT_EQ(shown.minutes, c.minutes) << c.length;
        EXPECT_EQ(shown.seconds, c.seconds) << c.length;
    }
    EXPECT_EQ(break_preset_labels(), (std::vector<std::string>{"2 min", "5 min", "10 min", "15 min"}));
}

TEST(BreakLength, AStepperEditStoresWholeMinutesAndSeconds) {
    constexpr std::uint32_t most = std::numeric_limits<std::uint32_t>::max();
    struct Case {
        std::uint32_t length;
        bool minutes; // which stepper changed
        double value;
        std::uint32_t stored;
    };
    for (const Case& c : {
             Case{450, true, 10, 630}, Case{450, false, 5, 425},
             Case{30, false, 0, 0},                                // 0 and 0 is a length of 0
             Case{40000, false, 10, 666 * 60 + 10},                // the hours the stepper cannot show stay
             Case{40000, true, 598, 598 * 60 + 40},                // a minutes edit stores what it shows
             Case{450, true, 3.9, 210},                            // cut to whole numbers
             Case{450, false, 12.7, 432}, Case{450, true, -2, 30}, // never below 0
             Case{450, false, std::nan(""), 420},
             Case{450, true, 1e12, 599 * 60 + 30}, // no more than the stepper's range
             Case{most, false, 59, most},          // no wrap past the largest length
         }) {
        const std::uint32_t got =
            c.minutes ? length_after_minutes(c.length, c.value) : length_after_seconds(c.length, c.value);
        EXPECT_EQ(got, c.stored) << c.length << (c.minutes ? " min " : " s ") << c.value;
    }
}

TEST(BreakBackgrounds, SameAsBlankAndTheModesKeepThePictureAndTheColour) {
    CountdownBehaviour countdown;
    countdown.backdrop = {BlankMode::Image, Rgb{1, 2, 3}, "/pics/back.png"};
    const Backdrop own = countdown.backdrop;
    EXPECT_EQ(countdown_background(countdown), 2);
    set_countdown_background(countdown, 0);
    EXPECT_TRUE(countdown.use_blank_backdrop);
    EXPECT_EQ(countdown.backdrop, own) << "Same as Blank leaves the countdown's own backdrop alone";
    EXPECT_EQ(countdown_background(countdown), 0);
    EXPECT_EQ(break_more_summary(countdown), "Same as Blank · mic muted");
    set_countdown_background(countdown, 1);
    EXPECT_FALSE(countdown.use_blank_backdrop);
    EXPECT_EQ(countdown.backdrop.mode, BlankMode::Color);
    EXPECT_EQ(countdown.backdrop.image_path, own.image_path);
    countdown.mute_mic = false;
    EXPECT_EQ(break_more_summary(countdown), "Colour · mic open");
    set_countdown_background(countdown, 2);
    EXPECT_EQ(countdown.backdrop, own);

    BlankSettings blank;
    blank.color = Rgb{9, 9, 9};
    blank.image_path = "/pics/away.png";
    set_blank_background(blank, 1);
    EXPECT_EQ(blank.mode, BlankMode::Image);
    EXPECT_EQ(blank_summary(blank, true), "Image · mic muted");
    set_blank_background(blank, 0);
    EXPECT_EQ(blank_background(blank), 0);
    EXPECT_EQ(blank.image_path, "/pics/away.png");
    EXPECT_EQ(blank.color, (Rgb{9, 9, 9}));
    EXPECT_EQ(blank_summary(blank, false), "Colour · mic open");
}

class BreakPage : public testing::SettingsPageFixture {
protected:
    BreakPage() : SettingsPageFixture({1280, 1400}) {}

    // The Break page open, the pickers answering from `answers` in turn
    // (none: cancelled) and noting the filter each was asked with.
    void open() {
        AppParts parts = fake_parts();
        parts.file_dialog = [this](const platform::FileDialogRequest& request) -> platform::FileDialogAnswer {
            filters.push_back(request.filter.name);
            if (answers.empty())
                return std::optional<std::string>{};
            std::optional<std::string> answer = answers.front();
            answers.pop_front();
            return answer;
        };
        parts.list_output_devices = [this] { return devices; };
        start(std::move(parts));
        app->panels().settings_page = SettingsPage::Break;
        app->panels().settings_open = true;
        frames(3);
        saves->take();
    }

    // Scrolls the page until the widget is in view, then clicks it.
    void click(std::string_view label, std::optional<ui::WidgetRole> role = std::nullopt) {
        const ui::TreeNode* node = reveal(label, role);
        ASSERT_NE(node, nullptr) << label;
        h.click_at(node->rect.center());
        frames(2);
    }
    const ui::TreeNode* reveal(std::string_view label, std::optional<ui::WidgetRole> role) {
        // Down to the page's end, then back up to its top.
        for (float lines : {-2.0f, 2.0f}) {
            for (int tries = 0; tries < 25; ++tries) {
                const ui::TreeNode* node = h.find(label, role);
                if (node != nullptr && node->rect.min.y >= view_top && node->rect.max.y <= view_bottom)
                    return node;
                h.move_to({760, 700});
                h.scroll({0, lines});
                frames(3);
            }
        }
        return nullptr;
    }
    // Somewhere on the page (scrolled into view), or in view right now.
    bool shown(std::string_view label, std::optional<ui::WidgetRole> role = std::nullopt) {
        return reveal(label, role) != nullptr;
    }
    bool in_view(std::string_view label, std::optional<ui::WidgetRole> role = std::nullopt) const {
        return h.find(label, role) != nullptr;
    }
    // A file that exists, so the picker's answer names a real file.
    std::string file(std::string_view name) {
        const std::filesystem::path path = dir.file(std::string(name));
        std::ofstream(path) << "x";
        return path.string();
    }
    // The label of a "Colour" row (left of the segments, which say it too).
    bool colour_row_in_view() const {
        return std::any_of(h.tree().begin(), h.tree().end(), [](const ui::TreeNode& n) {
            return n.info && n.info->role == ui::WidgetRole::Text && n.info->label == "Colour" &&
                   n.rect.min.x < 600;
        });
    }

    // The settings window's page between its header and its footer.
    static constexpr float view_top = 440;
    static constexpr float view_bottom = 1010;
    std::deque<std::optional<std::string>> answers;
    std::vector<std::string> filters;
    std::vector<OutputDevice> devices{{"Speakers", false}, {"CABLE Input", true}};
};

TEST_F(BreakPage, ABlankPictureIsChosenStoredAndPublishedWithOneWriteAndACancelChangesNothing) {
    config.profiles[0].blank.mode = BlankMode::Image;
    open();
    click("Blank screen", ui::WidgetRole::Button);
    EXPECT_TRUE(shown("No image chosen"));
    EXPECT_TRUE(shown("Falls back to the colour"));

    answers = {std::nullopt};
    click("Choose…", ui::WidgetRole::Button);
    EXPECT_EQ(filters, std::vector<std::string>{"Images"});
    EXPECT_EQ(scene().blank.image_path, std::nullopt);
    EXPECT_EQ(saves->take(), 0) << "a cancel raises no change";

    const std::string away = file("away.png");
    answers = {away};
    click("Choose…", ui::WidgetRole::Button);
    EXPECT_EQ(scene().blank.image_path, away);
    EXPECT_EQ(published().blank.image_path, away) << "the output has it in the same frame";
    EXPECT_EQ(on_disk().profiles[0].blank.image_path, away);
    EXPECT_EQ(scene().blank.mode, BlankMode::Image);
    EXPECT_EQ(saves->take(), 1);
    EXPECT_TRUE(shown("away.png"));

    click("Colour", ui::WidgetRole::RadioButton);
    EXPECT_EQ(scene().blank.mode, BlankMode::Color);
    EXPECT_TRUE(in_view("Colour", ui::WidgetRole::RadioButton));
    EXPECT_FALSE(in_view("away.png")) << "the picture row goes with Image";
    EXPECT_EQ(scene().blank.image_path, away) << "but the picture stays stored";
    EXPECT_EQ(saves->take(), 1);
    click("Colour", ui::WidgetRole::RadioButton);
    EXPECT_EQ(saves->take(), 0) << "the segment already shown changes nothing";
    click("Image", ui::WidgetRole::RadioButton);
    EXPECT_TRUE(shown("away.png"));
}

TEST_F(BreakPage, SameAsBlankHidesTheCountdownsOwnRowsAndKeepsThemForLater) {
    config.profiles[0].countdown.backdrop = {BlankMode::Image, Rgb{1, 2, 3}, "/pics/back.png"};
    open();
    EXPECT_TRUE(shown("Image · mic muted"));
    click("More break options", ui::WidgetRole::Button);
    const std::string_view mute = "Mute the microphone while counting";
    ASSERT_TRUE(shown(mute, ui::WidgetRole::CheckBox));
    EXPECT_TRUE(in_view("back.png"));
    EXPECT_TRUE(colour_row_in_view());

    click("Same as Blank", ui::WidgetRole::RadioButton);
    EXPECT_TRUE(published().countdown.use_blank_backdrop);
    EXPECT_EQ(published().countdown.backdrop.image_path, "/pics/back.png");
    EXPECT_EQ(saves->take(), 1);
    ASSERT_TRUE(shown(mute, ui::WidgetRole::CheckBox));
    EXPECT_TRUE(in_view("Same as Blank", ui::WidgetRole::RadioButton));
    EXPECT_FALSE(in_view("back.png"));
    EXPECT_FALSE(colour_row_in_view()) << "neither the picture nor the colour of the countdown's own";
    EXPECT_TRUE(shown("Same as Blank · mic muted")) << "the summary follows the card";

    click("Colour", ui::WidgetRole::RadioButton);
    EXPECT_EQ(scene().countdown.backdrop.mode, BlankMode::Color);
    EXPECT_EQ(scene().countdown.backdrop.image_path, "/pics/back.png");
    EXPECT_EQ(scene().countdown.backdrop.color, (Rgb{1, 2, 3}));
}

TEST_F(BreakPage, TheLengthChipsAndAnySwitchPublishOnceAndWorkOnDefaultWithoutScenes) {
    config.profiles.clear();
    open();
    click("5 min", ui::WidgetRole::RadioButton);
    EXPECT_EQ(saves->take(), 1) << "the highlighted chip still counts";
    ASSERT_EQ(on_disk().profiles.size(), 1u);
    EXPECT_EQ(on_disk().profiles[0].name, "Default");
    click("10 min", ui::WidgetRole::RadioButton);
    EXPECT_EQ(published().countdown.duration_secs, 600u);
    EXPECT_EQ(saves->take(), 1);

    // The steppers' up chevrons, each named with its unit: 10:00 → 10:01 → 11:01.
    std::vector<ui::Vec2> ups;
    for (const char* name : {"min: More", "s: More"})
        if (const ui::TreeNode* n = h.find(name, ui::WidgetRole::Button))
            ups.push_back(n->rect.center());
    ASSERT_EQ(ups.size(), 2u);
    h.click_at(ups[1]);
    frames(2);
    EXPECT_EQ(published().countdown.duration_secs, 601u);
    h.click_at(ups[0]);
    frames(2);
    EXPECT_EQ(published().countdown.duration_secs, 661u);
    EXPECT_EQ(saves->take(), 2);

    click("Blank screen", ui::WidgetRole::Button);
    click("Mute microphone when blanking");
    EXPECT_TRUE(published().mute_with_blank);
    EXPECT_TRUE(on_disk().profiles[0].mute_with_blank);
    EXPECT_EQ(saves->take(), 1);
    EXPECT_FALSE(app->can_undo()) << "the Break page pushes no undo step";
}

TEST_F(BreakPage, TheMusicRowsListTheAppsDevicesInPopupsOfTheirOwn) {
    config.profiles[0].countdown.music.enabled = true;
    config.profiles[0].blank.music.enabled = true;
    config.profiles[0].blank.music.device = "Old Headset";
    open();
    click("More break options", ui::WidgetRole::Button);
    click("Blank screen", ui::WidgetRole::Button);
    const std::string_view fade_in = "Fade in\nHow long the music takes to come up to volume";
    ASSERT_TRUE(shown("Repeat until stopped", ui::WidgetRole::CheckBox));
    EXPECT_TRUE(in_view("Play music", ui::WidgetRole::CheckBox));
    EXPECT_FALSE(in_view(fade_in)) << "fades only with the advanced controls";

    click("(system default)", ui::WidgetRole::ComboBox);
    EXPECT_TRUE(shown("CABLE Input   (routes to calls)", ui::WidgetRole::Button));
    click("Speakers", ui::WidgetRole::Button);
    EXPECT_EQ(scene().countdown.music.device, "Speakers");
    EXPECT_EQ(scene().blank.music.device, "Old Headset") << "the other row keeps its own";
    EXPECT_EQ(saves->take(), 1);

    devices = {{"USB Headset", false}};
    const std::string status = app->status();
    click("Refresh", ui::WidgetRole::Button);
    ASSERT_EQ(app->output_devices().size(), 1u);
    EXPECT_EQ(app->output_devices()[0].name, "USB Headset");
    EXPECT_EQ(saves->take(), 0) << "a refresh saves nothing";
    EXPECT_EQ(app->status(), status) << "and tells nothing";

    // A list read again while a popup is open shows from the next frame,
    // and the vanished device stays on its button.
    click("Old Headset", ui::WidgetRole::ComboBox);
    EXPECT_TRUE(in_view("USB Headset", ui::WidgetRole::Button));
    devices = {{"CABLE Input", true}};
    app->refresh_output_devices();
    frame();
    EXPECT_TRUE(in_view("CABLE Input   (routes to calls)", ui::WidgetRole::Button));
    EXPECT_FALSE(in_view("USB Headset", ui::WidgetRole::Button));
    EXPECT_TRUE(in_view("Old Headset", ui::WidgetRole::ComboBox));
    EXPECT_EQ(scene().blank.music.device, "Old Headset");
    ui::close_popup(h.ctx());

    app->config_mut().advanced = true;
    frames(2);
    EXPECT_TRUE(shown(fade_in));
}

TEST_F(BreakPage, ChosenMusicGoesToTheRowThatAskedForIt) {
    config.profiles[0].countdown.music.enabled = true;
    open();
    click("More break options", ui::WidgetRole::Button);
    const std::string song = file("song.mp3");
    answers = {song};
    click("Choose…", ui::WidgetRole::Button);
    EXPECT_EQ(filters, std::vector<std::string>{"Audio"});
    EXPECT_EQ(published().countdown.music.path, song);
    EXPECT_EQ(scene().blank.music.path, std::nullopt);
    EXPECT_EQ(saves->take(), 1);
}

} // namespace break_page_tests
} // namespace zevo::settings
