// Finding the file of an installed font from its family name, through the
// table of installed fonts (display name such as "DejaVu Sans Bold
// (TrueType)" to file).
#pragma once

#include "zevo-core/overlay/font.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zevo {

// A face offered by a picker: a name and two further name parts (either may
// be empty), plus picker data the label does not use.
struct FontFace {
    std::string name;
    std::string region;
    std::string country;
    double latitude = 0.0;
    double longitude = 0.0;

    // The name, then each non-empty further part, joined with ", ".
    std::string label() const;
};

namespace fontmatch {

// (display name, file name or absolute path) pairs; a later pair with the
// same name replaces an earlier one.
using FontTable = std::vector<std::pair<std::string, std::string>>;

// The folder that relative font file names are found in.
std::string fonts_root();

// An absolute path as it is; anything else inside fonts_root().
std::string font_path(std::string_view data);

// Exact "<family> (truetype)" entry, else an entry whose name begins with the
// family (case-insensitive, surrounding white space ignored).
std::optional<std::string> find_font_file(std::string_view family);
std::optional<std::string> find_font_file(std::string_view family, const FontTable& table);

overlay::FontHandle load_font_by_name(std::string_view family);

} // namespace fontmatch
} // namespace zevo
