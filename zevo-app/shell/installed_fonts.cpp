/*
 * Builds the sorted font list from the platform's font table, or from a walk through the fonts
 * folder when the table yields nothing. Both routes gather into a map keyed by the lower-case
 * name, so a later entry replaces an earlier one of the same name, and to_list turns the map into
 * sorted pairs. Rows and files that do not qualify are skipped without an error.
 */
#include "zevo-app/shell/installed_fonts.hpp"

#include "zevo-core/lower_case.hpp"
#include "zevo-core/overlay/fontmatch.hpp"
#include "zevo-core/text.hpp"
#include "zevo-platform/font_registry.hpp"

#include <array>
#include <map>
#include <string_view>
#include <system_error>

namespace zevo::installed_fonts {

namespace {

bool is_font_file(std::string_view name) {
    const std::string lower = text::to_lower(name);
    return lower.ends_with(".ttf") || lower.ends_with(".otf");
}

// The display name without the font-kind notes the table adds.
std::string bare_name(std::string_view display) {
    // Each note begins with a space, so only a note after a name is cut: "Arial Bold (TrueType)"
    // gives "Arial Bold".
    static constexpr std::array<std::string_view, 5> notes = {" (TrueType)", " (OpenType)", " (All res)",
                                                              " (VGA res)", " (TrueType-Vertical)"};
    std::string_view name = text::trim(display);
    for (std::string_view note : notes)
        if (name.ends_with(note))
            name.remove_suffix(note.size());
    return std::string(name);
}

FontList to_list(std::map<std::string, std::string> fonts) {
    FontList out;
    out.reserve(fonts.size());
    // Map keys are const, so the name is copied; only the path can be moved out.
    for (auto& [name, path] : fonts)
        out.emplace_back(name, std::move(path));
    return out;
}

} // namespace

FontList from_table(const std::vector<std::pair<std::string, std::string>>& table,
                    const std::filesystem::path& fonts_folder) {
    std::map<std::string, std::string> fonts;
    for (const auto& [display, file] : table) {
        const std::string_view value = text::trim(file);
        if (!is_font_file(value))
            continue;
        const std::string name = bare_name(display);
        if (name.empty())
            continue;
        std::filesystem::path path(value);
        if (!path.is_absolute())
            path = fonts_folder / path;
        std::error_code ec;
        if (!std::filesystem::exists(path, ec))
            continue;
        // Assignment, not insert: the user's rows come last in the table and must replace the
        // system's.
        fonts[text::to_lower(name)] = path.string();
    }
    return to_list(std::move(fonts));
}

FontList from_folder(const std::filesystem::path& folder) {
    std::map<std::string, std::string> fonts;
    std::error_code ec;
    const auto options = std::filesystem::directory_options::skip_permission_denied;
    // A failed open or step sets ec and ends the walk; the fonts found before it are kept.
    for (auto it = std::filesystem::recursive_directory_iterator(folder, options, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const std::filesystem::path& path = it->path();
        if (!is_font_file(path.filename().string()))
            continue;
        std::error_code file_error;
        if (!it->is_regular_file(file_error))
            continue;
        fonts[text::to_lower(path.stem().string())] = path.string();
    }
    return to_list(std::move(fonts));
}

FontList read() {
    const std::filesystem::path folder = fontmatch::fonts_root();
    FontList fonts = from_table(platform::installed_fonts(), folder);
    if (!fonts.empty())
        return fonts;
    // Also reached when the table has rows but none of them passed the checks.
    return from_folder(folder);
}

} // namespace zevo::installed_fonts
