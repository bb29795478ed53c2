// Each table's row count beside the count it was planned with. Our keys
// follow our code, so a table may differ from its plan; it passes only
// while the catalogue's README gives its real count and the reason, and a
// count there that no longer matches the table fails.
#pragma once

#include "tools/zevo-i18n/checks.hpp"

#include <array>
#include <map>
#include <optional>

namespace zevo::i18n_tool {

// The planned rows of the five tables in reading order, and of them the
// rows with a "{}".
inline constexpr std::array<std::size_t, 5> planned_rows = {117, 199, 379, 183, 285};
inline constexpr std::size_t planned_placeholder_rows = 53;

// A row of the README's count table: "| Table | File | Rows | Planned | Why
// the count differs |", the file named in backticks.
struct ReadmeCount {
    std::size_t line = 0;
    std::size_t rows = 0;
    std::string reason;
};

// The count table's rows by file name; a row whose count is no number is
// left out.
std::map<std::string, ReadmeCount, std::less<>> readme_counts(std::string_view readme);

struct CountLine {
    std::string table;
    std::size_t rows = 0;
    std::optional<std::size_t> planned; // none past the fifth table
    std::optional<std::size_t> readme;
};

struct Counts {
    std::vector<CountLine> lines;
    std::size_t rows = 0;
    std::size_t placeholder_rows = 0; // rows whose key has a "{}"
    std::vector<Problem> problems;
};

// `readme_name` names the README in the problems.
Counts check_counts(std::span<const Table> tables, std::string_view readme, std::string_view readme_name);

// The lines the check prints: one a table, then the totals.
std::string count_report(const Counts& counts);

} // namespace zevo::i18n_tool
