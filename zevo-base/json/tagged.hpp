// Internally tagged records: an object whose key `type` names the variant
// and whose other keys are the variant's payload, or an array whose first
// element is the tag. The tag stage walks the value once, takes the tag
// wherever it stands and holds everything else back as `BufferedValue`; the
// variant's payload record is then read from that buffer.
//
//   using Source = std::variant<Camera, Screen, ...>;   // each a described record
//   template <> inline constexpr auto json::tagged_description<Source> =
//       json::tagged("Source", "Camera", "Screen", ...);
#pragma once

#include "zevo-base/json/codec.hpp"
#include "zevo-base/json/record.hpp"

#include <array>
#include <span>
#include <string_view>
#include <variant>

namespace zevo::json {

struct TagResult {
    std::size_t variant = 0;
    BufferedValue payload; // a map (object form) or a sequence (array form)
};

struct TagSpec {
    std::span<const std::string_view> names; // variant names in declaration order
    std::string_view expecting;              // "internally tagged enum Source"
    std::string_view tag_key = "type";
};

// Text path: positioned before the value (whitespace may come first). Map
// entries keep the order of the text, a repeated key stays twice.
Expected<TagResult> tag_stage(TextReader& r, const TagSpec& tags);
// Tree paths: entries in the value's own order.
Expected<TagResult> tag_stage(JsonValue&& v, const TagSpec& tags, TreeBudget& budget);
Expected<TagResult> tag_stage(BufferedValue&& v, const TagSpec& tags, TreeBudget& budget);

template <std::size_t N> struct TaggedDescription {
    std::string_view name;
    std::string expecting() const { return "internally tagged enum " + std::string(name); }
    std::array<std::string_view, N> names;
    std::string_view tag_key = "type";
};

template <typename... S> constexpr auto tagged(std::string_view enum_name, S... variant_names) {
    return TaggedDescription<sizeof...(S)>{enum_name, {std::string_view(variant_names)...}};
}

template <typename V> inline constexpr NoDescription tagged_description{};

// The generic driver of a tagged variant; `Codec<V>` of every described
// variant but the compiled ones (compiled.hpp) is this.
template <typename V> struct TaggedCodec;
template <typename... Alts> struct TaggedCodec<std::variant<Alts...>> {
    using V = std::variant<Alts...>;
    static const auto& desc() { return tagged_description<V>; }
    static_assert(sizeof...(Alts) == std::remove_cvref_t<decltype(tagged_description<V>)>{}.names.size());

    static Expected<V> payload(TagResult&& t) {
        Expected<V> out = std::unexpected(JsonError{});
        TreeBudget budget;
        dispatch(t.variant, [&]<typename A>(std::type_identity<A>) {
            auto p = Codec<A>::from_tree(std::move(t.payload), budget);
            if (!p)
                out = std::unexpected(std::move(p.error()));
            else
                out = V(std::in_place_type<A>, std::move(*p));
        });
        return out;
    }

    static Expected<V> read(TextReader& r) {
        auto expecting = desc().expecting();
        TagSpec tags{desc().names, expecting, desc().tag_key};
        auto t = tag_stage(r, tags);
        if (!t)
            return std::unexpected(std::move(t.error()));
        // Payload errors carry no position; the holding reader attaches it.
        return payload(std::move(*t));
    }
    template <bool S> static Expected<V> from_tree(BasicValue<S>&& v, TreeBudget& b) {
        auto expecting = desc().expecting();
        TagSpec tags{desc().names, expecting, desc().tag_key};
        auto t = tag_stage(std::move(v), tags, b);
        if (!t)
            return std::unexpected(std::move(t.error()));
        return payload(std::move(*t));
    }
    static void write(Writer& w, const V& v, const V*) {
        w.begin_object();
        w.key(desc().tag_key);
        w.string(desc().names[v.index()]);
        std::visit([&]<typename A>(const A& alt) { Codec<A>::write_fields(w, alt); }, v);
        w.end_object();
    }

private:
    template <typename Fn> static void dispatch(std::size_t i, Fn&& fn) {
        std::size_t k = 0;
        ((k++ == i ? (fn(std::type_identity<Alts>{}), 0) : 0), ...);
    }
};

template <typename... Alts>
    requires(!std::is_same_v<std::remove_cvref_t<decltype(tagged_description<std::variant<Alts...>>)>,
                             NoDescription>)
struct Codec<std::variant<Alts...>> : TaggedCodec<std::variant<Alts...>> {};

} // namespace zevo::json
