// Record descriptions: each record type lists its fields once, in
// declaration order, with key, member and rule (required, optional, a
// default, or read only: a key of an earlier file form). The pretty and compact writers and the three readers
// (text, parsed value, buffered content) are generic drivers over that list:
//
//   template <> inline constexpr auto json::description<Hotkey> = json::record("Hotkey",
//       json::required("ctrl", &Hotkey::ctrl), ..., json::required("vk", &Hotkey::vk));
//
// A description must be visible wherever the record is read or written, so
// it lives in a header next to (or included by) the code that uses it.
#pragma once

#include "zevo-base/json/codec.hpp"

#include <array>
#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace zevo::json {

struct NoDescription {};
template <typename T> inline constexpr NoDescription description{};
template <typename T>
concept Described = !std::is_same_v<std::remove_cvref_t<decltype(description<T>)>, NoDescription>;

// ReadOnly: read like a defaulted key (missing: the member's initialiser),
// never written; for keys of an earlier file form that the model folds away.
enum class Rule { Required, Optional, Default, ReadOnly };
constexpr bool takes_default(Rule rule) {
    return rule == Rule::Default || rule == Rule::ReadOnly;
}
struct KeepInitialiser {}; // a default that is the member's own initialiser

// C reads and writes the member; normally the member type's own codec.
template <typename R, typename F, typename D, typename C = Codec<F>> struct Field {
    using Record = R;
    using Type = F;
    using FieldCodec = C;
    std::string_view key;
    F R::*member;
    Rule rule;
    D value;
    bool plain_key = needs_no_escape(key); // written without looking for escapes
};

template <typename T> struct IsOptional : std::false_type {};
template <typename T> struct IsOptional<std::optional<T>> : std::true_type {};

template <typename R, typename F> constexpr auto required(std::string_view key, F R::*member) {
    return Field<R, F, KeepInitialiser>{key, member, Rule::Required, {}};
}
// Missing from an object: none. The array form still needs the element.
template <typename R, typename F> constexpr auto optional(std::string_view key, F R::*member) {
    static_assert(IsOptional<F>::value, "json::optional needs a std::optional member");
    return Field<R, F, KeepInitialiser>{key, member, Rule::Optional, {}};
}
// Missing: the member keeps the value its initialiser gives it.
template <typename R, typename F> constexpr auto defaulted(std::string_view key, F R::*member) {
    return Field<R, F, KeepInitialiser>{key, member, Rule::Default, {}};
}
// Read (missing: the member's initialiser), never written.
template <typename R, typename F> constexpr auto read_only(std::string_view key, F R::*member) {
    return Field<R, F, KeepInitialiser>{key, member, Rule::ReadOnly, {}};
}
// Missing: the member takes `value`.
template <typename R, typename F, typename D>
constexpr auto defaulted(std::string_view key, F R::*member, D value) {
    return Field<R, F, D>{key, member, Rule::Default, value};
}

// The field read and written through codec C instead of its type's own, for
// a member whose stored form differs only in what errors call it:
//   json::with_codec<json::UsizeCodec>(json::defaulted("slide", &Deck::slide))
template <typename C, typename R, typename F, typename D> constexpr auto with_codec(Field<R, F, D> f) {
    return Field<R, F, D, C>{f.key, f.member, f.rule, f.value};
}

template <typename R, typename... Fs> struct RecordDescription {
    std::string_view name; // "Hotkey", or "Source::Web" for a variant payload
    bool variant;          // "struct variant Source::Web"
    std::tuple<Fs...> fields;
    static constexpr std::size_t count = sizeof...(Fs);

    std::string expecting() const {
        return std::string(variant ? "struct variant " : "struct ") + std::string(name);
    }
    std::string expecting_elements() const {
        return expecting() + " with " + std::to_string(count) + (count == 1 ? " element" : " elements");
    }
};

template <typename F0, typename... Fs> constexpr auto record(std::string_view name, F0 f0, Fs... fs) {
    return RecordDescription<typename F0::Record, F0, Fs...>{name, false, {f0, fs...}};
}
// The payload of a tagged variant: "Source::Web".
template <typename F0, typename... Fs> constexpr auto variant_record(std::string_view name, F0 f0, Fs... fs) {
    return RecordDescription<typename F0::Record, F0, Fs...>{name, true, {f0, fs...}};
}
// A record without fields (a variant without payload).
template <typename R> constexpr auto empty_record(std::string_view name, bool variant = true) {
    return RecordDescription<R>{name, variant, {}};
}

