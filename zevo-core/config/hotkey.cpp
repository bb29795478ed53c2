/*
 * Builds the display texts of chords and actions afresh on each call; the variant visit in the
 * second function stops compiling if an action has no text.
 */
#include "zevo-core/config/hotkey.hpp"

#include <fmt/format.h>

namespace zevo {

std::string Hotkey::label() const {
    std::string text;
    if (ctrl)
        text += "Ctrl+";
    if (alt)
        text += "Alt+";
    if (shift)
        text += "Shift+";
    // Codes in this range double as ASCII: 70 gives "F". Others become at least two hex digits, so
    // 112 gives "VK_70" and 8 gives "VK_08".
    if (vk >= 48 && vk <= 90)
        text += static_cast<char>(vk);
    else
        text += fmt::format("VK_{:02X}", vk);
    return text;
}

std::string label(const HotkeyAction& action) {
    struct Labels {
        std::string operator()(hotkey_action::Freeze) const { return "Freeze"; }
        std::string operator()(hotkey_action::Blank) const { return "Blank"; }
        std::string operator()(hotkey_action::Mute) const { return "Mute microphone"; }
        std::string operator()(hotkey_action::Countdown) const { return "Countdown"; }
        std::string operator()(hotkey_action::LowerThird) const { return "Name card"; }
        std::string operator()(hotkey_action::Scene s) const {
            // Widened before adding 1, so the largest 32-bit index doesn't wrap to 0.
            return fmt::format("Switch to scene {}", std::uint64_t{s.index} + 1);
        }
    };
    return std::visit(Labels{}, action);
}

} // namespace zevo
