// The vectorised transition mixes against their plain loops, byte for byte,
// on random rows of odd widths with the edge values among their bytes; and
// the copied runs of Wipe and Blinds against the mix of every pixel.
#include "every_target.hpp"

#include "zevo-core/transition/mix_kernels.hpp"
#include "zevo-core/transition/render.hpp"
#include "zevo-core/transition/rows.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

namespace {

using zevo::Direction;
using zevo::RgbaImage;
using zevo::Transition;
using zevo::TransitionKind;
namespace kn = zevo::transition::kernels;

// Fills n bytes from a seeded engine, so a failing case comes back on the next run. A first draw
// divisible by 3, about one in three, puts in an edge value picked by v % 4: 255 gives edges[3],
// which is 255. Other bytes take a second draw from the same engine. With one seed, a longer row
// begins with the bytes of a shorter one.
std::vector<std::uint8_t> random_bytes(std::size_t n, std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    const std::uint8_t edges[] = {0, 1, 254, 255};
    std::vector<std::uint8_t> out(n);
    for (auto& b : out) {
        const int v = byte(rng);
        b = v % 3 == 0 ? edges[v % 4] : static_cast<std::uint8_t>(byte(rng));
    }
    return out;
}

// Widths in pixels, four bytes each: rows of 4, 28, 132 and 7684 bytes. None is a multiple of 16,
// so a kernel that works in blocks of 16, 32 or 64 bytes also has to get its leftover bytes right.
constexpr std::size_t widths[] = {1, 7, 33, 1921};
// Both ends are here, where the mix has to give back one picture exactly, and 1/255, at which even
// the largest difference of 255 moves a byte by just one step.
constexpr float weights[] = {0.0f, 1.0f / 255.0f, 0.37f, 0.5f, 0.999f, 1.0f};

// Two rows from different seeds are mixed at each weight by both functions. The plain loop is the
// reference, and a mismatch names the width and weight that gave it.
TEST(TransitionKernels, MixOfTwoPicturesMatchesThePlainLoop) {
    zevo::testing::on_every_target([&](std::int64_t) {
        for (const std::size_t width : widths) {
            const auto a = random_bytes(width * 4, 1);
            const auto b = random_bytes(width * 4, 2);
            for (const float w : weights) {
                // Both buffers are made anew for each weight, so bytes left from an earlier weight
                // cannot make the comparison pass.
                std::vector<std::uint8_t> plain(width * 4);
                std::vector<std::uint8_t> fast(width * 4);
                kn::mix_bytes_plain(a.data(), b.data(), plain.data(), plain.size(), w);
                kn::mix_bytes(a.data(), b.data(), fast.data(), fast.size(), w);
                EXPECT_EQ(fast, plain) << "width " << width << " weight " << w;
            }
        }
    });
}

// Weights at which a fused multiply-add would round the mix to the byte
// below: each pair in every lane of a whole vector.
TEST(TransitionKernels, MixRoundsEachStepAsThePlainLoop) {
    // Each case lands on a whole number once 0.5 is added: 154 + 99 * 0.19697 + 0.5 comes to 174
    // when every step is rounded to float. A result smaller by the least amount would be truncated
    // to 173. The weights are written in hex so that no decimal conversion can shift them.
    const struct {
        std::uint8_t a, b;
        float w;
        std::uint8_t mixed;
    } cases[] = {
        {154, 253, 0x1.9364cep-3f, 174}, {122, 62, 0x1.37777ap-1f, 86}, {50, 237, 0x1.22397cp-3f, 77}};
    zevo::testing::on_every_target([&](std::int64_t) {
        for (const auto& c : cases) {
            // 256 equal bytes fill whole vectors of 16, 32 or 64 bytes with no leftover, so the
            // vector path itself has to give the expected byte.
            const std::vector<std::uint8_t> a(256, c.a), b(256, c.b);
            std::vector<std::uint8_t> plain(256), fast(256);
            kn::mix_bytes_plain(a.data(), b.data(), plain.data(), plain.size(), c.w);
            kn::mix_bytes(a.data(), b.data(), fast.data(), fast.size(), c.w);
            // The plain loop is held to the fixed byte first. Comparing fast with plain alone
            // would also pass if both were built with the same fused step.
            EXPECT_EQ(plain, std::vector<std::uint8_t>(256, c.mixed)) << int(c.a) << " " << int(c.b);
            EXPECT_EQ(fast, plain) << int(c.a) << " " << int(c.b);
        }
    });
}

// Each byte by its own weight: the table's weights in turn along the row,
// so every lane of a vector meets every weight.
TEST(TransitionKernels, MixByEachBytesWeightMatchesThePlainLoop) {
    zevo::testing::on_every_target([&](std::int64_t) {
        for (const std::size_t width : widths) {
            const auto a = random_bytes(width * 4, 4);
            const auto b = random_bytes(width * 4, 5);
            for (std::size_t offset = 0; offset < std::size(weights); ++offset) {
                // One weight per byte, not per pixel. With offset 2, byte 0 gets weights[2] = 0.37
                // and byte 4 wraps round to weights[0]. Six weights do not divide evenly into four
                // channels, so the channels of one pixel get different weights, and over the six
                // offsets each byte position meets all six.
                std::vector<float> each(width * 4);
                for (std::size_t i = 0; i < each.size(); ++i)
                    each[i] = weights[(i + offset) % std::size(weights)];
                std::vector<std::uint8_t> plain(width * 4);
                std::vector<std::uint8_t> fast(width * 4);
                kn::mix_bytes_each_plain(a.data(), b.data(), each.data(), plain.data(), plain.size());
                kn::mix_bytes_each(a.data(), b.data(), each.data(), fast.data(), fast.size());
                EXPECT_EQ(fast, plain) << "width " << width << " offset " << offset;
            }
        }
    });
}

// The second picture is replaced by one constant colour, so the four floats have to repeat in step
// with the channels along the whole row, leftover bytes included.
TEST(TransitionKernels, MixWithAColourMatchesThePlainLoop) {
    zevo::testing::on_every_target([&](std::int64_t) {
        // One value per channel, on the byte scale of 0 to 255 and not 0 to 1. Both ends of that
        // scale are among them.
        const float colour[4] = {40.0f, 0.0f, 255.0f, 255.0f};
        for (const std::size_t width : widths) {
            const auto picture = random_bytes(width * 4, 3);
            for (const bool towards : {true, false}) {
                for (const float w : weights) {
                    std::vector<std::uint8_t> plain(width * 4);
                    std::vector<std::uint8_t> fast(width * 4);
                    kn::mix_colour_plain(picture.data(), colour, towards, plain.data(), plain.size(), w);
                    kn::mix_colour(picture.data(), colour, towards, fast.data(), fast.size(), w);
                    EXPECT_EQ(fast, plain) << "width " << width << " weight " << w << " towards " << towards;
                }
            }
        }
    });
}

// Sample positions of a row shown at scale g about its centre, as Zoom
// makes them (g 0: anywhere in the source row, in any order), with the
// fractions 0 and (almost) 1 among them.
struct Taps {
    // Entry x of all three vectors belongs to output pixel x: the two source columns it is sampled
    // between and the fraction between them. They must stay equally long.
    std::vector<std::int32_t> first, second;
    std::vector<float> fraction;
};

// Column x is carried back to the source by dividing its distance from the centre by g. For width
// 7 and g 1.3 the centre is 3, so x = 6 gives 3 + 3 / 1.3 = 5.31: first 5, second 6. A g below 1
// reaches past the row, and the clamp then repeats the edge column: at g 0.4, x = 0 gives -4.5 and
// so column 0.
Taps taps_of(std::size_t width, float g, std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> share(0.0f, 1.0f);
    const auto last = static_cast<std::int32_t>(width) - 1;
    std::uniform_int_distribution<std::int32_t> column(0, last);
    Taps t;
    for (std::size_t x = 0; x < width; ++x) {
        const float c = static_cast<float>(last) / 2.0f;
        const float u = std::clamp(c + (static_cast<float>(x) - c) / g, 0.0f, static_cast<float>(last));
        // For g 0 the column is random and u is not used. Otherwise the cast rounds down, since u
        // is already clamped to 0 or more.
        const std::int32_t i = g == 0.0f ? column(rng) : static_cast<std::int32_t>(u);
        t.first.push_back(i);
        // The right neighbour stops at the last column, so neither index leaves the row. A row one
        // pixel wide gets 0 for both.
        t.second.push_back(std::min(i + 1, last));
        // The fraction does not come from u. Pixels 0, 5, 10 get 0, pixels 1, 6, 11 get the
        // largest float below 1, and the rest get a random share, so each row wider than one pixel
        // has both extremes.
        t.fraction.push_back(x % 5 == 0 ? 0.0f : x % 5 == 1 ? 0.99999994f : share(rng));
    }
    return t;
}

// One sampled source row, kept as three planes of n floats back to back: for width 7 they begin at
// floats 0, 7 and 14 of data.
struct PlaneSet {
    explicit PlaneSet(std::size_t n) : data(n * 3) {}
    // The returned pointers lead into data, so they are to be fetched again after data has been
    // assigned and must not outlive this object.
    kn::Planes planes() {
        return {{data.data(), data.data() + data.size() / 3, data.data() + data.size() / 3 * 2}};
    }
    std::vector<float> data;
};

// One output row with its source rows sampled on the way, against the plain
// steps: every choice of rows still to sample, the same source row above
// and below (one slot for both), and column spreads from enlarged to below
// half size (and random columns, which take gathers).
TEST(TransitionKernels, ZoomRowsMatchTheirPlainSteps) {
    // One side of the mix: its two source rows, the column taps they share, and a slot for the
    // sampled form of each row. The kernels write into the slots.
    struct Picture {
        std::vector<std::uint8_t> upper, lower;
        Taps taps;
        PlaneSet slots[2];
    };
    zevo::testing::on_every_target([&](std::int64_t) {
        for (const std::size_t width : widths) {
            const auto w = static_cast<std::int32_t>(width);
            for (const float g : {0.0f, 1.0f, 1.3f, 3.9f, 0.4f, 0.55f, 0.75f}) {
                std::vector<Picture> pictures;
                // The second picture gets the scale 1 / (g + 0.5), so the two sides of one call
                // spread their columns differently: 3.9 is paired with 0.23, and 0.4 with 1.11.
                // For g 0 the first side has random columns and the second a scale of 2.
                for (std::uint32_t k = 0; k < 2; ++k)
                    pictures.push_back({random_bytes(width * 4, 4 + k),
                                        random_bytes(width * 4, 6 + k),
                                        taps_of(width, k == 0 ? g : 1.0f / (g + 0.5f), 5 + k),
                                        {PlaneSet(width), PlaneSet(width)}});
                // Which rows are sampled: 0 none, 1 the upper, 2 both, 3 one row for both.
                for (int sampled = 0; sampled < 4; ++sampled) {
                    // Builds the argument for one side and first puts the slots back to their kept
                    // values. Without that, the second kernel would start from planes the first
                    // had already written, and a row it failed to sample could still look right.
                    const auto source = [&](Picture& p, std::vector<float>(&kept)[2], float fraction) {
                        for (int k = 0; k < 2; ++k)
                            p.slots[k].data = kept[k];
                        // The row pointers stay null and the row fraction 0: in this form the rows
                        // come from sample and planes, and only the width and the column taps are
                        // filled in.
                        const kn::ZoomSide columns{nullptr,
                                                   nullptr,
                                                   w,
                                                   0.0f,
                                                   p.taps.first.data(),
                                                   p.taps.second.data(),
                                                   p.taps.fraction.data()};
                        kn::ZoomSource s{{nullptr, nullptr},
                                         {p.slots[0].planes(), p.slots[1].planes()},
                                         columns,
                                         fraction};
                        // A non-null sample is a row still to be sampled into its slot. Where it
                        // stays null, the slot's present values stand for the row.
                        if (sampled >= 1)
                            s.sample[0] = p.upper.data();
                        if (sampled == 2)
                            s.sample[1] = p.lower.data();
                        // Both rows now share slot 0, and only the upper row is set to be sampled.
                        // Slot 1 is out of use and is still compared below.
                        if (sampled == 3)
                            s.planes[1] = s.planes[0];
                        return s;
                    };
                    std::vector<float> kept[2][2];
                    for (int k = 0; k < 2; ++k)
                        for (int slot = 0; slot < 2; ++slot) {
                            // Fills the slots with a known pattern from 0 to 255 that differs by
                            // slot and picture: entry 1 of slot 1 in picture 1 is 7 + 13 + 1 = 21.
                            // Taking the wrong slot or picture thus changes the result.
                            kept[k][slot].resize(width * 3);
                            for (std::size_t i = 0; i < kept[k][slot].size(); ++i)
                                kept[k][slot][i] = static_cast<float>((i * 7 + slot * 13 + k) % 256);
                        }
                    for (const float s : {0.0f, 0.37f, 1.0f}) {
                        std::vector<std::uint8_t> plain(width * 4), fast(width * 4);
                        // The compiler may evaluate the two source calls in either order. That
                        // does no harm, as each resets a different picture.
                        kn::zoom_sampled_row_plain(source(pictures[0], kept[0], 0.25f),
                                                   source(pictures[1], kept[1], 0.99999994f), s, plain.data(),
                                                   width);
                        // Copied before the fast call, because its source calls reset these same
                        // slots and the kernel then writes into them.
                        const std::vector<float> plain_planes[2][2] = {
                            {pictures[0].slots[0].data, pictures[0].slots[1].data},
                            {pictures[1].slots[0].data, pictures[1].slots[1].data}};
                        kn::zoom_sampled_row(source(pictures[0], kept[0], 0.25f),
                                             source(pictures[1], kept[1], 0.99999994f), s, fast.data(),
                                             width);
                        EXPECT_EQ(fast, plain)
                            << "width " << width << " scale " << g << " rows " << sampled << " s " << s;
                        // The planes are results as well as the bytes. A difference too small to
                        // change an output byte still shows here.
                        for (int k = 0; k < 2; ++k)
                            for (int slot = 0; slot < 2; ++slot)
                                EXPECT_EQ(pictures[k].slots[slot].data, plain_planes[k][slot])
                                    << "planes: width " << width << " scale " << g << " rows " << sampled;
                    }
                }
            }
        }
    });
}

// Alpha is random like the colours, so a mix that treated the fourth byte differently would show.
RgbaImage noise(std::uint32_t w, std::uint32_t h, std::uint32_t seed) {
    RgbaImage img = RgbaImage::make(w, h);
    img.pixels = random_bytes(img.pixels.size(), seed);
    return img;
}

float eased(float t) {
    return t * t * (3.0f - 2.0f * t);
}

// Every pixel mixed by its own weight, the way Wipe and Blinds define it.
template <typename Weight>
RgbaImage mix_every_pixel(const RgbaImage& from, const RgbaImage& to, Weight weight) {
    // The result has the size of `to`, and `from` is read at the same coordinates, so it must be
    // at least as large.
    RgbaImage out = RgbaImage::make(to.width, to.height);
    for (std::uint32_t y = 0; y < to.height; ++y) {
        for (std::uint32_t x = 0; x < to.width; ++x) {
            const float k = weight(x, y);
            for (int c = 0; c < 4; ++c) {
                // Adding 0.5 before the truncating cast rounds to the nearest byte: 10 and 13 at
                // weight 0.5 give 11.5 + 0.5 = 12. The results are compared byte for byte, so
                // regrouping these float steps could move a value across a whole number.
                const float v = from.pixel(x, y)[c] +
                                (static_cast<float>(to.pixel(x, y)[c]) - from.pixel(x, y)[c]) * k + 0.5f;
                out.pixel(x, y)[c] = static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f));
            }
        }
    }
    return out;
}

