// The translation tables as files: one UTF-8 text file a table, a first line
// naming the 16 language codes, then one row a line with the 16 cells
// separated by tabs. A cell writes a tab as \t, a line break as \n and a
// backslash as \\; every other character stands for itself.
#pragma once

#include "zevo-app/shell/i18n.hpp"
#include "zevo-base/result.hpp"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zevo::i18n_tool {

inline constexpr std::size_t column_count = i18n::language_count;

struct TableRow {
    std::size_t line = 0;           // 1-based line in its file
    std::vector<std::string> cells; // as read: fewer or more than 16 when the line is malformed
    const std::string& key() const { return cells.front(); }
};

struct Table {
    std::string name; // the file's name, "1-shell-and-general.tsv"
    std::vector<TableRow> rows;
};

// The cell as its file writes it, and back. Unescaping fails on a backslash
// that starts none of the three escapes.
std::string escape_cell(std::string_view text);
Result<std::string> unescape_cell(std::string_view cell);

// The header line: the codes in the order of i18n::LANGUAGE_CODES.
std::string header_line();

// One row's line, without its line break.
std::string row_line(const std::vector<std::string>& cells);

// A table from its file's text; fails with "NAME:LINE: reason" on a missing
// or wrong header, a bad escape or text that is not UTF-8. A row's cell count
// is kept as read (the checks and the converter judge it); blank lines are
// skipped.
Result<Table> parse_table(std::string_view name, std::string_view text);
Result<Table> read_table(const std::filesystem::path& file);

// The table files of a catalogue folder: the ".tsv" files whose name starts
// with a digit ("1-shell-and-general.tsv"), in the order of their names,
// which is the reading order. The folder's lists have no digit in front.
Result<std::vector<std::filesystem::path>> table_files(const std::filesystem::path& folder);

// Each table of a catalogue folder, in order.
Result<std::vector<Table>> read_catalogue(const std::filesystem::path& folder);

// Appends rows to a table file, each a key with its 15 cells left empty.
Result<void> append_rows(const std::filesystem::path& file, const std::vector<std::string>& keys);

// A list of the catalogue folder: one text a line with the reason it is
// listed after a tab; "#" lines and blank lines are skipped.
struct ListEntry {
    std::size_t line = 0;
    std::string text;
    std::string reason;
};
struct List {
    std::string name;
    std::vector<ListEntry> entries;
};
// A missing file is an empty list.
Result<List> read_list(const std::filesystem::path& file);

} // namespace zevo::i18n_tool
