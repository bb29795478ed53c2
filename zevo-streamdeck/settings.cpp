/*
 * Reads single values out of a key's settings and turns anything unusable into a default, so
 * callers need no error path. Numbers may be stored as JSON integers or as digits in a text;
 * whole_number accepts both and each reader then applies its own range.
 */
#include "zevo-streamdeck/settings.hpp"

#include "zevo-core/text.hpp"

#include <optional>
#include <string_view>

namespace zevo::plugin {

namespace {

// A non-negative JSON integer, or a text of decimal digits with an optional
// leading "+" that fits 64 bits.
std::optional<std::uint64_t> whole_number(const json::JsonValue* v) {
    if (v == nullptr)
        return std::nullopt;
    if (auto n = v->as_u64())
        return n;
    const std::string* s = v->as_string();
    if (s == nullptr)
        return std::nullopt;
    std::string_view digits = *s;
    if (digits.starts_with('+'))
        digits.remove_prefix(1);
    if (digits.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        const auto d = static_cast<std::uint64_t>(c - '0');
        // Tests value * 10 + d against the 64-bit limit without computing it, so the test itself
        // cannot overflow.
        if (value > (UINT64_MAX - d) / 10)
            return std::nullopt;
        value = value * 10 + d;
    }
    return value;
}

std::string trimmed_string(const json::JsonValue& settings, std::string_view key) {
    const json::JsonValue* v = settings.find(key);
    if (v == nullptr || !v->as_string())
        return {};
    return std::string(text::trim(*v->as_string()));
}

} // namespace

// "3" gives 2. Zero, a missing member and an invalid one all give 0, the first scene.
std::uint64_t setting_scene_index(const json::JsonValue& settings) {
    const auto n = whole_number(settings.find("scene"));
    return n && *n >= 1 ? *n - 1 : 0;
}

std::string setting_layer(const json::JsonValue& settings) {
    return trimmed_string(settings, "layer");
}

std::string setting_set(const json::JsonValue& settings) {
    return trimmed_string(settings, "set");
}

// Out-of-range numbers move to the nearest limit, 0 to 1 and 900 to 600; only an unreadable value
// gives 5.
std::uint32_t setting_minutes(const json::JsonValue& settings) {
    const auto n = whole_number(settings.find("minutes"));
    if (!n)
        return 5;
    if (*n == 0)
        return 1;
    if (*n > 600)
        return 600;
    return static_cast<std::uint32_t>(*n);
}

} // namespace zevo::plugin
