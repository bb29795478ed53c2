/*
 * Reads and writes the catalogue's text files: the tables, and the lists kept beside them. Reading
 * goes from the folder to its sorted table files, then to lines, cells and unescaped text, and the
 * first error ends it with the file and mostly the line in front. Writing goes the other way
 * through row_line and escape_cell, so that an appended key reads back as the same text. Line
 * numbers count every line, skipped ones too, so that messages match what an editor shows.
 */
#include "tools/zevo-i18n/table_file.hpp"

#include "zevo-core/config/text_file.hpp"
#include "zevo-core/utf8.hpp"

#include <algorithm>

namespace zevo::i18n_tool {

namespace {

// Gives one part more than there are separators, empty ones included: "a", tab, tab, "b" gives
// "a", "" and "b". Even an empty line gives one part, so a parsed row has at least its key cell.
std::vector<std::string_view> split(std::string_view line, char separator) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = line.find(separator, start);
        out.push_back(line.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos)
            return out;
        start = at + 1;
    }
}

// The lines of a text with their numbers; a "\r" before a line break goes
// with it (a file saved by a spreadsheet on another system).
template <typename Each> void for_each_line(std::string_view text, Each each) {
    std::size_t number = 0;
    // A line break at the end of the text starts no further line: "a\n" gives one line, "a\n\nb"
    // gives three with an empty second. An empty text gives none.
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        each(++number, line);
        start = end + 1;
    }
}

std::string where(std::string_view name, std::size_t line) {
    return std::string(name) + ":" + std::to_string(line) + ": ";
}

} // namespace

std::string escape_cell(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // The backslash has to be escaped as well, or a text with a real backslash followed by "n"
    // would come back as a line break.
    for (const char c : text)
        if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\\')
            out += "\\\\";
        else
            out += c;
    return out;
}

Result<std::string> unescape_cell(std::string_view cell) {
    std::string out;
    out.reserve(cell.size());
    for (std::size_t i = 0; i < cell.size(); ++i) {
        if (cell[i] != '\\') {
            out += cell[i];
            continue;
        }
        // A backslash at the very end gets '\0' as its next character, which matches no escape and
        // so fails like an unknown one.
        const char next = i + 1 < cell.size() ? cell[i + 1] : '\0';
        if (next == 't')
            out += '\t';
        else if (next == 'n')
            out += '\n';
        else if (next == '\\')
            out += '\\';
        else
            return fail("a backslash that starts no \\t, \\n or \\\\");
        // Steps over the escape's second character, so that in "\\\\n" the second backslash is not
        // taken for the start of a new escape.
        ++i;
    }
    return out;
}

std::string header_line() {
    std::string out;
    for (const std::string_view code : i18n::LANGUAGE_CODES) {
        if (!out.empty())
            out += '\t';
        out += code;
    }
    return out;
}

std::string row_line(const std::vector<std::string>& cells) {
    std::string out;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0)
            out += '\t';
        out += escape_cell(cells[i]);
    }
    return out;
}

// Only the first error is reported. The line walk cannot be stopped from inside, so once error is
// set the remaining lines are passed over.
Result<Table> parse_table(std::string_view name, std::string_view text) {
    Table table{.name = std::string(name), .rows = {}};
    std::string error;
    bool header_seen = false;
    for_each_line(text, [&](std::size_t number, std::string_view line) {
        if (!error.empty())
            return;
        if (!header_seen) {
            // The comparison is exact, so changing the order or number of the language codes makes
            // every table fail here until its header is changed too. The cells carry no language
            // of their own and depend on this order. A blank first line counts as a wrong header.
            if (line != header_line())
                error = where(name, number) +
                        "the first line must name the 16 language codes: " + escape_cell(header_line());
            header_seen = true;
            return;
        }
        if (line.empty())
            return;
        if (!utf8::is_valid(line)) {
            error = where(name, number) + "the line is not UTF-8";
            return;
        }
        TableRow row{.line = number, .cells = {}};
        // Splitting comes before unescaping: a tab written as \t inside a cell then becomes text
        // and cannot be taken for a separator.
        for (const std::string_view cell : split(line, '\t')) {
            Result<std::string> unescaped = unescape_cell(cell);
            if (!unescaped) {
                error = where(name, number) + unescaped.error();
                return;
            }
            row.cells.push_back(std::move(*unescaped));
        }
        table.rows.push_back(std::move(row));
    });
    // Any line at all sets header_seen, so this is reached only by a text of no bytes, for which
    // the callback never ran.
    if (error.empty() && !header_seen)
        error = where(name, 1) + "the file is empty; its first line must name the 16 language codes";
    if (!error.empty())
        return fail(error);
    return table;
}

