// JSON forms of a scene's groups. A member is externally tagged: an object
// whose single key names the variant and whose value is its number,
// {"Layer": 7} or {"Slot": 0}.
#pragma once

#include "zevo-base/json/enum.hpp"
#include "zevo-base/json/record.hpp"
#include "zevo-core/config/group.hpp"

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace zevo::json {

// The variant index is the place of the name.
struct GroupMemberVariants {
    static constexpr std::array<std::string_view, 2> list{"Layer", "Slot"};
    static std::span<const std::string_view> names() { return list; }
    // A bare name carries no number.
    static Expected<GroupMember> bare(std::size_t) {
        return std::unexpected(invalid_type("unit variant", "newtype variant"));
    }
    static Expected<GroupMember> read_payload(std::size_t i, TextReader& r) {
        if (i == 0)
            return member<LayerMember>(Codec<std::uint64_t>::read(r));
        return member<SlotMember>(UsizeCodec::read(r));
    }
    template <bool S>
    static Expected<GroupMember> payload_from_tree(std::size_t i, BasicValue<S>&& payload, TreeBudget& b) {
        if (i == 0)
            return member<LayerMember>(Codec<std::uint64_t>::from_tree(std::move(payload), b));
        return member<SlotMember>(UsizeCodec::from_tree(std::move(payload), b));
    }

private:
    template <typename M> static Expected<GroupMember> member(Expected<std::uint64_t> number) {
        if (!number)
            return std::unexpected(std::move(number.error()));
        return M{*number};
    }
};

template <> struct Codec<GroupMember> : ExternallyTagged<GroupMember, GroupMemberVariants> {
    static void write(Writer& w, const GroupMember& m, const GroupMember*) {
        w.begin_object();
        w.key(GroupMemberVariants::list[m.index()]);
        if (const auto* l = std::get_if<LayerMember>(&m))
            w.u64(l->id);
        else
            w.u64(std::get<SlotMember>(m).index);
        w.end_object();
    }
};

template <>
inline constexpr auto description<Group> =
    record("Group", required("id", &Group::id), required("name", &Group::name),
           required("members", &Group::members));

} // namespace zevo::json
