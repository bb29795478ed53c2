// The fingerprint of what a window's frame draws: its draw lists (vertices
// with their positions to 1/256 of a pixel, indices, commands with their
// clip rectangles and textures), the display and the framebuffer's size.
// Two frames with the same fingerprint put the same pixels on the screen as
// long as no texture changed in between, so the window host draws and swaps
// only frames whose fingerprint is new.
#pragma once

#include <cstdint>
#include <span>

struct ImDrawData;

namespace zevo::ui {

// 64 bits over the bytes, eight at a time.
std::uint64_t hash_bytes(std::span<const std::uint8_t> bytes, std::uint64_t seed);

std::uint64_t frame_hash(const ImDrawData& data, int framebuffer_width, int framebuffer_height);

} // namespace zevo::ui
