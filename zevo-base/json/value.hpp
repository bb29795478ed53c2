// The generic JSON value. `JsonValue` is a parsed document: object keys kept
// in ascending byte order, one entry per key (a repeated key keeps its last
// value). `BufferedValue` is the same tree holding entries in the order they
// were read, repeated keys included; tagged records are held in it while
// their tag is looked for.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace zevo::json {

enum class Kind : std::uint8_t { Null, Bool, Unsigned, Signed, Double, String, Array, Object };

// The deepest nesting of arrays and objects any reader or writer accepts.
inline constexpr unsigned max_depth = 127;

template <bool Sorted> class BasicValue {
public:
    using Array = std::vector<BasicValue>;
    using Member = std::pair<std::string, BasicValue>;
    using Object = std::vector<Member>;

    BasicValue() = default;
    BasicValue(std::nullptr_t) {}
    BasicValue(bool v) : data_(v) {}
    // Negative integers are signed, every other integer unsigned, as the
    // parser keeps them.
    BasicValue(int v) { set_integer(v); }
    BasicValue(long v) { set_integer(v); }
    BasicValue(long long v) { set_integer(v); }
    BasicValue(unsigned v) : data_(static_cast<std::uint64_t>(v)) {}
    BasicValue(unsigned long v) : data_(static_cast<std::uint64_t>(v)) {}
    BasicValue(unsigned long long v) : data_(static_cast<std::uint64_t>(v)) {}
    BasicValue(float v) : data_(static_cast<double>(v)) {}
    BasicValue(double v) : data_(v) {}
    BasicValue(std::string v) : data_(std::move(v)) {}
    BasicValue(std::string_view v) : data_(std::string(v)) {}
    BasicValue(const char* v) : data_(std::string(v)) {}
    BasicValue(Array v) : data_(std::move(v)) {}
    static BasicValue array() { return BasicValue(Array{}); }
    static BasicValue object() {
        BasicValue r;
        r.data_ = Object{};
        return r;
    }
    // An object from entries in any order; with sorted keys a repeated key
    // keeps the later value.
    static BasicValue from_entries(Object entries) {
        if constexpr (Sorted) {
            std::stable_sort(entries.begin(), entries.end(),
                             [](const Member& a, const Member& b) { return a.first < b.first; });
            std::size_t out = 0;
            for (std::size_t i = 0; i < entries.size(); ++i)
                if (out > 0 && entries[out - 1].first == entries[i].first)
                    entries[out - 1] = std::move(entries[i]);
                else if (out != i)
                    entries[out++] = std::move(entries[i]);
                else
                    ++out;
            entries.resize(out);
        }
        BasicValue r;
        r.data_ = std::move(entries);
        return r;
    }

    Kind kind() const { return static_cast<Kind>(data_.index()); }
    bool is_null() const { return kind() == Kind::Null; }
    bool is_bool() const { return kind() == Kind::Bool; }
    bool is_number() const {
        return kind() == Kind::Unsigned || kind() == Kind::Signed || kind() == Kind::Double;
    }
    bool is_string() const { return kind() == Kind::String; }
    bool is_array() const { return kind() == Kind::Array; }
    bool is_object() const { return kind() == Kind::Object; }

    std::optional<bool> as_bool() const {
        if (auto p = std::get_if<bool>(&data_))
            return *p;
        return std::nullopt;
    }
    // An integer that fits in the asked type (floats never).
    std::optional<std::uint64_t> as_u64() const {
        if (auto p = std::get_if<std::uint64_t>(&data_))
            return *p;
        return std::nullopt;
    }
    std::optional<std::int64_t> as_i64() const {
        if (auto p = std::get_if<std::int64_t>(&data_))
            return *p;
        if (auto p = std::get_if<std::uint64_t>(&data_); p && *p <= INT64_MAX)
            return static_cast<std::int64_t>(*p);
        return std::nullopt;
    }
    // Any number, converted to a double.
    std::optional<double> as_f64() const {
        switch (kind()) {
        case Kind::Unsigned:
            return static_cast<double>(std::get<std::uint64_t>(data_));
        case Kind::Signed:
            return static_cast<double>(std::get<std::int64_t>(data_));
        case Kind::Double:
            return std::get<double>(data_);
        default:
            return std::nullopt;
        }
    }
    const std::string* as_string() const { return std::get_if<std::string>(&data_); }
    const Array* as_array() const { return std::get_if<Array>(&data_); }
    const Object* as_object() const { return std::get_if<Object>(&data_); }
    Array* as_array() { return std::get_if<Array>(&data_); }
    Object* as_object() { return std::get_if<Object>(&data_); }
    std::string* as_string() { return std::get_if<std::string>(&data_); }

    // The raw number of the kind the value holds.
    std::uint64_t unsigned_value() const { return std::get<std::uint64_t>(data_); }
    std::int64_t signed_value() const { return std::get<std::int64_t>(data_); }
    double double_value() const { return std::get<double>(data_); }

    // Member lookup; nullptr when this is no object or the key is absent.
    const BasicValue* find(std::string_view key) const {
        auto obj = as_object();
        if (!obj)
            return nullptr;
        if constexpr (Sorted) {
            auto it = std::lower_bound(obj->begin(), obj->end(), key,
                                       [](const Member& m, std::string_view k) { return m.first < k; });
            if (it != obj->end() && it->first == key)
                return &it->second;
        } else {
            for (auto it = obj->rbegin(); it != obj->rend(); ++it)
                if (it->first == key)
                    return &it->second;
        }
        return nullptr;
    }
    // Member or element, or a null value when absent: v["a"]["b"][0].
    const BasicValue& operator[](std::string_view key) const {
        auto p = find(key);
        return p ? *p : null_value();
    }
    const BasicValue& operator[](std::size_t i) const {
        auto arr = as_array();
        return arr && i < arr->size() ? (*arr)[i] : null_value();
    }
    std::size_t size() const {
        if (auto a = as_array())
            return a->size();
        if (auto o = as_object())
            return o->size();
        return 0;
    }

    // Builders for messages: set a member (replacing an existing one with
    // sorted keys), append an element. Turns a null value into the container.
    BasicValue& set(std::string key, BasicValue v) {
        if (is_null())
            data_ = Object{};
        auto& obj = std::get<Object>(data_);
        if constexpr (Sorted) {
            auto it = std::lower_bound(obj.begin(), obj.end(), key,
                                       [](const Member& m, const std::string& k) { return m.first < k; });
            if (it != obj.end() && it->first == key)
                it->second = std::move(v);
            else
                obj.emplace(it, std::move(key), std::move(v));
        } else {
            obj.emplace_back(std::move(key), std::move(v));
        }
        return *this;
    }
    BasicValue& push(BasicValue v) {
        if (is_null())
            data_ = Array{};
        std::get<Array>(data_).push_back(std::move(v));
        return *this;
    }

    bool operator==(const BasicValue& o) const = default;

    static const BasicValue& null_value() {
        static const BasicValue null;
        return null;
    }

private:
    void set_integer(long long v) {
        if (v < 0)
            data_ = static_cast<std::int64_t>(v);
        else
            data_ = static_cast<std::uint64_t>(v);
    }

    std::variant<std::monostate, bool, std::uint64_t, std::int64_t, double, std::string, Array, Object> data_;
};

using JsonValue = BasicValue<true>;
using BufferedValue = BasicValue<false>;
// The tree of a held-back tagged record; one type with `BufferedValue`.
using BufferedContent = BufferedValue;

// Copies a parsed value into buffered form (entries in ascending key order).
BufferedValue to_buffered(JsonValue&& v);

} // namespace zevo::json