Result<Table> read_table(const std::filesystem::path& file) {
    Result<std::string> text = config::read_text_file(file);
    if (!text)
        return fail(file.string() + ": " + text.error());
    return parse_table(file.filename().string(), *text);
}

Result<std::vector<std::filesystem::path>> table_files(const std::filesystem::path& folder) {
    std::error_code ec;
    std::vector<std::filesystem::path> out;
    // An error when opening or advancing ends the loop and stays in ec, so the check after the
    // loop catches both and a partly read folder is not taken for a whole one.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (it->is_regular_file() && name.size() > 4 && name.ends_with(".tsv") && name[0] >= '0' &&
            name[0] <= '9')
            out.push_back(it->path());
    }
    if (ec)
        return fail(folder.string() + ": " + ec.message());
    // A folder is iterated in no set order, and the positions matter: table_for's index picks from
    // this list. Names compare as text, so "10-x.tsv" would come before "2-x.tsv".
    std::sort(out.begin(), out.end(),
              [](const auto& a, const auto& b) { return a.filename().string() < b.filename().string(); });
    // Callers may count on at least one file: the add command takes size() - 1 as the highest
    // index.
    if (out.empty())
        return fail(folder.string() + ": no table files (N-name.tsv)");
    return out;
}

Result<std::vector<Table>> read_catalogue(const std::filesystem::path& folder) {
    Result<std::vector<std::filesystem::path>> files = table_files(folder);
    if (!files)
        return fail(files.error());
    std::vector<Table> tables;
    for (const std::filesystem::path& file : *files) {
        Result<Table> table = read_table(file);
        if (!table)
            return fail(table.error());
        tables.push_back(std::move(*table));
    }
    return tables;
}

Result<void> append_rows(const std::filesystem::path& file, const std::vector<std::string>& keys) {
    Result<std::string> text = config::read_text_file(file);
    if (!text)
        return fail(file.string() + ": " + text.error());
    std::string out = std::move(*text);
    // Without this, a last line that lacks its line break would run together with the first new
    // row.
    if (!out.empty() && out.back() != '\n')
        out += '\n';
    for (const std::string& key : keys) {
        // The full width is written, so the new line is the key and 15 tabs and parses as 16
        // cells, not as a short row.
        std::vector<std::string> cells(column_count);
        cells[0] = key;
        out += row_line(cells);
        out += '\n';
    }
    if (Result<void> written = config::write_text_file(file, out); !written)
        return fail(file.string() + ": " + written.error());
    return {};
}

Result<List> read_list(const std::filesystem::path& file) {
    List list{.name = file.filename().string(), .entries = {}};
    // Only a missing file counts as empty; one that exists but cannot be read is an error.
    if (!std::filesystem::exists(file))
        return list;
    Result<std::string> text = config::read_text_file(file);
    if (!text)
        return fail(file.string() + ": " + text.error());
    std::string error;
    for_each_line(*text, [&](std::size_t number, std::string_view line) {
        if (!error.empty() || line.empty() || line.front() == '#')
            return;
        const std::size_t tab = line.find('\t');
        Result<std::string> entry = unescape_cell(line.substr(0, tab));
        if (!entry) {
            error = where(list.name, number) + entry.error();
            return;
        }
        // Without a tab the reason is empty, and the entry is still kept for the list check to
        // report. The test for npos is needed: tab + 1 would wrap to 0 and make the whole line the
        // reason. The reason is kept as written, with no unescaping.
        std::string reason =
            tab == std::string_view::npos ? std::string() : std::string(line.substr(tab + 1));
        list.entries.push_back({.line = number, .text = std::move(*entry), .reason = std::move(reason)});
    });
    if (!error.empty())
        return fail(error);
    return list;
}

} // namespace zevo::i18n_tool
