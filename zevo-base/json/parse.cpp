/*
 * Converts between JSON text and generic value trees, and from one kind of tree to the other. A
 * single recursive template parses both JsonValue and BufferedValue, and another writes both, so
 * the two kinds can't drift apart. The public functions at the end choose the instance and add
 * what a whole document needs: the check for its end, or a writer of its own.
 */
#include "zevo-base/json/codec.hpp"
#include "zevo-base/json/json.hpp"

namespace zevo::json {
namespace {

// Looks at the first character after whitespace to choose the kind of value, then recurses for
// elements and entries. S is true for JsonValue and false for BufferedValue.
template <bool S> Expected<BasicValue<S>> parse_any(TextReader& r) {
    using V = BasicValue<S>;
    auto c = r.peek_ws();
    if (!c)
        return std::unexpected(r.error_at_char("EOF while parsing a value"));
    switch (*c) {
    case 'n':
        // The first letter was only peeked at, so it is consumed here and parse_ident matches the
        // rest of the word.
        r.eat();
        if (auto e = r.parse_ident("ull"); !e)
            return std::unexpected(e.error());
        return V{};
    case 't':
        r.eat();
        if (auto e = r.parse_ident("rue"); !e)
            return std::unexpected(e.error());
        return V(true);
    case 'f':
        r.eat();
        if (auto e = r.parse_ident("alse"); !e)
            return std::unexpected(e.error());
        return V(false);
    case '"': {
        auto s = r.parse_string();
        if (!s)
            return std::unexpected(s.error());
        return V(std::string(*s));
    }
    case '[': {
        typename V::Array items;
        // The inner function runs for an element and moves the result into items; an error it
        // returns makes the whole array fail, and the items read so far are dropped.
        auto done = r.read_seq([&] {
            return r.elements([&]() -> Expected<void> {
                auto v = parse_any<S>(r);
                if (!v)
                    return std::unexpected(std::move(v.error()));
                items.push_back(std::move(*v));
                return {};
            });
        });
        if (!done)
            return std::unexpected(std::move(done.error()));
        return V(std::move(items));
    }
    case '{': {
        typename V::Object entries;
        auto done = r.read_map([&] {
            return r.entries([&](std::string key) -> Expected<void> {
                auto v = parse_any<S>(r);
                if (!v)
                    return std::unexpected(std::move(v.error()));
                // Entries are gathered in text order and repeated keys aren't checked here; the
                // complete list goes to from_entries.
                entries.emplace_back(std::move(key), std::move(*v));
                return {};
            });
        });
        if (!done)
            return std::unexpected(std::move(done.error()));
        return V::from_entries(std::move(entries));
    }
    default:
        // A number can start only with a minus sign or a digit, so "+1" and ".5" end in "expected
        // value".
        if (*c == '-' || (*c >= '0' && *c <= '9')) {
            auto n = r.parse_number();
            if (!n)
                return std::unexpected(n.error());
            // The kind tells which member of the number is filled. The casts pick the constructor
            // of the same signedness, so an integer doesn't turn into a double.
            switch (n->kind) {
            case Kind::Unsigned:
                return V(static_cast<std::uint64_t>(n->u));
            case Kind::Signed:
                return V(static_cast<std::int64_t>(n->i));
            default:
                return V(n->d);
            }
        }
        return std::unexpected(r.error_at_char("expected value"));
    }
}

// Walks the tree depth first and stops at the first error. The writer then holds unfinished text
// with containers still open, so a caller must not use its output.
template <bool S> Expected<void> write_any(Writer& w, const BasicValue<S>& v) {
    switch (v.kind()) {
    case Kind::Null:
        w.null();
        break;
    case Kind::Bool:
        w.boolean(*v.as_bool());
        break;
    case Kind::Unsigned:
        w.u64(v.unsigned_value());
        break;
    case Kind::Signed:
        w.i64(v.signed_value());
        break;
    case Kind::Double:
        w.f64(v.double_value());
        break;
    case Kind::String:
        w.string(*v.as_string());
        break;
    case Kind::Array:
        // Checked before the bracket is written. The depth is the writer's own, so levels that
        // were already open when the value was handed over count too.
        if (w.depth() >= max_depth)
            return error("recursion limit exceeded");
        w.begin_array();
        for (const auto& el : *v.as_array())
            if (auto e = write_any(w, el); !e)
                return e;
        w.end_array();
        break;
    case Kind::Object:
        if (w.depth() >= max_depth)
            return error("recursion limit exceeded");
        w.begin_object();
        for (const auto& [k, el] : *v.as_object()) {
            w.key(k);
            if (auto e = write_any(w, el); !e)
                return e;
        }
        w.end_object();
        break;
    }
    return {};
}

// Rebuilds the tree node by node, moving strings and keys instead of copying them, so v is used up
// afterwards. Number kinds carry over unchanged: an Unsigned stays Unsigned.
BufferedValue buffered_from(JsonValue&& v) {
    switch (v.kind()) {
    case Kind::Array: {
        BufferedValue::Array out;
        out.reserve(v.as_array()->size());
        for (auto& el : *v.as_array())
            out.push_back(buffered_from(std::move(el)));
        return BufferedValue(std::move(out));
    }
    case Kind::Object: {
        BufferedValue::Object out;
        out.reserve(v.as_object()->size());
        for (auto& [k, el] : *v.as_object())
            out.emplace_back(std::move(k), buffered_from(std::move(el)));
        return BufferedValue::from_entries(std::move(out));
    }
    case Kind::Null:
        return {};
    case Kind::Bool:
        return BufferedValue(*v.as_bool());
    case Kind::Unsigned:
        return BufferedValue(static_cast<std::uint64_t>(v.unsigned_value()));
    case Kind::Signed:
        return BufferedValue(static_cast<std::int64_t>(v.signed_value()));
    case Kind::Double:
        return BufferedValue(v.double_value());
    case Kind::String:
        return BufferedValue(std::move(*v.as_string()));
    }
    // Each case above returns, so this null is reached only for a kind without a case.
    return {};
}

} // namespace

Expected<JsonValue> parse_value(TextReader& r) {
    return parse_any<true>(r);
}
Expected<BufferedValue> parse_buffered(TextReader& r) {
    return parse_any<false>(r);
}
Expected<void> write_value(Writer& w, const JsonValue& v) {
    return write_any(w, v);
}
Expected<void> write_value(Writer& w, const BufferedValue& v) {
    return write_any(w, v);
}

BufferedValue to_buffered(JsonValue&& v) {
    return buffered_from(std::move(v));
}

Expected<JsonValue> value_from_str(std::string_view text) {
    TextReader r(text);
    auto v = parse_value(r);
    if (!v)
        return v;
    // Parsing stops after the first complete value, so without this step text following it would
    // go unnoticed.
    if (auto e = r.end_document(); !e)
        return std::unexpected(e.error());
    return v;
}

Expected<std::string> to_pretty(const JsonValue& v) {
    return write_text(v, Layout::Pretty);
}
Expected<std::string> to_compact(const JsonValue& v) {
    return write_text(v, Layout::Compact);
}

Expected<std::string> write_text(const JsonValue& v, Layout layout) {
    // The writer is local, so on failure the partial text goes away with it and the caller gets
    // only the error.
    Writer w(layout);
    if (auto e = write_value(w, v); !e)
        return std::unexpected(e.error());
    return w.take();
}

} // namespace zevo::json
