// The small records of the settings document: their new-document values,
// the interface choices their texts select, the service addresses and the
// repair of doubly encoded degree signs.
#include "zevo-core/config/hotkeys.hpp"
#include "zevo-core/config/mojibake.hpp"
#include "zevo-core/config/prefs.hpp"
#include "zevo-core/config/recording.hpp"
#include "zevo-core/config/service_urls.hpp"
#include "zevo-core/config/streaming.hpp"
#include "zevo-core/config/time_stamp.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace zevo {
namespace {

TEST(SettingsRecords, NewHotkeysAreCtrlAltChordsWithSceneSwitchingOn) {
    // Checked through label(), so the test covers the chord and the way it is shown together.
    const Hotkeys keys;
    EXPECT_EQ(keys.freeze.label(), "Ctrl+Alt+F");
    EXPECT_EQ(keys.blank.label(), "Ctrl+Alt+B");
    EXPECT_EQ(keys.mute.label(), "Ctrl+Alt+M");
    EXPECT_EQ(keys.countdown.label(), "Ctrl+Alt+C");
    EXPECT_EQ(keys.lower_third.label(), "Ctrl+Alt+L");
    EXPECT_TRUE(keys.positional_profiles);
}

TEST(SettingsRecords, NewStreamingHasThreeDestinationsOnlyTheFirstEnabledAndAddressed) {
    const StreamSettings streaming;
    // Has to stop the test on a mismatch, because the lines below index the list up to 2.
    ASSERT_EQ(streaming.destinations.size(), 3u);
    EXPECT_EQ(streaming.destinations[0].kind, StreamKind::Youtube);
    EXPECT_EQ(streaming.destinations[1].kind, StreamKind::Linkedin);
    EXPECT_EQ(streaming.destinations[2].kind, StreamKind::Custom);

    const std::string& url = streaming.destinations[0].url;
    // Only the scheme and the tail are compared here, so the host may change without touching this
    // test.
    EXPECT_TRUE(url.starts_with("rtmps://")) << url;
    EXPECT_TRUE(url.ends_with(":443/live2")) << url;
    EXPECT_TRUE(streaming.destinations[0].enabled);
    // The first destination alone is enabled and has an address, so i == 0 is the expected value
    // for enabled, and i != 0 for an empty url. No destination starts with a stored key.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(streaming.destinations[i].enabled, i == 0) << i;
        EXPECT_EQ(streaming.destinations[i].url.empty(), i != 0) << i;
        EXPECT_TRUE(streaming.destinations[i].key_enc.empty()) << i;
    }
    EXPECT_EQ(streaming.quality, StreamQuality::Hd1080);
    EXPECT_TRUE(streaming.microphone);
    EXPECT_FALSE(streaming.desktop);
}

TEST(SettingsRecords, NewRecordingAndInterfaceState) {
    const RecordingSettings recording;
    EXPECT_TRUE(recording.microphone);
    EXPECT_TRUE(recording.desktop);
    EXPECT_FALSE(recording.separate_tracks);

    const UiPrefs ui;
    EXPECT_TRUE(ui.theme.empty());
    EXPECT_TRUE(ui.mode.empty());
    EXPECT_TRUE(ui.inspector_open.empty());
    // No stored position is a state of its own, distinct from the position 0, 0.
    EXPECT_FALSE(ui.inspector_pos.has_value());
    for (bool flag : {ui.strip_compact, ui.coach_first_run_done, ui.coach_after_add_done, ui.inspector_left,
                      ui.inspector_min, ui.suggested, ui.tour_done, ui.preview_open})
        EXPECT_FALSE(flag);
}

