/*
 * Tests the catalogue checks, the count table and the placing of new keys on tables built in
 * memory, with no files read. The helpers build rows, lists and key uses with predictable line
 * numbers, and lines() turns the problems into "WHERE: message" texts. Most tests compare that
 * whole list, so they fix the wording, the order and the absence of further problems at once. The
 * inputs mix entries that must be reported with ones that must pass, and the passing ones show
 * only by not being in the expected list.
 */
#include "tools/zevo-i18n/checks.hpp"
#include "tools/zevo-i18n/counts.hpp"
#include "tools/zevo-i18n/new_rows.hpp"

#include <gtest/gtest.h>

using namespace zevo::i18n_tool;

namespace {

// A row whose 15 translations are the key with the language code in front
// ("fr Scene"), unless given.
TableRow row(std::size_t line, std::string key, std::vector<std::string> translations = {}) {
    // Cell 0 is the key, so translation i lands in cell i + 1. Because of the language code in
    // front, a default row is filled, differs between languages and keeps the key's placeholders,
    // so it passes the checks a test is not about.
    TableRow r{.line = line, .cells = {std::move(key)}};
    for (std::size_t c = 1; c < column_count; ++c)
        r.cells.push_back(c - 1 < translations.size()
                              ? translations[c - 1]
                              : std::string(zevo::i18n::LANGUAGE_CODES[c]) + " " + r.cells[0]);
    return r;
}

// The same text in every cell.
TableRow same(std::size_t line, const std::string& key) {
    // One text less than there are columns, as the key itself fills the first cell.
    return row(line, key, std::vector<std::string>(column_count - 1, key));
}

Table table(std::string name, std::vector<TableRow> rows) {
    return {.name = std::move(name), .rows = std::move(rows)};
}

// Numbers the entries from 1 as if the file had no comment lines, so the second entry is reported
// as "NAME:2".
List list(std::string name, std::vector<std::pair<std::string, std::string>> entries) {
    List l{.name = std::move(name), .entries = {}};
    std::size_t line = 0;
    for (auto& [text, reason] : entries)
        l.entries.push_back({.line = ++line, .text = text, .reason = reason});
    return l;
}

Extracted uses(std::vector<std::string> keys) {
    Extracted e;
    std::size_t line = 10;
    for (auto& k : keys)
        e.keys.push_back({.file = "zevo-app/live/header.cpp", .line = line++, .text = k});
    return e;
}

// Flattens the problems to texts, so that a failing comparison prints readable messages.
std::vector<std::string> lines(const std::vector<Problem>& problems) {
    std::vector<std::string> out;
    for (const Problem& p : problems)
        out.push_back(p.where + ": " + p.message);
    return out;
}

} // namespace

TEST(Checks, EveryUsedKeyIsARowAndEveryRowIsUsedOrKept) {
    const std::vector<Table> tables = {table("1-a.tsv", {row(2, "Scene"), row(3, "Close"), row(4, "Ctrl+Y")}),
                                       table("2-b.tsv", {row(2, "Stale")})};
    Lists lists;
    lists.unused = list("unused-rows.tsv", {{"Ctrl+Y", "quoted row"}, {"Gone", "no row"}, {"Close", "used"}});
    lists.never = list("never-keys.tsv", {{"Video frozen.", "status text"}});
    const Extracted code = uses({"Scene", "Close", "Scene", "Missing", "Video frozen.", ""});
    EXPECT_EQ(
        lines(check_rows_used(tables, code, lists)),
        (std::vector<std::string>{
            "zevo-app/live/header.cpp:13: no row for \"Missing\"",
            "zevo-app/live/header.cpp:14: \"Video frozen.\" is shown untranslated (status text): take it out "
            "of i18n::tr",
            "2-b.tsv:2: \"Stale\" is used by no code: remove the row, or list it in unused-rows.tsv with the "
            "reason to keep it",
            "unused-rows.tsv:2: \"Gone\" names no row",
            "unused-rows.tsv:3: \"Close\" is used by the code now: take it off the list",
        }));
}

