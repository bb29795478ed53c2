/*
 * Changes the case of UTF-8 text by table lookup. decode() splits the text into characters and
 * stray bytes; to_lower() and to_upper() then map each item and append the result, copying stray
 * bytes unchanged. Lower-casing keeps the whole item list at hand because the form of a capital
 * sigma depends on its neighbours. The binary searches need tables sorted by character.
 */
#include "zevo-core/lower_case.hpp"

#include "zevo-base/utf8_append.hpp"
#include "zevo-core/lower_case_tables.hpp"
#include "zevo-core/utf8.hpp"

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

namespace zevo::text {

namespace {

using detail::CodeRange;

bool in_ranges(std::span<const CodeRange> ranges, char32_t c) {
    // upper_bound finds the first range that starts after c, so only the one before it can hold c,
    // provided the ranges do not overlap. At begin() there is none before, and std::prev would be
    // invalid.
    auto it = std::upper_bound(ranges.begin(), ranges.end(), c,
                               [](char32_t v, const CodeRange& r) { return v < r.first; });
    return it != ranges.begin() && c <= std::prev(it)->last;
}

bool is_cased(char32_t c) {
    return in_ranges(detail::cased_ranges, c);
}

bool is_case_ignorable(char32_t c) {
    return in_ranges(detail::case_ignorable_ranges, c);
}

// One decoded character, or a byte that is not part of one.
struct Item {
    std::optional<char32_t> c;
    std::string_view bytes;
};

std::vector<Item> decode(std::string_view s) {
    std::vector<Item> items;
    for (std::size_t i = 0; i < s.size();) {
        if (auto d = utf8::decode_at(s, i)) {
            items.push_back({d->c, s.substr(i, d->size)});
            i += d->size;
        } else {
            items.push_back({std::nullopt, s.substr(i, 1)});
            ++i;
        }
    }
    return items;
}

// A capital sigma takes its final form when a cased letter comes before it
// and none comes after it, case-ignorable characters being passed over.
bool ends_word(const std::vector<Item>& items, std::size_t at) {
    auto cased_at = [&](std::size_t i) { return items[i].c && is_cased(*items[i].c); };
    auto ignorable_at = [&](std::size_t i) { return items[i].c && is_case_ignorable(*items[i].c); };
    bool before = false;
    // In "ΟΔΟΣ" the last sigma follows a cased letter and nothing comes after it, so it is final;
    // a lone "Σ" has no letter before it and is not. A stray byte is neither cased nor ignorable,
    // so it ends the search.
    for (std::size_t i = at; i-- > 0;) {
        if (ignorable_at(i))
            continue;
        before = cased_at(i);
        break;
    }
    if (!before)
        return false;
    for (std::size_t i = at + 1; i < items.size(); ++i) {
        if (ignorable_at(i))
            continue;
        return !cased_at(i);
    }
    return true;
}

// The mapping of `c` in a table of runs, or `c` itself.
char32_t by_runs(std::span<const detail::LowerRun> runs, char32_t c) {
    auto it = std::upper_bound(runs.begin(), runs.end(), c,
                               [](char32_t v, const detail::LowerRun& r) { return v < r.first; });
    if (it == runs.begin())
        return c;
    const detail::LowerRun& run = *std::prev(it);
    // Characters between the steps stay as they are: in a run from U+0100 with step 2, count 3 and
    // delta 1, U+0102 becomes U+0103, while U+0101 (odd offset) and U+0106 (index 3) are returned
    // unchanged.
    const char32_t offset = c - run.first;
    if (offset % run.step != 0 || offset / run.step >= run.count)
        return c;
    return static_cast<char32_t>(static_cast<std::int64_t>(c) + run.delta);
}

const detail::MultiUpper* multi_upper(char32_t c) {
    const auto& table = detail::upper_multi;
    auto it = std::lower_bound(table.begin(), table.end(), c,
                               [](const detail::MultiUpper& m, char32_t v) { return m.c < v; });
    return it != table.end() && it->c == c ? &*it : nullptr;
}

} // namespace

char32_t lower_char(char32_t c) {
    // The full mapping is "i" and U+0307; one character can carry only the first, so to_lower()
    // handles U+0130 itself.
    if (c == U'\u0130')
        return U'i';
    return by_runs(detail::lower_runs, c);
}

char32_t upper_char(char32_t c) {
    return by_runs(detail::upper_runs, c);
}

std::string to_upper(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (const Item& item : decode(s))
        if (!item.c)
            out += item.bytes;
        else if (const detail::MultiUpper* multi = multi_upper(*item.c))
            out += multi->utf8;
        else
            utf8::append(out, upper_char(*item.c));
    return out;
}

std::string to_lower(std::string_view s) {
    const std::vector<Item> items = decode(s);
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        if (!item.c)
            out += item.bytes;
        else if (*item.c == U'\u0130')
            out += "i\u0307";
        else if (*item.c == U'\u03A3')
            utf8::append(out, ends_word(items, i) ? U'\u03C2' : U'\u03C3');
        else
            utf8::append(out, lower_char(*item.c));
    }
    return out;
}

} // namespace zevo::text
