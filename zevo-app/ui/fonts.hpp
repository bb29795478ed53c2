// The interface's fonts: which font files are registered under which names,
// the font families built from them, and the toolkit fonts of the text
// styles.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ImFont;
struct ImGuiIO;

namespace zevo::ui {

using FontBytes = std::shared_ptr<const std::vector<unsigned char>>;

// The toolkit's own built-in font, in both base families.
inline constexpr std::string_view builtin = "builtin";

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

// Bakes one toolkit font per text style and icon size into the atlas (the
// first, the body text, becomes the default font). The definitions stay
// alive for the program's life.
void install(ImGuiIO& io, FontDefinitions definitions);

// The baked font of a family at a size, or null.
ImFont* get(std::string_view family, float size);

} // namespace zevo::ui