TEST(Checks, KeysAreUniqueAcrossTablesAndNoNeverKeyIsOne) {
    // "Scene" is in both tables, and the problem is laid to the later one and points back to the
    // first. "Ctrl+Y" has the form of a shortcut just as "Ctrl+Shift+P" does, but the list of
    // identical rows below names it, so only the other is reported.
    const std::vector<Table> tables = {
        table("1-a.tsv", {row(2, "Scene"), row(3, "Switcher"), row(4, "Ctrl+Shift+P"), same(5, "Ctrl+Y")}),
        table("2-b.tsv", {row(2, "Close"), row(3, "Scene")})};
    EXPECT_EQ(lines(check_unique_keys(tables)),
              (std::vector<std::string>{"2-b.tsv:3: \"Scene\" is a key already, at 1-a.tsv:2"}));
    Lists lists;
    lists.never = list("never-keys.tsv", {{"Switcher", "the window's fixed title"}});
    lists.identical = list("same-in-every-language.tsv", {{"Ctrl+Y", "quoted row"}});
    EXPECT_EQ(
        lines(check_never_keys(tables, lists)),
        (std::vector<std::string>{
            "1-a.tsv:3: \"Switcher\" is shown untranslated (the window's fixed title): it must not be a key",
            "1-a.tsv:4: \"Ctrl+Shift+P\" is a shortcut text, shown as it stands: it must not be a key",
        }));
}

TEST(Checks, ShortcutTextsAreModifierChords) {
    // Each of these has one or more modifiers and then one key, which may be a letter, a digit or
    // a named key.
    for (const std::string_view yes : {"Ctrl+Y", "Ctrl+Shift+P", "Alt+F4", "Ctrl+Alt+1", "Shift+Tab"})
        EXPECT_TRUE(is_shortcut_text(yes)) << yes;
    // Each of these lacks one part of a chord or has too much: no key after the modifier, words
    // after the chord, a modifier's name used as a plain word, or a key with no modifier.
    for (const std::string_view no : {"Ctrl", "Ctrl+", "Ctrl+V pastes it", "Shift the layer", "F5", "Copy"})
        EXPECT_FALSE(is_shortcut_text(no)) << no;
}

TEST(Checks, EveryRowHasSixteenFilledCells) {
    TableRow some_empty = row(3, "Close");
    // Cells 2 and 15 are the columns for fr and zh, the codes the message has to name, in column
    // order.
    some_empty.cells[2] = "";
    some_empty.cells[15] = "";
    TableRow short_row = row(4, "Open");
    // Cut to 3 cells, the row must give one problem about its width and none about the languages
    // it no longer has.
    short_row.cells.resize(3);
    TableRow long_row = row(5, "Save");
    long_row.cells.push_back("stray");
    const std::vector<Table> tables = {
        table("1-a.tsv", {row(2, "Scene"), some_empty, short_row, long_row, row(6, "New", {})})};
    std::vector<Table> untranslated = tables;
    untranslated[0].rows[4].cells.assign(column_count, "");
    untranslated[0].rows[4].cells[0] = "New";
    EXPECT_EQ(lines(check_cells(untranslated)),
              (std::vector<std::string>{
                  "1-a.tsv:3: \"Close\" has empty cells: fr, zh",
                  "1-a.tsv:4: 3 cells where a row has 16",
                  "1-a.tsv:5: 17 cells where a row has 16 (a tab too many?)",
                  "1-a.tsv:6: \"New\" is not translated yet",
              }));
}

