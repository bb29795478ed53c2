// Typed readers and writers of every field type: one `Codec<T>` per type with
// the three reading paths (JSON text, parsed `JsonValue`, `BufferedValue`)
// and the writer. Records (record.hpp) and unit enums (enum.hpp) get theirs
// from their descriptions.
#pragma once

#include "zevo-base/json/error.hpp"
#include "zevo-base/json/text_reader.hpp"
#include "zevo-base/json/value.hpp"
#include "zevo-base/json/writer.hpp"

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zevo::json {

// Converts C++ values to and from JSON, with the code for a type chosen at compile time; the
// second template parameter is there for enable_if conditions. A codec reads from text with read,
// takes apart an already parsed value with from_tree, and writes with write. Codecs of containers
// call the codec of what they hold, so nested types compose, and the first error ends the read and
// travels up through Expected. One TreeBudget is passed by reference down a tree read to limit its
// depth. The fallback given to write may be null; optionals and pairs hand it down, and floats put
// it to use.
template <typename T, typename = void> struct Codec;

// What differs between the two tree paths: a parsed value refuses `{}` as a
// unit variant's payload and reports extra array elements as "fewer elements
// in array"; buffered content accepts `{}` and counts "N elements in
// sequence".
template <bool Sorted> struct TreePath;
template <> struct TreePath<true> {
    static constexpr bool empty_map_is_unit = false;
    // The count taken is ignored because this message is fixed; both forms share one signature so
    // that a codec can call it for either tree.
    static JsonError extra_elements(std::size_t total, std::size_t) {
        return invalid_length(total, "fewer elements in array");
    }
};
template <> struct TreePath<false> {
    static constexpr bool empty_map_is_unit = true;
    static JsonError extra_elements(std::size_t total, std::size_t taken) {
        return invalid_length(total, elements_in_sequence(taken));
    }
};

// Trees built by anything but the parser may nest deeper than the parser
// allows; the tree readers spend the same budget so that no producer of a
// value can make them recurse without bound.
struct TreeBudget {
    // The extra one is there because enter lowers the count before testing it: were max_depth 3,
    // the count would start at 4, three nested containers would pass and the fourth would reach 0
    // and fail.
    unsigned remaining = max_depth + 1;
    Expected<void> enter() {
        if (--remaining == 0)
            return error("recursion limit exceeded");
        return {};
    }
    // Pairs with a successful enter once a container is done. The readers return early on an error
    // without calling it, so the count balances only for reads that succeed.
    void leave() { ++remaining; }
};

// Supplies the "what was found" half of a type error. Scalars are described with their value,
// containers by a bare word, so a large tree never ends up in a message. It only looks at the
// value, which lets the readers call it after a failed conversion.
template <bool S> std::string describe(const BasicValue<S>& v) {
    switch (v.kind()) {
    case Kind::Null:
        return "null";
    case Kind::Bool:
        return describe_bool(*v.as_bool());
    case Kind::Unsigned:
        return describe_u64(v.unsigned_value());
    case Kind::Signed:
        return describe_i64(v.signed_value());
    case Kind::Double:
        return describe_f64(v.double_value());
    case Kind::String:
        return describe_string(*v.as_string());
    case Kind::Array:
        return "sequence";
    case Kind::Object:
        return "map";
    }
    return "null";
}

// Any JSON value from the text (spends nesting budget for its containers).
Expected<JsonValue> parse_value(TextReader& r);
Expected<BufferedValue> parse_buffered(TextReader& r);
// Writes a generic value; fails only for a value nested deeper than allowed.
Expected<void> write_value(Writer& w, const JsonValue& v);
Expected<void> write_value(Writer& w, const BufferedValue& v);

// ---- booleans

template <> struct Codec<bool> {
    static Expected<bool> read(TextReader& r) {
        auto c = r.peek_ws();
        // At the end of the input the optional is empty and equals neither letter, so that case
        // falls through to the type error.
        if (c == 't' || c == 'f') {
            // The first letter has only been peeked at; it is consumed here so that parse_ident
            // matches just the rest of the word.
            r.eat();
            if (auto e = r.parse_ident(*c == 't' ? "rue" : "alse"); !e)
                return std::unexpected(e.error());
            return *c == 't';
        }
        return std::unexpected(r.invalid_type_here("a boolean"));
    }
    template <bool S> static Expected<bool> from_tree(BasicValue<S>&& v, TreeBudget&) {
        if (auto b = v.as_bool())
            return *b;
        return std::unexpected(invalid_type(describe(v), "a boolean"));
    }
    static void write(Writer& w, bool v, const bool*) { w.boolean(v); }
};

// ---- unsigned integers

template <typename T> struct UnsignedName;
template <> struct UnsignedName<std::uint8_t> {
    static constexpr const char* name = "u8";
};
template <> struct UnsignedName<std::uint16_t> {
    static constexpr const char* name = "u16";
};
template <> struct UnsignedName<std::uint32_t> {
    static constexpr const char* name = "u32";
};
template <> struct UnsignedName<std::uint64_t> {
    static constexpr const char* name = "u64";
};
// Counts and indexes of the machine word: held as 64 bits, named "usize" in
// errors.
struct UsizeName {
    static constexpr const char* name = "usize";
};

// The range is checked before the cast: 300 for a u8 is an invalid value, where the cast alone
// would quietly give 44. Signed numbers are refused by value, doubles by type, even when they are
// whole.
template <typename T> Expected<T> unsigned_from_number(const Number& n, const char* name) {
    switch (n.kind) {
    case Kind::Unsigned:
        if (n.u <= std::numeric_limits<T>::max())
            return static_cast<T>(n.u);
        return std::unexpected(invalid_value(describe_u64(n.u), name));
    case Kind::Signed:
        return std::unexpected(invalid_value(describe_i64(n.i), name));
    default:
        return std::unexpected(invalid_type(describe_f64(n.d), name));
    }
}

// Both readers bring their input down to a Number and share unsigned_from_number, so text and
// trees obey the same range rule and differ only in how the number is obtained.
template <typename T, typename Name = UnsignedName<T>> struct UnsignedCodec {
    static Expected<T> read(TextReader& r) {
        auto c = r.peek_ws();
        // A minus sign is let through on purpose: a negative number then fails as an invalid value
        // that names the number, not as a wrong type.
        if (c && (*c == '-' || (*c >= '0' && *c <= '9'))) {
            auto n = r.parse_number();
            if (!n)
                return std::unexpected(n.error());
            auto v = unsigned_from_number<T>(*n, Name::name);
            // This error was made without the reader, so it goes through r.fix; errors from
            // parse_number come from the reader itself and are returned as they are.
            if (!v)
                return std::unexpected(r.fix(v.error()));
            return v;
        }
        return std::unexpected(r.invalid_type_here(Name::name));
    }
    template <bool S> static Expected<T> from_tree(BasicValue<S>&& v, TreeBudget&) {
        // The kind and the matching member must be set together, since unsigned_from_number reads
        // only the member that the kind names.
        Number n;
        switch (v.kind()) {
        case Kind::Unsigned:
            n.kind = Kind::Unsigned, n.u = v.unsigned_value();
            break;
        case Kind::Signed:
            n.kind = Kind::Signed, n.i = v.signed_value();
            break;
        case Kind::Double:
            n.kind = Kind::Double, n.d = v.double_value();
            break;
        default:
            return std::unexpected(invalid_type(describe(v), Name::name));
        }
        return unsigned_from_number<T>(n, Name::name);
    }
    static void write(Writer& w, T v, const T*) { w.u64(v); }
};

// std::is_unsigned_v holds for bool as well, so bool is excluded by name; it has its own codec
// above.
template <typename T>
struct Codec<T, std::enable_if_t<std::is_unsigned_v<T> && !std::is_same_v<T, bool>>> : UnsignedCodec<T> {};

// For a record field held as std::uint64_t that the stored form calls
// "usize" (see json::with_codec in record.hpp).
using UsizeCodec = UnsignedCodec<std::uint64_t, UsizeName>;

// ---- floats

template <typename F> struct FloatName;
template <> struct FloatName<float> {
    static constexpr const char* name = "f32";
};
template <> struct FloatName<double> {
    static constexpr const char* name = "f64";
};

// Whole numbers are accepted for float fields, so 1 reads as 1.0. Large ones lose precision:
// 16777217 becomes 16777216 as an f32.
template <typename F> F float_from_number(const Number& n) {
    switch (n.kind) {
    case Kind::Unsigned:
        return static_cast<F>(n.u);
    case Kind::Signed:
        return static_cast<F>(n.i);
    default:
        return static_cast<F>(n.d);
    }
}

template <typename F> struct Codec<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static Expected<F> read(TextReader& r) {
        auto c = r.peek_ws();
        if (c && (*c == '-' || (*c >= '0' && *c <= '9'))) {
            auto n = r.parse_number();
            if (!n)
                return std::unexpected(n.error());
            return float_from_number<F>(*n);
        }
        return std::unexpected(r.invalid_type_here(FloatName<F>::name));
    }
    // Unlike the unsigned codec this refuses no kind of number; only values that are not numbers
    // fail.
    template <bool S> static Expected<F> from_tree(BasicValue<S>&& v, TreeBudget&) {
        switch (v.kind()) {
        case Kind::Unsigned:
            return static_cast<F>(v.unsigned_value());
        case Kind::Signed:
            return static_cast<F>(v.signed_value());
        case Kind::Double:
            return static_cast<F>(v.double_value());
        default:
            return std::unexpected(invalid_type(describe(v), FloatName<F>::name));
        }
    }
    // A document never holds a non-finite number: it would be written as
    // null, which no float reader accepts, and the whole file would be set
    // aside on the next start. The field's default stands in for it.
    static void write(Writer& w, F v, const F* fallback) {
        // NaN with a fallback of 0.5 is written as 0.5; with no fallback, or one that is itself
        // not finite, 0 is written.
        if (!std::isfinite(v))
            v = fallback && std::isfinite(*fallback) ? *fallback : F(0);
        // Floats keep their own writer call because widening shows digits the float never meant:
        // 0.1f is about 0.10000000149011612 as a double.
        if constexpr (std::is_same_v<F, float>)
            w.f32(v);
        else
            w.f64(static_cast<double>(v));
    }
};

