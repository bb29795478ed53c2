/*
 * Compares the display texts of key chords and hotkey actions with tables of expected strings.
 */
#include "zevo-core/config/hotkey.hpp"

#include <gtest/gtest.h>

using namespace zevo;

TEST(Hotkey, ChordLabels) {
    // Modifiers come in the order Ctrl, Alt, Shift. Keys without a character of their own print as
    // upper-case hexadecimal padded to two digits: 13 gives VK_0D, while 0x1234 keeps its four.
    const std::pair<Hotkey, std::string_view> cases[] = {
        {{true, true, true, 70}, "Ctrl+Alt+Shift+F"}, {{false, false, true, 65}, "Shift+A"},
        {{false, false, false, 112}, "VK_70"},        {{true, false, false, 13}, "Ctrl+VK_0D"},
        {{false, false, false, 186}, "VK_BA"},        {{false, false, false, 59}, ";"},
        {{true, true, false, 49}, "Ctrl+Alt+1"},      {{false, false, false, 0x1234}, "VK_1234"},
    };
    for (const auto& [hotkey, expected] : cases)
        EXPECT_EQ(hotkey.label(), expected);
}

TEST(Hotkey, ActionLabels) {
    // Scene indexes count from 0 and labels from 1, so the largest 32-bit index has to give
    // 4294967296 without wrapping to 0.
    const std::pair<HotkeyAction, std::string_view> cases[] = {
        {hotkey_action::Freeze{}, "Freeze"},
        {hotkey_action::Blank{}, "Blank"},
        {hotkey_action::Mute{}, "Mute microphone"},
        {hotkey_action::Countdown{}, "Countdown"},
        {hotkey_action::LowerThird{}, "Name card"},
        {hotkey_action::Scene{0}, "Switch to scene 1"},
        {hotkey_action::Scene{11}, "Switch to scene 12"},
        {hotkey_action::Scene{4294967295u}, "Switch to scene 4294967296"},
    };
    for (const auto& [action, expected] : cases)
        EXPECT_EQ(label(action), expected);
}
