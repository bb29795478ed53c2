// What keeps the catalogue whole while the code changes: every text the code
// translates has a row and every row is used, keys are unique, no text that
// is shown untranslated is a key, every row has its 16 cells filled, every
// cell keeps its key's placeholders and edge spaces, and a row that reads
// the same in every language is one of the listed few. Each check returns
// its problems; none means it passed. No shown text names Windows, the
// system this program stands in for, outside the listed occurrences.
#pragma once

#include "tools/zevo-i18n/extract.hpp"
#include "tools/zevo-i18n/table_file.hpp"

#include <span>
#include <string>
#include <vector>

namespace zevo::i18n_tool {

struct Problem {
    std::string where; // "FILE:LINE"
    std::string message;
};

// The catalogue folder's four lists, each text with its reason.
struct Lists {
    List unused;    // rows kept though no code shows them
    List identical; // rows that read the same in every language
    List never;     // texts shown untranslated, which must not be keys
    List windows;   // the occurrences of "Windows" that may stay, each a piece of text around it
};

inline constexpr std::string_view unused_list_name = "unused-rows.tsv";
inline constexpr std::string_view identical_list_name = "same-in-every-language.tsv";
inline constexpr std::string_view never_list_name = "never-keys.tsv";
inline constexpr std::string_view windows_list_name = "windows-allowed.tsv";

// Every key the code uses is a row, and every row is used or listed as
// kept; a never-key in the code is named as such rather than as a missing
// row; list entries that name no row, or a used one, are stale.
std::vector<Problem> check_rows_used(std::span<const Table> tables, const Extracted& code,
                                     const Lists& lists);

// No key twice, in one table or across them.
std::vector<Problem> check_unique_keys(std::span<const Table> tables);

// No key is a never-key or a shortcut text ("Ctrl+Shift+P"); a shortcut
// row on the list of same-in-every-language rows is kept.
std::vector<Problem> check_never_keys(std::span<const Table> tables, const Lists& lists);

// Every row has 16 cells and none is empty.
std::vector<Problem> check_cells(std::span<const Table> tables);

// Every filled cell has its key's number of "{}", the same named
// placeholders ("{scene}") and the same leading and trailing white space.
std::vector<Problem> check_placeholders(std::span<const Table> tables);

// A row whose 15 translations all equal its key is listed.
std::vector<Problem> check_identical(std::span<const Table> tables, const Lists& lists);

// No cell of a row (the key or a translation) and no text of the code names
// Windows, except inside an entry of the allowed list (a field name a reader
// of a report relies on, a name the code only compares); an entry found
// nowhere is stale.
std::vector<Problem> check_windows_names(std::span<const Table> tables, const Extracted& code,
                                         const Lists& lists);

// Every list entry gives its reason.
std::vector<Problem> check_lists(const Lists& lists);

// True for a modifier chord such as "Ctrl+Shift+P" or "Alt+F4".
bool is_shortcut_text(std::string_view text);

// The number of "{}" in a text, and its named placeholders in order.
std::size_t positional_placeholders(std::string_view text);
std::vector<std::string> named_placeholders(std::string_view text);

} // namespace zevo::i18n_tool