// ---- text

template <> struct Codec<std::string> {
    static Expected<std::string> read(TextReader& r) {
        if (r.peek_ws() == '"') {
            auto s = r.parse_string();
            if (!s)
                return std::unexpected(s.error());
            // Builds a string of its own, so the result does not depend on the reader's storage.
            return std::string(*s);
        }
        return std::unexpected(r.invalid_type_here("a string"));
    }
    template <bool S> static Expected<std::string> from_tree(BasicValue<S>&& v, TreeBudget&) {
        // Moves the text out of the tree instead of copying it, which is allowed because from_tree
        // consumes its value.
        if (auto s = v.as_string())
            return std::move(*s);
        return std::unexpected(invalid_type(describe(v), "a string"));
    }
    static void write(Writer& w, const std::string& v, const std::string*) { w.string(v); }
};

// ---- optional values: null is none

template <typename T> struct Codec<std::optional<T>> {
    static Expected<std::optional<T>> read(TextReader& r) {
        // Only null begins with n in JSON, so one letter settles it. An optional of a generic
        // value therefore reads null as none, never as a held null.
        if (r.peek_ws() == 'n') {
            r.eat();
            if (auto e = r.parse_ident("ull"); !e)
                return std::unexpected(e.error());
            return std::optional<T>{};
        }
        auto v = Codec<T>::read(r);
        if (!v)
            return std::unexpected(std::move(v.error()));
        return std::optional<T>(std::move(*v));
    }
    template <bool S> static Expected<std::optional<T>> from_tree(BasicValue<S>&& v, TreeBudget& b) {
        // Tested before the inner codec runs, since most inner codecs would report null as a wrong
        // type.
        if (v.is_null())
            return std::optional<T>{};
        auto r = Codec<T>::from_tree(std::move(v), b);
        if (!r)
            return std::unexpected(std::move(r.error()));
        return std::optional<T>(std::move(*r));
    }
    static void write(Writer& w, const std::optional<T>& v, const std::optional<T>* fallback) {
        if (!v) {
            w.null();
            return;
        }
        // The inner default is passed on only if there is one: a NaN in an optional float is
        // written as 1.5 when the default holds 1.5, and as 0 when the default is empty.
        Codec<T>::write(w, *v, fallback && *fallback ? &**fallback : nullptr);
    }
};

