/*
 * Lists installed fonts through fontconfig as pairs of display name and file path. It loads a
 * configuration of its own, asks for all fonts with a few chosen properties, filters and names
 * them, and sorts system and user fonts apart before joining them. The fontconfig objects are held
 * in unique_ptrs, so the early returns free them too.
 */
#include "zevo-platform/font_registry.hpp"

#include "zevo-platform/paths.hpp"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>

namespace zevo::platform {

namespace {

struct ConfigDeleter {
    void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};
struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct ObjectSetDeleter {
    void operator()(FcObjectSet* o) const { FcObjectSetDestroy(o); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};

// The string fontconfig returns belongs to the pattern, so it is copied. A missing property gives
// an empty string.
std::string text_of(FcPattern* p, const char* object) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(p, object, 0, &value) != FcResultMatch || value == nullptr)
        return {};
    return reinterpret_cast<const char*>(value);
}

bool is_regular(const std::string& style) {
    return style.empty() || style == "Regular" || style == "Book" || style == "Normal" || style == "Roman";
}

} // namespace

std::vector<std::pair<std::string, std::string>> installed_fonts() {
    std::unique_ptr<FcConfig, ConfigDeleter> config(FcInitLoadConfigAndFonts());
    if (!config)
        return {};
    // An empty pattern sets no condition, so it matches every font.
    std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
    // The listed fonts carry just these properties; one that is read below must be named here. The
    // null pointer ends the argument list.
    std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(
        FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FILE, FC_FONTFORMAT, FC_INDEX, nullptr));
    if (!pattern || !objects)
        return {};
    std::unique_ptr<FcFontSet, FontSetDeleter> set(FcFontList(config.get(), pattern.get(), objects.get()));
    if (!set)
        return {};
    const std::string home = home_dir().string();
    std::vector<std::pair<std::string, std::string>> system;
    std::vector<std::pair<std::string, std::string>> user;
    for (int i = 0; i < set->nfont; ++i) {
        FcPattern* font = set->fonts[i];
        int index = 0;
        // Only the first face of a file is ever loaded, so only it is listed.
        if (FcPatternGetInteger(font, FC_INDEX, 0, &index) != FcResultMatch || index != 0)
            continue;
        const std::string format = text_of(font, FC_FONTFORMAT);
        // Formats other than these two leave kind null, and the font is skipped.
        const char* kind = format == "TrueType" ? "TrueType" : format == "CFF" ? "OpenType" : nullptr;
        const std::string family = text_of(font, FC_FAMILY);
        const std::string file = text_of(font, FC_FILE);
        if (kind == nullptr || family.empty() || file.empty())
            continue;
        const std::string style = text_of(font, FC_STYLE);
        std::string name = family;
        // Family "DejaVu Sans" with style "Book" becomes "DejaVu Sans (TrueType)"; with "Bold" the
        // style is put in before the bracket.
        if (!is_regular(style))
            name += " " + style;
        name += std::string(" (") + kind + ")";
        // The added slash keeps /home/anna out of the home /home/ann.
        const bool mine = !home.empty() && home != "/" && file.starts_with(home + "/");
        (mine ? user : system).emplace_back(std::move(name), file);
    }
    // fontconfig lists in no fixed order; sort for a stable table.
    std::sort(system.begin(), system.end());
    // Sorted apart from the system fonts, since one common sort would mix the two groups and lose
    // their order.
    std::sort(user.begin(), user.end());
    system.insert(system.end(), user.begin(), user.end());
    return system;
}

} // namespace zevo::platform
