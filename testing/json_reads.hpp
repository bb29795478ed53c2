// Reading a settings type from a JSON text on each of the three paths: the
// text reader, the reader of a parsed value and the reader of buffered
// content. Failures come back as their message without a position.
#pragma once

#include "zevo-base/json/json.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace zevo::testing {

inline constexpr std::string_view kRead = "(read)";

template <typename T> std::optional<T> read_text(std::string_view text) {
    auto v = json::from_str<T>(text);
    return v ? std::optional<T>(std::move(*v)) : std::nullopt;
}

template <typename T> std::optional<T> read_value(std::string_view text) {
    auto parsed = json::value_from_str(text);
    if (!parsed)
        return std::nullopt;
    auto v = json::from_value<T>(std::move(*parsed));
    return v ? std::optional<T>(std::move(*v)) : std::nullopt;
}

template <typename T> std::optional<T> read_content(std::string_view text) {
    json::TextReader r(text);
    auto buffered = json::parse_buffered(r);
    if (!buffered)
        return std::nullopt;
    auto v = json::from_content<T>(std::move(*buffered));
    return v ? std::optional<T>(std::move(*v)) : std::nullopt;
}

template <typename T> std::string text_error(std::string_view text) {
    auto v = json::from_str<T>(text);
    return v ? std::string(kRead) : v.error().message;
}

// As text_error, with the line and column the reader attached.
template <typename T> std::string text_error_at(std::string_view text) {
    auto v = json::from_str<T>(text);
    return v ? std::string(kRead) : v.error().to_string();
}

template <typename T> std::string value_error(std::string_view text) {
    auto parsed = json::value_from_str(text);
    if (!parsed)
        return "unparsable: " + parsed.error().to_string();
    auto v = json::from_value<T>(std::move(*parsed));
    return v ? std::string(kRead) : v.error().message;
}

template <typename T> std::string content_error(std::string_view text) {
    json::TextReader r(text);
    auto buffered = json::parse_buffered(r);
    if (!buffered)
        return "unparsable: " + buffered.error().to_string();
    auto v = json::from_content<T>(std::move(*buffered));
    return v ? std::string(kRead) : v.error().message;
}

} // namespace zevo::testing
