// Test decks made on the spot: a ZIP archive with the entries a test names,
// and the small XML wrappers every slide file needs.
#pragma once

#include "zevo-core/image.hpp"

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "testing/files.hpp"

namespace zevo::test {

using zevo::testing::TempDir;

using Entries = std::vector<std::pair<std::string, std::string>>;

// Writes the entries in this order (their archive index order); `stored`
// keeps them unpacked, which is quicker to write for many small entries.
void write_zip(const std::filesystem::path& path, const Entries& entries, bool stored = false);

// A slide part whose shape tree holds `shapes` (and an optional background).
std::string slide_xml(const std::string& shapes, const std::string& background = {});
std::string presentation_xml(const std::string& size_tag);
std::string relationships_xml(const std::vector<std::pair<std::string, std::string>>& id_targets);

// A rectangle shape with optional fill, text body and geometry.
std::string shape_xml(const std::string& properties, const std::string& text_body = {});

std::string png_bytes(const RgbaImage& picture);
std::string bmp_bytes(const RgbaImage& picture);
std::string jpeg_bytes(const RgbaImage& picture);
// A PNG file of one opaque colour at 8 or 16 bits per channel, written row by
// row so that pictures of many megapixels stay cheap to make.
std::string flat_png_bytes(std::uint32_t width, std::uint32_t height, int bits_per_channel);
// The start of a PNG file that states `width` x `height` pixels and holds no
// picture data: what a decoder reads before it decides to decode.
std::string png_header_bytes(std::uint32_t width, std::uint32_t height);
// Rewrites the unpacked size that the archive at `path` states for each of
// `names` (in the entry's local and central headers) and leaves the data as
// it is: an archive that claims what it does not hold.
void state_sizes(const std::filesystem::path& path, const std::vector<std::string>& names,
                 std::uint32_t size);
RgbaImage solid(std::uint32_t width, std::uint32_t height, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                std::uint8_t a = 255);

} // namespace zevo::test
