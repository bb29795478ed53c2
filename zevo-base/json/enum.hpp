// Externally tagged variants: the variant's name as a string, or an object
// whose single key is the name and whose value is the variant's payload. One
// driver reads both forms for every such type; a type gives it its names and
// what a name alone and a name with its payload become.
//
// Unit enumerations take part by giving their names in declaration order;
// they are written as the name, and their payload is null:
//
//   template <> inline constexpr auto json::enum_names<Fit> = json::names("Fill", "Contain", "Stretch");
#pragma once

#include "zevo-base/json/codec.hpp"
#include "zevo-base/json/record.hpp"

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

namespace zevo::json {

template <typename E> inline constexpr NoDescription enum_names{};
template <typename E>
concept NamedEnum =
    std::is_enum_v<E> && !std::is_same_v<std::remove_cvref_t<decltype(enum_names<E>)>, NoDescription>;

template <typename... S> constexpr auto names(S... s) {
    return std::array<std::string_view, sizeof...(S)>{std::string_view(s)...};
}

// Position of `name` in the list, or the unknown-variant error.
Expected<std::size_t> match_variant(std::string_view name, std::span<const std::string_view> names);

// The reader of an externally tagged T. `Variants` gives
//   static std::span<const std::string_view> names();
//   static Expected<T> bare(std::size_t i);   // the i-th name alone
//   static Expected<T> read_payload(std::size_t i, TextReader& r);   // after the colon
//   template <bool S>
//   static Expected<T> payload_from_tree(std::size_t i, BasicValue<S>&& payload, TreeBudget& b);
template <typename T, typename Variants> struct ExternallyTagged {
    static Expected<T> read(TextReader& r) {
        auto c = r.peek_ws();
        if (!c)
            return std::unexpected(r.error_at_char("EOF while parsing a value"));
        if (*c == '"') {
            auto s = r.parse_string();
            if (!s)
                return std::unexpected(s.error());
            auto i = match_variant(*s, Variants::names());
            if (!i)
                return std::unexpected(r.fix(std::move(i.error())));
            auto v = Variants::bare(*i);
            if (!v)
                return std::unexpected(r.fix(std::move(v.error())));
            return v;
        }
        if (*c != '{')
            return std::unexpected(r.error_at_char("expected value"));
        std::optional<T> out;
        auto done = r.read_entry_map([&]() -> Expected<void> {
            auto v = read_entry(r);
            if (!v)
                return std::unexpected(std::move(v.error()));
            out.emplace(std::move(*v));
            return {};
        });
        if (!done)
            return std::unexpected(std::move(done.error()));
        return std::move(*out);
    }

    template <bool S> static Expected<T> from_tree(BasicValue<S>&& v, TreeBudget& b) {
        if (auto s = v.as_string()) {
            auto i = match_variant(*s, Variants::names());
            if (!i)
                return std::unexpected(std::move(i.error()));
            return Variants::bare(*i);
        }
        auto obj = v.as_object();
        if (!obj)
            return std::unexpected(invalid_type(describe(v), "string or map"));
        if (obj->size() != 1)
            return std::unexpected(invalid_value("map", "map with a single key"));
        auto& [name, payload] = obj->front();
        auto i = match_variant(name, Variants::names());
        if (!i)
            return std::unexpected(std::move(i.error()));
        return Variants::payload_from_tree(*i, std::move(payload), b);
    }

private:
    // After the opening brace: the name, the colon and the payload.
    static Expected<T> read_entry(TextReader& r) {
        auto c = r.peek_ws();
        if (!c)
            return std::unexpected(r.error_at_char("EOF while parsing an object"));
        if (*c == '}')
            return std::unexpected(r.error_at_char("expected value"));
        if (*c != '"')
            return std::unexpected(r.error_at_char("key must be a string"));
        auto s = r.parse_string();
        if (!s)
            return std::unexpected(s.error());
        auto i = match_variant(*s, Variants::names());
        if (!i)
            return std::unexpected(r.fix(std::move(i.error())));
        if (auto colon = r.object_colon(); !colon)
            return std::unexpected(colon.error());
        return Variants::read_payload(*i, r);
    }
};

// The variants of a unit enumeration: a name alone is the value, and so is a
// name with null (or, in buffered content, an empty map).
template <NamedEnum E> struct UnitVariants {
    static std::span<const std::string_view> names() { return enum_names<E>; }
    static Expected<E> bare(std::size_t i) { return static_cast<E>(i); }
    static Expected<E> read_payload(std::size_t i, TextReader& r) {
        if (r.peek_ws() != 'n')
            return std::unexpected(r.invalid_type_here("unit"));
        r.eat();
        if (auto id = r.parse_ident("ull"); !id)
            return std::unexpected(id.error());
        return static_cast<E>(i);
    }
    template <bool S>
    static Expected<E> payload_from_tree(std::size_t i, BasicValue<S>&& payload, TreeBudget&) {
        if (payload.is_null())
            return static_cast<E>(i);
        if (TreePath<S>::empty_map_is_unit && payload.is_object() && payload.size() == 0)
            return static_cast<E>(i);
        return std::unexpected(invalid_type(describe(payload), "unit"));
    }
};

template <NamedEnum E> struct Codec<E> : ExternallyTagged<E, UnitVariants<E>> {
    static void write(Writer& w, E v, const E*) {
        auto i = static_cast<std::size_t>(v);
        const std::span<const std::string_view> list = enum_names<E>;
        w.string(i < list.size() ? list[i] : std::string_view());
    }
};

} // namespace zevo::json
