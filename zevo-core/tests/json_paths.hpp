// Reading a settings type from a JSON text on each of the three paths, for
// tests that compare results or error texts.
#pragma once

#include "zevo-base/json/json.hpp"

#include <string>

namespace zevo::testing_json {

// The compact written form of what was read, or the error with its position.
template <typename T> std::string from_text(const std::string& text) {
    auto v = json::from_str<T>(text);
    return v ? json::compact(*v) : v.error().to_string();
}

// The same through a parsed value (errors carry no position).
template <typename T> std::string from_value(const std::string& text) {
    auto parsed = json::value_from_str(text);
    if (!parsed)
        return "unparsable: " + parsed.error().to_string();
    auto v = json::from_value<T>(std::move(*parsed));
    return v ? json::compact(*v) : v.error().to_string();
}

// The error message alone of a text read, or "(read)".
template <typename T> std::string text_message(const std::string& text) {
    auto v = json::from_str<T>(text);
    return v ? std::string("(read)") : v.error().message;
}

template <typename T> std::string value_message(const std::string& text) {
    auto parsed = json::value_from_str(text);
    if (!parsed)
        return "unparsable: " + parsed.error().to_string();
    auto v = json::from_value<T>(std::move(*parsed));
    return v ? std::string("(read)") : v.error().message;
}

} // namespace zevo::testing_json
