/*
 * Finds a font file by comparing the wanted family with the display names of the installed fonts,
 * then loads it. load_font_by_name gets the path from find_font_file, which takes the table from
 * the platform and compares lower-cased names. Text is handled as code points: decode reads them
 * from UTF-8 and encode writes them back, so that letters and white space beyond ASCII are covered
 * too.
 */
#include "zevo-core/overlay/fontmatch.hpp"

#include "zevo-platform/font_registry.hpp"

#include <cwctype>
#include <locale>
#include <map>

namespace zevo {

std::string FontFace::label() const {
    std::string out = name;
    for (const std::string* part : {&region, &country}) {
        if (!part->empty()) {
            out += ", ";
            out += *part;
        }
    }
    return out;
}

namespace fontmatch {

namespace {

// Malformed input does not stop the decoding: a bad lead byte, a cut-off sequence or a wrong
// continuation byte gives U+FFFD, and reading resumes one byte later. The bytes C3 41 give U+FFFD,
// then 'A'.
std::u32string decode(std::string_view s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        std::size_t len = b0 < 0x80 ? 1 : (b0 >> 5) == 6 ? 2 : (b0 >> 4) == 14 ? 3 : (b0 >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask strips the length marker from the lead byte. For C3 A9, len is 2 and the mask
        // 0x1F, so cp starts at 3 and becomes (3 << 6) | 0x29 = 0xE9.
        char32_t cp = len == 1 ? b0 : (b0 & (0x7F >> len));
        bool ok = true;
        for (std::size_t k = 1; k < len; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            ok = ok && (b & 0xC0) == 0x80;
            cp = (cp << 6) | (b & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

void encode(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Unicode lower-casing through the C.UTF-8 locale's tables (independent of
// the program's global locale); plain ASCII when that locale is missing.
std::string lower(std::string_view s) {
    // The facet belongs to the locale, which is static so that this pointer stays valid between
    // calls.
    static const std::ctype<wchar_t>* facet = []() -> const std::ctype<wchar_t>* {
        try {
            static const std::locale utf8("C.UTF-8");
            return &std::use_facet<std::ctype<wchar_t>>(utf8);
        } catch (const std::exception&) {
            return nullptr;
        }
    }();
    std::string out;
    out.reserve(s.size());
    for (char32_t cp : decode(s)) {
        if (facet != nullptr)
            cp = static_cast<char32_t>(facet->tolower(static_cast<wchar_t>(cp)));
        else if (cp >= 'A' && cp <= 'Z')
            cp += 'a' - 'A';
        encode(out, cp);
    }
    return out;
}

// A fixed list of Unicode white space, so the result does not depend on a locale.
bool is_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

std::string trim(std::string_view s) {
    std::u32string cps = decode(s);
    std::size_t b = 0;
    std::size_t e = cps.size();
    while (b < e && is_space(cps[b]))
        ++b;
    while (e > b && is_space(cps[e - 1]))
        --e;
    std::string out;
    for (std::size_t i = b; i < e; ++i)
        encode(out, cps[i]);
    return out;
}

} // namespace

std::string fonts_root() {
    return "/usr/share/fonts";
}

std::string font_path(std::string_view data) {
    if (!data.empty() && data.front() == '/')
        return std::string(data);
    return fonts_root() + "/" + std::string(data);
}

std::optional<std::string> find_font_file(std::string_view family, const FontTable& table) {
    const std::string wanted = lower(trim(family));
    if (wanted.empty())
        return std::nullopt;
    // The map also fixes the search order to names sorted by bytes, so the fallback does not
    // depend on the order of the table.
    std::map<std::string, std::string> entries;
    for (const auto& [name, data] : table)
        entries[name] = data;
    const std::string exact = wanted + " (truetype)";
    const std::string* fallback = nullptr;
    for (const auto& [name, data] : entries) {
        const std::string key = lower(name);
        if (key == exact)
            return font_path(data);
        // The first prefix match is kept while the search goes on, as an exact entry may still
        // follow. "dejavu sans" takes "DejaVu Sans Bold (TrueType)" only if no "DejaVu Sans
        // (TrueType)" turns up.
        if (fallback == nullptr && key.starts_with(wanted))
            fallback = &data;
    }
    if (fallback != nullptr)
        return font_path(*fallback);
    return std::nullopt;
}

std::optional<std::string> find_font_file(std::string_view family) {
    // A blank name is turned away before the installed fonts are fetched.
    if (trim(family).empty())
        return std::nullopt;
    return find_font_file(family, platform::installed_fonts());
}

overlay::FontHandle load_font_by_name(std::string_view family) {
    std::optional<std::string> path = find_font_file(family);
    if (!path)
        return nullptr;
    return overlay::load_font_file(*path);
}

} // namespace fontmatch
} // namespace zevo
