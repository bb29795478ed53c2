/*
 * Checks how key bindings are built from the chords of the fixed actions and a list holding one
 * optional chord for each scene. The list comes out in a set order: ids 1 to 5 for the fixed
 * actions, then 200 plus the scene index for chords that scenes own, then 100 plus the index for
 * the positional digits. The same two inputs give the conflicts and the scene labels. The last
 * test goes through AppConfig, which takes the scene chords from its profiles.
 */
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/hotkey_bindings.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace zevo {
namespace {

using Chords = std::vector<std::optional<Hotkey>>;

// The flags stand in the order Ctrl, Alt, Shift. Virtual-key codes of letters and digits equal
// their upper-case ASCII codes, so a character literal serves as the key.
Hotkey ctrl_alt(std::uint32_t vk) {
    return Hotkey{true, true, false, vk};
}

std::vector<std::uint32_t> ids(const std::vector<HotkeyBinding>& bindings) {
    std::vector<std::uint32_t> out;
    for (const auto& b : bindings)
        out.push_back(b.id);
    return out;
}

// The pointer leads into the caller's vector and dies when that vector is reassigned. It is null
// for an absent id, and the callers dereference it unchecked, so they compare the id list first.
const HotkeyBinding* with_id(const std::vector<HotkeyBinding>& bindings, std::uint32_t id) {
    for (const auto& b : bindings)
        if (b.id == id)
            return &b;
    return nullptr;
}

TEST(HotkeyBindings, NewDocumentGivesTheFixedFiveAndSceneOne) {
    // One empty optional stands for one scene without a chord of its own.
    const Chords one_scene(1);
    const auto bindings = config::hotkey_bindings(Hotkeys{}, one_scene);
    const std::vector<HotkeyBinding> expected = {
        {1, hotkey_action::Freeze{}, ctrl_alt('F')},     {2, hotkey_action::Blank{}, ctrl_alt('B')},
        {3, hotkey_action::Mute{}, ctrl_alt('M')},       {4, hotkey_action::Countdown{}, ctrl_alt('C')},
        {5, hotkey_action::LowerThird{}, ctrl_alt('L')}, {100, hotkey_action::Scene{0}, ctrl_alt('1')},
    };
    EXPECT_EQ(bindings, expected);
    EXPECT_TRUE(config::hotkey_conflicts(Hotkeys{}, one_scene).empty());
}

TEST(HotkeyBindings, OnlyTheFirstNineScenesGetPositionalKeys) {
    // Scene indexes 0 to 8 take the digits 1 to 9, hence ids 100 to 108; indexes 9 to 11 get no
    // binding.
    const Chords twelve(12);
    const auto bindings = config::hotkey_bindings(Hotkeys{}, twelve);
    EXPECT_EQ(ids(bindings),
              (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 100, 101, 102, 103, 104, 105, 106, 107, 108}));
    EXPECT_EQ(config::scene_hotkey_label(Hotkeys{}, twelve, 8), "Ctrl+Alt+9");
    // Indexes 9 and 11 are scenes beyond the ninth digit, while 12 is already past the end of the
    // list; all three give no label.
    for (std::size_t scene : {9u, 11u, 12u})
        EXPECT_EQ(config::scene_hotkey_label(Hotkeys{}, twelve, scene), std::nullopt) << scene;
}

TEST(HotkeyBindings, SceneChordsComeBeforePositionalKeysAndTakeTheirDigits) {
    Chords chords(3);
    // This is the chord that positional id 102 would use, so 102 drops out and 202 stands ahead of
    // 100 and 101.
    chords[2] = ctrl_alt('3');
    auto bindings = config::hotkey_bindings(Hotkeys{}, chords);
    EXPECT_EQ(ids(bindings), (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 202, 100, 101}));
    EXPECT_EQ(*with_id(bindings, 202), (HotkeyBinding{202, hotkey_action::Scene{2}, ctrl_alt('3')}));

    // Scene 0 holding Ctrl+Alt+2 keeps its own positional key but takes scene 1's.
    Chords taken(2);
    taken[0] = ctrl_alt('2');
    bindings = config::hotkey_bindings(Hotkeys{}, taken);
    EXPECT_EQ(ids(bindings), (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 200, 100}));
    EXPECT_EQ(with_id(bindings, 100)->action, HotkeyAction{hotkey_action::Scene{0}});
    // The label does not look at who holds the chord: scene 1 still shows its digit although the
    // list has no id 101.
    EXPECT_EQ(config::scene_hotkey_label(Hotkeys{}, taken, 1), "Ctrl+Alt+2");
    EXPECT_EQ(config::scene_hotkey_label(Hotkeys{}, taken, 0), "Ctrl+Alt+2");
}

