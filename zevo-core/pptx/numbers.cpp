/*
 * Strict parsers for attribute values that return none unless the whole text fits the syntax. The
 * two number parsers share one step that drops a leading plus, check the first characters
 * themselves, and leave the conversion to from_chars. They then require that it consumed
 * everything, so trailing characters or spaces are refused.
 */
#include "zevo-core/pptx/numbers.hpp"

#include <charconv>
#include <cmath>

namespace zevo::pptx {

namespace {

std::optional<std::uint8_t> hex_digit(char c) {
    if (c >= '0' && c <= '9')
        return static_cast<std::uint8_t>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<std::uint8_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<std::uint8_t>(c - 'A' + 10);
    return std::nullopt;
}

// Reads text[at] and text[at + 1] unchecked; the caller makes sure that both exist. "80" gives 8 *
// 16 + 0 = 128.
std::optional<std::uint8_t> hex_pair(std::string_view text, std::size_t at) {
    auto high = hex_digit(text[at]);
    auto low = hex_digit(text[at + 1]);
    if (!high || !low)
        return std::nullopt;
    return static_cast<std::uint8_t>(*high * 16 + *low);
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

std::optional<Rgb> parse_hex_colour(std::string_view text) {
    if (text.size() != 6)
        return std::nullopt;
    auto r = hex_pair(text, 0);
    auto g = hex_pair(text, 2);
    auto b = hex_pair(text, 4);
    if (!r || !g || !b)
        return std::nullopt;
    return Rgb{*r, *g, *b};
}

// One optional sign, then the body; from_chars itself takes no '+'.
static std::string_view without_plus(std::string_view text) {
    // "+5" becomes "5", but "+-5" keeps its plus, so the callers' first-character check refuses it
    // instead of reading -5.
    if (!text.empty() && text.front() == '+' && (text.size() < 2 || text[1] != '-'))
        text.remove_prefix(1);
    return text;
}

std::optional<std::int64_t> parse_integer(std::string_view text) {
    text = without_plus(text);
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '-')
        digits.remove_prefix(1);
    // Refuses an empty text, a lone sign and a second sign.
    if (digits.empty() || !is_digit(digits.front()))
        return std::nullopt;
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A value beyond 64 bits sets `error`; "12px" stops early and leaves `end` short of the text's
    // end.
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<float> parse_decimal(std::string_view text) {
    text = without_plus(text);
    std::string_view body = text;
    if (!body.empty() && body.front() == '-')
        body.remove_prefix(1);
    // from_chars also takes "inf", "nan" and friends; the attribute syntax does not.
    if (body.empty() || !(is_digit(body.front()) || body.front() == '.'))
        return std::nullopt;
    // Only a character filter: "1.5e3" passes, and so does "1-2", which from_chars then leaves
    // half read and the end check refuses.
    for (char c : body)
        if (!is_digit(c) && c != '.' && c != 'e' && c != 'E' && c != '+' && c != '-')
            return std::nullopt;
    float value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace zevo::pptx
