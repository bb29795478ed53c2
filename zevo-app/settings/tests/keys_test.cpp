// The Shortcuts page's row model: when each row offers its Reset, when a
// scene row says "Also Ctrl+Alt+{}", the key caps, the conflict texts and
// what "Reset all to defaults" leaves.
#include "zevo-app/settings/settings_pages/keys.hpp"
#include "zevo-app/shell/i18n.hpp"

#include "zevo-app/ui2/hotkey_row.hpp"
#include "zevo-core/config/app_config.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include <optional>
#include <string>
#include <vector>

namespace zevo::settings_pages {
namespace keys_tests {

// Builds plain AppConfig values and checks what the Shortcuts page's functions make of them, with
// no app or window. A test takes n scenes from scenes(), changes hotkeys on the config or its
// profiles, then compares the details, conflict texts or bindings as whole lists, so order counts
// too. The interface language is the one piece of global state touched, and the conflict test puts
// it back.
constexpr Hotkey ctrl_alt(std::uint32_t vk) {
    return Hotkey{.ctrl = true, .alt = true, .vk = vk};
}

AppConfig scenes(std::size_t n) {
    AppConfig config;
    // A default config may bring scenes of its own; clearing them leaves exactly S1 to Sn, so
    // indexes and names are known.
    config.profiles.clear();
    for (std::size_t i = 0; i < n; ++i)
        config.profiles.push_back(Profile::make("S" + std::to_string(i + 1)));
    return config;
}

// The details of every scene row, "" for none.
std::vector<std::string> details(const AppConfig& config) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < config.profiles.size(); ++i)
        out.push_back(scene_row_detail(config, i).value_or(""));
    return out;
}

TEST(ShortcutRows, TheLiveRowsShipTheirChordsInOrderAndResetOnlyWhenAFieldDiffers) {
    const std::array<Hotkey, 5> shipped = shipped_live_keys();
    // Letter keys have the code of their capital letter, so these are F, B, M, C and L, in the
    // order of the labels checked below.
    EXPECT_EQ(shipped,
              (std::array{ctrl_alt(0x46), ctrl_alt(0x42), ctrl_alt(0x4D), ctrl_alt(0x43), ctrl_alt(0x4C)}));
    std::vector<std::string> labels;
    for (const LiveKeyRow& r : live_key_rows())
        labels.emplace_back(r.label);
    EXPECT_EQ(labels, (std::vector<std::string>{"Freeze", "Blank", "Mute", "Countdown", "Name card"}));

    const Hotkey freeze = shipped[0];
    struct Case {
        const char* what;
        Hotkey current;
        bool offered;
    };
    // Each case after the first differs from Ctrl+Alt+F in a single field, so a comparison that
    // overlooked that field would fail on its own line.
    for (const Case& c :
         {Case{"as shipped", freeze, false}, Case{"another key", ctrl_alt(0x47), true},
          Case{"without Ctrl", Hotkey{.alt = true, .vk = 0x46}, true},
          Case{"without Alt", Hotkey{.ctrl = true, .vk = 0x46}, true},
          Case{"with Shift", Hotkey{.ctrl = true, .alt = true, .shift = true, .vk = 0x46}, true}})
        EXPECT_EQ(ui2_widgets::reset_enabled(c.current, freeze), c.offered) << c.what;
}

TEST(ShortcutRows, KeyCapsSplitTheLabelAndWriteOtherKeysAsVirtualKeyCodes) {
    // A key without a name of its own shows its code in hexadecimal: 0x70 becomes "VK_70", while
    // 0x46 below is the letter F.
    EXPECT_EQ(ui2_widgets::key_names(Hotkey{.ctrl = true, .vk = 0x70}),
              (std::vector<std::string>{"Ctrl", "VK_70"}));
    EXPECT_EQ(ui2_widgets::key_names(ctrl_alt(0x46)), (std::vector<std::string>{"Ctrl", "Alt", "F"}));
}

TEST(ShortcutRows, AlsoCtrlAltShowsOnTheFirstNineScenesWhilePositionalKeysAreOn) {
    // Eleven scenes go two past the nine digits, so the last two rows must have no detail.
    AppConfig config = scenes(11);
    std::vector<std::string> expected;
    for (int i = 1; i <= 9; ++i)
        expected.push_back("Also Ctrl+Alt+" + std::to_string(i));
    expected.insert(expected.end(), {"", ""});
    EXPECT_EQ(details(config), expected);

    config.hotkeys.positional_profiles = false;
    EXPECT_EQ(details(config), std::vector<std::string>(11, ""));

    // Scene 5's own Ctrl+Alt+3 takes the digit: the binding list leaves
    // scene 3's positional key out, so no clash shows, and its row still
    // shows the detail.
    config.hotkeys.positional_profiles = true;
    config.profiles[4].hotkey = ctrl_alt('3');
    EXPECT_EQ(details(config), expected);
    const std::vector<HotkeyBinding> bindings = config.hotkey_bindings();
    // A scene's positional binding has the id 100 plus its index: 102 is scene 3, which gave up
    // its digit, and 103 is scene 4, which kept its own.
    EXPECT_TRUE(std::ranges::none_of(bindings, [](const HotkeyBinding& b) { return b.id == 102; }));
    EXPECT_TRUE(std::ranges::any_of(bindings, [](const HotkeyBinding& b) { return b.id == 103; }));
    EXPECT_TRUE(config.hotkey_conflicts().empty());
    EXPECT_TRUE(conflict_texts(config).empty());

    // A live control on Ctrl+Alt+1 takes scene 1's digit the same way.
    config.hotkeys.mute = ctrl_alt('1');
    EXPECT_EQ(details(config), expected);
    // Id 100 is the first scene, whose digit the mute key now holds.
    EXPECT_TRUE(
        std::ranges::none_of(config.hotkey_bindings(), [](const HotkeyBinding& b) { return b.id == 100; }));
}

