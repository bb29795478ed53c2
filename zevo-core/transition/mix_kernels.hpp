// The row loops of the transitions that mix two pictures: vectorised kernels
// chosen for the processor at run time, and the plain loops they must match
// byte for byte. The mix of two values is a + (b - a) * w + 0.5, truncated
// within 0..255; every weight lies within 0..1.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zevo::transition::kernels {

// out[i] = mix(a[i], b[i], w) over n bytes.
void mix_bytes(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* out, std::size_t n, float w);
void mix_bytes_plain(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* out, std::size_t n, float w);

// out[i] = mix(a[i], b[i], w[i]) over n bytes: each byte by its own weight,
// as the soft edges of Wipe and Blinds across the picture need.
void mix_bytes_each(const std::uint8_t* a, const std::uint8_t* b, const float* w, std::uint8_t* out,
                    std::size_t n);
void mix_bytes_each_plain(const std::uint8_t* a, const std::uint8_t* b, const float* w, std::uint8_t* out,
                          std::size_t n);

// Mixes n bytes of a picture with a flat colour (its four channels, by the
// byte's place in its pixel): towards the colour, or from it to the picture.
void mix_colour(const std::uint8_t* picture, const float* colour, bool towards_colour, std::uint8_t* out,
                std::size_t n, float w);
void mix_colour_plain(const std::uint8_t* picture, const float* colour, bool towards_colour,
                      std::uint8_t* out, std::size_t n, float w);

// One picture's sample positions for a row of Zoom: the two source rows and
// the share of the lower, and per output column the two source columns (in
// pixels) and the share of the second; width is the source rows' in pixels.
struct ZoomSide {
    const std::uint8_t* upper;
    const std::uint8_t* lower;
    std::int32_t width;
    float row_fraction;
    const std::int32_t* first;
    const std::int32_t* second;
    const float* fraction;
};

// A row of Zoom: the bilinear samples of both pictures, mixed at s; opaque.
// The reference for the two steps below, which split it.
void zoom_row_plain(const ZoomSide& from, const ZoomSide& to, float s, std::uint8_t* out, std::size_t width);

// The red, green and blue planes of one source row sampled across at the
// side's columns: a + (b - a) * fraction, unrounded. Neighbouring output rows
// mostly read the same source rows, so this is done once per source row.
// (The side's rows and row fraction are not read.)
struct Planes {
    float* c[3];
};
void zoom_across_plain(const std::uint8_t* row, const ZoomSide& side, const Planes& out, std::size_t n);

// The rows of both pictures sampled across, mixed down by each side's row
// fraction and then into each other at s; opaque.
struct ZoomRows {
    Planes upper, lower;
    float row_fraction;
};
void zoom_down_plain(const ZoomRows& from, const ZoomRows& to, float s, std::uint8_t* out, std::size_t n);

// Both steps for one output row, the sampling of the source rows it needs
// still folded in: per picture the planes of its upper and lower source
// rows, for each the source row still to be sampled into them (null: they
// hold it already), the columns and the share of the lower row. The bytes
// and the planes are those of zoom_across_plain into the planes of each
// row to sample, the upper first, then zoom_down_plain; the plain form does
// exactly that, for the pixels from `first` on.
struct ZoomSource {
    const std::uint8_t* sample[2];
    Planes planes[2];
    ZoomSide columns;
    float row_fraction;
};
void zoom_sampled_row(const ZoomSource& from, const ZoomSource& to, float s, std::uint8_t* out,
                      std::size_t n);
void zoom_sampled_row_plain(const ZoomSource& from, const ZoomSource& to, float s, std::uint8_t* out,
                            std::size_t n, std::size_t first = 0);

} // namespace zevo::transition::kernels
