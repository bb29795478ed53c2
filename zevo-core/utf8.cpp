/*
 * Decodes UTF-8 one character at a time and builds checking, counting and repairing on that single
 * step. decode_at judges the bytes at a position, and the other functions walk a string with it,
 * moving on by the size it reports. They differ in what a failed decode means: is_valid gives up,
 * first_chars steps over one byte, and to_valid_lossy writes a replacement and skips the broken
 * part.
 */
#include "zevo-core/utf8.hpp"

#include <cstdint>

namespace zevo::utf8 {

std::optional<Decoded> decode_at(std::string_view s, std::size_t pos) {
    const auto lead = static_cast<std::uint8_t>(s[pos]);
    if (lead < 0x80)
        return Decoded{lead, 1};
    std::size_t size = 0;
    char32_t min = 0;
    if ((lead & 0xE0) == 0xC0)
        size = 2, min = 0x80;
    else if ((lead & 0xF0) == 0xE0)
        size = 3, min = 0x800;
    else if ((lead & 0xF8) == 0xF0)
        size = 4, min = 0x10000;
    else
        return std::nullopt;
    if (s.size() - pos < size)
        return std::nullopt;
    // The shift leaves only the payload bits of the lead: for E2 82 AC the mask is 0x0F, so c goes
    // 0x2, 0x82, 0x20AC.
    char32_t c = lead & (0x7F >> size);
    for (std::size_t k = 1; k < size; ++k) {
        const auto next = static_cast<std::uint8_t>(s[pos + k]);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        c = (c << 6) | (next & 0x3F);
    }
    // min refuses overlong forms: C0 80 decodes to 0, which is below 0x80.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return std::nullopt;
    return Decoded{c, size};
}

bool is_valid(std::string_view s) {
    for (std::size_t pos = 0; pos < s.size();) {
        const auto d = decode_at(s, pos);
        if (!d)
            return false;
        pos += d->size;
    }
    return true;
}

std::string_view first_chars(std::string_view s, std::size_t count) {
    std::size_t pos = 0;
    for (std::size_t taken = 0; pos < s.size() && taken < count; ++taken) {
        const auto d = decode_at(s, pos);
        // Moving by at least one byte keeps the loop finite on ill-formed input.
        pos += d ? d->size : 1;
    }
    return s.substr(0, pos);
}

std::string to_valid_lossy(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    std::size_t pos = 0;
    while (pos < s.size()) {
        if (const auto d = decode_at(s, pos)) {
            out.append(s.substr(pos, d->size));
            pos += d->size;
            continue;
        }
        // How far a well-formed character could have gone from this lead:
        // the second byte's range depends on the lead, later bytes are any
        // continuation byte.
        const auto lead = static_cast<std::uint8_t>(s[pos]);
        std::size_t size = 0;
        std::uint8_t lo = 0x80, hi = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            size = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            size = 3;
            // After E0 a second byte below A0 would be overlong; after ED one above 9F would be a
            // surrogate.
            lo = lead == 0xE0 ? 0xA0 : 0x80;
            hi = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            size = 4;
            lo = lead == 0xF0 ? 0x90 : 0x80;
            hi = lead == 0xF4 ? 0x8F : 0xBF;
        }
        std::size_t end = pos + 1;
        // For E2 82 41 this stops at 41, so two bytes become one U+FFFD and the 41 is decoded
        // next; with size 0 only the lead is replaced.
        for (std::size_t k = 1; k < size && end < s.size(); ++k, ++end) {
            const auto b = static_cast<std::uint8_t>(s[end]);
            if (k == 1 ? (b < lo || b > hi) : (b & 0xC0) != 0x80)
                break;
        }
        out.append("\xEF\xBF\xBD");
        pos = end;
    }
    return out;
}

} // namespace zevo::utf8
