// Pictures of a deck: decoded when a slide is drawn and stretched to their
// frame on the slide.
#pragma once

#include "zevo-core/image.hpp"

#include <cstdint>
#include <optional>
#include <span>

namespace zevo::pptx {

// The picture at exactly width x height (aspect ratio not kept), from PNG,
// JPEG or BMP bytes, or from an SVG document; none for anything else or when
// the size exceeds `pictures::max_pixels`.
std::optional<RgbaImage> load_picture(std::span<const std::uint8_t> bytes, std::uint32_t width,
                                      std::uint32_t height);

// The pixels `load_picture` decodes for these bytes in a width x height
// frame: the file's own size for PNG, JPEG and BMP, the frame's otherwise.
std::uint64_t decoded_pixels(std::span<const std::uint8_t> bytes, std::uint32_t width, std::uint32_t height);

// An SVG document drawn stretched onto a width x height picture, straight alpha.
std::optional<RgbaImage> render_svg(std::span<const std::uint8_t> bytes, std::uint32_t width,
                                    std::uint32_t height);

} // namespace zevo::pptx