// How far a pixel lies from the side where the movement starts: with w = 97, Left gives 0 at x =
// 96 and 96 at x = 0. The subtraction is unsigned, so x and y must lie inside the picture.
float travel(Direction d, std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h) {
    switch (d) {
    case Direction::Left:
        return static_cast<float>(w - 1 - x);
    case Direction::Right:
        return static_cast<float>(x);
    case Direction::Up:
        return static_cast<float>(h - 1 - y);
    case Direction::Down:
        break;
    }
    return static_cast<float>(y);
}

TEST(TransitionKernels, WipeAndBlindsCopyOnlyWhereTheMixWouldGiveOnePicture) {
    const std::uint32_t w = 97;
    const std::uint32_t h = 61;
    const RgbaImage from = noise(w, h, 8);
    const RgbaImage to = noise(w, h, 9);
    for (const Direction d : {Direction::Left, Direction::Right, Direction::Up, Direction::Down}) {
        const bool across = d == Direction::Left || d == Direction::Right;
        const float length = static_cast<float>(across ? w : h);
        for (const float progress : {0.2f, 0.5f, 0.9f}) {
            const float s = eased(progress);
            Transition wipe;
            wipe.kind = TransitionKind::Wipe;
            wipe.direction = d;
            RgbaImage out;
            zevo::transition::render(wipe, from, to, progress, nullptr, out, 1);
            // The edge starts 24 pixels before the picture and ends 24 past it, so both ends are
            // free of the soft zone. For length 97 and s = 0.5 it is at 145 * 0.5 - 24 = 48.5:
            // pixels up to travel 36.5 have weight 1, those from 60.5 on have weight 0, and only
            // those between are mixed.
            const float edge = (length + 48.0f) * s - 24.0f;
            EXPECT_EQ(out, mix_every_pixel(from, to,
                                           [&](std::uint32_t x, std::uint32_t y) {
                                               return std::clamp(
                                                   (edge - travel(d, x, y, w, h)) / 24.0f + 0.5f, 0.0f, 1.0f);
                                           }))
                << "wipe " << int(d) << " at " << progress;

            Transition blinds = wipe;
            blinds.kind = TransitionKind::Blinds;
            blinds.blinds = 5;
            zevo::transition::render(blinds, from, to, progress, nullptr, out, 1);
            // For length 97 a slat is 19.4 pixels with a soft zone of 2.91, and at s = 0.5 its
            // edge is at 9.7, half a slat. The lower limits of 1 keep both divisors away from zero
            // on small pictures.
            const float band = std::max(length / 5.0f, 1.0f);
            const float soft = std::max(band * 0.15f, 1.0f);
            const float blinds_edge = (band + 2.0f * soft) * s - soft;
            const bool forward = d == Direction::Right || d == Direction::Down;
            EXPECT_EQ(out,
                      mix_every_pixel(from, to,
                                      [&](std::uint32_t x, std::uint32_t y) {
                                          // fmod gives the place within the slat. Left and Up
                                          // count from the slat's other end: column 20 has r =
                                          // 0.6, so its distance is 0.6 for Right and 18.8 for
                                          // Left.
                                          const float r = std::fmod(static_cast<float>(across ? x : y), band);
                                          const float dist = forward ? r : band - r;
                                          return std::clamp((blinds_edge - dist) / soft + 0.5f, 0.0f, 1.0f);
                                      }))
                << "blinds " << int(d) << " at " << progress;
        }
    }
}

