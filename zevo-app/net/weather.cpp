/*
 * Fetches forecasts on one background thread and place searches on short ones, and turns readings
 * into layer text. `track_layers` sets the list of wanted places; `run_pass` copies that list,
 * requests the places that are due and stores results in `Shared::readings`, from which
 * `reading_for` copies them out. The map is guarded by `readings_mutex`, which is not held during
 * a request, so drawing code does not wait on the network. Writer and readers meet through
 * `make_key`, so both must build their keys with it. A failed request keeps the last good reading
 * and delays the next try.
 */
#include "zevo-app/net/weather.hpp"

#include "zevo-app/shell/threads.hpp"
#include "zevo-base/json/json.hpp"
#include "zevo-core/log.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <mutex>

namespace zevo::weather {

namespace {

// Fixed-point degrees give keys that compare exactly: 52.52 becomes 525200. NaN becomes 0, since
// it would never equal itself as a key and cannot be cast.
std::int64_t scaled(double degrees) {
    if (std::isnan(degrees))
        return 0;
    double v = std::round(degrees * 10000.0); // halves away from zero
    // Casting a double outside the integer's range is undefined. The limit lies slightly below the
    // 64-bit maximum of about 9.22e18, so whatever passes both tests fits.
    if (v >= 9.2e18)
        return std::numeric_limits<std::int64_t>::max();
    if (v <= -9.2e18)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(v);
}

std::string lowered(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return r;
}

// Built from the key instead of the raw degrees, so the request is for exactly the place under
// which the reading is stored; 525200 prints as 52.5200.
std::string forecast_url_for(const WeatherKey& key, std::string_view host) {
    return fmt::format(
        "https://{}/v1/forecast?latitude={:.4f}&longitude={:.4f}&current=temperature_2m,weather_"
        "code&temperature_unit={}&timezone=UTC",
        host, static_cast<double>(key.latitude) / 10000.0, static_cast<double>(key.longitude) / 10000.0,
        key.unit == TemperatureUnit::Fahrenheit ? "fahrenheit" : "celsius");
}

} // namespace

WeatherKey make_key(double latitude, double longitude, TemperatureUnit unit) {
    return WeatherKey{scaled(latitude), scaled(longitude), unit};
}

std::size_t WeatherKeyHash::operator()(const WeatherKey& k) const {
    std::size_t h = std::hash<std::int64_t>{}(k.latitude);
    // The multiplication binds before the xor, so swapping latitude and longitude normally changes
    // the hash.
    h = h * 1000003u ^ std::hash<std::int64_t>{}(k.longitude);
    return h * 31u + static_cast<std::size_t>(k.unit);
}

WeatherState::~WeatherState() {
    stop_and_join();
}

// Also runs on a moved-from state, where `shared_` is null and the thread is not joinable. The
// flag ends a pass between two places; the stop request ends the pause and a request under way.
void WeatherState::stop_and_join() {
    if (shared_)
        shared_->stop = true;
    thread_.request_stop();
    if (thread_.joinable())
        thread_.join();
}

WeatherState& WeatherState::operator=(WeatherState&& other) noexcept {
    // Without this test, self-assignment would stop the state's own thread.
    if (this != &other) {
        stop_and_join();
        shared_ = std::move(other.shared_);
        thread_ = std::move(other.thread_);
    }
    return *this;
}

WeatherState spawn_thread(Hosts hosts) {
    // Readied here, on the caller's thread: started first on the worker,
    // the TLS library keeps per-thread state there that a worker still
    // ending at exit never frees.
    net::init();
    auto shared = std::make_shared<Shared>();
    // Without a thread the layers keep their placeholders.
    std::jthread thread = threads::spawn_named(
        "weather", [shared, hosts](std::stop_token stop) { fetch_worker(shared, hosts, std::move(stop)); });
    return WeatherState(shared, std::move(thread));
}

// Replaces the whole list: places of layers that are now disabled or gone are dropped with their
// readings, while the others keep their reading and due time.
void track_layers(const WeatherState& state, std::span<const Layer> layers) {
    std::vector<TrackedPlace> places;
    for (const auto& layer : layers) {
        const auto* t = std::get_if<TemperatureLayer>(&layer.kind);
        if (!layer.enabled || !t)
            continue;
        WeatherKey key = make_key(t->latitude, t->longitude, t->unit);
        // The refresh time is held between 5 and 180 minutes, that is 300 to 10800 seconds.
        std::uint64_t secs = std::uint64_t{std::clamp<std::uint32_t>(t->refresh_mins, 5, 180)} * 60;
        auto it =
            std::find_if(places.begin(), places.end(), [&](const TrackedPlace& p) { return p.key == key; });
        // Layers with the same key share one request at the shorter interval: 30 and 10 minutes
        // give 600 seconds.
        if (it != places.end())
            it->refresh_secs = std::min(it->refresh_secs, secs);
        else
            places.push_back({key, secs});
    }
    Shared& s = state.shared();
    // Set before the readings are pruned, so that a pass starting after the pruning cannot
    // recreate an entry from the old list.
    s.tracked.set(places);
    std::unique_lock lock(s.readings_mutex);
    std::erase_if(s.readings, [&](const auto& entry) {
        return std::none_of(places.begin(), places.end(),
                            [&](const TrackedPlace& p) { return p.key == entry.first; });
    });
}

// Returns a copy made under the shared lock. Gives nullopt both for a place that is not tracked
// and for one without a successful fetch yet.
std::optional<WeatherReading> reading_for(const WeatherState& state, double latitude, double longitude,
                                          TemperatureUnit unit) {
    Shared& s = state.shared();
    std::shared_lock lock(s.readings_mutex);
    auto it = s.readings.find(make_key(latitude, longitude, unit));
    if (it == s.readings.end())
        return std::nullopt;
    return it->second.reading;
}

std::string_view weather_word(std::uint8_t code) {
    switch (code) {
    case 0:
        return "Clear";
    case 1:
        return "Mainly clear";
    case 2:
        return "Partly cloudy";
    case 3:
        return "Overcast";
    case 45:
    case 48:
        return "Fog";
    case 51:
    case 53:
    case 55:
        return "Drizzle";
    case 56:
    case 57:
        return "Freezing drizzle";
    case 61:
    case 63:
    case 65:
        return "Rain";
    case 66:
    case 67:
        return "Freezing rain";
    case 71:
    case 73:
    case 75:
        return "Snow";
    case 77:
        return "Snow grains";
    case 80:
    case 81:
    case 82:
        return "Showers";
    case 85:
    case 86:
        return "Snow showers";
    case 95:
        return "Thunderstorm";
    case 96:
    case 99:
        return "Thunderstorm with hail";
    default:
        return {};
    }
}

// Expands the percent codes in the layer's format. With the label "Oslo" and a reading of 3.5, "%L
// %T %u" gives "Oslo 3.5 C".
std::string layer_text(const TemperatureLayer& layer, const std::optional<WeatherReading>& reading) {
    const std::string& f = layer.format;
    std::string out;
    for (std::size_t i = 0; i < f.size(); ++i) {
        // A lone "%" at the end has no code after it and is kept as text.
        if (f[i] != '%' || i + 1 == f.size()) {
            out += f[i];
            continue;
        }
        char code = f[++i];
        switch (code) {
        case 'L':
            out += layer.location_label;
            break;
        case 'T':
            out += reading ? fmt::format("{:.1f}", reading->temperature) : layer.placeholder;
            break;
        case 't':
            // `lround` rounds halves away from zero, so 2.5 shows as 3 and -2.5 as -3.
            out += reading ? fmt::format("{}", std::lround(reading->temperature)) : layer.placeholder;
            break;
        case 'u':
            out += layer.unit == TemperatureUnit::Fahrenheit ? "F" : "C";
            break;
        case 'w':
            // Without a reading the word is left out, whereas the temperature codes show the
            // placeholder.
            if (reading)
                out += weather_word(reading->code);
            break;
        case '%':
            out += '%';
            break;
        default:
            // An unknown code stays visible as typed, so "%x" prints "%x".
            out += '%';
            out += code;
        }
    }
    return out;
}

// Needs a slot, which `spawn_place_search` sets. Nullopt means that nothing has arrived or that
// the result was already taken.
std::optional<Result<std::vector<Place>>> PlaceSearch::try_take() const {
    return slot->with([](std::optional<Result<std::vector<Place>>>& v) {
        auto taken = std::move(v);
        // A moved-from optional still holds a value, so without the reset a second call would
        // return an emptied result.
        v.reset();
        return taken;
    });
}

// Counts the owners of the slot, so another copy of the pointer kept elsewhere would hold this at
// false. A caller that takes "gone and empty" for a failure must ask this before `try_take`; the
// other way round, an answer could arrive between the two calls.
bool PlaceSearch::sender_gone() const {
    if (!slot || slot.use_count() == 1) {
        // Whatever the thread stored before it let go is seen from here on.
        std::atomic_thread_fence(std::memory_order_acquire);
        return true;
    }
    return false;
}

PlaceSearch spawn_place_search(std::string query, Hosts hosts, ThreadStarter start) {
    if (!start)
        start = &threads::spawn_named;
    PlaceSearch search;
    search.slot = std::make_shared<Locked<std::optional<Result<std::vector<Place>>>>>();
    // Captures the slot and not `search`, which is handed to the caller while the thread may still
    // be running.
    search.thread = start("geocode", [slot = search.slot, query, hosts](std::stop_token stop) {
        auto agent = net::agent(20);
        // Passes the thread's stop token to the agent, so that dropping the search also ends its
        // request.
        if (agent)
            agent->stop = std::move(stop);
        auto body = http_get(agent, search_url(query, hosts.geocoding), hosts.forecast);
        Result<std::vector<Place>> result = body ? parse_search(*body) : fail(body.error());
        slot->set(std::move(result));
    });
    if (!search.thread.joinable())
        search.slot->set(Result<std::vector<Place>>(fail("could not start the search")));
    return search;
}

// Gives the body or a short message for display. It takes the agent as a `Result`, so callers need
// no branch of their own when creating the agent failed.
Result<std::string> http_get(const Result<net::Agent>& agent, std::string_view url, std::string_view host) {
    if (!agent)
        return fail(agent.error());
    auto answer = net::get(*agent, url);
    if (answer)
        return std::move(answer->body);
    const auto& f = answer.error();
    if (f.kind == net::Failure::Kind::Status)
        return fail(fmt::format("server returned {}", f.status));
    if (f.kind == net::Failure::Kind::Read)
        return fail("read failed: " + f.text);
    // The remaining failures are told apart by words in their text, and the first match wins: "TLS
    // handshake timed out" is reported as "timed out".
    std::string low = lowered(f.text);
    auto has = [&](std::string_view s) { return low.find(s) != std::string::npos; };
    if (has("timed out") || has("timeout"))
        return fail("timed out");
    if (has("dns") || has("resolve"))
        return fail("cannot resolve " + std::string(host));
    if (has("certificate") || has("tls"))
        return fail("TLS error");
    return fail("network unavailable");
}

std::string forecast_url(double latitude, double longitude, TemperatureUnit unit, std::string_view host) {
    return forecast_url_for(make_key(latitude, longitude, unit), host);
}

std::string search_url(std::string_view query, std::string_view host) {
    std::string encoded;
    // Bytes outside the URL's unreserved characters are percent-encoded one by one: a space
    // becomes %20 and a UTF-8 "ã" becomes %C3%A3. The loop variable is unsigned so that bytes
    // above 0x7F print as two digits.
    for (unsigned char c : query)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_' || c == '~')
            encoded += static_cast<char>(c);
        else
            encoded += fmt::format("%{:02X}", c);
    return fmt::format("https://{}/v1/search?name={}&count=8&language=en&format=json", host, encoded);
}

Result<WeatherReading> parse_forecast(std::string_view body) {
    auto v = json::value_from_str(body);
    if (!v)
        return fail("weather response was not JSON: " + v.error().to_string());
    const json::JsonValue* current = v->find("current");
    if (!current)
        return fail("weather response had no \"current\" section");
    auto temp = (*current)["temperature_2m"].as_f64();
    if (!temp)
        return fail("weather response had no temperature");
    WeatherReading r;
    r.temperature = static_cast<float>(*temp);
    if (auto code = (*current)["weather_code"].as_u64())
        r.code = static_cast<std::uint8_t>(std::min<std::uint64_t>(*code, 255));
    return r;
}

// Name and both coordinates are required; a missing region or country becomes an empty string.
std::optional<Place> parse_place(const json::JsonValue& object) {
    const std::string* name = object["name"].as_string();
    auto lat = object["latitude"].as_f64();
    auto lon = object["longitude"].as_f64();
    if (!name || !lat || !lon)
        return std::nullopt;
    auto text_of = [&](std::string_view key) {
        const std::string* s = object[key].as_string();
        return s ? *s : std::string();
    };
    return Place{*name, text_of("admin1"), text_of("country"), *lat, *lon};
}

Result<std::vector<Place>> parse_search(std::string_view body) {
    auto v = json::value_from_str(body);
    if (!v)
        return fail("search response was not JSON: " + v.error().to_string());
    std::vector<Place> places;
    // An answer without a result list is a successful search with no places, and an unusable item
    // is skipped without failing the rest.
    if (const auto* results = (*v)["results"].as_array())
        for (const auto& item : *results)
            if (auto p = parse_place(item))
                places.push_back(std::move(*p));
    return places;
}

// Doubles from 30 seconds: 30, 60, 120, 240, 480, then 960 cut to 900. Limiting the shift to 5
// keeps it defined for any count, and 0 is treated like 1.
std::chrono::seconds backoff(std::uint32_t failures) {
    std::uint32_t shift = std::min<std::uint32_t>(failures == 0 ? 0 : failures - 1, 5);
    return std::chrono::seconds(std::min<std::uint64_t>(30ull << shift, 900));
}

void run_pass(Shared& shared, const Result<net::Agent>& agent, const std::function<Clock::time_point()>& now,
              const Hosts& hosts) {
    // One time decides what is due for the whole pass; the next due times are read afresh after
    // each request, which may have taken many seconds.
    const Clock::time_point pass_time = now();
    const auto tracked = shared.tracked.get();
    for (const auto& place : tracked) {
        if (shared.stop)
            return;
        bool due = false;
        const auto refresh =
            std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(place.refresh_secs));
        {
            std::unique_lock lock(shared.readings_mutex);
            // A new entry is due at `pass_time` and so is fetched at once. An existing one keeps
            // its due time, so a changed refresh interval first counts after the next successful
            // fetch.
            auto [it, added] = shared.readings.try_emplace(place.key, WeatherEntry{pass_time, {}, {}, 0});
            it->second.refresh = refresh;
            due = pass_time >= it->second.next_due;
        }
        if (!due)
            continue;
        auto body = http_get(agent, forecast_url_for(place.key, hosts.forecast), hosts.forecast);
        Result<WeatherReading> reading = body ? parse_forecast(*body) : fail(body.error());
        std::unique_lock lock(shared.readings_mutex);
        // Looked up again because `track_layers` may have erased the entry while the lock was
        // released; the answer is then dropped.
        auto it = shared.readings.find(place.key);
        if (it == shared.readings.end())
            continue;
        WeatherEntry& e = it->second;
        if (reading) {
            e.reading = *reading;
            e.failures = 0;
            e.next_due = now() + e.refresh;
        } else {
            // Stops at the maximum, since wrapping to 0 would bring back the shortest wait.
            if (e.failures < std::numeric_limits<std::uint32_t>::max())
                ++e.failures;
            e.next_due = now() + backoff(e.failures);
        }
    }
}

void fetch_worker(std::shared_ptr<Shared> shared, Hosts hosts, std::stop_token stop) {
    // Turns a stop request into the flag that `run_pass` checks between places. If the stop was
    // already requested, the callback runs right here and the loop never starts.
    std::stop_callback stop_passes(stop, [&shared] { shared->stop = true; });
    auto agent = net::agent(20);
    if (agent)
        agent->stop = stop;
    const std::function<Clock::time_point()> clock = [] { return Clock::now(); };
    std::mutex mutex;
    std::condition_variable_any pause;
    while (!shared->stop) {
        run_pass(*shared, agent, clock, hosts);
        std::unique_lock lock(mutex);
        // The predicate is always false, so the wait lasts the full second unless a stop is
        // requested, whatever spurious wakeups occur. The local mutex guards no data; the wait
        // merely requires a lock.
        pause.wait_for(lock, stop, std::chrono::seconds(1), [] { return false; });
    }
}

} // namespace zevo::weather