// ---- lists

template <typename T> struct Codec<std::vector<T>> {
    static Expected<std::vector<T>> read(TextReader& r) {
        if (r.peek_ws() != '[')
            return std::unexpected(r.invalid_type_here("a sequence"));
        std::vector<T> out;
        // An error from one element stops the walk and comes back in done, so a bad element
        // discards the whole list and never yields a shortened one.
        auto done = r.read_seq([&] {
            return r.elements([&]() -> Expected<void> {
                auto v = Codec<T>::read(r);
                if (!v)
                    return std::unexpected(std::move(v.error()));
                out.push_back(std::move(*v));
                return {};
            });
        });
        if (!done)
            return std::unexpected(std::move(done.error()));
        return out;
    }
    template <bool S> static Expected<std::vector<T>> from_tree(BasicValue<S>&& v, TreeBudget& b) {
        auto arr = v.as_array();
        if (!arr)
            return std::unexpected(invalid_type(describe(v), "a sequence"));
        // Charged before any element is read, because the elements may be containers that recurse
        // through the same budget.
        if (auto e = b.enter(); !e)
            return std::unexpected(e.error());
        std::vector<T> out;
        // The count alone never reserves more than 1 MiB.
        out.reserve(std::min(arr->size(), std::size_t(1 << 20) / sizeof(T)));
        for (auto& el : *arr) {
            auto r = Codec<T>::from_tree(std::move(el), b);
            if (!r)
                return std::unexpected(std::move(r.error()));
            out.push_back(std::move(*r));
        }
        // Gives the level back, so lists side by side do not add up: the budget measures depth,
        // not the number of containers.
        b.leave();
        return out;
    }
    // Elements have no default of their own and get a null fallback, so a non-finite float in a
    // list is written as 0.
    static void write(Writer& w, const std::vector<T>& v, const std::vector<T>*) {
        w.begin_array();
        for (const auto& el : v)
            Codec<T>::write(w, el, nullptr);
        w.end_array();
    }
};

