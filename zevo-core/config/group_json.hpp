// JSON forms of a scene's groups. A member is externally tagged: an object
// whose single key names the variant and whose value is its number,
// {"Layer": 7} or {"Slot": 0}.
#pragma once

#include "zevo-base/json/enum.hpp"
#include "zevo-base/json/record.hpp"
#include "zevo-core/config/group.hpp"

#include <array>
#include <string_view>

namespace zevo::json {

template <> struct Codec<GroupMember> {
    static constexpr std::array<std::string_view, 2> names{"Layer", "Slot"};

    static Expected<GroupMember> read(TextReader& r) {
        auto c = r.peek_ws();
        if (!c)
            return std::unexpected(r.error_at_char("EOF while parsing a value"));
        if (*c == '"') {
            // A bare name carries no number.
            auto s = r.parse_string();
            if (!s)
                return std::unexpected(s.error());
            auto i = match_variant(*s, names);
            if (!i)
                return std::unexpected(r.fix(std::move(i.error())));
            return std::unexpected(r.fix(invalid_type("unit variant", "newtype variant")));
        }
        if (*c != '{')
            return std::unexpected(r.error_at_char("expected value"));
        GroupMember member;
        auto done = r.read_entry_map([&]() -> Expected<void> {
            auto m = read_entry(r);
            if (!m)
                return std::unexpected(std::move(m.error()));
            member = *m;
            return {};
        });
        if (!done)
            return std::unexpected(std::move(done.error()));
        return member;
    }

    template <bool S> static Expected<GroupMember> from_tree(BasicValue<S>&& v, TreeBudget& b) {
        if (auto s = v.as_string()) {
            auto i = match_variant(*s, names);
            if (!i)
                return std::unexpected(std::move(i.error()));
            return std::unexpected(invalid_type("unit variant", "newtype variant"));
        }
        auto obj = v.as_object();
        if (!obj)
            return std::unexpected(invalid_type(describe(v), "string or map"));
        if (obj->size() != 1)
            return std::unexpected(invalid_value("map", "map with a single key"));
        auto& [name, payload] = obj->front();
        auto i = match_variant(name, names);
        if (!i)
            return std::unexpected(std::move(i.error()));
        if (*i == 0) {
            auto id = Codec<std::uint64_t>::from_tree(std::move(payload), b);
            if (!id)
                return std::unexpected(std::move(id.error()));
            return LayerMember{*id};
        }
        auto index = UsizeCodec::from_tree(std::move(payload), b);
        if (!index)
            return std::unexpected(std::move(index.error()));
        return SlotMember{*index};
    }

    static void write(Writer& w, const GroupMember& m, const GroupMember*) {
        w.begin_object();
        w.key(names[m.index()]);
        if (const auto* l = std::get_if<LayerMember>(&m))
            w.u64(l->id);
        else
            w.u64(std::get<SlotMember>(m).index);
        w.end_object();
    }

private:
    // After the opening brace: the key, the colon and the number.
    static Expected<GroupMember> read_entry(TextReader& r) {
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
        auto i = match_variant(*s, names);
        if (!i)
            return std::unexpected(r.fix(std::move(i.error())));
        if (auto colon = r.object_colon(); !colon)
            return std::unexpected(colon.error());
        if (*i == 0) {
            auto id = Codec<std::uint64_t>::read(r);
            if (!id)
                return std::unexpected(std::move(id.error()));
            return LayerMember{*id};
        }
        auto index = UsizeCodec::read(r);
        if (!index)
            return std::unexpected(std::move(index.error()));
        return SlotMember{*index};
    }
};

template <>
inline constexpr auto description<Group> =
    record("Group", required("id", &Group::id), required("name", &Group::name),
           required("members", &Group::members));

} // namespace zevo::json
