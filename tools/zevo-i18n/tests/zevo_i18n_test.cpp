// The tool end to end on the small catalogue and code in data/: what it
// prints and how it exits.
#include "testing/child_process.hpp"
#include "testing/files.hpp"

#include <sys/wait.h>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// The status stays -1 if the tool could not be started or did not exit by itself, so it matches
// none of the expected codes.
struct ToolRun {
    int status = -1;
    std::string output; // standard output and error together
};

// Puts the tool's path in front of the arguments and sends its output to a file in a fresh folder,
// so runs do not mix.
ToolRun run_tool(std::vector<std::string> args) {
    const zevo::testing::TempDir temp;
    args.insert(args.begin(), ZEVO_I18N_TOOL);
    ToolRun result;
    int pid = zevo::testing::spawn_program(args, {}, temp.file("out.txt"));
    int status = 0;
    // The wait has to come before the file is read, or the output could be incomplete. A run ended
    // by a signal fails WIFEXITED and keeps -1.
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    result.output = zevo::testing::read_file(temp.file("out.txt"));
    return result;
}

// Plain substring search; a "\n" at the end of the expected text also pins where the line ends.
bool has(const std::string& text, std::string_view line) {
    return text.find(line) != std::string::npos;
}

} // namespace

TEST(ZevoI18n, KeysListsEachKeyOnceAndTheCallsWithoutALiteral) {
    // The path is relative, so the tests need the folder that holds data/ as their working
    // directory; the tool prints the path as it was given.
    const ToolRun r = run_tool({"keys", "data/src"});
    // The call without a literal is printed but does not make the run fail.
    EXPECT_EQ(r.status, 0) << r.output;
    // Stop and Go live share one position, as they are the two branches of one conditional.
    EXPECT_TRUE(has(r.output, "data/src/zevo-app/live/header.cpp:5\tStop\n")) << r.output;
    EXPECT_TRUE(has(r.output, "data/src/zevo-app/live/header.cpp:5\tGo live\n")) << r.output;
    EXPECT_TRUE(has(r.output, "data/src/zevo-app/live/header.cpp:6\t{} scenes\n")) << r.output;
    EXPECT_TRUE(has(r.output, "data/src/zevo-app/ui5/tips.cpp:3\tClose\n")) << r.output;
    EXPECT_TRUE(
        has(r.output, "data/src/zevo-app/live/header.cpp:7: no literal text: i18n::tr(title_of(scenes))"))
        << r.output;
    EXPECT_FALSE(has(r.output, "A fixture's own text")) << r.output;
}

TEST(ZevoI18n, CheckPassesACompleteCatalogueAndPrintsTheCounts) {
    const ToolRun r = run_tool({"check", "data/complete", "data/src"});
    EXPECT_EQ(r.status, 0) << r.output;
    // The 3 rows counted agree with the README's 3. The planned 117 is only shown: falling short
    // of it does not fail the check.
    EXPECT_TRUE(has(r.output, "    3 rows  1-shell.tsv  (planned 117)  README: 3\n")) << r.output;
    // The 5 rows are 3 from 1-shell.tsv and 2 from 2-kits.tsv.
    EXPECT_TRUE(has(r.output, "5 rows in all (planned 316), 1 with \"{}\" (planned 53)\n")) << r.output;
    EXPECT_TRUE(has(r.output, "zevo-i18n: the catalogue is complete\n")) << r.output;
}

TEST(ZevoI18n, AddPutsNewKeysIntoTheirTablesAndCheckThenNamesWhatIsLeft) {
    const zevo::testing::TempDir temp;
    const fs::path catalogue = temp.path() / "catalogue";
    // add writes into the tables, so it works on a copy and data/complete stays as the other tests
    // expect it.
    fs::copy("data/complete", catalogue);
    fs::create_directories(temp.path() / "src/zevo-app/settings");
    // One key without a row and one text that is to be shown untranslated: the two problems the
    // first check counts.
    std::ofstream(temp.path() / "src/zevo-app/settings/page.cpp")
        << "auto a = i18n::tr(\"Language\");\nauto b = i18n::tr(\"Switcher\");\n";
    const std::string src = (temp.path() / "src").string();

    // Run before add to show that check reports a missing row and exits with 1.
    const ToolRun before = run_tool({"check", catalogue.string(), "data/src", src});
    EXPECT_EQ(before.status, 1);
    EXPECT_TRUE(has(before.output, "/src/zevo-app/settings/page.cpp:1: no row for \"Language\"\n"))
        << before.output;
    EXPECT_TRUE(has(before.output,
                    "/src/zevo-app/settings/page.cpp:2: \"Switcher\" is shown untranslated (the "
                    "window's fixed title): take it out of i18n::tr\n"))
        << before.output;
    EXPECT_TRUE(has(before.output, "zevo-i18n: 2 problem(s)\n")) << before.output;

    // Only two tables: a settings key goes to the last one.
    const ToolRun added = run_tool({"add", catalogue.string(), "data/src", src});
    EXPECT_EQ(added.status, 0) << added.output;
    EXPECT_TRUE(has(added.output, "2-kits.tsv\tLanguage\t(")) << added.output;
    // The key and 15 tabs make 16 cells, 15 of them empty; the leading newline shows that the row
    // starts on a line of its own.
    EXPECT_TRUE(zevo::testing::read_file(catalogue / "2-kits.tsv")
                    .ends_with("\nLanguage" + std::string(15, '\t') + "\n"));

    const ToolRun after = run_tool({"check", catalogue.string(), "data/src", src});
    // Still 1: add makes the row but neither translates it nor touches the README.
    EXPECT_EQ(after.status, 1);
    EXPECT_TRUE(has(after.output, "2-kits.tsv:4: \"Language\" is not translated yet\n")) << after.output;
    EXPECT_TRUE(
        has(after.output, "README.md:6: gives 2 rows for 2-kits.tsv, which has 3: update the count\n"))
        << after.output;
}

TEST(ZevoI18n, TellsAboutUsageAndUnreadableInput) {
    const struct {
        std::vector<std::string> args;
        // 2 for a wrong command line, 1 for a well-formed one whose input cannot be used. check
        // with a catalogue but no sources counts as the former.
        int status;
        std::string_view says;
    } cases[] = {
        {{}, 2, "usage: zevo-i18n keys SOURCES..."},
        {{"keys"}, 2, "usage:"},
        {{"check", "data/complete"}, 2, "usage:"},
        {{"translate", "x"}, 2, "usage:"},
        {{"keys", "data/nothing"}, 1, "zevo-i18n: data/nothing: no such file or folder"},
        {{"check", "data/src", "data/src"}, 1, "zevo-i18n: data/src: no table files"},
    };
    for (const auto& c : cases) {
        const ToolRun r = run_tool(c.args);
        EXPECT_EQ(r.status, c.status) << r.output;
        EXPECT_TRUE(has(r.output, c.says)) << r.output;
    }
}
