// The weather layer's place search: a row with a query field, a "Search"
// button and a spinner while a search runs, then the search's message and
// the places it found, one of which the user picks for the layer.
//
// The state belongs to the caller, who polls `pending->try_take()` each
// frame: a list fills `results` (or the message when empty), an error text
// becomes the message, and either way `pending` is dropped. The row only
// starts searches and shows what the caller put there.
#pragma once

#include "zevo-app/net/weather.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zevo::ui {
class Ui;
}

namespace zevo::ui2_widgets {

// The query as typed (spaces and all), the search while it runs, the
// places of the last search and the message shown under the row.
using PlaceSearchState = weather::PlaceSearchState;

// Starts a search for a trimmed, non-empty query; tests and the gallery
// answer from a fake.
using PlaceSearchStarter = std::function<weather::PlaceSearch(std::string query)>;

// The weather service's search with its usual hosts.
weather::PlaceSearch start_place_search(std::string query);

// What a poll found: no search, places (perhaps none), an error text,
// nothing yet, or a search whose thread went away without an answer.
enum class PlacePoll { Idle, Places, Failed, Waiting, SenderGone };

// What the caller does each frame before the row: an answer that has come
// becomes the results ("No matching place found." when none) or the
// message, and the search is done; a search that can no longer answer is
// dropped, the list and the message left as they were.
PlacePoll poll_place_search(PlaceSearchState& state);

// The field's width for the room left beside it: the inspector keeps 104
// points for the button and spinner, other panels 76; never below 120.
float place_field_width(float room, bool inspector);

// One horizontal row: "Find place:" when `show_label`, the field
// "place-search", "Search" (enabled while not `busy`) and a spinner while
// `busy`. The button or Enter in the field (also while busy) empties the
// results and the message and starts a search for the trimmed query,
// dropping one still pending; a blank query starts nothing. The field keeps
// the query as typed.
void place_search_row(ui::Ui& ui, bool show_label, PlaceSearchState& state, bool busy,
                      const PlaceSearchStarter& start = start_place_search);

// The row (busy while `pending` is there), the message in the error colour,
// and the first three places found (all of them when `expanded`, which
// also shows the row's label). Picking a place sets the layer's latitude,
// longitude and location label and empties the list; true in that frame.
bool place_search(ui::Ui& ui, PlaceSearchState& state, TemperatureLayer& layer, bool expanded,
                  const PlaceSearchStarter& start = start_place_search);

} // namespace zevo::ui2_widgets