TEST(Checks, CellsKeepPlaceholdersAndEdgeSpaces) {
    // Each case puts one key against one French cell. An empty problem means the difference is
    // allowed, such as another order of placeholders or a space before a colon; the others give
    // the exact message without its "t.tsv:7: " front.
    const struct {
        std::string_view what, key, cell;
        std::string problem; // empty: none
    } cases[] = {
        {"a placeholder may move", "{}s ago", "il y a {} s", ""},
        {"punctuation follows the language", "Name:", "Nom :", ""},
        {"lost placeholder", "Moved “{}” to {}.", "Déplacé « {} ».",
         "fr \"Déplacé « {} ».\" has 1 \"{}\" where \"Moved “{}” to {}.\" has 2"},
        {"renamed placeholder", "Look in {section}", "Voir {Section}",
         "fr \"Voir {Section}\" has the placeholders {Section} where \"Look in {section}\" has {section}"},
        {"named placeholders may swap", "{tab} of {scene}", "{scene} : {tab}", ""},
        {"trailing space dropped",
         "Name: ", "Nom :", "fr \"Nom :\" ends with none where \"Name: \" ends with \" \""},
        {"leading space added", "selected", " sélectionné",
         "fr \" sélectionné\" starts with \" \" where \"selected\" starts with none"},
        {"numbers in braces are no names", "{1} of {}", "{} sur {1}", ""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> translations(column_count - 1, std::string(c.key));
        // Index 1 here is cell 2 of the row, because the translations start after the key. The
        // other 14 cells repeat the key, so a problem can come only from this one.
        translations[1] = std::string(c.cell); // fr
        const std::vector<Table> tables = {table("t.tsv", {row(7, std::string(c.key), translations)})};
        const std::vector<std::string> got = lines(check_placeholders(tables));
        // The message calls got.front(), which is evaluated only when the expectation fails, and
        // then got has an entry.
        if (c.problem.empty())
            EXPECT_TRUE(got.empty()) << c.what << ": " << got.front();
        else
            EXPECT_EQ(got, std::vector<std::string>{"t.tsv:7: " + c.problem}) << c.what;
    }
    // The remaining translations keep their "{}", so the empty cell is the only one that could
    // raise a problem here.
    TableRow unfilled = row(8, "{} scenes");
    unfilled.cells[3] = "";
    const std::vector<Table> tables = {table("t.tsv", {unfilled})};
    EXPECT_TRUE(check_placeholders(tables).empty()) << "an empty cell is the cell check's";
}

TEST(Checks, ARowTheSameInEveryLanguageIsListed) {
    // One differing cell out of 16 is enough for a row to count as translated, which is why its
    // entry in the list below is reported as outdated.
    TableRow nearly = same(4, "OK");
    nearly.cells[14] = "확인";
    const std::vector<Table> tables = {
        table("1-a.tsv", {same(2, "PowerPoint"), same(3, "720p, 30 fps"), nearly, row(5, "Scene")})};
    Lists lists;
    lists.identical = list("same-in-every-language.tsv",
                           {{"PowerPoint", "product name"}, {"Gone", "stale"}, {"OK", "was the same once"}});
    EXPECT_EQ(lines(check_identical(tables, lists)),
              (std::vector<std::string>{
                  "1-a.tsv:3: \"720p, 30 fps\" reads the same in every language: translate it, or list it in "
                  "same-in-every-language.tsv with the reason",
                  "same-in-every-language.tsv:2: \"Gone\" names no row",
                  "same-in-every-language.tsv:3: \"OK\" is translated now: take it off the list",
              }));
}

TEST(Checks, EveryListEntryGivesItsReason) {
    Lists lists;
    // A reason of one space counts as no reason, the same as the empty one below.
    lists.unused = list("unused-rows.tsv", {{"Ctrl+Y", "quoted row"}, {"Scene", " "}});
    lists.never = list("never-keys.tsv", {{"Switcher", ""}});
    EXPECT_EQ(lines(check_lists(lists)), (std::vector<std::string>{
                                             "unused-rows.tsv:2: \"Scene\" is listed without a reason",
                                             "never-keys.tsv:1: \"Switcher\" is listed without a reason",
                                         }));
}

TEST(Counts, ADifferentCountPassesOnlyWithItsRealCountAndReason) {
    const auto rows = [](std::size_t n) {
        std::vector<TableRow> out;
        for (std::size_t i = 0; i < n; ++i)
            out.push_back(row(i + 2, i % 50 == 0 ? "{} k" + std::to_string(i) : "k" + std::to_string(i)));
        return out;
    };
    // The keys repeat from table to table, which does not matter here as only the counts are
    // judged. The first table has just the planned 117 rows, so it needs no line in the README.
    const std::vector<Table> tables = {table("1-a.tsv", rows(117)), table("2-b.tsv", rows(120)),
                                       table("3-c.tsv", rows(4)), table("4-d.tsv", rows(5)),
                                       table("5-e.tsv", rows(6))};
    const std::string readme = "# Catalogue\n\n"
                               "| Table | File | Rows | Planned | Why the count differs |\n"
                               "|---|---|---|---|---|\n"
                               "| Widget kits | `2-b.tsv` | 120 | 199 | our kits have fewer texts |\n"
                               "| Stage | `3-c.tsv` | 4 | 379 |  |\n"
                               "| Scenes | `4-d.tsv` | 3 | 183 | stale |\n"
                               "\nText after the table | with a bar\n";
    const Counts counts = check_counts(tables, readme, "README.md");
    // The problem about 5-e.tsv names the README without a line number, because there is no line
    // to point to.
    EXPECT_EQ(lines(counts.problems),
              (std::vector<std::string>{
                  "README.md:6: says not why 3-c.tsv has 4 rows where 379 are planned",
                  "README.md:7: gives 3 rows for 4-d.tsv, which has 5: update the count",
                  "README.md: 5-e.tsv has 6 rows where 285 are planned: give its count and the reason in the "
                  "count table",
              }));
    EXPECT_EQ(counts.rows, 117u + 120 + 4 + 5 + 6);
    // Three each for the tables of 117 and 120 rows, and one each for the three small ones, whose
    // only such key is the first. That makes the 9 in the report below.
    EXPECT_EQ(counts.placeholder_rows, 3u + 3 + 1 + 1 + 1);
    const std::string report = count_report(counts);
    EXPECT_NE(report.find("  117 rows  1-a.tsv  (planned 117)\n"), std::string::npos) << report;
    EXPECT_NE(report.find("  120 rows  2-b.tsv  (planned 199)  README: 120\n"), std::string::npos) << report;
    // The planned total is the sum over the five tables: 117 + 199 + 379 + 183 + 285 = 1163.
    EXPECT_NE(report.find("252 rows in all (planned 1163), 9 with \"{}\" (planned 53)"), std::string::npos)
        << report;
}

TEST(NewRows, KeysGoToTheTableOfTheirFolder) {
    // Covers the listed folders, a folder that is not listed, an absolute path, a file deeper than
    // one folder and a file outside zevo-app/. The unlisted folders and the outside file fall back
    // to table 0.
    const struct {
        std::string_view file;
        std::size_t table;
    } cases[] = {
        {"zevo-app/shell/i18n.cpp", 0},    {"/abs/zevo-app/window/pass.cpp", 0},
        {"zevo-app/net/support.cpp", 0},   {"tools/zevo-ui-shot/main.cpp", 0},
        {"zevo-app/ui/guide_link.cpp", 1}, {"zevo-app/ui5/tips.cpp", 1},
        {"zevo-app/ui2/shell.cpp", 1},     {"zevo-app/canvas/stage.cpp", 2},
        {"zevo-app/palette/rows.cpp", 2},  {"zevo-app/scenes/strip.cpp", 3},
        {"zevo-app/live/header.cpp", 3},   {"zevo-app/settings/wizard/pages.cpp", 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(table_for(c.file), c.table) << c.file;

    Extracted code;
    // "Copy" is used first under settings, table 4, and later under ui5, table 1. "Scene" has a
    // row already, "Video frozen." is a never-key and one text is empty, so two new rows remain.
    code.keys = {
        {"zevo-app/settings/support.cpp", 3, "Copy"}, {"zevo-app/scenes/strip.cpp", 4, "Scene"},
        {"zevo-app/ui5/menu.cpp", 9, "Copy"},         {"zevo-app/live/header.cpp", 5, "Video frozen."},
        {"zevo-app/live/header.cpp", 6, ""},          {"zevo-app/live/header.cpp", 7, "Go live"}};
    const std::vector<Table> tables = {table("1-a.tsv", {row(2, "Scene")})};
    Lists lists;
    lists.never = list("never-keys.tsv", {{"Video frozen.", "status text"}});
    const std::vector<NewRow> added = new_rows(tables, code, lists);
    // An assertion that ends the test, as the lines below index into added and would read past its
    // end if a row were missing.
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[0].key, "Copy");
    EXPECT_EQ(added[0].table, 1u); // the widget kit's use comes first in the tables' order
    // The place reported is still the first use, although the table was chosen by the later one.
    EXPECT_EQ(added[0].file, "zevo-app/settings/support.cpp");
    EXPECT_EQ(added[1].key, "Go live");
    EXPECT_EQ(added[1].table, 3u);
}

TEST(Checks, NoShownTextNamesWindowsOutsideTheAllowedOccurrences) {
    // A key that names it, a translation that brings it in, and a row that
    // names it only inside an allowed piece.
    TableRow in_the_key = row(2, "Registers the camera with Windows.",
                              std::vector<std::string>(column_count - 1, "Registriert die Kamera."));
    // The key does not name it, so the problem must give de, the language of the one cell that
    // does, and not en.
    TableRow in_a_translation = row(3, "Start at sign-in");
    in_a_translation.cells[3] = "Mit Windows starten"; // de
    // All 16 cells name it, but each time inside the allowed piece "Windows build:", so this row
    // must give no problem.
    TableRow allowed =
        row(4, "Windows build: {}", std::vector<std::string>(column_count - 1, "Windows build: {}"));
    const std::vector<Table> tables = {
        table("5-s.tsv", {in_the_key, in_a_translation, allowed, row(5, "Scene")})};
    Extracted code;
    // The first text holds an allowed piece between other lines and passes. The third names it
    // twice, once inside an allowed piece and once outside, so the allowance covers only its own
    // occurrence and the text is still reported, once.
    code.windows_texts = {
        {.file = "zevo-app/shell/crash.cpp", .line = 7, .text = "Zevo Studio {}\nWindows build: {}\n"},
        {.file = "zevo-app/net/update.cpp", .line = 9, .text = "approve the Windows prompt"},
        {.file = "zevo-app/capture/camera.cpp", .line = 4, .text = "Windows Virtual Camera, not Windows"},
    };
    Lists lists;
    lists.windows =
        list("windows-allowed.tsv", {{"Windows build:", "a crash report's field name"},
                                     {"Windows Virtual Camera", "a device name the list leaves out"},
                                     {"Windows 95", "nothing says it any more"}});
    const std::string advice = ": say what the program does on this system instead, or list the "
                               "occurrence in windows-allowed.tsv with the reason it stays";
    // The rows come first, then the code's texts, then the list's outdated entries.
    EXPECT_EQ(
        lines(check_windows_names(tables, code, lists)),
        (std::vector<std::string>{
            "5-s.tsv:2: \"Registers the camera with Windows.\" names Windows (en)" + advice,
            "5-s.tsv:3: \"Start at sign-in\" names Windows (de)" + advice,
            "zevo-app/net/update.cpp:9: \"approve the Windows prompt\" names Windows" + advice,
            "zevo-app/capture/camera.cpp:4: \"Windows Virtual Camera, not Windows\" names Windows" + advice,
            "windows-allowed.tsv:3: \"Windows 95\" allows no occurrence of Windows any more: take it "
            "off the list",
        }));
}
