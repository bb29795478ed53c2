/*
 * Loads all that a catalogue check needs, then runs the checks one after the other and gathers
 * their problems in one report. Everything is read before the first check, so a file that cannot
 * be read gives an error and not half a report. A problem found by a check is no failure: it is an
 * entry in the report, and the caller decides by whether that list is empty.
 */
#include "tools/zevo-i18n/run_check.hpp"

#include "zevo-core/config/text_file.hpp"

namespace zevo::i18n_tool {

Result<Lists> read_lists(const std::filesystem::path& folder) {
    Lists lists;
    // Pairs each member with its file name, so that one loop fills all four and stops at the first
    // that fails.
    const std::pair<List*, std::string_view> files[] = {{&lists.unused, unused_list_name},
                                                        {&lists.identical, identical_list_name},
                                                        {&lists.never, never_list_name},
                                                        {&lists.windows, windows_list_name}};
    for (const auto& [list, name] : files) {
        Result<List> read = read_list(folder / name);
        if (!read)
            return fail(read.error());
        *list = std::move(*read);
    }
    return lists;
}

Result<CheckReport> check_catalogue(const std::filesystem::path& folder, const Extracted& code) {
    Result<std::vector<Table>> tables = read_catalogue(folder);
    if (!tables)
        return fail(tables.error());
    Result<Lists> lists = read_lists(folder);
    if (!lists)
        return fail(lists.error());
    const std::filesystem::path readme_file = folder / "README.md";
    Result<std::string> readme = config::read_text_file(readme_file);
    if (!readme)
        return fail(readme_file.string() + ": " + readme.error());

    CheckReport report;
    const auto add = [&](std::vector<Problem> found) {
        report.problems.insert(report.problems.end(), found.begin(), found.end());
    };
    // The order of these calls is the order in which the problems are printed.
    add(check_lists(*lists));
    add(check_rows_used(*tables, code, *lists));
    add(check_unique_keys(*tables));
    add(check_never_keys(*tables, *lists));
    add(check_cells(*tables));
    add(check_placeholders(*tables));
    add(check_identical(*tables, *lists));
    add(check_windows_names(*tables, code, *lists));
    report.counts = check_counts(*tables, *readme, "README.md");
    // The count problems are copied into the common list too, since the command's exit code
    // depends on that list alone.
    add(report.counts.problems);
    return report;
}

} // namespace zevo::i18n_tool
