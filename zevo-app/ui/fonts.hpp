// The interface's fonts: which font files are registered under which names
// and the font families built from them, which the font service bakes.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ImGuiIO;

namespace zevo::ui {

using FontBytes = std::shared_ptr<const std::vector<unsigned char>>;

// The toolkit's own built-in font, in both base families.
inline constexpr std::string_view builtin = "builtin";
// The CJK face that ends the proportional families; the font service picks
// its Japanese, Korean or Chinese face by the interface language.
inline constexpr std::string_view cjk_fallback = "noto-sans-cjk";

struct FontDefinitions {
    std::map<std::string, FontBytes, std::less<>> fonts;
    // "proportional", "monospace" and the named families.
    std::map<std::string, std::vector<std::string>, std::less<>> families;
};

// Reads a font by its registered name; nothing when it is not installed.
using FontLoader = std::function<std::optional<std::vector<unsigned char>>(std::string_view name)>;

// The names in registration order, and the installed files they come from.
struct FontFile {
    std::string_view name;
    std::string_view path; // relative paths are taken from the program's folder
};
extern const std::vector<FontFile> FONT_FILES;

// The families from whatever the loader finds; a missing font is left out
// with a log line.
FontDefinitions build_definitions(const FontLoader& load);

// Reads FONT_FILES from disk.
FontLoader installed_fonts();

// The whole file in one read; nothing when it cannot be read or is empty.
std::optional<std::vector<unsigned char>> read_font_file(const std::filesystem::path& path);

// Hands the definitions to the font service of the context's atlas, which
// bakes them (the proportional family at 14, the body text, becomes the
// default font).
void install(ImGuiIO& io, FontDefinitions definitions);

} // namespace zevo::ui
