// What each of the three reading paths makes of a JSON text, as one string a
// table of cases can hold: the compact written form of what was read, or the
// error message alone (the text path's position left out).
#pragma once

#include "zevo-base/json/json.hpp"

#include <string>

namespace zevo::testing_json {

using Outcome = std::string (*)(const std::string& text);

template <typename T> std::string text_outcome(const std::string& text) {
    auto v = json::from_str<T>(text);
    return v ? json::compact(*v) : v.error().message;
}

// Through a parsed value: keys in ascending order, a repeated key's last
// value kept.
template <typename T> std::string value_outcome(const std::string& text) {
    auto parsed = json::value_from_str(text);
    if (!parsed)
        return "unparsable: " + parsed.error().to_string();
    auto v = json::from_value<T>(std::move(*parsed));
    return v ? json::compact(*v) : v.error().message;
}

// Through buffered content as the text path builds it: entries in document
// order, a repeated key kept twice.
template <typename T> std::string content_outcome(const std::string& text) {
    json::TextReader r(text);
    auto buffered = json::parse_buffered(r);
    if (!buffered)
        return "unparsable: " + buffered.error().to_string();
    auto v = json::from_content<T>(std::move(*buffered));
    return v ? json::compact(*v) : v.error().message;
}

// The same content as the value path buffers it: converted from the parsed
// value, so in ascending key order with one entry per key.
template <typename T> std::string value_content_outcome(const std::string& text) {
    auto parsed = json::value_from_str(text);
    if (!parsed)
        return "unparsable: " + parsed.error().to_string();
    auto v = json::from_content<T>(json::to_buffered(std::move(*parsed)));
    return v ? json::compact(*v) : v.error().message;
}

} // namespace zevo::testing_json