namespace detail {

template <typename T> struct HoldsFloat : std::is_floating_point<T> {};
template <typename T> struct HoldsFloat<std::optional<T>> : HoldsFloat<T> {};
template <> struct HoldsFloat<std::pair<float, float>> : std::true_type {};

template <typename Desc, typename Fn, std::size_t... I>
void for_each_field(const Desc& d, Fn&& fn, std::index_sequence<I...>) {
    (fn(std::get<I>(d.fields), std::integral_constant<std::size_t, I>{}), ...);
}
template <typename Desc, typename Fn> void for_each_field(const Desc& d, Fn&& fn) {
    for_each_field(d, fn, std::make_index_sequence<Desc::count>{});
}
// Calls fn(field) for the field with index i; false when there is none.
template <typename Desc, typename Fn, std::size_t... I>
bool with_field(const Desc& d, std::size_t i, Fn&& fn, std::index_sequence<I...>) {
    bool found = false;
    ((i == I ? (found = true, fn(std::get<I>(d.fields)), 0) : 0), ...);
    return found;
}
template <typename R, typename FieldT> void apply_default(R& out, const FieldT& f) {
    if constexpr (!std::is_same_v<std::remove_cvref_t<decltype(f.value)>, KeepInitialiser>)
        out.*f.member = typename FieldT::Type(f.value);
}

// Settles the fields that did not come, in declaration order.
template <typename Desc, typename R, std::size_t N>
Expected<void> settle_missing(const Desc& d, R& out, const std::array<bool, N>& seen) {
    Expected<void> result;
    for_each_field(d, [&](const auto& f, auto index) {
        if (!result || seen[index])
            return;
        switch (f.rule) {
        case Rule::Required:
            result = std::unexpected(missing_field(f.key));
            break;
        case Rule::Optional:
            if constexpr (IsOptional<typename std::remove_cvref_t<decltype(f)>::Type>::value)
                out.*f.member = std::nullopt;
            break;
        case Rule::Default:
        case Rule::ReadOnly:
            apply_default(out, f);
            break;
        }
    });
    return result;
}

} // namespace detail

// A record may identify its keys itself with a static
// `T::field_from_str(std::string_view)` that returns the field's index in
// declaration order, or the field count for a key it does not know. Every
// reading path then takes the record's keys through it.
template <typename T>
concept OwnKeyIdentifier = requires(std::string_view key) {
    { T::field_from_str(key) } -> std::convertible_to<std::size_t>;
};