TEST(ShortcutRows, RemoveIsOfferedOnlyOnASceneWithItsOwnKey) {
    AppConfig config = scenes(2);
    config.profiles[1].hotkey = ctrl_alt('K');
    EXPECT_FALSE(scene_key_removable(config, 0));
    EXPECT_TRUE(scene_key_removable(config, 1));
    // With two scenes, index 2 is one past the end; the answer is no rather than a read outside
    // the list.
    EXPECT_FALSE(scene_key_removable(config, 2)) << "no such scene";
}

TEST(ShortcutRows, ConflictsNameBothActionsAndTheChordInTheSettingsOrder) {
    AppConfig config = scenes(2);
    EXPECT_TRUE(conflict_texts(config).empty());
    config.hotkeys.blank = ctrl_alt(0x46);
    config.profiles[1].hotkey = ctrl_alt(0x46);
    // Freeze already ships with Ctrl+Alt+F, so three actions share the chord. Every pair gets its
    // own sentence, three in all, with live controls named before scenes.
    EXPECT_EQ(conflict_texts(config), (std::vector<std::string>{
                                          "Freeze and Blank both use Ctrl+Alt+F",
                                          "Freeze and Switch to scene 2 both use Ctrl+Alt+F",
                                          "Blank and Switch to scene 2 both use Ctrl+Alt+F",
                                      }));
    // The sentence in the user's language, the names in their order.
    const unsigned before = i18n::LANGUAGE.load();
    i18n::LANGUAGE.store(i18n::language_index("de"));
    const std::vector<std::string> german = conflict_texts(config);
    // Restored before any assertion, because a failing ASSERT leaves the test at once and later
    // tests would then run in German.
    i18n::LANGUAGE.store(before);
    ASSERT_EQ(german.size(), 3u);
    EXPECT_NE(german.front().find(" und "), std::string::npos) << german.front();
    EXPECT_NE(german.front().find(" verwenden beide "), std::string::npos) << german.front();
}

TEST(ShortcutRows, ResetAllShipsTheFiveKeysTurnsPositionalKeysOnAndDropsSceneKeys) {
    AppConfig config = scenes(3);
    config.hotkeys.freeze = ctrl_alt('G');
    config.hotkeys.lower_third = Hotkey{.shift = true, .vk = 0x70};
    config.hotkeys.positional_profiles = false;
    config.profiles[0].hotkey = ctrl_alt('1');
    config.profiles[2].hotkey = ctrl_alt('Q');
    reset_all_keys(config);
    // Comparing the whole struct also covers the positional switch and the live keys that this
    // test never changed.
    EXPECT_EQ(config.hotkeys, Hotkeys{});
    for (const Profile& scene : config.profiles)
        EXPECT_FALSE(scene.hotkey) << scene.name;
}

TEST(ShortcutRows, TheCaptureTargetIsMatchedByKindAndScene) {
    const RebindTarget scene2{RebindKind::Scene, 2};
    EXPECT_FALSE(captures(std::nullopt, scene2));
    EXPECT_TRUE(captures(scene2, scene2));
    EXPECT_FALSE(captures(RebindTarget{RebindKind::Scene, 1}, scene2));
    // The scene number counts only for the Scene kind, so Blank matches Blank even with 7 against
    // 0.
    EXPECT_TRUE(captures(RebindTarget{RebindKind::Blank, 7}, RebindTarget{RebindKind::Blank, 0}));
    EXPECT_FALSE(captures(RebindTarget{RebindKind::Freeze, 0}, RebindTarget{RebindKind::Blank, 0}));

    const AppConfig config = scenes(3);
    EXPECT_EQ(target_label(config, RebindTarget{RebindKind::LowerThird, 0}), "Name card");
    // Targets count scenes from zero, so 2 is the third scene, S3, and 3 below is already past the
    // end.
    EXPECT_EQ(target_label(config, scene2), "S3");
    EXPECT_EQ(target_label(config, RebindTarget{RebindKind::Scene, 3}), "") << "a scene since removed";
}

} // namespace keys_tests
} // namespace zevo::settings_pages
