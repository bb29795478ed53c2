/*
 * Picks a usable font by trying files in turn: the preferred path, then the fallback chain, until
 * one loads. The overload without a list passes the shared fallback chain on to the other.
 */
#include "zevo-core/overlay/system_font.hpp"

#include "zevo-core/overlay/fontmatch.hpp"

namespace zevo::overlay {

const std::vector<std::string>& fallback_font_files() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<std::string> files = {
        fontmatch::font_path("truetype/dejavu/DejaVuSans.ttf"),
        fontmatch::font_path("truetype/liberation/LiberationSans-Regular.ttf"),
        fontmatch::font_path("truetype/liberation/LiberationSansNarrow-Regular.ttf"),
        fontmatch::font_path("truetype/dejavu/DejaVuSansMono.ttf"),
    };
    return files;
}

FontHandle system_font(const std::optional<std::string>& preferred) {
    return system_font(preferred, fallback_font_files());
}

FontHandle system_font(const std::optional<std::string>& preferred, std::span<const std::string> fallbacks) {
    if (preferred) {
        if (FontHandle font = load_font_file(*preferred))
            return font;
    }
    for (const std::string& path : fallbacks)
        if (FontHandle font = load_font_file(path))
            return font;
    return nullptr;
}

} // namespace zevo::overlay