// The whole Zoom, sampled across once per source row, against the bilinear
// sample of every pixel in one pass.
TEST(TransitionKernels, ZoomIsTheBilinearMixOfEveryPixel) {
    for (const auto& [w, h] : {std::pair{97u, 61u}, std::pair{1921u, 9u}}) {
        const RgbaImage from = noise(w, h, 12);
        const RgbaImage to = noise(w, h, 13);
        for (const zevo::ZoomMode mode : {zevo::ZoomMode::In, zevo::ZoomMode::Out}) {
            for (const float progress : {0.1f, 0.43f, 0.9f}) {
                Transition zoom;
                zoom.kind = TransitionKind::Zoom;
                zoom.zoom_mode = mode;
                RgbaImage out;
                zevo::transition::render(zoom, from, to, progress, nullptr, out, 1);
                // make_zoom takes the eased value, while render above is given the raw progress.
                // The expected picture borrows its columns, rows and s from here, so this test is
                // about sampling and mixing, not about where the taps lie.
                const auto z = zevo::transition::detail::make_zoom(zoom, w, h, eased(progress));
                RgbaImage want = RgbaImage::make(w, h);
                for (std::uint32_t y = 0; y < h; ++y) {
                    // The row taps are added straight to the byte pointer, so first and second are
                    // byte offsets of rows, not row numbers.
                    auto side = [&](const RgbaImage& p, const zevo::transition::detail::ZoomColumns& c,
                                    const zevo::transition::detail::Tap& r) {
                        return kn::ZoomSide{p.pixels.data() + r.first,
                                            p.pixels.data() + r.second,
                                            static_cast<std::int32_t>(w),
                                            r.fraction,
                                            c.first.data(),
                                            c.second.data(),
                                            c.fraction.data()};
                    };
                    kn::zoom_row_plain(side(from, z.from_columns, z.from_rows[y]),
                                       side(to, z.to_columns, z.to_rows[y]), z.s, want.pixel(0, y), w);
                }
                EXPECT_EQ(out, want) << w << "x" << h << " mode " << int(mode) << " at " << progress;
            }
        }
    }
}

