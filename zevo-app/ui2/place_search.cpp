/*
 * Carries a place lookup through one shared state: the poll takes a finished answer out of the
 * pending search and turns it into results or a message, and the row and list draw from that
 * state. Submitting a query replaces the pending search; picking a place copies its position and
 * label into the layer. The poll is a separate call, so without it a search stays pending and the
 * row stays busy.
 */
#include "zevo-app/ui2/place_search.hpp"

#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/contrast.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui2/text_field.hpp"
#include "zevo-app/ui5/markers.hpp"
#include "zevo-core/config/layer.hpp"
#include "zevo-core/overlay/fontmatch.hpp"

#include <algorithm>

namespace zevo::ui2_widgets {

namespace {

constexpr float inspector_reserve = 104;
constexpr float panel_reserve = 76;
constexpr float min_field_width = 120;
constexpr std::size_t compact_places = 3;

// The result is a view into `s`, so it holds only while that text stays unchanged. In "  Rome "
// the first other character is at 2 and the last at 5, which gives a length of 4.
std::string_view trimmed_text(std::string_view s) {
    constexpr std::string_view white = " \t\n\r\f\v";
    const std::size_t first = s.find_first_not_of(white);
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(white) - first + 1);
}

std::string label_of(const weather::Place& place) {
    return FontFace{place.name, place.admin1, place.country, place.latitude, place.longitude}.label();
}

} // namespace

PlacePoll poll_place_search(PlaceSearchState& state) {
    if (!state.pending)
        return PlacePoll::Idle;
    // Asked before the slot is read: a thread that answered and then let go
    // leaves its answer to the read below.
    const bool gone = state.pending->sender_gone();
    auto answer = state.pending->slot ? state.pending->try_take() : std::nullopt;
    if (!answer) {
        // The sender was still there when asked, so the answer may yet come; the search is kept
        // for the next poll.
        if (!gone)
            return PlacePoll::Waiting;
        state.pending.reset();
        return PlacePoll::SenderGone;
    }
    PlacePoll outcome = PlacePoll::Places;
    if (*answer) {
        state.results = std::move(**answer);
        state.message = state.results.empty()
                            ? std::optional<std::string>(i18n::tr("No matching place found."))
                            : std::nullopt;
    } else {
        state.message = answer->error();
        outcome = PlacePoll::Failed;
    }
    state.pending.reset();
    return outcome;
}

weather::PlaceSearch start_place_search(std::string query) {
    return weather::spawn_place_search(std::move(query));
}

// With 300 points of room the field gets 196 in the inspector and 224 elsewhere; with 200 in the
// inspector, 96 is raised to 120.
float place_field_width(float room, bool inspector) {
    return std::max(room - (inspector ? inspector_reserve : panel_reserve), min_field_width);
}

void place_search_row(ui::Ui& ui, bool show_label, PlaceSearchState& state, bool busy,
                      const PlaceSearchStarter& start) {
    bool submitted = false;
    // As high as the button, the field and the label centred on it.
    const ui::Rect line = ui.allocate_space({ui.available_size().x, ui.style().interact_y});
    ui.child_at(line, ui::Layout::left_to_right(ui::Align::Center), [&](ui::Ui& row) {
        if (show_label)
            ui::label(row, i18n::tr("Find place:"));
        // Measured after the label is drawn, so the label's width is already off the room.
        const float width = place_field_width(row.available_size().x, palette::FLOATING_PANEL);
        const HintedFieldOutput field =
            hinted_text_field(row, "place-search", state.query, field_setup::place_search(width));
        submitted = field.end == TextFieldEnd::Enter;
        row.disabled(busy, [&](ui::Ui& button) {
            if (ui::button(button, i18n::tr("Search")).clicked)
                submitted = true;
        });
        if (busy)
            ui::spinner(row);
    });
    if (!submitted)
        return;
    const std::string_view query = trimmed_text(state.query);
    if (query.empty())
        return;
    state.results.clear();
    state.message.reset();
    // The search still pending goes first: its answer is never read.
    state.pending.reset();
    state.pending = start(std::string(query));
}

bool place_search(ui::Ui& ui, PlaceSearchState& state, TemperatureLayer& layer, bool expanded,
                  const PlaceSearchStarter& start) {
    place_search_row(ui, expanded, state, state.pending.has_value(), start);
    if (state.message)
        ui5::error_label_owned(ui, *state.message);
    // Counted after the row has run, since a search started there has just emptied the list.
    const std::size_t shown =
        expanded ? state.results.size() : std::min(state.results.size(), compact_places);
    std::optional<std::size_t> picked;
    // The click test comes before `!picked`, so later rows are still drawn after a pick and the
    // first one clicked wins.
    for (std::size_t i = 0; i < shown; ++i)
        if (ui::selectable_label(ui, false, label_of(state.results[i])).clicked && !picked)
            picked = i;
    if (!picked)
        return false;
    const weather::Place& place = state.results[*picked];
    layer.latitude = place.latitude;
    layer.longitude = place.longitude;
    // `place` refers into the results, so the label has to be read before they are cleared.
    layer.location_label = label_of(place);
    state.results.clear();
    return true;
}

} // namespace zevo::ui2_widgets
