// The fonts of the interface: one service and one toolkit font atlas per
// process, shared by every context. It bakes the families of the font
// definitions at a few master sizes, at the size times the pixels per
// point; any size is drawn from the smallest master at least as big. Glyphs
// are baked for Latin, Greek, Cyrillic, punctuation and the symbols the
// interface uses, for the interface language's translations and for every
// character a layout meets; a CJK face ends the proportional families.
// New glyphs, masters, a new language or a new pixel density are baked by
// the next rebuild, which the frame owner runs between frames.
#pragma once

#include "zevo-app/ui/fonts.hpp"
#include "zevo-app/ui/text_layout.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ImFont;
struct ImFontAtlas;
struct ImFontGlyph;

namespace zevo::ui {

// The baked font to draw a family at a size from.
struct FontMaster {
    ImFont* font = nullptr;
    // Points per baked pixel at the size asked for.
    float scale = 0.0f;
    // From the top of a row of that size to its baseline, in points.
    float ascent = 0.0f;
};

class FontService final : public TextMeasurer {
public:
    // The process's service, whose atlas every context is created on.
    static FontService& process();
    // The service that bakes the current toolkit context's atlas; without
    // one, a service with no fonts of its own that measures with the
    // current context's font (nothing without a context).
    static FontService& current();
    // The service that bakes `atlas`, made on first use; the atlas stays its
    // owner's.
    static FontService& of(ImFontAtlas* atlas);

    FontService();
    explicit FontService(ImFontAtlas* borrowed);
    ~FontService() override;
    FontService(const FontService&) = delete;
    FontService& operator=(const FontService&) = delete;

    ImFontAtlas* atlas() const;

    // Takes the faces and families and bakes them at once (the default
    // toolkit font is the proportional family at 14). These are the base
    // fonts: the service keeps them as its only copy, drops whatever it
    // held before (preview faces too) and only adds preview faces to them.
    void install(FontDefinitions definitions);
    bool installed() const;
    // Named families, the base ones and the preview ones.
    std::size_t family_count() const;

    // An installed font drawn in its own face (a font list's entries, a
    // note on the canvas): the family preview_name(label), which holds the
    // one face read from `path`. The first call reads the file and queues
    // the family at `size` for the next rebuild; the family is offered from
    // the next pass on, never in the pass that added it. Nothing while the
    // file cannot be read or parsed (a later call reads it again), and no
    // new face once more than `max_families` families are held. The first
    // file read under a label serves every later call with that label.
    std::optional<std::string> preview_family(std::string_view label, const std::filesystem::path& path,
                                              float size);
    // The families of preview faces have a name space of their own, so that
    // an installed font called "inter" never stands in for a base family.
    static std::string preview_name(std::string_view label);
    static constexpr std::size_t max_families = 41;
    // The main loop's passes so far: one per before_frame, whatever the
    // number of windows drawn in it.
    std::uint64_t pass() const;

    // The density to bake at; a change is baked by the next rebuild.
    void set_pixels_per_point(float pixels_per_point);
    // The density the atlas holds.
    float pixels_per_point() const;

    bool needs_rebuild() const;
    // Bakes the atlas again with everything asked for since the last build.
    // Only between frames: while a context is inside one it does nothing.
    void rebuild();
    // Called after each rebuild to remake the renderer's font texture.
    void set_texture_callback(std::function<void()> remake);
    // The frame owner's one call before the toolkit's new frame: takes the
    // density, rebuilds when needed and sets the current context's global
    // font scale to 1 / density, so that the toolkit's own text is in
    // points.
    void before_frame(float pixels_per_point);

    // Counts rebuilds; cached layouts are from the current one.
    std::uint64_t generation() const;
    double last_build_seconds() const;
    int texture_width() const;
    int texture_height() const;

    // The master to draw `family` at `size` from; a size more than 10 % away
    // from every master of the family joins them at the next rebuild. An
    // unknown family draws as the proportional one; without fonts, the
    // current context's font.
    FontMaster master(std::string_view family, float size) const;
    // The font baked for exactly that family and size, or null.
    ImFont* exact(std::string_view family, float size) const;
    // The baked sizes of a family, in order.
    std::vector<float> master_sizes(std::string_view family) const;
    std::size_t master_count() const;

    // The glyph that draws `c`: U+1F517 draws the icon font's link glyph,
    // other characters above U+FFFF and missing ones the fallback box.
    static const ImFontGlyph* glyph(const ImFont* font, char32_t c);

    float advance(char32_t c, std::string_view family, float size) const override;
    // The characters of a text the toolkit draws itself (its text editor):
    // those not baked yet are baked by the next rebuild, as in a layout.
    void meet(std::string_view text, std::string_view family, float size) const;
    float ascent(std::string_view family, float size) const override;

    // The layout of `layout`, kept across frames while it is asked for.
    std::shared_ptr<const LaidOutText> layout(const TextLayout& layout) const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace zevo::ui
