/*
 * Turns file paths into what the source workers draw: decoded pictures, and slide decks joined
 * with a fallback font. A picture goes from cheap checks to costly ones, so an oversized file is
 * refused before it is read and an oversized picture before it is decoded. Failures come back as
 * values: a refused picture carries its reason, other picture failures are null, and a deck that
 * cannot be shown gives a text. Compositing works on plain pixel buffers and shares no state with
 * the loading.
 */
#include "zevo-app/capture/assets.hpp"

#include "zevo-core/file_bytes.hpp"
#include "zevo-core/overlay/system_font.hpp"
#include "zevo-core/pictures.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace zevo::assets {

Result<SharedImage> open_picture(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return nullptr;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error)
        return nullptr;
    if (size > max_picture_file_bytes)
        return fail(fmt::format("the file is larger than {} MB", max_picture_file_bytes >> 20));
    // The limit is passed again because the file may have grown since its size was read.
    const auto bytes = files::read_bytes(path, max_picture_file_bytes);
    if (!bytes)
        return nullptr;
    // The header tells the size; a picture past the limit is never decoded.
    if (const auto stated = pictures::stored_size(*bytes);
        stated && std::uint64_t{stated->width} * stated->height > pictures::max_pixels)
        return fail(
            fmt::format("the picture is {} x {} pixels, more than the {} megapixels a picture may have",
                        stated->width, stated->height, pictures::max_pixels >> 20));
    auto picture = pictures::decode(*bytes);
    if (!picture)
        return nullptr;
    return std::make_shared<const RgbaImage>(std::move(*picture));
}

SharedImage load_image(const std::string& path) {
    // The reason of a refusal is lost here; callers that must show it need `open_picture`.
    return open_picture(path).value_or(nullptr);
}

namespace {

DeckEntry deck_with_font(const std::string& path, std::optional<std::span<const std::string>> font_files,
                         std::stop_token stop) {
    auto deck = pptx::open(path, stop);
    if (!deck)
        return deck.error();
    // An absent list means the system lookup, while a list that is present is used as given, even
    // when empty.
    overlay::FontHandle font =
        font_files ? overlay::system_font(std::nullopt, *font_files) : overlay::system_font(std::nullopt);
    if (!font)
        return std::string(no_font_error);
    return std::make_shared<const LoadedDeck>(std::move(*deck), std::move(font));
}

} // namespace

DeckEntry load_deck(const std::string& path, std::stop_token stop) {
    return deck_with_font(path, std::nullopt, std::move(stop));
}

DeckEntry load_deck(const std::string& path, std::span<const std::string> font_files) {
    return deck_with_font(path, font_files, {});
}

void composite_over(RgbaImage& canvas, const RgbaImage& picture, std::int64_t x, std::int64_t y) {
    // Reject far-off positions first, so that the sums below cannot overflow.
    if (x >= static_cast<std::int64_t>(canvas.width) || y >= static_cast<std::int64_t>(canvas.height) ||
        x <= -static_cast<std::int64_t>(picture.width) || y <= -static_cast<std::int64_t>(picture.height))
        return;
    // The check above leaves x and y within one picture or canvas size of zero, so negating them
    // cannot overflow. At x = -3 the first three picture columns are skipped and column 3 lands on
    // canvas column 0.
    std::int64_t first_row = std::max<std::int64_t>(0, -y);
    std::int64_t first_column = std::max<std::int64_t>(0, -x);
    for (std::int64_t j = first_row; j < picture.height; ++j) {
        std::int64_t row = y + j;
        if (row >= canvas.height)
            break;
        for (std::int64_t i = first_column; i < picture.width; ++i) {
            std::int64_t column = x + i;
            if (column >= canvas.width)
                break;
            const std::uint8_t* src =
                picture.pixel(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j));
            // Besides saving work, this keeps `out_a` above zero for the division below.
            if (src[3] == 0)
                continue;
            std::uint8_t* dst =
                canvas.pixel(static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(row));
            float sa = src[3] / 255.0f;
            float da = dst[3] / 255.0f;
            float out_a = sa + da * (1.0f - sa);
            for (int c = 0; c < 3; ++c) {
                // Each colour is weighted by its alpha, then divided by the joint alpha to stay
                // straight. White at alpha 128 over opaque black has sa 0.502 and out_a 1, which
                // gives 128.
                float value = (src[c] * sa + dst[c] * da * (1.0f - sa)) / out_a;
                dst[c] = static_cast<std::uint8_t>(std::clamp(std::round(value), 0.0f, 255.0f));
            }
            dst[3] = static_cast<std::uint8_t>(std::clamp(std::round(out_a * 255.0f), 0.0f, 255.0f));
        }
    }
}

} // namespace zevo::assets
