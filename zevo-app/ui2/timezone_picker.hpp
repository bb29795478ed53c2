// The clock layer's time zones: a zone's name with its current offset from
// UTC, and the body of the zone drop-down: a search field over a short list
// of common zones while nothing is typed, and over every zone the clock
// knows otherwise.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zevo::ui {
class Ui;
}

namespace zevo::ui2_widgets {

// "Asia/Kolkata  (UTC+05:30)": the name, two spaces and the offset in
// parentheses; the name alone for a zone the clock has no entry for. Each
// zone's label is kept for a minute, so a list redrawn every frame asks the
// clock only once a minute per zone.
std::string time_zone_label(std::string_view zone);

} // namespace zevo::ui2_widgets

namespace zevo::timezone_picker {

// Offered while the search is blank, in this order.
inline constexpr std::array<std::string_view, 19> COMMON_ZONES = {"UTC",
                                                                  "Europe/London",
                                                                  "Europe/Dublin",
                                                                  "Europe/Paris",
                                                                  "Europe/Berlin",
                                                                  "Europe/Madrid",
                                                                  "Europe/Moscow",
                                                                  "America/New_York",
                                                                  "America/Chicago",
                                                                  "America/Denver",
                                                                  "America/Los_Angeles",
                                                                  "America/Sao_Paulo",
                                                                  "Asia/Dubai",
                                                                  "Asia/Kolkata",
                                                                  "Asia/Singapore",
                                                                  "Asia/Shanghai",
                                                                  "Asia/Tokyo",
                                                                  "Australia/Sydney",
                                                                  "Pacific/Auckland"};

// A search shows at most this many zones.
inline constexpr std::size_t MAX_MATCHES = 60;

// One line of the list under the search field.
struct ListLine {
    enum class Kind : std::uint8_t {
        SystemLocal, // "(system local)": no zone, the computer's own time
        Zone,        // a zone's entry
        Hint,        // "Type to search all zones…"
        More,        // "…more matches, keep typing"
        Nothing,     // "No zone matches."
    };
    Kind kind = Kind::Zone;
    std::string zone{}; // for Kind::Zone
    bool operator==(const ListLine&) const = default;
};

// What a search finds: the search trimmed of white space, lower-cased, with
// every space as "_", matched anywhere in each lower-cased name of `zones`.
// A blank search lists "(system local)", the common zones and the hint.
std::vector<ListLine> list_lines(std::string_view search, std::span<const std::string> zones);

// The drop-down's body: the search field (remembered under "tz_query" in
// this Ui's id while the popup stays), a separator and a scrolling list at
// most 260 points high. Picking an entry sets `zone` (none for
// "(system local)"), sets `changed` and closes the popup, also when the
// entry was already the chosen one.
void show_popup(ui::Ui& ui, std::optional<std::string>& zone, bool& changed);

} // namespace zevo::timezone_picker
