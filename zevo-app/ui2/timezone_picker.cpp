/*
 * Turns a search text into a list of lines and draws them as clickable rows under a search field.
 * On each call show_popup reads the remembered query, lets the field edit it, passes it to
 * list_lines and draws what comes back; a click writes straight to the caller's zone and flag.
 * list_lines does no drawing and keeps no state. Zone rows get their text from time_zone_label,
 * whose cache is shared by all callers in the process and guarded by a mutex.
 */
#include "zevo-app/ui2/timezone_picker.hpp"

#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/contrast.hpp"
#include "zevo-app/ui/memory.hpp"
#include "zevo-app/ui/menu.hpp"
#include "zevo-app/ui/popup_slot.hpp"
#include "zevo-app/ui/text_field.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-core/lower_case.hpp"
#include "zevo-core/overlay/clock.hpp"

#include <chrono>
#include <mutex>
#include <unordered_map>

namespace zevo::ui2_widgets {

namespace {

// A label and when it was made; offsets change only at a zone's clock
// change, so a minute old is close enough.
struct KeptLabel {
    std::string text;
    // Read from the steady clock, so setting the computer's time neither ages a label nor keeps it
    // longer.
    std::chrono::steady_clock::time_point made;
};

constexpr std::chrono::minutes label_life{1};

} // namespace

// A missing and an outdated label take the same path: the text is built again and replaces any
// earlier entry. The lock is held during the clock lookup too, so a second caller waits and then
// finds the label ready. A name without an offset is kept like the others.
std::string time_zone_label(std::string_view zone) {
    static std::mutex mutex;
    static std::unordered_map<std::string, KeptLabel> kept;
    // Taken before the lock: after a wait, the entry may be newer than this moment. The age is
    // then negative and still counts as fresh.
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(mutex);
    auto found = kept.find(std::string(zone));
    if (found != kept.end() && now - found->second.made < label_life)
        return found->second.text;
    const std::optional<std::string> offset = clock::utc_offset_label(zone);
    std::string text = offset ? std::string(zone) + "  (" + *offset + ")" : std::string(zone);
    kept.insert_or_assign(std::string(zone), KeptLabel{text, now});
    return text;
}

} // namespace zevo::ui2_widgets

namespace zevo::timezone_picker {

namespace {

constexpr float list_height = 260;
constexpr float separator_room = 6;

// Gives a view into `s`, so the text behind it must outlive the result. Text of nothing but white
// space is caught first, since substr throws for a start of npos.
std::string_view trimmed(std::string_view s) {
    constexpr std::string_view white = " \t\n\r\f\v";
    const std::size_t first = s.find_first_not_of(white);
    if (first == std::string_view::npos)
        return {};
    // For "  a b " the first kept index is 2 and the last 4, so 4 - 2 + 1 = 3 characters remain:
    // "a b".
    return s.substr(first, s.find_last_not_of(white) - first + 1);
}

// Trimming comes first, or outer spaces would turn into underscores and spoil the match. " New
// York " becomes "new_york", which is found in "america/new_york".
std::string needle_of(std::string_view search) {
    std::string needle = text::to_lower(trimmed(search));
    for (char& c : needle)
        if (c == ' ')
            c = '_';
    return needle;
}

// A hairline across the room in the middle of its 6 points.
void spaced_separator(ui::Ui& ui) {
    const ui::Rect r = ui.allocate_space({ui.available_size().x, separator_room});
    ui.painter().line_segment({r.min.x, r.center().y}, {r.max.x, r.center().y},
                              ui::Stroke{1, ui.style().noninteractive.outline});
}

} // namespace

std::vector<ListLine> list_lines(std::string_view search, std::span<const std::string> zones) {
    std::vector<ListLine> lines;
    const std::string needle = needle_of(search);
    if (needle.empty()) {
        // The blank list is built without `zones`: 1 + 19 + 1 = 21 lines, even when the span is
        // empty.
        lines.push_back({ListLine::Kind::SystemLocal});
        for (std::string_view zone : COMMON_ZONES)
            lines.push_back({ListLine::Kind::Zone, std::string(zone)});
        lines.push_back({ListLine::Kind::Hint});
        return lines;
    }
    std::size_t matches = 0;
    for (const std::string& zone : zones) {
        if (text::to_lower(zone).find(needle) == std::string::npos)
            continue;
        // The 61st match is only counted: it adds the "more" line in its place and ends the
        // search. Exactly 60 matches give 60 zones and no such line.
        if (++matches > MAX_MATCHES) {
            lines.push_back({ListLine::Kind::More});
            return lines;
        }
        lines.push_back({ListLine::Kind::Zone, zone});
    }
    if (matches == 0)
        lines.push_back({ListLine::Kind::Nothing});
    return lines;
}

void show_popup(ui::Ui& ui, std::optional<std::string>& zone, bool& changed) {
    ui::Memory& memory = ui.ctx().memory();
    const ui::Id query_id = ui.id().with("tz_query");
    std::string query = memory.get<std::string>(query_id).value_or("");
    // The list opens to be searched: what is typed next goes to the search.
    const ui::PopupSlot& slot = ui.ctx().popup_slot();
    // Asked for only in the frame the popup opens; repeating it later would pull the focus back
    // whenever the user moved it.
    if (slot.opened_frame == ui.ctx().frame_nr() && ui.ctx().focused() != query_id)
        ui.ctx().request_focus(query_id);
    if (ui::text_field(ui, query_id, query, ui::FieldSetup{}).changed)
        memory.insert(query_id, query);
    spaced_separator(ui);

    // Built after the field has run, so the list already follows what was typed in this frame.
    const std::vector<ListLine> lines = list_lines(query, clock::time_zone_names());
    ui::ScrollOptions scroll;
    scroll.max_height = list_height;
    ui.scroll_area(ui.id().with("tz_list"), scroll, [&](ui::Ui& list) {
        const ui::Color32 readable = contrast::readable_text_colour(list.style());
        for (const ListLine& line : lines) {
            switch (line.kind) {
            case ListLine::Kind::SystemLocal:
                if (ui::selectable_row(list, !zone, i18n::tr("(system local)")).clicked) {
                    zone.reset();
                    changed = true;
                }
                break;
            case ListLine::Kind::Zone:
                // An empty `zone` equals no name, so no zone row is marked while the system's own
                // time is chosen. A pick takes effect at once, and rows drawn after it compare
                // against the new zone.
                if (ui::selectable_row(list, zone == line.zone, ui2_widgets::time_zone_label(line.zone))
                        .clicked) {
                    zone = line.zone;
                    changed = true;
                }
                break;
            case ListLine::Kind::Hint:
                ui::label(list, i18n::tr("Type to search all zones\u2026"), readable, false);
                break;
            case ListLine::Kind::More:
                ui::label(list, i18n::tr("\u2026more matches, keep typing"), readable, false);
                break;
            case ListLine::Kind::Nothing:
                ui::label(list, i18n::tr("No zone matches."), readable, false);
                break;
            }
        }
    });
}

} // namespace zevo::timezone_picker
