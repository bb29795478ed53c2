/*
 * Tests the weather client in two parts: keys, URLs, answer parsing, label text and place tracking
 * need no network, while fetching and place search use a local HTTPS server. Readings sit in a
 * shared state under a key of rounded coordinates and unit: track_layers decides which places are
 * followed, run_pass fetches those that are due, and reading_for looks the result up. The polling
 * test calls run_pass itself with a clock it moves by hand, so half an hour of waiting passes
 * without a sleep.
 */
#include "zevo-app/net/weather.hpp"

#include "https_server.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

using namespace std::chrono_literals;
namespace weather = zevo::weather;
using weather::Clock;
using zevo::Layer;
using zevo::TemperatureLayer;
using zevo::TemperatureUnit;
using zevo::testing::HttpReply;
using zevo::testing::HttpRequest;
using zevo::testing::HttpsServer;

namespace {

Layer temperature_layer(double lat, double lon, TemperatureUnit unit, std::uint32_t mins,
                        bool enabled = true) {
    TemperatureLayer t;
    t.latitude = lat;
    t.longitude = lon;
    t.unit = unit;
    t.refresh_mins = mins;
    Layer l;
    l.enabled = enabled;
    l.kind = t;
    return l;
}

class Weather : public ::testing::Test {
protected:
    void SetUp() override { zevo::net::set_ca_file(zevo::testing::test_ca_file()); }
    void TearDown() override { zevo::net::set_ca_file({}); }
};

} // namespace

TEST(WeatherKey, RoundsToTenThousandthsOfADegree) {
    // 515072.1 and 515071.9 both round to 515072, so nearly equal coordinates share one key and
    // one request.
    EXPECT_EQ(weather::make_key(51.50721, 0, TemperatureUnit::Celsius),
              weather::make_key(51.50719, 0, TemperatureUnit::Celsius));
    EXPECT_EQ(weather::make_key(51.50721, 0, TemperatureUnit::Celsius).latitude, 515072);
    // -0.5 rounds away from zero, to -1.
    EXPECT_EQ(weather::make_key(-0.00005, 0, TemperatureUnit::Celsius).latitude, -1);
    // A double that is NaN or out of range must not be cast to an integer, which is undefined in
    // C++; NaN becomes 0 and a huge value is held at the limit.
    EXPECT_EQ(weather::make_key(NAN, 1e300, TemperatureUnit::Celsius).latitude, 0);
    EXPECT_EQ(weather::make_key(NAN, 1e300, TemperatureUnit::Celsius).longitude, INT64_MAX);
    // The unit is part of the key because the server is asked for temperatures in that unit.
    EXPECT_NE(weather::make_key(1, 1, TemperatureUnit::Celsius),
              weather::make_key(1, 1, TemperatureUnit::Fahrenheit));
}

TEST(WeatherUrls, QueryStrings) {
    EXPECT_EQ(weather::forecast_url(51.50721, -0.1276, TemperatureUnit::Fahrenheit, "h"),
              "https://h/v1/forecast?latitude=51.5072&longitude=-0.1276&current=temperature_2m,weather_code"
              "&temperature_unit=fahrenheit&timezone=UTC");
    // The text is encoded byte by byte: "ã" is two bytes in UTF-8 and becomes %C3%A3, a space
    // becomes %20, and the characters ~ - . _ stay.
    EXPECT_EQ(weather::search_url("São Paulo~-._!", "g"),
              "https://g/v1/search?name=S%C3%A3o%20Paulo~-._%21&count=8&language=en&format=json");
}

TEST(WeatherParse, ForecastAnswers) {
    auto ok = weather::parse_forecast(R"({"current":{"temperature_2m":11.6,"weather_code":61}})");
    ASSERT_TRUE(ok);
    EXPECT_FLOAT_EQ(ok->temperature, 11.6f);
    EXPECT_EQ(ok->code, 61);
    // The weather code is optional: missing or of the wrong type it reads as 0, and 9999 is held
    // at 255. The temperature is required and must be a number.
    EXPECT_EQ(weather::parse_forecast(R"({"current":{"temperature_2m":-3}})")->code, 0);
    EXPECT_EQ(weather::parse_forecast(R"({"current":{"temperature_2m":1,"weather_code":9999}})")->code, 255);
    EXPECT_EQ(weather::parse_forecast(R"({"current":{"temperature_2m":1,"weather_code":"3"}})")->code, 0);
    EXPECT_EQ(weather::parse_forecast(R"({"hourly":{}})").error(),
              "weather response had no \"current\" section");
    EXPECT_EQ(weather::parse_forecast(R"({"current":{"temperature_2m":"5"}})").error(),
              "weather response had no temperature");
    // Only the start is compared, since the rest is the JSON library's own message.
    EXPECT_TRUE(weather::parse_forecast("nope").error().starts_with("weather response was not JSON: "));
}