TEST(SettingsRecords, ThemeAndModeMatchTheirWordsExactly) {
    struct ThemeCase {
        const char* text;
        UiTheme theme;
    };
    // Only "light" and "system" lead away from Dark. Everything else ends there too, including the
    // empty text of a new document, other capitals and a trailing space, since the text is neither
    // trimmed nor case-folded.
    const ThemeCase themes[] = {
        {"light", UiTheme::Light}, {"system", UiTheme::System}, {"dark", UiTheme::Dark},
        {"", UiTheme::Dark},       {"Light", UiTheme::Dark},    {"SYSTEM", UiTheme::Dark},
        {"light ", UiTheme::Dark},
    };
    for (const auto& c : themes)
        EXPECT_EQ(config::ui_theme(c.text), c.theme) << '"' << c.text << '"';

    EXPECT_EQ(config::ui_mode("expert"), UiMode::Expert);
    // Starter is the fallback for all text that is not exactly "expert".
    for (const char* text : {"", "starter", "Expert", "EXPERT", "expert "})
        EXPECT_EQ(config::ui_mode(text), UiMode::Starter) << '"' << text << '"';

    // Writing a mode and reading it back must not change it. For Starter this alone proves little,
    // as any unknown word also reads as Starter, so the next line fixes its word.
    for (UiMode mode : {UiMode::Starter, UiMode::Expert})
        EXPECT_EQ(config::ui_mode(config::ui_mode_text(mode)), mode);
    EXPECT_EQ(config::ui_mode_text(UiMode::Starter), "starter");
}

TEST(SettingsRecords, ServiceAddressesAreHttpsBasesWithoutTrailingSlash) {
    for (const std::string& url : {config::default_server_url(), config::default_sketchpad_base_url()}) {
        EXPECT_TRUE(url.starts_with("https://")) << url;
        EXPECT_FALSE(url.ends_with("/")) << url;
    }
    // Guards against one address being returned for both services.
    EXPECT_NE(config::default_server_url(), config::default_sketchpad_base_url());
}

TEST(SettingsRecords, DoublyEncodedDegreeSigns) {
    struct Case {
        std::string text;
        bool found;
        std::string repaired;
    };
    // C2 B0 is the degree sign in UTF-8. Taking those bytes for two characters and encoding them
    // again gives C3 82 C2 B0, the sequence to be found. Cut-off parts of it are neither reported
    // nor changed. The "C" stands in a literal of its own because it is a hex digit and would
    // otherwise be read as part of the \xB0 escape.
    const Case cases[] = {
        {"21\xC3\x82\xC2\xB0"
         "C",
         true,
         "21\xC2\xB0"
         "C"},
        {"\xC3\x82\xC2\xB0\xC3\x82\xC2\xB0", true, "\xC2\xB0\xC2\xB0"},
        // One pass: the repaired bytes are not looked at again.
        {"\xC3\x82\xC3\x82\xC2\xB0", true, "\xC3\x82\xC2\xB0"},
        {"\xC2\xB0", false, "\xC2\xB0"},
        {"\xC3\x82", false, "\xC3\x82"},
        {"\xC3\x82\xC2", false, "\xC3\x82\xC2"},
        {"", false, ""},
        {"{temp}\xC3\x82\xC2\xB0 in \xC3\x82\xC2\xB0{unit}", true, "{temp}\xC2\xB0 in \xC2\xB0{unit}"},
    };
    // The two functions have to agree: when nothing is found, the repair returns the text
    // unchanged.
    for (const auto& c : cases) {
        EXPECT_EQ(config::find_mojibake_degree(c.text), c.found) << c.text;
        EXPECT_EQ(config::repair_mojibake(c.text), c.repaired) << c.text;
    }
    // The repair of a repaired text finishes the leftover sequence.
    EXPECT_EQ(config::repair_mojibake(config::repair_mojibake("\xC3\x82\xC3\x82\xC2\xB0")), "\xC2\xB0");
}

TEST(SettingsRecords, TimeStampsAreWholeSecondsAndZeroBefore1970) {
    using namespace std::chrono;
    const system_clock::time_point epoch{};
    EXPECT_EQ(config::time_stamp(epoch), 0u);
    // Fractions are cut off, not rounded: 1999 ms is 1 second, not 2.
    EXPECT_EQ(config::time_stamp(epoch + milliseconds(1999)), 1u);
    EXPECT_EQ(config::time_stamp(epoch + seconds(1700000000)), 1700000000u);
    // A time before the epoch would be a negative count; it is held at 0. The same goes for a
    // single millisecond before it.
    EXPECT_EQ(config::time_stamp(epoch - seconds(5)), 0u);
    EXPECT_EQ(config::time_stamp(epoch - milliseconds(1)), 0u);
    // Without an argument the current time is used, so this check needs a machine whose clock is
    // set later than that second.
    EXPECT_GT(config::time_stamp(), 1700000000u);
}

} // namespace
} // namespace zevo
