// The weather layer's data: one long-lived "weather" thread keeps the last
// good reading of every tracked place, and short "geocode" threads search
// place names; each thread is owned by the handle it fills. Only the lookups
// below touch the shared state from outside.
#pragma once

#include "zevo-app/net/http.hpp"
#include "zevo-base/json/value.hpp"
#include "zevo-base/result.hpp"
#include "zevo-base/sync/locked.hpp"
#include "zevo-core/config/layer.hpp"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <span>
#include <stop_token>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace zevo::weather {

using Clock = std::chrono::steady_clock;

// Degrees times 10,000, rounded half away from zero.
struct WeatherKey {
    std::int64_t latitude = 0;
    std::int64_t longitude = 0;
    TemperatureUnit unit = TemperatureUnit::Celsius;
    bool operator==(const WeatherKey&) const = default;
};
WeatherKey make_key(double latitude, double longitude, TemperatureUnit unit);

struct WeatherKeyHash {
    std::size_t operator()(const WeatherKey& k) const;
};

struct TrackedPlace {
    WeatherKey key;
    std::uint64_t refresh_secs = 0;
    bool operator==(const TrackedPlace&) const = default;
};

struct WeatherReading {
    float temperature = 0;
    std::uint8_t code = 0;
    bool operator==(const WeatherReading&) const = default;
};

struct WeatherEntry {
    Clock::time_point next_due;
    Clock::duration refresh{};
    std::optional<WeatherReading> reading;
    std::uint32_t failures = 0;
};

struct Place {
    std::string name, admin1, country;
    double latitude = 0, longitude = 0;
    bool operator==(const Place&) const = default;
};

// The services' host names; tests point them at a local server.
struct Hosts {
    std::string forecast = "api.open-meteo.com";
    std::string geocoding = "geocoding-api.open-meteo.com";
};

// What the weather thread shares with the rest of the program.
struct Shared {
    std::shared_mutex readings_mutex;
    std::unordered_map<WeatherKey, WeatherEntry, WeatherKeyHash> readings;
    Locked<std::vector<TrackedPlace>> tracked;
    std::atomic<bool> stop{false};
};

// Dropping it stops the thread and waits for it, about a second at most: a
// request under way is ended.
class WeatherState {
public:
    explicit WeatherState(std::shared_ptr<Shared> shared, std::jthread thread = {})
        : shared_(std::move(shared)), thread_(std::move(thread)) {}
    WeatherState(WeatherState&&) = default;
    // Replacing a state stops the thread of the one it held and waits for it.
    WeatherState& operator=(WeatherState&& other) noexcept;
    ~WeatherState();
    Shared& shared() const { return *shared_; }

private:
    void stop_and_join();

    std::shared_ptr<Shared> shared_;
    std::jthread thread_;
};

WeatherState spawn_thread(Hosts hosts = {});
void track_layers(const WeatherState& state, std::span<const Layer> layers);
std::optional<WeatherReading> reading_for(const WeatherState& state, double latitude, double longitude,
                                          TemperatureUnit unit);
std::string layer_text(const TemperatureLayer& layer, const std::optional<WeatherReading>& reading);
// The English word of a WMO weather code; empty for codes without one.
std::string_view weather_word(std::uint8_t code);

// The result of one place search, filled once by its thread. Dropping it
// stops the search and waits for it, about a second at most.
struct PlaceSearch {
    std::shared_ptr<Locked<std::optional<Result<std::vector<Place>>>>> slot;
    std::jthread thread;
    // The result, once it has arrived (taken only once).
    std::optional<Result<std::vector<Place>>> try_take() const;
    // The search's thread has let go of its end of the slot, so nothing
    // more can come (an answer it left is still there to take).
    bool sender_gone() const;
};

// A place search as a panel keeps it between frames: the query as typed,
// the search under way, the places of the last one and a message.
struct PlaceSearchState {
    std::string query{};
    std::optional<PlaceSearch> pending{};
    std::vector<Place> results{};
    std::optional<std::string> message{};
};
// How a search's thread is started; the program's is threads::spawn_named,
// which gives an empty thread when the system refuses one.
using ThreadStarter = std::jthread (*)(std::string name, std::function<void(std::stop_token)> body);
// A search whose thread cannot start answers at once with an error, so that
// its caller never waits for an answer that cannot come.
PlaceSearch spawn_place_search(std::string query, Hosts hosts = {}, ThreadStarter start = nullptr);

Result<std::string> http_get(const Result<net::Agent>& agent, std::string_view url, std::string_view host);
std::string forecast_url(double latitude, double longitude, TemperatureUnit unit,
                         std::string_view host = Hosts{}.forecast);
std::string search_url(std::string_view query, std::string_view host = Hosts{}.geocoding);
Result<WeatherReading> parse_forecast(std::string_view body);
Result<std::vector<Place>> parse_search(std::string_view body);
std::optional<Place> parse_place(const json::JsonValue& object);

// The wait after the n-th failure in a row (n >= 1).
std::chrono::seconds backoff(std::uint32_t failures);
// One pass of the weather thread, reading the time from `now`; the thread
// runs it once a second with the steady clock.
void run_pass(Shared& shared, const Result<net::Agent>& agent, const std::function<Clock::time_point()>& now,
              const Hosts& hosts);
// The weather thread's body: a pass a second until `stop` is requested, which
// also ends a request under way.
void fetch_worker(std::shared_ptr<Shared> shared, Hosts hosts, std::stop_token stop);

} // namespace zevo::weather
