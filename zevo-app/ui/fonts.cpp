#include "zevo-app/ui/fonts.hpp"

#include "zevo-core/log.hpp"
#include "zevo-platform/paths.hpp"

#include <imgui.h>

#include <fstream>
#include <iterator>
#include <utility>

namespace zevo::ui {

const std::vector<FontFile> FONT_FILES = {
    {"inter", "/usr/share/fonts/opentype/inter/Inter-Regular.otf"},
    {"inter-medium", "/usr/share/fonts/opentype/inter/Inter-Medium.otf"},
    {"inter-semibold", "/usr/share/fonts/opentype/inter/Inter-SemiBold.otf"},
    {"inter-bold", "/usr/share/fonts/opentype/inter/Inter-Bold.otf"},
    {"mono", "/usr/share/fonts/truetype/jetbrains-mono/JetBrainsMono-Medium.ttf"},
    {"mono-semibold", "/usr/share/fonts/truetype/jetbrains-mono/JetBrainsMono-Regular.ttf"},
    {"fa-solid", "fonts/fa-solid-900.ttf"},
};

namespace {

std::vector<std::string> with_front(std::string front, std::vector<std::string> rest) {
    rest.insert(rest.begin(), std::move(front));
    return rest;
}

struct Baked {
    std::string family;
    float size;
    ImFont* font;
};

std::vector<Baked>& baked() {
    static std::vector<Baked> fonts;
    return fonts;
}

FontDefinitions& kept() {
    static FontDefinitions definitions;
    return definitions;
}

// Latin with its extensions, Cyrillic, punctuation, arrows and symbols.
constexpr ImWchar text_ranges[] = {0x0020, 0x024F, 0x0400, 0x04FF, 0x2000, 0x206F, 0x20A0, 0x20CF, 0x2100,
                                   0x21FF, 0x2200, 0x22FF, 0x2500, 0x25FF, 0x2600, 0x26FF, 0};
constexpr ImWchar icon_ranges[] = {0xE000, 0xF8FF, 0};

} // namespace

FontDefinitions build_definitions(const FontLoader& load) {
    FontDefinitions d;
    for (const FontFile& file : FONT_FILES) {
        auto bytes = load(file.name);
        if (!bytes) {
            log::write("ui", "font " + std::string(file.name) + " is not installed; it is left out");
            continue;
        }
        d.fonts.emplace(std::string(file.name),
                        std::make_shared<const std::vector<unsigned char>>(std::move(*bytes)));
    }
    const auto present = [&](std::string_view name) { return d.fonts.contains(name); };
    std::vector<std::string> proportional{std::string(builtin)};
    std::vector<std::string> monospace{std::string(builtin)};
    if (present("fa-solid"))
        d.families["fa"] = {"fa-solid"};
    // The desktop's fallback faces for other scripts are not registered
    // here: the toolkit bakes every glyph ahead, and whole CJK sets at
    // every size would not fit its atlas.
    if (present("inter"))
        proportional = with_front("inter", proportional);
    if (present("mono"))
        monospace = with_front("mono", monospace);
    const auto family_of = [&](const std::string& front, const std::vector<std::string>& base) {
        return present(front) ? with_front(front, base) : base;
    };
    d.families["inter-medium"] = family_of("inter-medium", proportional);
    d.families["inter-semibold"] = family_of("inter-semibold", proportional);
    d.families["inter-bold"] = family_of("inter-bold", proportional);
    d.families["heading"] = family_of("inter-semibold", proportional);
    d.families["mono-semibold"] = family_of("mono-semibold", monospace);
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
            std::ifstream in(path, std::ios::binary);
            if (!in)
                return std::nullopt;
            std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                             std::istreambuf_iterator<char>());
            if (bytes.empty())
                return std::nullopt;
            return bytes;
        }
        return std::nullopt;
    };
}

void install(ImGuiIO& io, FontDefinitions definitions) {
    kept() = std::move(definitions);
    baked().clear();
    io.Fonts->Clear();
    const FontDefinitions& d = kept();
    // Body text first: the toolkit's default font.
    const std::pair<std::string_view, float> wanted[] = {
        {"proportional", 14},
        {"proportional", 13},
        {"monospace", 13},
        {"inter-medium", 14},
        {"inter-medium", 13},
        {"inter-semibold", 18},
        {"inter-semibold", 22},
        {"inter-semibold", 13},
        {"inter-bold", 28},
        {"inter-bold", 13},
        {"heading", 18},
        {"mono-semibold", 13},
        {"fa", 20},
        {"fa", 12},
    };
    for (const auto& [family_name, size] : wanted) {
        const auto family = d.families.find(family_name);
        if (family == d.families.end())
            continue;
        ImFont* font = nullptr;
        bool merge = false;
        for (const std::string& member : family->second) {
            ImFontConfig config;
            config.MergeMode = merge;
            config.SizePixels = size;
            config.FontDataOwnedByAtlas = false;
            if (member == builtin) {
                ImFont* added = io.Fonts->AddFontDefault(&config);
                font = font ? font : added;
            } else if (const auto bytes = d.fonts.find(member); bytes != d.fonts.end()) {
                const ImWchar* ranges = family_name == "fa" ? icon_ranges : text_ranges;
                ImFont* added = io.Fonts->AddFontFromMemoryTTF(
                    const_cast<unsigned char*>(bytes->second->data()),
                    static_cast<int>(bytes->second->size()), size, &config, ranges);
                font = font ? font : added;
            } else {
                continue;
            }
            merge = true;
        }
        if (font != nullptr)
            baked().push_back({std::string(family_name), size, font});
    }
    io.Fonts->Build();
}

ImFont* get(std::string_view family, float size) {
    for (const Baked& b : baked())
        if (b.family == family && b.size == size)
            return b.font;
    return nullptr;
}

} // namespace zevo::ui