TEST(WeatherParse, SearchAnswers) {
    // The entry without coordinates is dropped. In the last one the numeric admin1 and the missing
    // country become empty texts, and the place is kept.
    auto places = weather::parse_search(
        R"({"results":[{"name":"Paris","admin1":"Île-de-France","country":"France","latitude":48.85,"longitude":2},
                       {"name":"NoCoords"},
                       {"name":"Paris","admin1":7,"latitude":33.66,"longitude":-95.55}]})");
    ASSERT_TRUE(places);
    EXPECT_EQ(*places, (std::vector<weather::Place>{{"Paris", "Île-de-France", "France", 48.85, 2},
                                                    {"Paris", "", "", 33.66, -95.55}}));
    // An answer without results means that nothing matched, which is an empty list and not an
    // error.
    EXPECT_TRUE(weather::parse_search(R"({"generationtime_ms":0.5})")->empty());
    EXPECT_TRUE(weather::parse_search("<html>").error().starts_with("search response was not JSON: "));
}

TEST(WeatherText, FormatCodes) {
    TemperatureLayer layer;
    weather::WeatherReading r{11.6f, 0};
    EXPECT_EQ(weather::layer_text(layer, r), "London 12°C");
    // Without a reading the number is replaced by "--°" and the format's own "°C" still follows,
    // hence two degree signs.
    EXPECT_EQ(weather::layer_text(layer, std::nullopt), "London --°°C");
    struct Case {
        std::string format;
        std::optional<weather::WeatherReading> reading;
        std::string out;
    };
    // %T gives one decimal and %t a whole number, with -3.5 rounding to -4. A code without a
    // description gives an empty text, and an unknown letter or a single % at the end is left as
    // written.
    const std::vector<Case> cases = {
        {"%T|%t", weather::WeatherReading{-3.5f, 0}, "-3.5|-4"},
        {"%T|%t", weather::WeatherReading{21.0f, 0}, "21.0|21"},
        {"%w", weather::WeatherReading{1, 96}, "Thunderstorm with hail"},
        {"[%w]", weather::WeatherReading{1, 4}, "[]"},
        {"[%w]", std::nullopt, "[]"},
        {"100%% %x end%", std::nullopt, "100% %x end%"},
    };
    for (const auto& c : cases) {
        layer.format = c.format;
        EXPECT_EQ(weather::layer_text(layer, c.reading), c.out) << c.format;
    }
    layer.format = "%u";
    layer.unit = TemperatureUnit::Fahrenheit;
    EXPECT_EQ(weather::layer_text(layer, std::nullopt), "F");
}

TEST(WeatherTracking, IntervalsKeysAndForgetting) {
    weather::WeatherState state(std::make_shared<weather::Shared>());
    std::vector<Layer> layers = {
        temperature_layer(10, 20, TemperatureUnit::Celsius, 30),
        temperature_layer(10, 20, TemperatureUnit::Celsius, 10),
        temperature_layer(10, 20, TemperatureUnit::Fahrenheit, 0),
        temperature_layer(1, 2, TemperatureUnit::Celsius, 500),
        temperature_layer(3, 4, TemperatureUnit::Celsius, 3, false),
    };
    weather::track_layers(state, layers);
    using weather::make_key;
    // The first two layers share a key and the shorter interval wins: 10 minutes, 600 s. An
    // interval of 0 is raised to 5 minutes, 500 is cut to 180, and the disabled layer is left out.
    EXPECT_EQ(state.shared().tracked.get(),
              (std::vector<weather::TrackedPlace>{{make_key(10, 20, TemperatureUnit::Celsius), 600},
                                                  {make_key(10, 20, TemperatureUnit::Fahrenheit), 300},
                                                  {make_key(1, 2, TemperatureUnit::Celsius), 180 * 60}}));

    // Written directly into the map in place of a fetch.
    state.shared().readings[make_key(1, 2, TemperatureUnit::Celsius)].reading = weather::WeatherReading{5, 0};
    EXPECT_TRUE(weather::reading_for(state, 1, 2, TemperatureUnit::Celsius));
    layers[3].enabled = false;
    weather::track_layers(state, layers);
    // Disabling the last layer that uses a place must also drop its stored reading.
    EXPECT_FALSE(weather::reading_for(state, 1, 2, TemperatureUnit::Celsius));
}

