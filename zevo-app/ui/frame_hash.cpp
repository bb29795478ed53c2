/*
 * Folds a frame's draw data into one 64-bit value by passing a running state through mix() once
 * for each word of input. Because every step starts from the result of the last, the order of the
 * values counts as well as the values themselves. frame_hash() feeds in the framebuffer and
 * display first, then list by list the vertices, the raw index bytes and the commands. Vertices go
 * field by field so that positions can be rounded first; indices take the faster route through
 * hash_bytes().
 */
#include "zevo-app/ui/frame_hash.hpp"

#include <imgui.h>

#include <bit>
#include <cmath>
#include <cstring>

namespace zevo::ui {

namespace {

// Both multipliers are odd, so for a given h two different values never give the same result. The
// added constant keeps a run of zeros from staying at zero.
std::uint64_t mix(std::uint64_t h, std::uint64_t value) {
    h ^= value * 0x9E3779B97F4A7C15ULL;
    return std::rotl(h, 27) * 0x94D049BB133111EBULL + 0x2545F4914F6CDD1DULL;
}

// Reads the items as raw memory, so T must have no padding bytes, whose contents would make equal
// items hash differently.
template <typename T> std::uint64_t hash_span(const ImVector<T>& items, std::uint64_t seed) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(items.Data);
    return hash_bytes({bytes, static_cast<std::size_t>(items.Size) * sizeof(T)}, seed);
}

// Returned as 64 bits so that callers can shift it left by 32 without losing it. Compares bits,
// not values: 0.0 and -0.0 count as different.
std::uint64_t float_bits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

// A position to the nearest 1/256 of a unit, finer than the rasteriser's
// sub-pixel grid: a layout whose arithmetic wobbles in the last bit from
// frame to frame (a centred window whose size feeds back into its place)
// draws the same pixels and counts as the same frame.
std::uint64_t snapped(ImVec2 pos) {
    // 10.001 * 256 = 2560.256 rounds to 2560, the same as 10.0, while 10.5 gives 2688. The
    // unsigned step keeps a negative y from spreading its sign bits over x.
    const auto x = static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(pos.x * 256.0f)));
    const auto y = static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(pos.y * 256.0f)));
    return static_cast<std::uint64_t>(x) << 32 | y;
}

std::uint64_t hash_vertices(const ImVector<ImDrawVert>& vertices, std::uint64_t h) {
    h = mix(h, static_cast<std::uint64_t>(vertices.Size));
    for (const ImDrawVert& v : vertices) {
        h = mix(h, snapped(v.pos));
        h = mix(h, float_bits(v.uv.x) << 32 | float_bits(v.uv.y));
        h = mix(h, v.col);
    }
    return h;
}

} // namespace

std::uint64_t hash_bytes(std::span<const std::uint8_t> bytes, std::uint64_t seed) {
    std::uint64_t h = mix(seed, bytes.size());
    std::size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + at, 8);
        h = mix(h, word);
    }
    // The last one to seven bytes are padded with zeros. {1} and {1, 0} give the same tail word
    // and differ only through the size mixed in at the start.
    if (at < bytes.size()) {
        std::uint64_t tail = 0;
        std::memcpy(&tail, bytes.data() + at, bytes.size() - at);
        h = mix(h, tail);
    }
    return h;
}

std::uint64_t frame_hash(const ImDrawData& data, int framebuffer_width, int framebuffer_height) {
    std::uint64_t h = mix(0, static_cast<std::uint64_t>(framebuffer_width) << 32 |
                                 static_cast<std::uint32_t>(framebuffer_height));
    h = mix(h, float_bits(data.DisplayPos.x) << 32 | float_bits(data.DisplayPos.y));
    h = mix(h, float_bits(data.DisplaySize.x) << 32 | float_bits(data.DisplaySize.y));
    h = mix(h, float_bits(data.FramebufferScale.x) << 32 | float_bits(data.FramebufferScale.y));
    h = mix(h, static_cast<std::uint64_t>(data.CmdListsCount));
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        h = hash_vertices(list.VtxBuffer, h);
        h = hash_span(list.IdxBuffer, h);
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            h = mix(h, float_bits(cmd.ClipRect.x) << 32 | float_bits(cmd.ClipRect.y));
            h = mix(h, float_bits(cmd.ClipRect.z) << 32 | float_bits(cmd.ClipRect.w));
            // Only the texture's handle is hashed: new pixels under the same handle leave the
            // fingerprint unchanged, so the caller must watch for them separately.
            h = mix(h, reinterpret_cast<std::uintptr_t>(cmd.TextureId));
            h = mix(h, static_cast<std::uint64_t>(cmd.VtxOffset) << 32 | cmd.IdxOffset);
            h = mix(h, cmd.ElemCount);
            h = mix(h, reinterpret_cast<std::uintptr_t>(cmd.UserCallback));
        }
    }
    return h;
}

} // namespace zevo::ui
