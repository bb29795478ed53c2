/*
 * Derives one binding list from the settings and answers conflict queries from that same list. The
 * list is filled in a fixed order: the five fixed actions, then the scenes' own chords, then the
 * positional keys, which give way to chords already present. Scene positions serve both as action
 * payload and as offset within an identifier range, so reordering scenes changes what an
 * identifier means. The label lookup works directly on the settings without building the list.
 */
#include "zevo-core/config/hotkey_bindings.hpp"

#include <algorithm>

namespace zevo::config {
namespace {

constexpr std::uint32_t kDigitOne = 49; // virtual-key code of the main keyboard's 1
constexpr std::size_t kPositionalScenes = 9;

// Valid for scene 0 to 8 only: scene 0 gives code 49, scene 8 gives 57, the digit 9. Callers check
// the limit.
Hotkey positional_chord(std::size_t scene) {
    return Hotkey{true, true, false, kDigitOne + static_cast<std::uint32_t>(scene)};
}

bool same_chord(const Hotkey& a, const Hotkey& b) {
    return a.ctrl == b.ctrl && a.alt == b.alt && a.shift == b.shift && a.vk == b.vk;
}

} // namespace

std::vector<HotkeyBinding> hotkey_bindings(const Hotkeys& hotkeys,
                                           std::span<const std::optional<Hotkey>> scene_hotkeys) {
    std::vector<HotkeyBinding> out = {
        {1, hotkey_action::Freeze{}, hotkeys.freeze},
        {2, hotkey_action::Blank{}, hotkeys.blank},
        {3, hotkey_action::Mute{}, hotkeys.mute},
        {4, hotkey_action::Countdown{}, hotkeys.countdown},
        {5, hotkey_action::LowerThird{}, hotkeys.lower_third},
    };
    // Scenes without a chord are skipped but keep their number: if only scene 2 has one, its
    // identifier is 202.
    for (std::size_t i = 0; i < scene_hotkeys.size(); ++i)
        if (scene_hotkeys[i])
            out.push_back({kSceneHotkeyBase + static_cast<std::uint32_t>(i),
                           hotkey_action::Scene{static_cast<std::uint32_t>(i)}, *scene_hotkeys[i]});
    if (hotkeys.positional_profiles) {
        const std::size_t count = std::min(kPositionalScenes, scene_hotkeys.size());
        for (std::size_t j = 0; j < count; ++j) {
            const Hotkey chord = positional_chord(j);
            // Must run after the explicit chords are in the list. A scene with its own chord still
            // gets its positional key as well, unless that chord is taken.
            const bool taken = std::any_of(
                out.begin(), out.end(), [&](const HotkeyBinding& b) { return same_chord(b.hotkey, chord); });
            if (!taken)
                out.push_back({kPositionalHotkeyBase + static_cast<std::uint32_t>(j),
                               hotkey_action::Scene{static_cast<std::uint32_t>(j)}, chord});
        }
    }
    return out;
}

std::vector<HotkeyConflict> hotkey_conflicts(const Hotkeys& hotkeys,
                                             std::span<const std::optional<Hotkey>> scene_hotkeys) {
    const auto bindings = hotkey_bindings(hotkeys, scene_hotkeys);
    std::vector<HotkeyConflict> out;
    for (std::size_t a = 0; a < bindings.size(); ++a) {
        // Starting after `a` reports each pair once and keeps list order; three bindings on one
        // chord give three conflicts.
        for (std::size_t b = a + 1; b < bindings.size(); ++b)
            if (same_chord(bindings[a].hotkey, bindings[b].hotkey))
                out.push_back({bindings[a].action, bindings[b].action, bindings[a].hotkey});
    }
    return out;
}

std::optional<std::string> scene_hotkey_label(const Hotkeys& hotkeys,
                                              std::span<const std::optional<Hotkey>> scene_hotkeys,
                                              std::size_t scene) {
    if (scene >= scene_hotkeys.size())
        return std::nullopt;
    // The scene's own chord wins over the positional one.
    if (scene_hotkeys[scene])
        return scene_hotkeys[scene]->label();
    if (scene < kPositionalScenes && hotkeys.positional_profiles)
        return positional_chord(scene).label();
    return std::nullopt;
}

} // namespace zevo::config
