/*
 * Picks a name for a scene that joins a list: the trimmed name if it is free, otherwise its base
 * with the lowest free number.
 */
#include "zevo-app/scenes/scene_names.hpp"

#include "zevo-core/text.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace zevo::strip {

namespace {

constexpr std::string_view blank_name = "Scene";
constexpr int first_number = 2;
constexpr int last_number = 999;

// An unsigned 32-bit number as written: an optional "+", then digits only.
bool is_count(std::string_view text) {
    // std::from_chars takes no leading plus, so one is dropped first; a second one fails the digit
    // test.
    if (text.starts_with('+'))
        text.remove_prefix(1);
    // The empty case needs its own test, since all_of holds for an empty range.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Digits too large for 32 bits are no count: "Take 4294967296" keeps them as part of its base.
    return error == std::errc{} && end == text.data() + text.size();
}

// "Talk 2" gives "Talk", while "Talk2" stays whole for want of a space. The result is a view into
// `name`.
std::string_view base_of(std::string_view name) {
    const std::size_t space = name.rfind(' ');
    if (space == std::string_view::npos || !is_count(name.substr(space + 1)))
        return name;
    return name.substr(0, space);
}

} // namespace

std::string unique_scene_name(std::span<const Profile> scenes, std::string_view name) {
    std::string_view trimmed = text::trim(name);
    if (trimmed.empty())
        trimmed = blank_name;
    const auto taken = [&](std::string_view candidate) {
        return std::any_of(scenes.begin(), scenes.end(),
                           [&](const Profile& p) { return p.name == candidate; });
    };
    if (!taken(trimmed))
        return std::string(trimmed);
    const std::string base(base_of(trimmed));
    // Counting starts at 2 whatever number the name had: a taken "Talk 7" becomes "Talk 2" if that
    // is free.
    for (int n = first_number; n <= last_number; ++n) {
        std::string candidate = base + " " + std::to_string(n);
        if (!taken(candidate))
            return candidate;
    }
    return std::string(trimmed);
}

} // namespace zevo::strip
