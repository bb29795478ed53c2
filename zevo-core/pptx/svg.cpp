/*
 * Rasterises an SVG held in memory into a straight RGBA picture. librsvg parses the bytes and
 * draws onto a cairo surface of the asked size, then a last pass converts the surface's pixels
 * into an RgbaImage. A failed parse, a document without a usable size or a failed drawing gives an
 * empty optional, and the unique_ptr deleters release the library objects on those early returns
 * too.
 */
#include "zevo-core/pptx/picture.hpp"

#include "zevo-core/pictures.hpp"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace zevo::pptx {

namespace {

struct GObjectUnref {
    void operator()(RsvgHandle* handle) const { g_object_unref(handle); }
};
struct SurfaceDestroy {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDestroy {
    void operator()(cairo_t* context) const { cairo_destroy(context); }
};

// The document's size in its own units: its width and height when they are
// absolute, else its view box.
std::optional<std::pair<double, double>> document_size(RsvgHandle* handle) {
    double width = 0, height = 0;
    if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height))
        return std::pair{width, height};
    gboolean has_width = FALSE, has_height = FALSE, has_viewbox = FALSE;
    RsvgLength length_w{}, length_h{};
    RsvgRectangle viewbox{};
    rsvg_handle_get_intrinsic_dimensions(handle, &has_width, &length_w, &has_height, &length_h, &has_viewbox,
                                         &viewbox);
    // A document sized in percentages with a view box of "0 0 24 12" counts as 24 by 12 units.
    if (has_viewbox)
        return std::pair{viewbox.width, viewbox.height};
    return std::nullopt;
}

} // namespace

std::optional<RgbaImage> render_svg(std::span<const std::uint8_t> bytes, std::uint32_t width,
                                    std::uint32_t height) {
    // A zero side becomes 1, so the result can be larger than asked but is never empty.
    width = std::max<std::uint32_t>(width, 1);
    height = std::max<std::uint32_t>(height, 1);
    // The product is taken in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and pass the pixel
    // limit.
    if (static_cast<std::uint64_t>(width) * height > pictures::max_pixels || width > 32767 || height > 32767)
        return std::nullopt; // also cairo's own limit on an image surface side
    GError* error = nullptr;
    std::unique_ptr<RsvgHandle, GObjectUnref> handle(
        rsvg_handle_new_from_data(bytes.data(), bytes.size(), &error));
    if (!handle) {
        if (error)
            g_error_free(error);
        return std::nullopt;
    }
    auto size = document_size(handle.get());
    if (!size)
        return std::nullopt;
    // These are divisors in the scale below, so anything under one unit counts as 1.
    double doc_width = std::max(size->first, 1.0);
    double doc_height = std::max(size->second, 1.0);

    std::unique_ptr<cairo_surface_t, SurfaceDestroy> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width), static_cast<int>(height)));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return std::nullopt;
    {
        // The inner block ends the context's life before the surface's pixels are read.
        std::unique_ptr<cairo_t, ContextDestroy> context(cairo_create(surface.get()));
        // Each axis has its own factor, so the document fills the picture even when the
        // proportions differ: 100 x 50 units into 200 x 200 pixels scales by 2 and 4.
        cairo_scale(context.get(), width / doc_width, height / doc_height);
        RsvgRectangle viewport{0, 0, doc_width, doc_height};
        if (!rsvg_handle_render_document(handle.get(), context.get(), &viewport, &error)) {
            if (error)
                g_error_free(error);
            return std::nullopt;
        }
    }
    // Cairo requires a flush before the pixel memory is read directly, as drawing may still be
    // pending.
    cairo_surface_flush(surface.get());

    // Cairo keeps premultiplied 0xAARRGGBB words; our pictures are straight
    // RGBA, so colours are divided by alpha again before anyone blends them.
    RgbaImage image = RgbaImage::make(width, height);
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    int stride = cairo_image_surface_get_stride(surface.get());
    for (std::uint32_t y = 0; y < height; ++y) {
        // Rows are found by stride in bytes, since cairo may pad them beyond width * 4.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        std::uint8_t* out = image.pixel(0, y);
        for (std::uint32_t x = 0; x < width; ++x) {
            std::uint32_t word = row[x];
            std::uint32_t a = word >> 24;
            // Skipping clear pixels also keeps the division by alpha below from dividing by zero.
            if (a == 0)
                continue;
            std::uint32_t channel[3] = {(word >> 16) & 0xFF, (word >> 8) & 0xFF, word & 0xFF};
            // Adding a / 2 rounds to nearest: channel 64 at alpha 128 gives (16320 + 64) / 128 =
            // 128. The cap keeps a channel larger than its alpha from wrapping in the byte.
            for (int c = 0; c < 3; ++c)
                out[x * 4 + c] =
                    static_cast<std::uint8_t>(std::min<std::uint32_t>((channel[c] * 255 + a / 2) / a, 255));
            out[x * 4 + 3] = static_cast<std::uint8_t>(a);
        }
    }
    return image;
}

} // namespace zevo::pptx