// The generic driver of a described record; `Codec<T>` of every described
// record but the compiled ones (compiled.hpp) is this.
template <typename T> struct RecordCodec {
    static const auto& desc() { return description<T>; }
    using Desc = std::remove_cvref_t<decltype(description<T>)>;
    static constexpr std::size_t N = Desc::count;

    static const std::array<std::string_view, N>& keys() {
        static const std::array<std::string_view, N> k = [] {
            std::array<std::string_view, N> out{};
            detail::for_each_field(desc(), [&](const auto& f, auto index) { out[index] = f.key; });
            return out;
        }();
        return k;
    }
    // Keys usually come in declaration order (our own writer's order), so the
    // field after the previous one is tried first.
    static std::size_t find_key(std::string_view key, std::size_t hint) {
        if constexpr (OwnKeyIdentifier<T>) {
            std::size_t i = T::field_from_str(key);
            return i < N ? i : N;
        }
        const auto& k = keys();
        if (hint < N && k[hint] == key)
            return hint;
        for (std::size_t i = 0; i < N; ++i)
            if (k[i].size() == key.size() && k[i] == key)
                return i;
        return N;
    }

    // ---- text path

    static Expected<T> read(TextReader& r) {
        auto c = r.peek_ws();
        if (c != '{' && c != '[')
            return std::unexpected(r.invalid_type_here(desc().expecting()));
        T out{};
        auto done = *c == '{' ? r.read_map([&] { return read_entries(r, out); })
                              : r.read_seq([&] { return read_elements(r, out); });
        if (!done)
            return std::unexpected(std::move(done.error()));
        return out;
    }

    static Expected<void> read_entries(TextReader& r, T& out) {
        std::array<bool, N> seen{};
        bool first = true;
        std::size_t hint = 0;
        while (true) {
            auto more = r.map_next_key(first);
            if (!more)
                return std::unexpected(more.error());
            if (!*more)
                break;
            auto key = r.map_key();
            if (!key)
                return std::unexpected(key.error());
            std::size_t i = find_key(*key, hint);
            hint = i + 1;
            if (i == N) {
                if (auto e = r.object_colon(); !e)
                    return e;
                if (auto e = r.skip_value(); !e)
                    return e;
                continue;
            }
            if (seen[i])
                return std::unexpected(duplicate_field(*key));
            if (auto e = r.object_colon(); !e)
                return e;
            Expected<void> res;
            detail::with_field(
                desc(), i,
                [&](const auto& f) {
                    using C = typename std::remove_cvref_t<decltype(f)>::FieldCodec;
                    auto v = C::read(r);
                    if (!v)
                        res = std::unexpected(std::move(v.error()));
                    else
                        out.*f.member = std::move(*v);
                },
                std::make_index_sequence<N>{});
            if (!res)
                return res;
            seen[i] = true;
        }
        return detail::settle_missing(desc(), out, seen);
    }

    static Expected<void> read_elements(TextReader& r, T& out) {
        Expected<void> res;
        bool first = true;
        detail::for_each_field(desc(), [&](const auto& f, auto index) {
            if (!res)
                return;
            using C = typename std::remove_cvref_t<decltype(f)>::FieldCodec;
            auto more = r.seq_next(first);
            if (!more) {
                res = std::unexpected(more.error());
            } else if (*more) {
                auto v = C::read(r);
                if (!v)
                    res = std::unexpected(std::move(v.error()));
                else
                    out.*f.member = std::move(*v);
            } else if (takes_default(f.rule)) {
                detail::apply_default(out, f);
            } else {
                res = std::unexpected(invalid_length(index, desc().expecting_elements()));
            }
        });
        return res;
    }

    // ---- tree paths (parsed value and buffered content)

    template <bool S> static Expected<T> from_tree(BasicValue<S>&& v, TreeBudget& b) {
        if (!v.is_object() && !v.is_array())
            return std::unexpected(invalid_type(describe(v), desc().expecting()));
        if (auto e = b.enter(); !e)
            return std::unexpected(e.error());
        T out{};
        auto res =
            v.is_object() ? tree_entries<S>(*v.as_object(), out, b) : tree_elements<S>(*v.as_array(), out, b);
        b.leave();
        if (!res)
            return std::unexpected(std::move(res.error()));
        return out;
    }

    template <bool S>
    static Expected<void> tree_entries(typename BasicValue<S>::Object& entries, T& out, TreeBudget& b) {
        std::array<bool, N> seen{};
        std::size_t hint = 0;
        for (auto& [key, value] : entries) {
            std::size_t i = find_key(key, hint);
            hint = i + 1;
            if (i == N)
                continue;
            if (seen[i])
                return std::unexpected(duplicate_field(key));
            Expected<void> res;
            detail::with_field(
                desc(), i,
                [&](const auto& f) {
                    using C = typename std::remove_cvref_t<decltype(f)>::FieldCodec;
                    auto r = C::from_tree(std::move(value), b);
                    if (!r)
                        res = std::unexpected(std::move(r.error()));
                    else
                        out.*f.member = std::move(*r);
                },
                std::make_index_sequence<N>{});
            if (!res)
                return res;
            seen[i] = true;
        }
        return detail::settle_missing(desc(), out, seen);
    }

    template <bool S>
    static Expected<void> tree_elements(typename BasicValue<S>::Array& elements, T& out, TreeBudget& b) {
        Expected<void> res;
        detail::for_each_field(desc(), [&](const auto& f, auto index) {
            if (!res)
                return;
            using C = typename std::remove_cvref_t<decltype(f)>::FieldCodec;
            if (index < elements.size()) {
                auto r = C::from_tree(std::move(elements[index]), b);
                if (!r)
                    res = std::unexpected(std::move(r.error()));
                else
                    out.*f.member = std::move(*r);
            } else if (takes_default(f.rule)) {
                detail::apply_default(out, f);
            } else {
                res = std::unexpected(invalid_length(index, desc().expecting_elements()));
            }
        });
        if (res && elements.size() > N)
            return std::unexpected(TreePath<S>::extra_elements(elements.size(), N));
        return res;
    }

    // ---- writer: every field, in declaration order

    static void write_fields(Writer& w, const T& v) {
        detail::for_each_field(desc(), [&](const auto& f, auto) {
            using FieldT = std::remove_cvref_t<decltype(f)>;
            using F = typename FieldT::Type;
            using C = typename FieldT::FieldCodec;
            if (f.rule == Rule::ReadOnly)
                return;
            if (f.plain_key)
                w.plain_key(f.key);
            else
                w.key(f.key);
            if constexpr (detail::HoldsFloat<F>::value) {
                // The stand-in for a non-finite number is the field's default.
                if constexpr (!std::is_same_v<std::remove_cvref_t<decltype(f.value)>, KeepInitialiser>) {
                    const F fallback(f.value);
                    C::write(w, v.*f.member, &fallback);
                } else {
                    static const T initial{};
                    C::write(w, v.*f.member, &(initial.*f.member));
                }
            } else {
                C::write(w, v.*f.member, nullptr);
            }
        });
    }
    static void write(Writer& w, const T& v, const T*) {
        w.begin_object();
        write_fields(w, v);
        w.end_object();
    }
};

template <Described T> struct Codec<T> : RecordCodec<T> {};

} // namespace zevo::json
