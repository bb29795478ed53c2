/*
 * Turns times into text: format_clock writes the present time in a zone, format_timer writes a
 * plain count of seconds, and the clock namespace supplies zone names and offset labels. The date
 * library reports trouble by throwing, so zone lookups sit in try blocks and end in a fallback
 * zone, an empty list or no value. Only a malformed format makes format_clock return an error.
 */
#include "zevo-core/overlay/clock.hpp"

#include <date/tz.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <string_view>

namespace zevo::overlay {

namespace {

// Conversion specifiers of C strftime; anything else makes the format invalid.
bool valid_format(std::string_view format) {
    constexpr std::string_view plain = "aAbBcCdDeFgGhHIjmMnprRStTuUVwWxXyYzZ%";
    // %E and %O are modifiers that need one more letter, each from its own set: "%Ey" passes,
    // "%Ed" does not. A '%' with nothing after it fails too.
    constexpr std::string_view after_e = "cCxXyY";
    constexpr std::string_view after_o = "deHImMSuUVwWy";
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%')
            continue;
        if (++i == format.size())
            return false;
        const char c = format[i];
        if (c == 'E' || c == 'O') {
            if (++i == format.size())
                return false;
            if ((c == 'E' ? after_e : after_o).find(format[i]) == std::string_view::npos)
                return false;
        } else if (plain.find(c) == std::string_view::npos) {
            return false;
        }
    }
    return true;
}

const date::time_zone* find_zone(std::string_view name) {
    try {
        return date::locate_zone(name);
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace

Result<std::string> format_clock(std::string_view format, const std::optional<std::string>& time_zone) {
    if (!valid_format(format))
        return fail("Invalid date/time format: " + std::string(format));
    // Whole seconds, so that %S and %T are written without a fraction.
    const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    const std::string fmt(format);
    try {
        const date::time_zone* zone = time_zone ? find_zone(*time_zone) : nullptr;
        // Reached for an absent name and for an unknown one; current_zone may throw in turn, which
        // leads to UTC.
        if (zone == nullptr)
            zone = date::current_zone();
        return date::format(fmt, date::make_zoned(zone, now));
    } catch (const std::exception&) {
        // No zone database or no local zone: the time is written in UTC.
        return date::format(fmt, now);
    }
}

// Hours do not wrap at 24. For 3725 seconds, h = 1, m = 125 / 60 = 2 and s = 5, so "%H:%M:%S"
// gives "01:02:05". No format is rejected: an unknown token or a '%' at the end is copied through.
std::string format_timer(std::uint64_t seconds, std::string_view format) {
    const std::uint64_t h = seconds / 3600;
    const std::uint64_t m = (seconds % 3600) / 60;
    const std::uint64_t s = seconds % 60;
    std::string out;
    out.reserve(format.size() + 8);
    // Has room for the 20 digits of the largest 64-bit value, so n stays within the buffer.
    char buf[32];
    auto put = [&](const char* pattern, std::uint64_t v) {
        const int n = std::snprintf(buf, sizeof buf, pattern, static_cast<unsigned long long>(v));
        out.append(buf, static_cast<std::size_t>(n));
    };
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c != '%') {
            out.push_back(c);
            continue;
        }
        if (i + 1 == format.size()) {
            out.push_back('%');
            break;
        }
        const char t = format[++i];
        switch (t) {
        case 'H':
            put("%02llu", h);
            break;
        case 'M':
            put("%02llu", m);
            break;
        case 'S':
            put("%02llu", s);
            break;
        case 'h':
            put("%llu", h);
            break;
        case 'm':
            put("%llu", m);
            break;
        case 's':
            put("%llu", s);
            break;
        case 'T':
            put("%llu", seconds);
            break;
        case '%':
            out.push_back('%');
            break;
        default:
            out.push_back('%');
            out.push_back(t);
            break;
        }
    }
    return out;
}

} // namespace zevo::overlay

namespace zevo::clock {

const std::vector<std::string>& time_zone_names() {
    // Runs once, even when several threads make the first call. If the database fails to load, the
    // list stays empty from then on, as there is no second try.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        try {
            const date::tzdb& db = date::get_tzdb();
            for (const date::time_zone& z : db.zones)
                out.emplace_back(z.name());
        } catch (const std::exception&) {
            return out;
        }
        // unique drops only neighbouring duplicates, so the sort has to come first.
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    }();
    return names;
}

std::optional<std::string> utc_offset_label(std::string_view zone_name) {
    const date::time_zone* zone = nullptr;
    try {
        zone = date::locate_zone(zone_name);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    std::int64_t offset = 0;
    try {
        offset = zone->get_info(std::chrono::system_clock::now()).offset.count();
    } catch (const std::exception&) {
        return std::nullopt;
    }
    // The sign is split off so that the divisions work on a positive number: -12600 seconds gives
    // hours = 3 and minutes = 210 - 180 = 30, hence "UTC-03:30". Seconds beyond a whole minute are
    // dropped.
    const char sign = offset < 0 ? '-' : '+';
    const std::int64_t a = offset < 0 ? -offset : offset;
    const std::int64_t hours = a / 3600;
    const std::int64_t minutes = a / 60 - hours * 60;
    char buf[64];
    std::snprintf(buf, sizeof buf, "UTC%c%02lld:%02lld", sign, static_cast<long long>(hours),
                  static_cast<long long>(minutes));
    return std::string(buf);
}

} // namespace zevo::clock
