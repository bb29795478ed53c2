// Text laid out in rows: sections of text, each in its own family, size,
// colour, line height, letter spacing and slant, wrapped to a width at
// spaces and between CJK characters, cut to a number of rows with "…", and
// aligned. The result holds the rows with their glyph runs and the size of
// the whole; the painter draws it. Measuring is left to a TextMeasurer: the
// font service's real one, or a fake for pure cores and tests.
#pragma once

#include "zevo-app/ui/color.hpp"
#include "zevo-app/ui/geometry.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zevo::ui {

// How one section of text looks. Sizes are in points; size N means the
// font's ascent minus its descent is N.
struct TextFormat {
    std::string family = "proportional";
    float size = 14.0f;
    Color32 color = white;
    // The height of a row in this format; the size when unset.
    std::optional<float> line_height;
    // Added after every glyph but a row's last.
    float letter_spacing = 0.0f;
    // Drawn slanted (a shear about the baseline); widths stay.
    bool italic = false;

    float row_height() const { return line_height.value_or(size); }
    bool operator==(const TextFormat&) const = default;
};

struct TextSection {
    std::string text;
    TextFormat format;
    bool operator==(const TextSection&) const = default;
};

// What to lay out. Rows end at "\n", and past the wrap width when one is set.
struct TextLayout {
    std::vector<TextSection> sections;
    std::optional<float> wrap_width;
    // At most this many rows (0: no limit); a cut last row ends in "…",
    // which fits inside the wrap width.
    std::size_t max_rows = 0;
    // Where each row stands within the widest.
    Align align = Align::Min;

    static TextLayout single(std::string text, TextFormat format);
    TextLayout& append(std::string text, TextFormat format);
    // The sections' texts one after another.
    std::string text() const;
    bool operator==(const TextLayout&) const = default;
};

std::uint64_t hash_of(const TextLayout& layout);

// One glyph: the character as written and where it stands, in points from
// the left of the laid-out text.
struct LaidGlyph {
    char32_t code_point = 0;
    float x = 0.0f;
    float advance = 0.0f;
};

// Glyphs of one section in one row.
struct GlyphRun {
    std::size_t section = 0;
    std::vector<LaidGlyph> glyphs;
};

struct TextRow {
    // From the top left of the laid-out text.
    Rect rect;
    float baseline = 0.0f;
    std::vector<GlyphRun> runs;
};

struct LaidOutText {
    // The sections' texts one after another, as given.
    std::string text;
    // The sections' formats, by the index a run names.
    std::vector<TextFormat> formats;
    std::vector<TextRow> rows;
    Vec2 size;
    // The row limit cut the text.
    bool elided = false;
};

// Measures glyphs of a family at a size, in points.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // The advance of one character (without letter spacing).
    virtual float advance(char32_t c, std::string_view family, float size) const = 0;
    // From the top of a row of height `size` to its baseline.
    virtual float ascent(std::string_view family, float size) const = 0;

    // One row of text: the advances summed; the size's height.
    Vec2 measure(std::string_view text, std::string_view family, float size) const;
};

// Every character 0.55 em wide, the ascent 0.8 em: for pure cores and tests
// that need widths but no fonts.
class FakeTextMeasurer : public TextMeasurer {
public:
    static constexpr float em_fraction = 0.55f;
    float advance(char32_t c, std::string_view family, float size) const override;
    float ascent(std::string_view family, float size) const override;
};

LaidOutText lay_out(const TextLayout& layout, const TextMeasurer& measurer);

} // namespace zevo::ui
