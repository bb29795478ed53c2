/*
 * Splits a tagged value into the index of its variant and a buffered payload without the tag. The
 * text overload pulls tokens from a reader and buffers the values as it goes, while the tree
 * overloads share one template that moves the pieces out of an existing value. Both routes turn
 * the tag string into an index with match_variant and fail on a missing tag; in an object they
 * also fail on a second one. An object yields a map payload, an array a sequence payload.
 */
#include "zevo-base/json/tagged.hpp"

#include "zevo-base/json/enum.hpp"

namespace zevo::json {
namespace {

// The view from parse_string may point into the reader's scratch buffer, so it is matched here,
// before the reader parses another string.
Expected<std::size_t> tag_from_text(TextReader& r, const TagSpec& tags) {
    if (r.peek_ws() != '"')
        return std::unexpected(r.invalid_type_here("variant identifier"));
    auto s = r.parse_string();
    if (!s)
        return std::unexpected(s.error());
    auto i = match_variant(*s, tags.names);
    // match_variant sees only the name and not the text, so its error goes through the reader's
    // fix; errors made by the reader itself pass on unchanged.
    if (!i)
        return std::unexpected(r.fix(std::move(i.error())));
    return i;
}

template <bool S> Expected<std::size_t> tag_from_tree(BasicValue<S>&& v, const TagSpec& tags) {
    auto s = v.as_string();
    if (!s)
        return std::unexpected(invalid_type(describe(v), "variant identifier"));
    return match_variant(*s, tags.names);
}

template <bool S> BufferedValue buffer(BasicValue<S>&& v) {
    if constexpr (S)
        return to_buffered(std::move(v));
    else
        return std::move(v);
}

template <bool S> Expected<TagResult> tree_stage(BasicValue<S>&& v, const TagSpec& tags, TreeBudget& b) {
    if (auto obj = v.as_object()) {
        if (auto e = b.enter(); !e)
            return std::unexpected(e.error());
        std::optional<std::size_t> tag;
        BufferedValue::Object rest;
        // The cap bounds the memory taken up front: 10 entries reserve 10 slots, 100000 reserve
        // 16384 and the rest is left to growth.
        rest.reserve(std::min<std::size_t>(obj->size(), 16384));
        for (auto& [k, val] : *obj) {
            if (k == tags.tag_key) {
                if (tag)
                    return std::unexpected(duplicate_field(tags.tag_key));
                auto t = tag_from_tree(std::move(val), tags);
                if (!t)
                    return std::unexpected(t.error());
                tag = *t;
            } else {
                rest.emplace_back(std::move(k), buffer(std::move(val)));
            }
        }
        b.leave();
        if (!tag)
            return std::unexpected(missing_field(tags.tag_key));
        return TagResult{*tag, BufferedValue::from_entries(std::move(rest))};
    }
    if (auto arr = v.as_array()) {
        if (arr->empty())
            return std::unexpected(missing_field(tags.tag_key));
        auto t = tag_from_tree(std::move(arr->front()), tags);
        if (!t)
            return std::unexpected(t.error());
        BufferedValue::Array rest;
        // The empty case has returned above, so size() - 1 cannot wrap around.
        rest.reserve(std::min<std::size_t>(arr->size() - 1, 32768));
        for (std::size_t i = 1; i < arr->size(); ++i)
            rest.push_back(buffer(std::move((*arr)[i])));
        return TagResult{*t, BufferedValue(std::move(rest))};
    }
    return std::unexpected(invalid_type(describe(v), tags.expecting));
}

} // namespace

Expected<TagResult> tag_stage(TextReader& r, const TagSpec& tags) {
    auto c = r.peek_ws();
    // At the end of input c is empty and compares unequal to both brackets, so that case leaves
    // here too and *c below has a value.
    if (c != '{' && c != '[')
        return std::unexpected(r.invalid_type_here(tags.expecting));
    std::optional<std::size_t> tag;
    if (*c == '{') {
        BufferedValue::Object entries;
        auto done = r.read_map([&]() -> Expected<void> {
            bool first = true;
            while (true) {
                auto more = r.map_next_key(first);
                if (!more)
                    return std::unexpected(more.error());
                if (!*more)
                    break;
                auto key = r.map_key();
                if (!key)
                    return std::unexpected(key.error());
                if (*key == tags.tag_key) {
                    if (tag)
                        return std::unexpected(duplicate_field(tags.tag_key));
                    if (auto colon = r.object_colon(); !colon)
                        return colon;
                    auto t = tag_from_text(r, tags);
                    if (!t)
                        return std::unexpected(t.error());
                    tag = *t;
                    continue;
                }
                // Copy the key before the value is parsed: a string with escapes in that value
                // reuses the reader's scratch buffer, which a key view may point into.
                std::string k(*key);
                if (auto colon = r.object_colon(); !colon)
                    return colon;
                auto v = parse_buffered(r);
                if (!v)
                    return std::unexpected(v.error());
                entries.emplace_back(std::move(k), std::move(*v));
            }
            if (!tag)
                return std::unexpected(missing_field(tags.tag_key));
            return {};
        });
        if (!done)
            return std::unexpected(std::move(done.error()));
        return TagResult{*tag, BufferedValue::from_entries(std::move(entries))};
    }
    BufferedValue::Array elements;
    auto done = r.read_seq([&]() -> Expected<void> {
        // This first call clears the flag, so the calls in the loop below demand a comma. ["A", 1,
        // 2] gives the tag A and the payload [1, 2]; ["A"] alone gives an empty sequence.
        bool first = true;
        auto more = r.seq_next(first);
        if (!more)
            return std::unexpected(more.error());
        if (!*more)
            return std::unexpected(missing_field(tags.tag_key));
        auto t = tag_from_text(r, tags);
        if (!t)
            return std::unexpected(t.error());
        tag = *t;
        while (true) {
            more = r.seq_next(first);
            if (!more)
                return std::unexpected(more.error());
            if (!*more)
                return {};
            auto v = parse_buffered(r);
            if (!v)
                return std::unexpected(v.error());
            elements.push_back(std::move(*v));
        }
    });
    if (!done)
        return std::unexpected(std::move(done.error()));
    // The only successful return of the lambda comes after tag is set, so the dereference has a
    // value.
    return TagResult{*tag, BufferedValue(std::move(elements))};
}

Expected<TagResult> tag_stage(JsonValue&& v, const TagSpec& tags, TreeBudget& b) {
    return tree_stage(std::move(v), tags, b);
}
Expected<TagResult> tag_stage(BufferedValue&& v, const TagSpec& tags, TreeBudget& b) {
    return tree_stage(std::move(v), tags, b);
}

} // namespace zevo::json
