// Small values kept between frames by widget id: per context (one native
// window), or for the whole process. Reading a value under another type
// than it was stored with gives nothing.
#pragma once

#include "zevo-app/ui/geometry.hpp"
#include "zevo-app/ui/id.hpp"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>

namespace zevo::ui {

using MemoryTime = std::chrono::steady_clock::time_point;
using MemoryValue = std::variant<bool, std::int64_t, float, double, std::string, Vec2, Rect, MemoryTime>;

class Memory {
public:
    template <class T> std::optional<T> get(Id id) const {
        static_assert(is_storable<T>,
                      "Memory keeps bool, int64, float, double, text, Vec2, Rect and time points");
        auto found = values_.find(id);
        if (found == values_.end())
            return std::nullopt;
        if (const T* value = std::get_if<T>(&found->second))
            return *value;
        return std::nullopt;
    }

    template <class T> void insert(Id id, T value) {
        static_assert(is_storable<T>,
                      "Memory keeps bool, int64, float, double, text, Vec2, Rect and time points");
        values_.insert_or_assign(id, MemoryValue(std::move(value)));
    }

    void remove(Id id) { values_.erase(id); }
    bool contains(Id id) const { return values_.contains(id); }
    void clear() { values_.clear(); }
    std::size_t size() const { return values_.size(); }

private:
    template <class T>
    static constexpr bool is_storable =
        std::is_same_v<T, bool> || std::is_same_v<T, std::int64_t> || std::is_same_v<T, float> ||
        std::is_same_v<T, double> || std::is_same_v<T, std::string> || std::is_same_v<T, Vec2> ||
        std::is_same_v<T, Rect> || std::is_same_v<T, MemoryTime>;

    std::unordered_map<Id, MemoryValue, IdHash> values_;
};

// Values shared by every window of the process (UI thread only).
Memory& process_memory();

} // namespace zevo::ui
