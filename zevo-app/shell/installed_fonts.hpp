// The installed fonts the font pickers offer: (name in lower case, file
// path) pairs sorted by name, only TrueType and OpenType files that exist.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace zevo::installed_fonts {

using FontList = std::vector<std::pair<std::string, std::string>>;

// From a table of (display name such as "Arial Bold (TrueType)", file)
// entries, system fonts first and the user's after them: the user's font
// wins over a system font of the same name. Relative files are found in
// `fonts_folder`.
FontList from_table(const std::vector<std::pair<std::string, std::string>>& table,
                    const std::filesystem::path& fonts_folder);

// Every .ttf and .otf file below the folder, named by its file stem; empty
// when the folder cannot be read.
FontList from_folder(const std::filesystem::path& folder);

// The platform's font table, or the fonts folder when the table is empty.
FontList read();

} // namespace zevo::installed_fonts