TEST(HotkeyBindings, PositionalKeysOff) {
    Hotkeys hotkeys;
    hotkeys.positional_profiles = false;
    const Chords chords(4);
    EXPECT_EQ(ids(config::hotkey_bindings(hotkeys, chords)), (std::vector<std::uint32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(config::scene_hotkey_label(hotkeys, chords, 0), std::nullopt);
}

TEST(HotkeyBindings, ConflictsInListOrder) {
    Hotkeys hotkeys;
    // Ctrl+Alt+B is Blank's default, and the action that comes first in the binding list comes
    // first in the pair.
    hotkeys.freeze = ctrl_alt('B');
    const Chords one(1);
    EXPECT_EQ(
        config::hotkey_conflicts(hotkeys, one),
        (std::vector<HotkeyConflict>{{hotkey_action::Freeze{}, hotkey_action::Blank{}, ctrl_alt('B')}}));

    // Three actions on one chord give a conflict for each pair, 1-2, 1-3 and 2-3, and not just one
    // for the chord.
    hotkeys.mute = ctrl_alt('B');
    EXPECT_EQ(config::hotkey_conflicts(hotkeys, one),
              (std::vector<HotkeyConflict>{{hotkey_action::Freeze{}, hotkey_action::Blank{}, ctrl_alt('B')},
                                           {hotkey_action::Freeze{}, hotkey_action::Mute{}, ctrl_alt('B')},
                                           {hotkey_action::Blank{}, hotkey_action::Mute{}, ctrl_alt('B')}}));

    Chords scene_on_mute(2);
    scene_on_mute[1] = Hotkeys{}.mute;
    EXPECT_EQ(config::hotkey_conflicts(Hotkeys{}, scene_on_mute),
              (std::vector<HotkeyConflict>{{hotkey_action::Mute{}, hotkey_action::Scene{1}, ctrl_alt('M')}}));
}

TEST(HotkeyBindings, SceneLabelOfItsOwnChordAndOutOfRange) {
    Chords chords(2);
    // Key code 112 is 0x70 and has no printable name here, so the label falls back to hexadecimal.
    chords[1] = Hotkey{false, false, true, 112};
    EXPECT_EQ(config::scene_hotkey_label(Hotkeys{}, chords, 1), "Shift+VK_70");
    EXPECT_EQ(config::scene_hotkey_label(Hotkeys{}, chords, 2), std::nullopt);
    EXPECT_EQ(config::scene_hotkey_label(Hotkeys{}, {}, 0), std::nullopt);
}

TEST(HotkeyBindings, TheDocumentUsesItsScenesOwnChords) {
    AppConfig config;
    EXPECT_EQ(ids(config.hotkey_bindings()), (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 100}));
    config.profiles.push_back(Profile::make("Second"));
    // Scene 1 takes Mute's default chord, so the conflict and the label both have to come from the
    // profile.
    config.profiles[1].hotkey = Hotkeys{}.mute;
    EXPECT_EQ(config.hotkey_conflicts(),
              (std::vector<HotkeyConflict>{{hotkey_action::Mute{}, hotkey_action::Scene{1}, ctrl_alt('M')}}));
    EXPECT_EQ(config.scene_hotkey_label(0), "Ctrl+Alt+1");
    EXPECT_EQ(config.scene_hotkey_label(1), "Ctrl+Alt+M");
    EXPECT_EQ(config.scene_hotkey_label(2), std::nullopt);
}

} // namespace
} // namespace zevo
