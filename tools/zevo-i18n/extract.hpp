// The catalogue's keys as the code writes them: the literal argument of
// i18n::tr(…) and of the first argument of i18n::tr_fill(…), and every text
// marked i18n::key("…"), with its escapes decoded and adjacent literals
// joined. A conditional whose every branch is such a literal gives each of
// them ("tr(on ? "On" : "Off")"). A file that says `using i18n::key;` (or
// tr, tr_fill, or the whole namespace) may call them unqualified. A call
// whose argument is anything else is listed, since the text it translates
// has to be marked where it is written. Apart from the keys, every string
// literal (adjacent ones joined) that names Windows is kept, whatever it is
// for, so that the check can hold it against the allowed occurrences.
#pragma once

#include "zevo-base/result.hpp"

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zevo::i18n_tool {

struct KeyUse {
    std::string file;
    std::size_t line = 0;
    std::string text;
};

struct NonLiteralCall {
    std::string file;
    std::size_t line = 0;
    std::string call; // "i18n::tr(label)", the argument as written, spaces folded
};

struct Extracted {
    std::vector<KeyUse> keys; // every use, in source order
    std::vector<NonLiteralCall> non_literal;
    std::vector<KeyUse> windows_texts; // every literal that names Windows, in source order
};

// The name the check looks for, spelt out letter by letter so that the
// check's own code and messages do not count as naming it.
inline constexpr char windows_word[] = {'W', 'i', 'n', 'd', 'o', 'w', 's', '\0'};

// Where `text` names Windows as a word ("Windows build:", "in Windows'"; not
// "windows" or "Windowsill"), from `from` on; npos when it does not.
std::size_t windows_name_at(std::string_view text, std::size_t from = 0);

// From one source text; `file` is only named in the results.
Extracted extract_source(std::string_view file, std::string_view source);

// The C++ files of the arguments: a file as it is, a folder with every
// source below it in name order, leaving out the folders named "tests" or
// "testing" (tests, galleries and their fixtures) and hidden ones. Fails on
// an argument that names nothing.
Result<std::vector<std::filesystem::path>> source_files(std::span<const std::string> arguments);

// Every file of source_files(arguments), one after the other.
Result<Extracted> extract_files(std::span<const std::string> arguments);

} // namespace zevo::i18n_tool
