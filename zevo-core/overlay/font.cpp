/*
 * Reads scalable fonts with FreeType and answers questions about single glyphs in font units.
 * from_bytes parses the data and builds a Font only once a usable face exists; glyph_id then maps
 * a character to the index that advance, kerning and outline take. For an outline, FreeType walks
 * the glyph and calls four callbacks, which collect segments through a Decomposer.
 */
#include "zevo-core/overlay/font.hpp"

#include "zevo-core/file_bytes.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_ADVANCES_H

#include <cstdint>
#include <limits>
#include <mutex>

namespace zevo::overlay {

// FreeType objects are not safe for concurrent use, so each font owns its own
// library instance and serialises every call on it.
struct Font::Impl {
    // FreeType reads from this buffer without copying it, so it must stay unchanged for as long as
    // the face lives.
    std::vector<std::uint8_t> bytes;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    mutable std::mutex lock;

    // The face belongs to the library and goes first; bytes, a member, is freed after this body
    // has run. The null checks cover an Impl dropped halfway through from_bytes.
    ~Impl() {
        if (face != nullptr)
            FT_Done_Face(face);
        if (library != nullptr)
            FT_Done_FreeType(library);
    }
};

namespace {

OutlinePoint point(const FT_Vector* v) {
    return {static_cast<float>(v->x), static_cast<float>(v->y)};
}

// Passed through FreeType's untyped user pointer. pen holds the end of the previous segment,
// because FreeType hands over only the new points while a segment also stores its start.
struct Decomposer {
    GlyphOutline* out;
    OutlinePoint pen;
};

// Starts a contour without adding a segment. Returning zero tells FreeType to carry on, here and
// in the other callbacks.
int move_to(const FT_Vector* to, void* user) {
    static_cast<Decomposer*>(user)->pen = point(to);
    return 0;
}

int line_to(const FT_Vector* to, void* user) {
    auto* d = static_cast<Decomposer*>(user);
    OutlineSegment s{2, {d->pen, point(to), {}, {}}};
    d->out->segments.push_back(s);
    d->pen = point(to);
    return 0;
}

int conic_to(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* d = static_cast<Decomposer*>(user);
    OutlineSegment s{3, {d->pen, point(control), point(to), {}}};
    d->out->segments.push_back(s);
    d->pen = point(to);
    return 0;
}

int cubic_to(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* d = static_cast<Decomposer*>(user);
    OutlineSegment s{4, {d->pen, point(c1), point(c2), point(to)}};
    d->out->segments.push_back(s);
    d->pen = point(to);
    return 0;
}

constexpr FT_Int32 unscaled_load = FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;

} // namespace

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
    ascent_ = static_cast<float>(impl_->face->ascender);
    descent_ = static_cast<float>(impl_->face->descender);
    // scale_for divides by this difference, so it must be above zero. With 1900 and -500 the line
    // is 2400 units high, and 48 px text gets the factor 0.02.
    if (!(ascent_ - descent_ > 0.0f)) {
        // A font without vertical metrics: size the line by its em square.
        ascent_ = static_cast<float>(impl_->face->units_per_EM);
        descent_ = 0.0f;
    }
}

Font::~Font() = default;

std::shared_ptr<const Font> Font::from_bytes(std::vector<std::uint8_t> bytes) {
    auto impl = std::make_unique<Impl>();
    impl->bytes = std::move(bytes);
    if (impl->bytes.empty() || FT_Init_FreeType(&impl->library) != 0)
        return nullptr;
    if (FT_New_Memory_Face(impl->library, impl->bytes.data(), static_cast<FT_Long>(impl->bytes.size()), 0,
                           &impl->face) != 0) {
        // Keeps the destructor from releasing a face that was never opened.
        impl->face = nullptr;
        return nullptr;
    }
    if (!FT_IS_SCALABLE(impl->face) || impl->face->units_per_EM == 0)
        return nullptr;
    FT_Select_Charmap(impl->face, FT_ENCODING_UNICODE);
    // The constructor is private, which rules out make_shared.
    return std::shared_ptr<const Font>(new Font(std::move(impl)));
}

std::uint16_t Font::glyph_id(char32_t c) const {
    std::lock_guard guard(impl_->lock);
    return static_cast<std::uint16_t>(FT_Get_Char_Index(impl_->face, static_cast<FT_ULong>(c)));
}

float Font::advance(std::uint16_t id) const {
    std::lock_guard guard(impl_->lock);
    FT_Fixed adv = 0;
    if (FT_Get_Advance(impl_->face, id, unscaled_load, &adv) != 0)
        return 0.0f;
    return static_cast<float>(adv);
}

float Font::kerning(std::uint16_t left, std::uint16_t right) const {
    std::lock_guard guard(impl_->lock);
    if (!FT_HAS_KERNING(impl_->face))
        return 0.0f;
    FT_Vector k{0, 0};
    if (FT_Get_Kerning(impl_->face, left, right, FT_KERNING_UNSCALED, &k) != 0)
        return 0.0f;
    return static_cast<float>(k.x);
}

std::optional<GlyphOutline> Font::outline(std::uint16_t id) const {
    std::lock_guard guard(impl_->lock);
    if (FT_Load_Glyph(impl_->face, id, unscaled_load) != 0)
        return std::nullopt;
    // The slot belongs to the face and is overwritten by the next load, so the outline is copied
    // out while the lock is still held.
    FT_GlyphSlot slot = impl_->face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_contours <= 0)
        return std::nullopt;
    FT_BBox box;
    // The control box also encloses the curves' control points, so it can be larger than the
    // visible shape.
    FT_Outline_Get_CBox(&slot->outline, &box);
    GlyphOutline out;
    out.x_min = static_cast<float>(box.xMin);
    out.y_min = static_cast<float>(box.yMin);
    out.x_max = static_cast<float>(box.xMax);
    out.y_max = static_cast<float>(box.yMax);
    FT_Outline_Funcs funcs{};
    funcs.move_to = move_to;
    funcs.line_to = line_to;
    funcs.conic_to = conic_to;
    funcs.cubic_to = cubic_to;
    Decomposer d{&out, {}};
    if (FT_Outline_Decompose(&slot->outline, &funcs, &d) != 0 || out.segments.empty())
        return std::nullopt;
    return out;
}

FontHandle load_font_file(const std::string& path) {
    auto bytes = files::read_bytes(path, std::numeric_limits<std::uintmax_t>::max());
    if (!bytes)
        return nullptr;
    return Font::from_bytes(std::move(*bytes));
}

} // namespace zevo::overlay
