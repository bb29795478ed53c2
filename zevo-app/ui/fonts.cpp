/*
 * Turns the fonts found on the machine into the definitions the font service bakes.
 * build_definitions asks a loader for each entry of the table, keeps the bytes it gets and builds
 * every family as a fallback list, first choice first. installed_fonts makes the loader that reads
 * from disk, and install passes the finished definitions to the service of the given atlas. A
 * missing font only shortens the lists, because both base families hold the built-in font.
 */
#include "zevo-app/ui/fonts.hpp"

#include "zevo-app/ui/font_service.hpp"
#include "zevo-core/file_bytes.hpp"
#include "zevo-core/log.hpp"
#include "zevo-platform/paths.hpp"

#include <imgui.h>

#include <cstdint>
#include <utility>

namespace zevo::ui {

// build_definitions and the disk loader both walk this table, so a font needs an entry here before
// a family can name it.
const std::vector<FontFile> FONT_FILES = {
    {"inter", "/usr/share/fonts/opentype/inter/Inter-Regular.otf"},
    {"inter-medium", "/usr/share/fonts/opentype/inter/Inter-Medium.otf"},
    {"inter-semibold", "/usr/share/fonts/opentype/inter/Inter-SemiBold.otf"},
    {"inter-bold", "/usr/share/fonts/opentype/inter/Inter-Bold.otf"},
    {"mono", "/usr/share/fonts/truetype/jetbrains-mono/JetBrainsMono-Medium.ttf"},
    {"mono-semibold", "/usr/share/fonts/truetype/jetbrains-mono/JetBrainsMono-Regular.ttf"},
    {"fa-solid", "fonts/fa-solid-900.ttf"},
    {cjk_fallback, "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"},
};

namespace {

// Larger than any font file: beyond it the file is taken for something else.
constexpr std::uintmax_t max_font_bytes = 256u << 20;

std::vector<std::string> with_front(std::string front, std::vector<std::string> rest) {
    rest.insert(rest.begin(), std::move(front));
    return rest;
}

} // namespace

FontDefinitions build_definitions(const FontLoader& load) {
    FontDefinitions d;
    for (const FontFile& file : FONT_FILES) {
        auto bytes = load(file.name);
        if (!bytes) {
            log::write("ui", "font " + std::string(file.name) + " is not installed; it is left out");
            continue;
        }
        // Moved into shared ownership, so copies of the definitions share one buffer instead of
        // duplicating a large face.
        d.fonts.emplace(std::string(file.name),
                        std::make_shared<const std::vector<unsigned char>>(std::move(*bytes)));
    }
    const auto present = [&](std::string_view name) { return d.fonts.contains(name); };
    std::vector<std::string> proportional{std::string(builtin)};
    std::vector<std::string> monospace{std::string(builtin)};
    if (present("fa-solid"))
        d.families["fa"] = {"fa-solid"};
    // Japanese, Korean and Chinese after everything else; the service bakes
    // only the characters the interface meets.
    if (present(cjk_fallback))
        proportional.emplace_back(cjk_fallback);
    // Put in front once the fallbacks are in place: with every file there the list is inter,
    // builtin, noto-sans-cjk, and inter-bold later becomes inter-bold, inter, builtin,
    // noto-sans-cjk.
    if (present("inter"))
        proportional = with_front("inter", proportional);
    if (present("mono"))
        monospace = with_front("mono", monospace);
    // Without its own face a named family equals its base list, so its name still resolves.
    const auto family_of = [&](const std::string& front, const std::vector<std::string>& base) {
        return present(front) ? with_front(front, base) : base;
    };
    d.families["inter-medium"] = family_of("inter-medium", proportional);
    d.families["inter-semibold"] = family_of("inter-semibold", proportional);
    d.families["inter-bold"] = family_of("inter-bold", proportional);
    d.families["heading"] = family_of("inter-semibold", proportional);
    d.families["mono-semibold"] = family_of("mono-semibold", monospace);
    // Moved last, since the named families above copy from these lists.
    d.families["proportional"] = std::move(proportional);
    d.families["monospace"] = std::move(monospace);
    return d;
}

FontLoader installed_fonts() {
    return [](std::string_view name) -> std::optional<std::vector<unsigned char>> {
        for (const FontFile& file : FONT_FILES) {
            if (file.name != name)
                continue;
            std::filesystem::path path(file.path);
            if (path.is_relative()) {
                const auto folder = platform::program_dir();
                if (!folder)
                    return std::nullopt;
                path = *folder / path;
            }
            return read_font_file(path);
        }
        return std::nullopt;
    };
}

std::optional<std::vector<unsigned char>> read_font_file(const std::filesystem::path& path) {
    // In one read: the CJK collection alone is some twenty megabytes.
    auto bytes = files::read_bytes(path, max_font_bytes);
    // An empty file counts as unreadable, so build_definitions leaves that font out.
    if (!bytes || bytes->empty())
        return std::nullopt;
    return bytes;
}

void install(ImGuiIO& io, FontDefinitions definitions) {
    FontService::of(io.Fonts).install(std::move(definitions));
}

} // namespace zevo::ui
