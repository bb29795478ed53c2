/*
 * Turns sections of formatted text into placed rows of glyphs. lay_out drives it: the sections are
 * flattened into one list of measured items, the list is cut into spans of indices, the last
 * allowed span is refitted around "…" when the row limit cuts the text, and the spans are then
 * placed from top to bottom. Alignment comes last, since it needs the widest row. Spans index the
 * item list, and items name their section by index, so neither may change order in between.
 */
#include "zevo-app/ui/text_layout.hpp"

#include "zevo-core/utf8.hpp"

#include <algorithm>
#include <bit>
#include <utility>

namespace zevo::ui {

namespace {

constexpr char32_t ellipsis = U'\u2026';
constexpr char32_t replacement = U'\uFFFD';

// Widths are sums of floats: a row that fits exactly must not wrap for the
// last bit of rounding.
constexpr float fit_tolerance = 1e-3f;

enum class Kind : std::uint8_t { Glyph, Space, Newline };

// The spacing stays apart from the advance because a row's last glyph goes without it.
struct Item {
    char32_t c = 0;
    std::uint32_t section = 0;
    Kind kind = Kind::Glyph;
    float advance = 0.0f;
    float spacing = 0.0f;
};

// U+2007 is left out, and so is U+00A0, so both count as glyphs and hold the words around them
// together. U+200B is in, giving a break opportunity inside a word.
bool is_break_space(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\u3000' || (c >= U'\u2000' && c <= U'\u200B' && c != U'\u2007');
}

// Scripts written without spaces between words, where a row may end after
// any character.
bool is_cjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x2FDF) || (c >= 0x3000 && c <= 0x318F) || (c >= 0x31F0 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Closing marks, small kana and the prolonged sound mark never start a
// row; opening brackets never end one.
bool never_starts_row(char32_t c) {
    static constexpr std::u32string_view marks =
        U"、。，．・：；！？）］｝」』】〕〉》〙〗〟’”ー々ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ"
        U"!),.:;?]}";
    return marks.find(c) != std::u32string_view::npos;
}

bool never_ends_row(char32_t c) {
    static constexpr std::u32string_view marks = U"（［｛「『【〔〈《〘〖〝‘“([{";
    return marks.find(c) != std::u32string_view::npos;
}

// The order of the tests matters. Spaces stay with the word before them, so "ab  cd" can break
// only before the "c".
bool break_allowed_before(const Item& previous, const Item& current) {
    if (current.kind == Kind::Space)
        return false;
    if (previous.kind == Kind::Space)
        return true;
    // One CJK neighbour is enough for a break, so "a字" may split, but "字。" may not, because the
    // mark would start a row.
    if (!is_cjk(previous.c) && !is_cjk(current.c))
        return false;
    return !never_starts_row(current.c) && !never_ends_row(previous.c);
}

// All sections share one list, so a word whose letters differ in format still wraps as one word.
std::vector<Item> items_of(const TextLayout& layout, const TextMeasurer& measurer) {
    std::vector<Item> items;
    for (std::size_t s = 0; s < layout.sections.size(); ++s) {
        const TextSection& section = layout.sections[s];
        const TextFormat& f = section.format;
        const std::string_view text = section.text;
        for (std::size_t pos = 0; pos < text.size();) {
            char32_t c = replacement;
            if (const auto decoded = utf8::decode_at(text, pos)) {
                c = decoded->c;
                pos += decoded->size;
            } else {
                // A byte that does not decode becomes one U+FFFD, and stepping over it keeps the
                // loop moving.
                ++pos;
            }
            // Dropped so that "\r\n" ends a row just as "\n" does.
            if (c == U'\r')
                continue;
            Item item;
            item.c = c;
            item.section = static_cast<std::uint32_t>(s);
            if (c == U'\n') {
                item.kind = Kind::Newline;
            } else {
                item.kind = is_break_space(c) ? Kind::Space : Kind::Glyph;
                item.advance = measurer.advance(c, f.family, f.size);
                item.spacing = f.letter_spacing;
            }
            items.push_back(item);
        }
    }
    return items;
}

// A row as a span of items, before placing.
struct Span {
    // Half open: end is the first item outside the row, and a newline that ends the row is not
    // part of it.
    std::size_t begin = 0;
    std::size_t end = 0;
    // Ended by the wrap width: its trailing spaces hang outside it.
    bool wrapped = false;
};

std::size_t trim_spaces(const std::vector<Item>& items, std::size_t begin, std::size_t end) {
    while (end > begin && items[end - 1].kind == Kind::Space)
        --end;
    return end;
}

// Greedy rows: each takes what fits, ending at the last break opportunity
// before the overflow, or at the overflow itself when a word is longer than
// the width.
std::vector<Span> spans_of(const std::vector<Item>& items, std::optional<float> wrap, std::size_t limit) {
    std::vector<Span> spans;
    const std::size_t n = items.size();
    std::size_t i = 0;
    while (true) {
        Span span{i, i, false};
        float pen = 0.0f;
        std::size_t last_break = i;
        std::size_t j = i;
        bool newline = false;
        for (; j < n; ++j) {
            const Item& item = items[j];
            if (item.kind == Kind::Newline) {
                newline = true;
                break;
            }
            // Noted before the width test, so the item that overflows can itself begin the next
            // row. While last_break equals i, the row has no break yet.
            if (j > i && break_allowed_before(items[j - 1], item))
                last_break = j;
            // j > i gives every row at least one item, however narrow the width, or the loop would
            // never get on. With advances of 5.5 and a width of 20, "ab cd" overflows at "c" (16.5
            // + 5.5 = 22) and goes back to the break before it, leaving "ab " and "cd".
            if (wrap && j > i && pen + item.advance > *wrap + fit_tolerance) {
                span.wrapped = true;
                // An overflowing space needs no step back: the word before it is already complete.
                if (item.kind != Kind::Space && last_break > i)
                    j = last_break;
                break;
            }
            pen += item.advance + item.spacing;
        }
        span.end = j;
        spans.push_back(span);
        // One span past the limit is enough to tell lay_out that text was cut, so the rest is not
        // wrapped.
        if (limit != 0 && spans.size() > limit)
            break;
        if (newline) {
            // Spaces after a newline are kept as indentation. A newline at the very end still
            // opens an empty row, so "a\n" has two.
            i = j + 1;
            continue;
        }
        if (j >= n)
            break;
        i = j;
        // Spaces at a wrap belong to neither row, and if only spaces were left they open no
        // further row.
        while (i < n && items[i].kind == Kind::Space)
            ++i;
        if (i >= n)
            break;
    }
    return spans;
}

// The last allowed row when more follows: as much of the rest of its line
// as fits with "…" after it.
Span elided(const std::vector<Item>& items, const Span& last, std::optional<float> wrap,
            float ellipsis_advance) {
    // Refills from the whole line, not just the wrapped span, so a word may be cut. With advances
    // of 5.5 and a width of 30, "ab cdefgh" wraps after "ab " but is elided to "ab c…", 27.5 wide.
    std::size_t stop = last.begin;
    while (stop < items.size() && items[stop].kind != Kind::Newline)
        ++stop;
    if (!wrap)
        return {last.begin, last.end, false};
    std::size_t keep = last.begin;
    float pen = 0.0f;
    for (std::size_t k = last.begin; k < stop; ++k) {
        // The spacing counts here, because "…" follows the glyph. If nothing fits beside it, the
        // row is "…" alone.
        if (pen + items[k].advance + items[k].spacing + ellipsis_advance > *wrap + fit_tolerance)
            break;
        pen += items[k].advance + items[k].spacing;
        keep = k + 1;
    }
    return {last.begin, keep, true};
}

float align_factor(Align align) {
    return align == Align::Min ? 0.0f : align == Align::Center ? 0.5f : 1.0f;
}

} // namespace

TextLayout TextLayout::single(std::string text, TextFormat format) {
    TextLayout layout;
    layout.sections.push_back({std::move(text), std::move(format)});
    return layout;
}

TextLayout& TextLayout::append(std::string text, TextFormat format) {
    sections.push_back({std::move(text), std::move(format)});
    return *this;
}

// The bytes as given, including any "\r" or undecodable byte, so glyph counts need not match
// positions in it.
std::string TextLayout::text() const {
    std::string joined;
    for (const TextSection& s : sections)
        joined += s.text;
    return joined;
}

// A field added to TextFormat or TextLayout must be added here too, or layouts differing only in
// it will share a hash.
std::uint64_t hash_of(const TextLayout& layout) {
    std::uint64_t h = 1469598103934665603ull;
    const auto bytes = [&h](std::string_view s) {
        for (const char c : s)
            h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        // Marks the end of each string with a byte that valid UTF-8 never holds, so "ab" then "c"
        // differs from "a" then "bc".
        h = (h ^ 0xFFu) * 1099511628211ull;
    };
    const auto number = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    const auto real = [&number](float v) { number(std::bit_cast<std::uint32_t>(v)); };
    for (const TextSection& s : layout.sections) {
        bytes(s.text);
        bytes(s.format.family);
        real(s.format.size);
        number(std::bit_cast<std::uint32_t>(s.format.color));
        real(s.format.line_height.value_or(-1.0f));
        real(s.format.letter_spacing);
        number(s.format.italic ? 1 : 0);
    }
    real(layout.wrap_width.value_or(-1.0f));
    number(layout.max_rows);
    number(static_cast<std::uint64_t>(layout.align));
    return h;
}

// Uses lay_out itself, so the width agrees with a laid-out row. Empty text still measures one row
// high.
Vec2 TextMeasurer::measure(std::string_view text, std::string_view family, float size) const {
    TextFormat format;
    format.family = std::string(family);
    format.size = size;
    return lay_out(TextLayout::single(std::string(text), std::move(format)), *this).size;
}

float FakeTextMeasurer::advance(char32_t, std::string_view, float size) const {
    return em_fraction * size;
}

float FakeTextMeasurer::ascent(std::string_view, float size) const {
    return 0.8f * size;
}

LaidOutText lay_out(const TextLayout& layout, const TextMeasurer& measurer) {
    LaidOutText out;
    out.text = layout.text();
    for (const TextSection& s : layout.sections)
        out.formats.push_back(s.format);
    // Without a section there is no format to give a row its height, so there are no rows. A
    // section with empty text does get one.
    if (layout.sections.empty())
        return out;

    std::vector<Item> items = items_of(layout, measurer);
    std::vector<Span> spans = spans_of(items, layout.wrap_width, layout.max_rows);
    std::optional<std::uint32_t> ellipsis_section;
    if (layout.max_rows != 0 && spans.size() > layout.max_rows) {
        spans.resize(layout.max_rows);
        // "…" takes the format the cut row starts in.
        Span& last = spans.back();
        const std::uint32_t section =
            last.begin < items.size() ? items[last.begin].section : items.back().section;
        const TextFormat& f = layout.sections[section].format;
        last = elided(items, last, layout.wrap_width, measurer.advance(ellipsis, f.family, f.size));
        ellipsis_section = section;
        out.elided = true;
    }

    float top = 0.0f;
    float widest = 0.0f;
    for (std::size_t r = 0; r < spans.size(); ++r) {
        const Span& span = spans[r];
        const bool last_row = r + 1 == spans.size();
        // Spaces before a newline or at the end of the text keep their width; only a wrap or "…"
        // trims them.
        const std::size_t end = span.wrapped || (last_row && ellipsis_section)
                                    ? trim_spaces(items, span.begin, span.end)
                                    : span.end;
        std::vector<Item> row(items.begin() + static_cast<std::ptrdiff_t>(span.begin),
                              items.begin() + static_cast<std::ptrdiff_t>(end));
        if (last_row && ellipsis_section) {
            const TextFormat& f = layout.sections[*ellipsis_section].format;
            Item dots;
            dots.c = ellipsis;
            dots.section = *ellipsis_section;
            dots.advance = measurer.advance(ellipsis, f.family, f.size);
            dots.spacing = f.letter_spacing;
            row.push_back(dots);
        }

        TextRow out_row;
        // The section that gives an empty row its height: that of the newline it starts at, or of
        // the last item when the text ended in a newline.
        std::uint32_t hint = 0;
        if (span.begin < items.size())
            hint = items[span.begin].section;
        else if (!items.empty())
            hint = items.back().section;
        float height = 0.0f;
        float baseline = 0.0f;
        // Sections in a row share one baseline, the lowest any of them needs. Size 10 with line
        // height 20 and ascent 8 puts it at (20 - 10) / 2 + 8 = 13.
        const auto fit = [&](std::uint32_t section) {
            const TextFormat& f = layout.sections[section].format;
            height = std::max(height, f.row_height());
            baseline =
                std::max(baseline, (f.row_height() - f.size) / 2.0f + measurer.ascent(f.family, f.size));
        };
        if (row.empty())
            fit(hint);
        float pen = 0.0f;
        for (std::size_t k = 0; k < row.size(); ++k) {
            const Item& item = row[k];
            if (k == 0 || item.section != row[k - 1].section) {
                fit(item.section);
                out_row.runs.push_back({item.section, {}});
            }
            out_row.runs.back().glyphs.push_back({item.c, pen, item.advance});
            // Three glyphs of 5 with spacing 1 stand at 0, 6 and 12, and the row is 17 wide.
            pen += item.advance + (k + 1 < row.size() ? item.spacing : 0.0f);
        }
        out_row.rect = Rect::from_min_size({0.0f, top}, {pen, height});
        out_row.baseline = top + baseline;
        widest = std::max(widest, pen);
        top += height;
        out.rows.push_back(std::move(out_row));
    }

    // Rows align within the widest row, not the wrap width: centred, a row of 20 beside one of 30
    // moves by 5. Glyph positions count from the text's left edge, so they move along with the
    // rectangle.
    const float factor = align_factor(layout.align);
    for (TextRow& row : out.rows) {
        const float shift = (widest - row.rect.width()) * factor;
        if (shift == 0.0f)
            continue;
        row.rect = row.rect.translate({shift, 0.0f});
        for (GlyphRun& run : row.runs)
            for (LaidGlyph& g : run.glyphs)
                g.x += shift;
    }
    out.size = {widest, top};
    return out;
}

} // namespace zevo::ui