TEST_F(Weather, BackOffWithAFakeClockThenTheRefreshInterval) {
    std::atomic<bool> failing{true};
    HttpsServer server([&](const HttpRequest&) {
        return failing ? HttpReply{500}
                       : HttpReply{200, R"({"current":{"temperature_2m":7.25,"weather_code":3}})"};
    });
    weather::Hosts hosts{server.base().substr(8), "unused"};
    weather::WeatherState state(std::make_shared<weather::Shared>());
    weather::track_layers(
        state, std::vector<Layer>{temperature_layer(51.50721, -0.1276, TemperatureUnit::Celsius, 5)});

    const auto agent = zevo::net::agent(5);
    Clock::time_point t0{};
    Clock::time_point now = t0;
    // Captures now by reference, so each pass sees the time set just before it.
    auto clock = [&] { return now; };
    auto requests = [&] { return server.requests().size(); };
    auto pass_at = [&](std::chrono::seconds at) {
        now = t0 + at;
        weather::run_pass(state.shared(), agent, clock, hosts);
    };

    std::chrono::seconds at{0};
    // The wait doubles from 30 s after each failure, but the last step is held at 900 s where
    // doubling would give 960.
    for (auto wait : {30s, 60s, 120s, 240s, 480s, 900s}) {
        std::size_t before = requests();
        // One request at the due time and none a second before the next one. The due times are 0,
        // 30, 90, 210, 450 and 930 s, which leaves at on 1830.
        pass_at(at);
        EXPECT_EQ(requests(), before + 1) << at.count();
        pass_at(at + wait - 1s); // not due yet
        EXPECT_EQ(requests(), before + 1) << at.count();
        at += wait;
    }
    EXPECT_FALSE(weather::reading_for(state, 51.5072, -0.1276, TemperatureUnit::Celsius));
    EXPECT_EQ(server.requests()[0].target,
              "/v1/forecast?latitude=51.5072&longitude=-0.1276&current=temperature_2m,weather_code"
              "&temperature_unit=celsius&timezone=UTC");

    failing = false;
    pass_at(at);
    // The layer was tracked at 51.50721; this lookup finds it because both round to the same key.
    auto reading = weather::reading_for(state, 51.5072, -0.1276, TemperatureUnit::Celsius);
    ASSERT_TRUE(reading);
    EXPECT_EQ(*reading, (weather::WeatherReading{7.25f, 3}));
    std::size_t after = requests();
    // A success ends the back-off, and the layer's own interval of 5 minutes (300 s) counts again.
    pass_at(at + 299s);
    EXPECT_EQ(requests(), after);
    // A later failure keeps the last reading.
    failing = true;
    pass_at(at + 300s);
    EXPECT_EQ(requests(), after + 1);
    EXPECT_TRUE(weather::reading_for(state, 51.5072, -0.1276, TemperatureUnit::Celsius));
}

TEST_F(Weather, GetFailureTexts) {
    HttpsServer server([](const HttpRequest&) { return HttpReply{503}; });
    auto agent = zevo::net::agent(5);
    // The last argument is the host name shown in messages; it need not match the URL, as the
    // resolver case below shows.
    EXPECT_EQ(weather::http_get(agent, server.base() + "/", "forecast.host").error(), "server returned 503");
    EXPECT_EQ(weather::http_get(agent, "https://127.0.0.1:1/", "forecast.host").error(),
              "network unavailable");
    // The .invalid domain is reserved and does not resolve.
    EXPECT_EQ(weather::http_get(agent, "https://no-such-host.invalid/", "forecast.host").error(),
              "cannot resolve forecast.host");
    // Set after the agent was made, so the CA file has to take effect on an agent that already
    // exists.
    zevo::net::set_ca_file("/nonexistent-ca.pem");
    EXPECT_EQ(weather::http_get(agent, server.base() + "/", "forecast.host").error(), "TLS error");
    // A failed agent passes its own error on as the answer.
    zevo::Result<zevo::net::Agent> none = zevo::fail("this build cannot make HTTPS requests (x)");
    EXPECT_EQ(weather::http_get(none, server.base() + "/", "h").error(),
              "this build cannot make HTTPS requests (x)");
}

TEST_F(Weather, PlaceSearchAnswersOnce) {
    HttpsServer server([](const HttpRequest&) {
        return HttpReply{
            200, R"({"results":[{"name":"Oslo","country":"Norway","latitude":59.9,"longitude":10.7}]})"};
    });
    auto search = weather::spawn_place_search("Oslo", weather::Hosts{"unused", server.base().substr(8)});
    std::optional<zevo::Result<std::vector<weather::Place>>> got;
    for (int i = 0; i < 500 && !got; ++i) {
        got = search.try_take();
        std::this_thread::sleep_for(10ms);
    }
    // Two layers: the outer one says an answer has arrived, the inner one that it is a success.
    ASSERT_TRUE(got && *got);
    EXPECT_EQ((*got)->at(0).name, "Oslo");
    EXPECT_EQ(server.requests().at(0).target, "/v1/search?name=Oslo&count=8&language=en&format=json");
    // Taking the answer empties it, so a caller that polls handles it once.
    EXPECT_FALSE(search.try_take());
}

TEST(WeatherPlaceSearch, AThreadThatCannotStartAnswersAtOnce) {
    // An empty jthread is how a starter reports that no thread was started.
    const weather::ThreadStarter refused = [](std::string, std::function<void(std::stop_token)>) {
        return std::jthread();
    };
    auto search = weather::spawn_place_search("Oslo", weather::Hosts{"unused", "unused"}, refused);
    EXPECT_FALSE(search.thread.joinable());
    // The error must be there without any waiting, or a caller polling for an answer would wait
    // for one that cannot come.
    auto got = search.try_take();
    ASSERT_TRUE(got);
    ASSERT_FALSE(*got);
    EXPECT_EQ(got->error(), "could not start the search");
    EXPECT_FALSE(search.try_take()) << "answered once";
}
