// Identities of widgets and areas: a root from a text, then parts mixed in
// one after another, each seeded with the hash so far. Texts hash by their
// bytes, integers and enumerations as 64-bit values, booleans as one byte,
// pairs and tuples element by element. While some context describes its
// widgets, an id made only of texts also remembers them, as its path.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace zevo::ui {

namespace detail {
std::uint32_t hash_text(std::string_view text, std::uint32_t seed);
std::uint32_t hash_bytes(const void* data, std::size_t size, std::uint32_t seed);

// The number of contexts that describe their widgets; while none does, ids
// remember nothing.
extern std::atomic<int> id_path_keepers;
inline bool keeps_id_paths() {
    return id_path_keepers.load(std::memory_order_relaxed) > 0;
}
// Remembers `id` as the path of `parent` (none: the empty path) followed by
// `parts`, texts each starting with "/"; nothing when `parent` has no path.
void remember_id_path(std::uint32_t id, std::uint32_t parent, std::string_view parts);
void remember_id_root(std::uint32_t id, std::string_view text);

// Whether a part is a text, or a pair or tuple of texts only.
template <class T> struct text_part : std::is_convertible<const T&, std::string_view> {};
template <class A, class B>
struct text_part<std::pair<A, B>> : std::bool_constant<text_part<A>::value && text_part<B>::value> {};
template <class... T>
struct text_part<std::tuple<T...>> : std::bool_constant<(text_part<T>::value && ...)> {};

inline void append_path_part(std::string& path, std::string_view text) {
    path += '/';
    path += text;
}
template <class A, class B> void append_path_part(std::string& path, const std::pair<A, B>& pair) {
    append_path_part(path, pair.first);
    append_path_part(path, pair.second);
}
template <class... T> void append_path_part(std::string& path, const std::tuple<T...>& tuple) {
    std::apply([&path](const auto&... element) { (append_path_part(path, element), ...); }, tuple);
}
} // namespace detail

class Id {
public:
    constexpr Id() = default;
    static constexpr Id from_value(std::uint32_t value) { return Id(value); }
    static Id root(std::string_view text) {
        const Id id(detail::hash_text(text, 0));
        if (detail::keeps_id_paths()) [[unlikely]]
            detail::remember_id_root(id.value_, text);
        return id;
    }

    template <class... Parts> Id with(const Parts&... parts) const {
        Id id = *this;
        (id.mix(parts), ...);
        // A number or a flag among the parts leaves the id without a path,
        // so only all-text derivations are looked at.
        if constexpr ((detail::text_part<Parts>::value && ...)) {
            if (detail::keeps_id_paths()) [[unlikely]] {
                std::string texts;
                (detail::append_path_part(texts, parts), ...);
                detail::remember_id_path(id.value_, value_, texts);
            }
        }
        return id;
    }

    constexpr std::uint32_t value() const { return value_; }
    constexpr bool is_none() const { return value_ == 0; }
    constexpr bool operator==(const Id&) const = default;

private:
    constexpr explicit Id(std::uint32_t value) : value_(value) {}

    void mix(std::string_view text) { value_ = detail::hash_text(text, value_); }
    void mix(const char* text) { mix(std::string_view(text)); }
    void mix(const std::string& text) { mix(std::string_view(text)); }
    void mix(bool flag) {
        const std::uint8_t byte = flag ? 1 : 0;
        value_ = detail::hash_bytes(&byte, 1, value_);
    }
    void mix(Id other) { mix(static_cast<std::int64_t>(other.value_)); }
    template <class T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) || std::is_enum_v<T>
    void mix(T number) {
        const auto wide = static_cast<std::int64_t>(number);
        value_ = detail::hash_bytes(&wide, sizeof wide, value_);
    }
    template <class A, class B> void mix(const std::pair<A, B>& pair) {
        mix(pair.first);
        mix(pair.second);
    }
    template <class... T> void mix(const std::tuple<T...>& tuple) {
        std::apply([this](const auto&... element) { (mix(element), ...); }, tuple);
    }

    std::uint32_t value_ = 0;
};

struct IdHash {
    std::size_t operator()(Id id) const { return id.value(); }
};

} // namespace zevo::ui
