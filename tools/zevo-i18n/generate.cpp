/*
 * Writes the tables out as the text of a C++ file that compiles to constant data. Each table
 * becomes an array named by its position, table_0, table_1 and so on, and a last array lists them
 * in that order. Every cell goes through cpp_literal, so the compiled string has the same bytes as
 * the parsed cell. The first row with a wrong cell count ends the run with an error, and no
 * partial text is returned.
 */
#include "tools/zevo-i18n/generate.hpp"

namespace zevo::i18n_tool {

std::string cpp_literal(std::string_view bytes) {
    std::string out = "\"";
    char last = '\0';
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\' || (c == '?' && last == '?')) {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            // All three digits are written because an octal escape ends after three: byte 0x1f
            // followed by "7" gives \0377, which still reads as two characters.
            out += '\\';
            out += static_cast<char>('0' + (byte >> 6));
            out += static_cast<char>('0' + ((byte >> 3) & 7));
            out += static_cast<char>('0' + (byte & 7));
        } else {
            out += c;
        }
        last = c;
    }
    out += '"';
    return out;
}

Result<std::string> catalogue_source(std::span<const Table> tables) {
    std::string out = "// Made by zevo-i18n-tables from zevo-app/shell/catalogue/*.tsv when building;\n"
                      "// change those files, not this one.\n"
                      "#include \"zevo-app/shell/i18n_catalogue.hpp\"\n\n"
                      "namespace zevo::i18n {\n"
                      "namespace {\n\n"
                      "using namespace std::string_view_literals;\n\n";
    for (std::size_t t = 0; t < tables.size(); ++t) {
        const Table& table = tables[t];
        out += "// " + table.name + "\n";
        out += "constexpr std::array<CatalogueRow, " + std::to_string(table.rows.size()) + "> table_" +
               std::to_string(t) + "{{\n";
        for (const TableRow& row : table.rows) {
            // The emitted array type has a fixed row width, so the count is checked here, where
            // table and line can still be named.
            if (row.cells.size() != column_count)
                return fail(table.name + ":" + std::to_string(row.line) + ": " +
                            std::to_string(row.cells.size()) + " cells where a row has 16");
            out += "    {{";
            for (std::size_t c = 0; c < row.cells.size(); ++c) {
                if (c > 0)
                    out += ", ";
                out += cpp_literal(row.cells[c]);
                // The suffix takes the length from the literal itself, so a zero byte inside a
                // cell does not cut it short.
                out += "sv";
            }
            out += "}},\n";
        }
        out += "}};\n\n";
    }
    out += "constexpr std::span<const CatalogueRow> tables[] = {";
    for (std::size_t t = 0; t < tables.size(); ++t)
        out += (t > 0 ? ", table_" : "table_") + std::to_string(t);
    out += "};\n\n"
           "} // namespace\n\n"
           "std::span<const std::span<const CatalogueRow>> catalogue_tables() {\n"
           "    return tables;\n"
           "}\n\n"
           "} // namespace zevo::i18n\n";
    return out;
}

} // namespace zevo::i18n_tool