// ---- pair of 32-bit floats

template <> struct Codec<std::pair<float, float>> {
    using Pair = std::pair<float, float>;
    static constexpr const char* expecting = "a tuple of size 2";
    static Expected<Pair> read(TextReader& r) {
        if (r.peek_ws() != '[')
            return std::unexpected(r.invalid_type_here(expecting));
        Pair out;
        auto done = r.read_seq([&]() -> Expected<void> {
            bool first = true;
            float* slots[2] = {&out.first, &out.second};
            for (std::size_t i = 0; i < 2; ++i) {
                auto more = r.seq_next(first);
                if (!more)
                    return std::unexpected(more.error());
                // The list ended early; the index is also the number of elements found, so [1.5]
                // reports a length of 1.
                if (!*more)
                    return std::unexpected(invalid_length(i, expecting));
                auto v = Codec<float>::read(r);
                if (!v)
                    return std::unexpected(v.error());
                *slots[i] = *v;
            }
            // Exactly two elements are taken here; whatever follows the second is left to
            // read_seq.
            return {};
        });
        if (!done)
            return std::unexpected(std::move(done.error()));
        return out;
    }
    // Spends no budget, since both elements must be numbers and the recursion ends with them.
    template <bool S> static Expected<Pair> from_tree(BasicValue<S>&& v, TreeBudget& b) {
        auto arr = v.as_array();
        if (!arr)
            return std::unexpected(invalid_type(describe(v), expecting));
        Pair out;
        float* slots[2] = {&out.first, &out.second};
        for (std::size_t i = 0; i < 2; ++i) {
            if (i >= arr->size())
                return std::unexpected(invalid_length(i, expecting));
            auto f = Codec<float>::from_tree(std::move((*arr)[i]), b);
            if (!f)
                return std::unexpected(f.error());
            *slots[i] = *f;
        }
        // Checked after the first two are converted, so [1, "x", 3] reports the wrong type of "x"
        // and not the length.
        if (arr->size() > 2)
            return std::unexpected(TreePath<S>::extra_elements(arr->size(), 2));
        return out;
    }
    // Each half falls back by itself: (NaN, 2) with a default of (1, 1) is written as [1, 2].
    static void write(Writer& w, const Pair& v, const Pair* fallback) {
        w.begin_array();
        Codec<float>::write(w, v.first, fallback ? &fallback->first : nullptr);
        Codec<float>::write(w, v.second, fallback ? &fallback->second : nullptr);
        w.end_array();
    }
};

