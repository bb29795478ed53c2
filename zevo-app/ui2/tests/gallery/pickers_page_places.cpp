// The right half of the Pickers page: the place search in its compact form
// and, as the floating inspector draws it, in its expanded form with five
// places found, both over a fake search that answers at once with five
// places; then the labels of zones whose offset never changes, so that the
// picture stays the same all year. A pick shows in the readout.
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui2/place_search.hpp"
#include "zevo-app/ui2/tests/gallery/gallery.hpp"
#include "zevo-app/ui2/timezone_picker.hpp"
#include "zevo-app/ui5/markers.hpp"
#include "zevo-app/ui5/tests/gallery/gallery.hpp"
#include "zevo-core/config/layer.hpp"

#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

namespace zevo::ui2_widgets::gallery {

namespace {

using ui5::gallery::caption;

const std::vector<weather::Place>& five_places() {
    static const std::vector<weather::Place> places = {{"Oslo", "Oslo County", "Norway", 59.9127, 10.7461},
                                                       {"Osaka", "Osaka", "Japan", 34.6937, 135.5023},
                                                       {"Osorno", "Los Lagos", "Chile", -40.5725, -73.1353},
                                                       {"Oshawa", "Ontario", "Canada", 43.9001, -78.8496},
                                                       {"Osijek", "", "Croatia", 45.5550, 18.6955}};
    return places;
}

// Answers every query at once, without a thread.
weather::PlaceSearch fake_search(std::string) {
    weather::PlaceSearch search;
    search.slot = std::make_shared<Locked<std::optional<Result<std::vector<weather::Place>>>>>();
    search.slot->set(Result<std::vector<weather::Place>>(five_places()));
    return search;
}

struct PlaceSample {
    const char* salt;
    bool expanded;
    PlaceSearchState state;
    TemperatureLayer layer;
};

void place_sample(ui::Ui& ui, PlaceSample& sample) {
    poll_place_search(sample.state);
    ui.push_id(sample.salt, [&](ui::Ui& in) {
        if (place_search(in, sample.state, sample.layer, sample.expanded, fake_search))
            report_change(fmt::format("{}: {} ({:.4f}, {:.4f})", sample.salt, sample.layer.location_label,
                                      sample.layer.latitude, sample.layer.longitude));
    });
}

} // namespace

void pickers_page_places(ui::Ui& ui) {
    static PlaceSample compact{"place", false, {.query = "Liverpool"}, {}};
    static PlaceSample expanded{"place-expanded", true, {.query = "Os", .results = five_places()}, {}};

    caption(ui, "Place search, compact (three places at most)");
    place_sample(ui, compact);
    ui.add_space(16);

    caption(ui, "Place search, expanded in the floating inspector");
    {
        ui5::MarkerScope floating(palette::FLOATING_PANEL, true);
        place_sample(ui, expanded);
    }
    ui.add_space(16);

    caption(ui, "Time-zone labels (zones of a fixed offset)");
    for (const char* zone : {"UTC", "Asia/Kolkata", "America/Bogota", "Asia/Kathmandu", "Asia/Tokyo",
                             "Etc/GMT+10", "Mars/Olympus"})
        ui::label(ui, time_zone_label(zone));
}

} // namespace zevo::ui2_widgets::gallery
