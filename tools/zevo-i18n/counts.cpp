/*
 * Compares each table's size with its planned size and with the count the README states.
 * readme_counts reads the README's markdown table into a map by file name, check_counts looks each
 * table up there and turns a stale count or an unexplained difference into a problem, and
 * count_report prints the figures. Plans are matched by position, so the tables must arrive in the
 * order of planned_rows, while README rows are matched by name.
 */
#include "tools/zevo-i18n/counts.hpp"

#include <algorithm>
#include <charconv>

namespace zevo::i18n_tool {

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The cells of a "| a | b |" line.
std::vector<std::string_view> cells(std::string_view line) {
    // The cells are views into `line`'s text. A line without a leading bar gives no cells, one
    // with a bar gives at least one, and readme_counts relies on this to see where a table ends.
    std::vector<std::string_view> out;
    line = trim(line);
    if (!line.starts_with('|'))
        return out;
    // The outer bars go first, as they would add empty cells: "| a | b |" becomes " a | b ", which
    // splits into "a" and "b".
    line.remove_prefix(1);
    if (line.ends_with('|'))
        line.remove_suffix(1);
    for (std::size_t start = 0;;) {
        const std::size_t bar = line.find('|', start);
        out.push_back(
            trim(line.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start)));
        if (bar == std::string_view::npos)
            return out;
        start = bar + 1;
    }
}

// Commas are dropped, so "1,163" gives 1163. The whole text must be a number that fits: "", "12
// rows" and "---" give none.
std::optional<std::size_t> number(std::string_view s) {
    std::string digits;
    for (const char c : s)
        if (c != ',')
            digits += c;
    std::size_t value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty())
        return std::nullopt;
    return value;
}

std::string unticked(std::string_view s) {
    while (s.starts_with('`'))
        s.remove_prefix(1);
    while (s.ends_with('`'))
        s.remove_suffix(1);
    return std::string(s);
}

} // namespace

std::map<std::string, ReadmeCount, std::less<>> readme_counts(std::string_view readme) {
    std::map<std::string, ReadmeCount, std::less<>> out;
    std::optional<std::size_t> file_column, rows_column, why_column;
    std::size_t number_of_line = 0;
    for (std::size_t start = 0; start <= readme.size();) {
        std::size_t end = readme.find('\n', start);
        // A last line without a newline ends with the text; `start` then becomes size + 1, which
        // ends the loop.
        if (end == std::string_view::npos)
            end = readme.size();
        const std::string_view line = readme.substr(start, end - start);
        start = end + 1;
        ++number_of_line;
        const std::vector<std::string_view> row = cells(line);
        if (row.empty()) {
            file_column.reset(); // the table ended
            continue;
        }
        // The first table line after other text is tried as the header. If it lacks one of the
        // three columns, the next line is tried instead.
        if (!file_column) {
            const auto column = [&](std::string_view name) -> std::optional<std::size_t> {
                for (std::size_t i = 0; i < row.size(); ++i)
                    if (row[i].starts_with(name))
                        return i;
                return std::nullopt;
            };
            file_column = column("File");
            rows_column = column("Rows");
            why_column = column("Why");
            if (!rows_column || !why_column)
                file_column.reset();
            continue;
        }
        if (row.size() <= std::max({*file_column, *rows_column, *why_column}))
            continue;
        // The "|---|" line under the header drops out here, since its cell is no number.
        const auto rows = number(row[*rows_column]);
        if (!rows)
            continue;
        out[unticked(row[*file_column])] = {number_of_line, *rows, std::string(row[*why_column])};
    }
    return out;
}

Counts check_counts(std::span<const Table> tables, std::string_view readme, std::string_view readme_name) {
    Counts out;
    const auto given = readme_counts(readme);
    for (std::size_t t = 0; t < tables.size(); ++t) {
        const Table& table = tables[t];
        CountLine line{.table = table.name, .rows = table.rows.size(), .planned = {}, .readme = {}};
        if (t < planned_rows.size())
            line.planned = planned_rows[t];
        const auto found = given.find(table.name);
        if (found != given.end())
            line.readme = found->second.rows;
        const std::string where = found != given.end()
                                      ? std::string(readme_name) + ":" + std::to_string(found->second.line)
                                      : std::string(readme_name);
        // With 117 planned and 120 rows found, a README count of 119 is a problem whatever the
        // plan, a count of 120 passes only with a reason, and no count at all asks for one. A
        // table at its planned size needs no README row.
        if (line.readme && *line.readme != line.rows)
            out.problems.push_back({where, "gives " + std::to_string(*line.readme) + " rows for " +
                                               table.name + ", which has " + std::to_string(line.rows) +
                                               ": update the count"});
        else if (line.planned && *line.planned != line.rows) {
            if (!line.readme)
                out.problems.push_back(
                    {where, table.name + " has " + std::to_string(line.rows) + " rows where " +
                                std::to_string(*line.planned) +
                                " are planned: give its count and the reason in the count table"});
            else if (trim(found->second.reason).empty())
                out.problems.push_back({where, "says not why " + table.name + " has " +
                                                   std::to_string(line.rows) + " rows where " +
                                                   std::to_string(*line.planned) + " are planned"});
        }
        out.rows += line.rows;
        for (const TableRow& r : table.rows)
            if (!r.cells.empty() && positional_placeholders(r.key()) > 0)
                ++out.placeholder_rows;
        out.lines.push_back(std::move(line));
    }
    return out;
}

std::string count_report(const Counts& counts) {
    std::string out;
    std::size_t planned_total = 0;
    for (const CountLine& l : counts.lines) {
        std::string rows = std::to_string(l.rows);
        // Pads to five places, so "117" gets two spaces. The size test keeps 5 - size from
        // wrapping round on longer numbers.
        out += std::string(rows.size() < 5 ? 5 - rows.size() : 0, ' ') + rows + " rows  " + l.table;
        if (l.planned) {
            out += "  (planned " + std::to_string(*l.planned) + ")";
            planned_total += *l.planned;
        }
        if (l.readme)
            out += "  README: " + std::to_string(*l.readme);
        out += "\n";
    }
    out += std::to_string(counts.rows) + " rows in all (planned " + std::to_string(planned_total) + "), " +
           std::to_string(counts.placeholder_rows) + " with \"{}\" (planned " +
           std::to_string(planned_placeholder_rows) + ")\n";
    return out;
}

} // namespace zevo::i18n_tool
