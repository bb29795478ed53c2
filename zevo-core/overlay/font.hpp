// A font made from the complete bytes of a font file (first face), shared
// read-only between threads. Metrics are in the font's own units; callers
// scale them (see text.hpp).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zevo::overlay {

struct OutlinePoint {
    float x = 0.0f;
    float y = 0.0f; // font units, y upwards
};

// One piece of a glyph contour: a line (2 points), a quadratic (3) or a
// cubic (4) curve.
struct OutlineSegment {
    std::uint8_t points = 2;
    OutlinePoint p[4];
};

struct GlyphOutline {
    float x_min = 0.0f;
    float y_min = 0.0f;
    float x_max = 0.0f;
    float y_max = 0.0f;
    std::vector<OutlineSegment> segments;
};

class Font {
public:
    // None when the bytes are not a font FreeType can read.
    static std::shared_ptr<const Font> from_bytes(std::vector<std::uint8_t> bytes);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    std::uint16_t glyph_id(char32_t c) const;
    float ascent() const { return ascent_; }
    float descent() const { return descent_; } // negative
    float advance(std::uint16_t id) const;
    float kerning(std::uint16_t left, std::uint16_t right) const;
    // None for glyphs without contours (a space).
    std::optional<GlyphOutline> outline(std::uint16_t id) const;

    // Factor from font units to pixels for a text size in pixels.
    float scale_for(float size_px) const { return size_px / (ascent_ - descent_); }

    struct Impl;

private:
    explicit Font(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    float ascent_ = 0.0f;
    float descent_ = 0.0f;
};

using FontHandle = std::shared_ptr<const Font>;

// Reads the whole file and parses it; none on any failure.
FontHandle load_font_file(const std::string& path);

} // namespace zevo::overlay
