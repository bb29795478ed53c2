// Identities of widgets and areas: a root from a text, then parts mixed in
// one after another, each seeded with the hash so far. Texts hash by their
// bytes, integers and enumerations as 64-bit values, booleans as one byte,
// pairs and tuples element by element.
#pragma once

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
} // namespace detail

class Id {
public:
    constexpr Id() = default;
    static constexpr Id from_value(std::uint32_t value) { return Id(value); }
    static Id root(std::string_view text) { return Id(detail::hash_text(text, 0)); }

    template <class... Parts> Id with(const Parts&... parts) const {
        Id id = *this;
        (id.mix(parts), ...);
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
