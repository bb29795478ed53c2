/*
 * Checks the catalogue's text files from single cell to generated source: escaping, parsing a
 * table, finding and extending tables in a folder, reading lists, and writing the C++ arrays.
 * Parsing and generating divide the work: parse_table accepts a row with too few cells, and
 * catalogue_source refuses it. Both name the table and line in their errors, which is why the
 * tests follow line numbers through blank lines. Tables are built from header_line, row_line and
 * column_count, so these fixtures keep to the format the tool itself writes.
 */
#include "tools/zevo-i18n/generate.hpp"
#include "tools/zevo-i18n/table_file.hpp"

#include "testing/files.hpp"

#include <fstream>

#include <gtest/gtest.h>

using namespace zevo::i18n_tool;

namespace {

const std::string header = header_line() + "\n";

// Gives a full-width row with the key in the first cell and fill in the others. row_line does the
// escaping, so a key may itself hold a tab, as "Tab\there" does below.
std::string row_of(std::string key, std::string fill = {}) {
    std::vector<std::string> cells(column_count, fill);
    cells[0] = std::move(key);
    return row_line(cells) + "\n";
}

} // namespace

// Tab and newline separate cells and rows, so they must never stand bare in a cell. The backslash
// is doubled for the same reason: a typed \n becomes \\n and does not come back as a line break.
TEST(TableFile, CellsRoundTripThroughTheirEscapes) {
    const struct {
        std::string text, cell;
    } cases[] = {
        {"plain", "plain"},
        {"tab\there", "tab\\there"},
        {"two\nlines", "two\\nlines"},
        {"back\\slash", "back\\\\slash"},
        {"\\n as typed", "\\\\n as typed"},
        {"Nom : « {} »", "Nom : « {} »"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(escape_cell(c.text), c.cell) << c.text;
        const auto back = unescape_cell(c.cell);
        ASSERT_TRUE(back) << c.cell;
        EXPECT_EQ(*back, c.text);
    }
    // Unknown escapes and a lone backslash at the end are refused rather than passed through as
    // text.
    for (const std::string_view bad : {"\\r", "ends with \\", "\\x41"})
        EXPECT_FALSE(unescape_cell(bad)) << bad;
}

TEST(TableFile, ReadsRowsWithTheirLinesAndCellCounts) {
    // By line: header 1, Scene 2, blank 3, Close 4, Tab 5. The Close row ends in \r\n and has two
    // cells only.
    const std::string text = header + row_of("Scene", "x") + "\n" + "Close\tFermer\r\n" + row_of("Tab\there");
    const auto table = parse_table("1-shell.tsv", text);
    ASSERT_TRUE(table) << table.error();
    EXPECT_EQ(table->name, "1-shell.tsv");
    ASSERT_EQ(table->rows.size(), 3u);
    EXPECT_EQ(table->rows[0].line, 2u);
    EXPECT_EQ(table->rows[0].cells.size(), column_count);
    // Index 15 is the last of the 16 columns.
    EXPECT_EQ(table->rows[0].cells[15], "x");
    EXPECT_EQ(table->rows[1].line, 4u); // the blank line is passed over
    // The \r is gone from the last cell, and the short row is kept as it is, not padded to 16
    // cells.
    EXPECT_EQ(table->rows[1].cells, (std::vector<std::string>{"Close", "Fermer"}));
    EXPECT_EQ(table->rows[2].key(), "Tab\there");
}

TEST(TableFile, RefusesWhatIsNoTable) {
    const struct {
        // @HEADER@ stands for the real header, which is built at run time and so cannot be part of
        // these literals. The error is only the beginning of the expected message.
        std::string_view what, text, error;
    } cases[] = {
        {"empty", "", "t.tsv:1: the file is empty"},
        {"no header", "Scene\tEscena\n", "t.tsv:1: the first line must name the 16 language codes"},
        {"codes out of order", "en\tfr\tes\n", "t.tsv:1: the first line"},
        {"bad escape", "@HEADER@Scene\\q\n", "t.tsv:2: a backslash"},
        {"not UTF-8", "@HEADER@Sc\xe9ne\n", "t.tsv:2: the line is not UTF-8"},
    };
    for (const auto& c : cases) {
        std::string text(c.text);
        // 8 is the length of "@HEADER@".
        if (const auto at = text.find("@HEADER@"); at != std::string::npos)
            text.replace(at, 8, header);
        const auto table = parse_table("t.tsv", text);
        ASSERT_FALSE(table) << c.what;
        EXPECT_TRUE(table.error().starts_with(c.error)) << c.what << ": " << table.error();
    }
}

TEST(TableFile, FindsTheTablesOfAFolderInOrderAndAppendsRows) {
    const zevo::testing::TempDir temp;
    for (const char* name : {"2-kits.tsv", "1-shell.tsv", "never-keys.tsv", "10-later.tsv", "1-notes.txt"})
        std::ofstream(temp.file(name)) << header;
    const auto files = table_files(temp.path());
    ASSERT_TRUE(files) << files.error();
    std::vector<std::string> names;
    for (const auto& f : *files)
        names.push_back(f.filename().string());
    // Names sort as text, not by number: '-' comes before '0', so 1-shell precedes 10-later, and
    // '1' before '2' puts 10-later ahead of 2-kits.
    EXPECT_EQ(names, (std::vector<std::string>{"1-shell.tsv", "10-later.tsv", "2-kits.tsv"}));

    ASSERT_TRUE(append_rows(temp.file("1-shell.tsv"), {"Scene", "Two\nlines"}));
    const auto table = read_table(temp.file("1-shell.tsv"));
    ASSERT_TRUE(table) << table.error();
    ASSERT_EQ(table->rows.size(), 2u);
    EXPECT_EQ(table->rows[1].key(), "Two\nlines");
    // An appended row has its full width at once: the key and 15 empty cells.
    EXPECT_EQ(table->rows[1].cells, (std::vector<std::string>{"Two\nlines", "", "", "", "", "", "", "", "",
                                                              "", "", "", "", "", "", ""}));

    const zevo::testing::TempDir empty;
    // A folder without tables is an error, not an empty list.
    EXPECT_FALSE(table_files(empty.path()));
}

TEST(TableFile, ListsSkipCommentsAndKeepReasons) {
    const zevo::testing::TempDir temp;
    std::ofstream(temp.file("list.tsv")) << "# why these\n\nCtrl+Y\tshown as the key caps read\nPowerPoint\n";
    const auto list = read_list(temp.file("list.tsv"));
    ASSERT_TRUE(list) << list.error();
    ASSERT_EQ(list->entries.size(), 2u);
    // Comment and blank lines are skipped but still counted, hence 3 for the first entry.
    EXPECT_EQ(list->entries[0].line, 3u);
    EXPECT_EQ(list->entries[0].text, "Ctrl+Y");
    EXPECT_EQ(list->entries[0].reason, "shown as the key caps read");
    EXPECT_EQ(list->entries[1].reason, "");
    // Unlike a folder without tables, a list file that does not exist reads as an empty list.
    const auto missing = read_list(temp.file("none.tsv"));
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->entries.empty());
}