TEST(TransitionKernels, BarsPaintWhatThePerPixelRuleSays) {
    const std::uint32_t w = 97;
    const std::uint32_t h = 61;
    const RgbaImage from = noise(w, h, 10);
    const RgbaImage to = noise(w, h, 11);
    for (const Direction d : {Direction::Left, Direction::Right, Direction::Up, Direction::Down}) {
        for (const float progress : {0.2f, 0.5f, 0.8f}) {
            Transition bars;
            bars.kind = TransitionKind::Bars;
            bars.direction = d;
            RgbaImage out;
            zevo::transition::render(bars, from, to, progress, nullptr, out, 1);
            const float length = static_cast<float>(d == Direction::Left || d == Direction::Right ? w : h);
            const float s = eased(progress);
            // The band of bars is as long as the travel and moves twice that far. For length 97, s
            // = 0.5 puts lead at 97 and trail at 0, so bars cover everything; at progress 0.8 (s =
            // 0.896) trail is 76.8, and pixels nearer the start already show `to`.
            const float lead = 2.0f * length * s;
            const float trail = lead - length;
            const float bar = length / static_cast<float>(bars.bars_colours.size());
            for (std::uint32_t y = 0; y < h; ++y) {
                for (std::uint32_t x = 0; x < w; ++x) {
                    const float at = travel(d, x, y, w, h);
                    std::array<std::uint8_t, 4> want;
                    if (at >= lead) {
                        std::copy_n(from.pixel(x, y), 4, want.begin());
                    } else if (at < trail) {
                        std::copy_n(to.pixel(x, y), 4, want.begin());
                    } else {
                        const float k = std::floor((lead - at) / bar);
                        // Bars are counted back from the leading edge. A pixel exactly at trail
                        // lies a full length behind, which would give an index equal to the number
                        // of colours, so it is held to the last one.
                        const std::size_t i = k <= 0.0f ? 0
                                                        : std::min<std::size_t>(static_cast<std::size_t>(k),
                                                                                bars.bars_colours.size() - 1);
                        const zevo::Rgb c = bars.bars_colours[i];
                        want = {c.r, c.g, c.b, 255};
                    }
                    const std::uint8_t* got = out.pixel(x, y);
                    // An assertion that stops the test at the first wrong pixel, as one shifted
                    // edge would otherwise report thousands.
                    ASSERT_TRUE(std::equal(want.begin(), want.end(), got))
                        << int(d) << " at " << progress << " pixel " << x << "," << y;
                }
            }
        }
    }
}

} // namespace
