// Entry points of the JSON module: whole documents in, whole documents out.
#pragma once

#include "zevo-base/json/codec.hpp"
#include "zevo-base/json/enum.hpp"
#include "zevo-base/json/error.hpp"
#include "zevo-base/json/record.hpp"
#include "zevo-base/json/tagged.hpp"
#include "zevo-base/json/text_reader.hpp"
#include "zevo-base/json/value.hpp"
#include "zevo-base/json/writer.hpp"

#include <string>
#include <string_view>

namespace zevo::json {

// Any JSON text as a generic value.
Expected<JsonValue> value_from_str(std::string_view text);

// A generic value as text (messages, HTTP and WebSocket bodies); fails only
// for a value nested deeper than 127 levels.
Expected<std::string> write_text(const JsonValue& v, Layout layout);
Expected<std::string> to_pretty(const JsonValue& v);
Expected<std::string> to_compact(const JsonValue& v);

// A whole text read as T; every error carries its line and column.
template <typename T> Expected<T> from_str(std::string_view text) {
    TextReader r(text);
    auto v = Codec<T>::read(r);
    if (!v)
        return std::unexpected(r.fix(std::move(v.error())));
    if (auto e = r.end_document(); !e)
        return std::unexpected(e.error());
    return v;
}

// T from a parsed value; errors carry no position.
template <typename T> Expected<T> from_value(JsonValue v) {
    TreeBudget budget;
    return Codec<T>::from_tree(std::move(v), budget);
}

// T from buffered content (the payload of a tagged record).
template <typename T> Expected<T> from_content(BufferedValue v) {
    TreeBudget budget;
    return Codec<T>::from_tree(std::move(v), budget);
}

template <typename T> void write(Writer& w, const T& v) {
    Codec<T>::write(w, v, nullptr);
}

// The written form of T, pretty (settings files) or compact.
template <typename T> std::string pretty(const T& v) {
    Writer w(Layout::Pretty);
    write(w, v);
    return w.take();
}
template <typename T> std::string compact(const T& v, Escapes escapes = Escapes::Short) {
    Writer w(Layout::Compact, escapes);
    write(w, v);
    return w.take();
}

} // namespace zevo::json
