// The one rule for making a taken name free by numbering it, shared by the
// libraries and the scene list that use it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zevo::text {

// The name itself when `taken(name)` is false; otherwise the name, one space
// and the first number from 2 up that gives a name not taken. Names compare
// as the caller's predicate does (exact and case-sensitive throughout).
template <typename Taken> std::string unique_name(std::string_view name, Taken&& taken) {
    if (!taken(name))
        return std::string(name);
    for (std::uint64_t n = 2;; ++n) {
        std::string candidate = std::string(name) + " " + std::to_string(n);
        if (!taken(std::string_view(candidate)))
            return candidate;
    }
}

} // namespace zevo::text
