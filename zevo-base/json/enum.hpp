// Unit enumerations: written as the variant's name; read from the name as a
// string or from an object with the name as its single key and a null
// value. A type takes part by giving its names in declaration order:
//
//   template <> inline constexpr auto json::enum_names<Fit> = json::names("Fill", "Contain", "Stretch");
#pragma once

#include "zevo-base/json/codec.hpp"
#include "zevo-base/json/record.hpp"

#include <array>
#include <span>
#include <string_view>
#include <type_traits>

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

template <NamedEnum E> struct Codec<E> {
    static std::span<const std::string_view> list() { return enum_names<E>; }
    static Expected<E> match(std::string_view name) {
        auto i = match_variant(name, list());
        if (!i)
            return std::unexpected(std::move(i.error()));
        return static_cast<E>(*i);
    }

    static Expected<E> read(TextReader& r) {
        auto c = r.peek_ws();
        if (!c)
            return std::unexpected(r.error_at_char("EOF while parsing a value"));
        if (*c == '"') {
            auto s = r.parse_string();
            if (!s)
                return std::unexpected(s.error());
            auto e = match(*s);
            if (!e)
                return std::unexpected(r.fix(std::move(e.error())));
            return e;
        }
        if (*c != '{')
            return std::unexpected(r.error_at_char("expected value"));
        E value{};
        auto done = r.read_entry_map([&]() -> Expected<void> {
            auto v = read_object_form(r);
            if (!v)
                return std::unexpected(std::move(v.error()));
            value = *v;
            return {};
        });
        if (!done)
            return std::unexpected(std::move(done.error()));
        return value;
    }

    static Expected<E> read_object_form(TextReader& r) {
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
        auto e = match(*s);
        if (!e)
            return std::unexpected(r.fix(std::move(e.error())));
        if (auto colon = r.object_colon(); !colon)
            return std::unexpected(colon.error());
        auto v = r.peek_ws();
        if (!v)
            return std::unexpected(r.error_at_char("EOF while parsing a value"));
        if (*v != 'n')
            return std::unexpected(r.invalid_type_here("unit"));
        r.eat();
        if (auto id = r.parse_ident("ull"); !id)
            return std::unexpected(id.error());
        return e;
    }

    template <bool S> static Expected<E> from_tree(BasicValue<S>&& v, TreeBudget&) {
        if (auto s = v.as_string())
            return match(*s);
        auto obj = v.as_object();
        if (!obj)
            return std::unexpected(invalid_type(describe(v), "string or map"));
        if (obj->size() != 1)
            return std::unexpected(invalid_value("map", "map with a single key"));
        auto& [name, payload] = obj->front();
        auto e = match(name);
        if (!e)
            return e;
        if (payload.is_null())
            return e;
        if (TreePath<S>::empty_map_is_unit && payload.is_object() && payload.size() == 0)
            return e;
        return std::unexpected(invalid_type(describe(payload), "unit"));
    }

    static void write(Writer& w, E v, const E*) {
        auto i = static_cast<std::size_t>(v);
        w.string(i < list().size() ? list()[i] : std::string_view());
    }
};

} // namespace zevo::json
