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

// An SVG document drawn stretched onto a width x height picture, straight alpha.
std::optional<RgbaImage> render_svg(std::span<const std::uint8_t> bytes, std::uint32_t width,
                                    std::uint32_t height);

} // namespace zevo::pptx