TEST(Generate, WritesEachCellAsAnExactLiteral) {
    const struct {
        std::string bytes, literal;
    } cases[] = {
        {"Scène", "\"Scène\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"a\\b", "\"a\\\\b\""},
        {"one\ntwo\tthree", "\"one\\ntwo\\tthree\""},
        {std::string("bell\a1", 6), "\"bell\\0071\""}, // three octal digits: the 1 stays a character
        {"Why?"
         "?=",
         "\"Why?\\?=\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cpp_literal(c.bytes), c.literal) << c.bytes;
}

TEST(Generate, MakesOneArrayATableAndRefusesShortRows) {
    Table first{.name = "1-shell.tsv", .rows = {}};
    // The same text in all cells but one, so "Fermer" in third place shows that the column order
    // survives.
    first.rows.push_back({.line = 2, .cells = std::vector<std::string>(column_count, "Close")});
    first.rows[0].cells[2] = "Fermer";
    const Table empty{.name = "2-kits.tsv", .rows = {}};
    const std::vector<Table> tables = {first, empty};
    const auto source = catalogue_source(tables);
    ASSERT_TRUE(source) << source.error();
    EXPECT_NE(source->find("std::array<CatalogueRow, 1> table_0"), std::string::npos);
    EXPECT_NE(source->find("{{\"Close\"sv, \"Close\"sv, \"Fermer\"sv, "), std::string::npos);
    // A table without rows still gets its array, which keeps the numbering in step with the list
    // of tables.
    EXPECT_NE(source->find("std::array<CatalogueRow, 0> table_1"), std::string::npos);
    EXPECT_NE(source->find("tables[] = {table_0, table_1}"), std::string::npos);

    Table bad = first;
    // Leaves 15 cells; the 2 in the expected error comes from the row's line field, not from its
    // index.
    bad.rows[0].cells.pop_back();
    const std::vector<Table> short_row = {bad};
    const auto refused = catalogue_source(short_row);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "1-shell.tsv:2: 15 cells where a row has 16");
}