// ---- maps keyed by text: a repeated key keeps its later value

template <typename T> struct Codec<std::map<std::string, T>> {
    using Map = std::map<std::string, T>;
    static Expected<Map> read(TextReader& r) {
        if (r.peek_ws() != '{')
            return std::unexpected(r.invalid_type_here("a map"));
        Map out;
        auto done = r.read_map([&] {
            return r.entries([&](std::string key) -> Expected<void> {
                auto v = Codec<T>::read(r);
                if (!v)
                    return std::unexpected(std::move(v.error()));
                // insert_or_assign is what lets the later value win: {"a":1,"a":2} gives 2, where
                // emplace would keep 1.
                out.insert_or_assign(std::move(key), std::move(*v));
                return {};
            });
        });
        if (!done)
            return std::unexpected(std::move(done.error()));
        return out;
    }
    template <bool S> static Expected<Map> from_tree(BasicValue<S>&& v, TreeBudget& b) {
        auto obj = v.as_object();
        if (!obj)
            return std::unexpected(invalid_type(describe(v), "a map"));
        // The same budget as for lists, so maps and lists nested in one another count towards one
        // limit.
        if (auto e = b.enter(); !e)
            return std::unexpected(e.error());
        Map out;
        for (auto& [k, val] : *obj) {
            auto r = Codec<T>::from_tree(std::move(val), b);
            if (!r)
                return std::unexpected(std::move(r.error()));
            out.insert_or_assign(std::move(k), std::move(*r));
        }
        b.leave();
        return out;
    }
    // std::map iterates in key order, so the output is sorted by key whatever order the entries
    // were read in.
    static void write(Writer& w, const Map& v, const Map*) {
        w.begin_object();
        for (const auto& [k, el] : v) {
            w.key(k);
            Codec<T>::write(w, el, nullptr);
        }
        w.end_object();
    }
};

// ---- generic values as fields

template <> struct Codec<JsonValue> {
    static Expected<JsonValue> read(TextReader& r) { return parse_value(r); }
    // Hands the tree over whole without walking it, so no budget is needed.
    static Expected<JsonValue> from_tree(JsonValue&& v, TreeBudget&) { return std::move(v); }
    static void write(Writer& w, const JsonValue& v, const JsonValue*) { (void)write_value(w, v); }
};

} // namespace zevo::json
