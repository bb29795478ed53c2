/*
 * Finds the keys that the code uses and no table has, and picks a table for each from the path of
 * the file that uses it. new_rows first gathers what needs no row, then walks the uses in source
 * order and asks table_for about each remaining one.
 */
#include "tools/zevo-i18n/new_rows.hpp"

#include <map>
#include <set>

namespace zevo::i18n_tool {

std::size_t table_for(std::string_view file) {
    static const std::map<std::string_view, std::size_t, std::less<>> folders = {
        {"ui", 1},      {"ui2", 1},    {"ui5", 1},  {"canvas", 2},
        {"palette", 2}, {"scenes", 3}, {"live", 3}, {"settings", 4},
    };
    std::string path(file);
    for (char& c : path)
        if (c == '\\')
            c = '/';
    const std::string_view marker = "zevo-app/";
    // The last marker counts, so folders above the checkout do not matter:
    // "/abs/zevo-app/ui5/tips.cpp" leaves "ui5/tips.cpp", and "ui5" gives 1. A path without the
    // marker gives 0, like an unlisted folder.
    const std::size_t at = path.rfind(marker);
    if (at == std::string::npos)
        return 0;
    const std::string_view rest = std::string_view(path).substr(at + marker.size());
    const auto found = folders.find(rest.substr(0, rest.find('/')));
    return found == folders.end() ? 0 : found->second;
}

std::vector<NewRow> new_rows(std::span<const Table> tables, const Extracted& code, const Lists& lists) {
    std::set<std::string, std::less<>> known;
    for (const Table& t : tables)
        for (const TableRow& r : t.rows)
            if (!r.cells.empty())
                known.insert(r.key());
    // Never-keys count as known, so they get no row.
    for (const ListEntry& e : lists.never.entries)
        known.insert(e.text);
    std::vector<NewRow> out;
    std::map<std::string, std::size_t, std::less<>> index;
    for (const KeyUse& use : code.keys) {
        if (use.text.empty() || known.contains(use.text))
            continue;
        const std::size_t table = table_for(use.file);
        // The map holds the key's position in out, so a later use can lower the table while file
        // and line stay those of the first use.
        const auto [it, fresh] = index.emplace(use.text, out.size());
        if (fresh)
            out.push_back({use.text, table, use.file, use.line});
        else if (table < out[it->second].table)
            out[it->second].table = table;
    }
    return out;
}

} // namespace zevo::i18n_tool
