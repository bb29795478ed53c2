/*
 * Feeds short C++ sources to extract_source and small folders to extract_files, then compares the
 * keys, the calls without a literal and the texts naming Windows that come back. Most tests are
 * tables of cases run by one loop, with the source text or a label streamed into the failure
 * message. The helpers reduce the found records to plain strings, so whole lists are compared and
 * order, duplicates and extra finds count too. Lines, files and folder walking have tests of their
 * own.
 */
#include "tools/zevo-i18n/extract.hpp"

#include "testing/files.hpp"

#include <fstream>

#include <gtest/gtest.h>

using namespace zevo::i18n_tool;

namespace {

// Keeps the order of found.keys and drops file and line, so an expected list fails on a missing,
// extra or misplaced key.
std::vector<std::string> texts(const Extracted& found) {
    std::vector<std::string> out;
    for (const KeyUse& k : found.keys)
        out.push_back(k.text);
    return out;
}

// The same for calls without a literal; what is compared is the call as the extractor writes it
// out, not the raw source.
std::vector<std::string> calls(const Extracted& found) {
    std::vector<std::string> out;
    for (const NonLiteralCall& c : found.non_literal)
        out.push_back(c.call);
    return out;
}

} // namespace

// A case passes only if its keys match and nothing lands in non_literal, so an empty key list
// means the source must leave no trace in either.
TEST(Extract, FindsTheLiteralsOfTheThreeForms) {
    const struct {
        // Mostly raw strings, so the extractor meets the escapes as typed: \x41 and \101 both have
        // to be decoded by it and give the "AA" in the expected key.
        std::string_view what, source;
        // In source order, one entry for each branch of a conditional: a ? "One" : b ? "Two" :
        // "Three" gives three keys from a single call.
        std::vector<std::string> keys;
    } cases[] = {
        {"tr", R"(auto a = i18n::tr("Scene");)", {"Scene"}},
        {"fully qualified", R"(zevo::i18n::tr("Close"))", {"Close"}},
        {"tr_fill's first argument only", R"(i18n::tr_fill("{}s ago", "12"))", {"{}s ago"}},
        {"marked", R"(Entry e{i18n::key("Saved."), "not a key"};)", {"Saved."}},
        {"adjacent literals joined over lines", "i18n::tr(\"One, \"\n    \"two\")", {"One, two"}},
        {"escapes decoded",
         R"(i18n::tr("a\tb\nc\\d\"e\x41\101\u201Cq\u201D\U0001F517"))",
         {"a\tb\nc\\d\"eAA\u201Cq\u201D\U0001F517"}},
        {"raw string", R"x(i18n::tr(R"(C:\path "quoted")"))x", {"C:\\path \"quoted\""}},
        {"u8 prefix and sv suffix", R"(i18n::tr(u8"Name:"sv))", {"Name:"}},
        {"literal in parentheses", R"(i18n::tr(("Open")))", {"Open"}},
        {"conditional of literals", R"(i18n::tr(on ? "On" : "Off"))", {"On", "Off"}},
        {"nested conditional", R"(i18n::tr(a ? "One" : b ? "Two" : "Three"))", {"One", "Two", "Three"}},
        {"conditional of marked texts",
         R"(i18n::tr(m ? i18n::key("mic muted") : i18n::key("mic open")))",
         {"mic muted", "mic open"}},
        {"using-declared key",
         "using i18n::key;\nconstexpr auto e = {key(\"Clock\"), key(\"On top\")};",
         {"Clock", "On top"}},
        {"using namespace", "using namespace zevo::i18n;\nauto s = tr(\"Scene\");", {"Scene"}},
        {"comments and strings are no calls",
         "// i18n::tr(\"a\")\n/* i18n::tr(\"b\") */\nauto s = \"i18n::tr(\\\"c\\\")\";\n#define X "
         "i18n::tr(\"d\")",
         {}},
        {"a quote in a character literal", R"(char q = '"'; auto s = i18n::tr("After");)", {"After"}},
        {"digit separators", R"(int n = 1'000'000; auto s = i18n::tr("Million");)", {"Million"}},
        {"bare key without a using", R"(key("a"); tr("b");)", {}},
        {"members and other namespaces",
         "using i18n::key;\nusing i18n::tr;\nrow.key(\"b\"); p->tr(\"c\"); ui5::key(\"d\"); "
         "hotkeys::tr(\"e\");",
         {}},
        {"a declaration of a function named key",
         "using i18n::key;\nstd::string_view key(std::string_view english);",
         {}},
    };
    for (const auto& c : cases) {
        const Extracted found = extract_source("f.cpp", c.source);
        EXPECT_EQ(texts(found), c.keys) << c.what;
        EXPECT_TRUE(found.non_literal.empty())
            << c.what << ": " << (calls(found).empty() ? "" : calls(found)[0]);
    }
}

// One branch that is no literal makes the whole call non-literal: n > 1 ? "Many" : label is
// reported as a call, and "Many" does not become a key.
TEST(Extract, ListsCallsWhoseTextIsNoLiteral) {
    const struct {
        std::string_view source;
        // Calls are expected in a tidied form: a leading zevo:: is dropped, a line break with its
        // indentation becomes one space, and tr_fill ends after its first argument, so
        // i18n::tr_fill(format, name) reads i18n::tr_fill(format).
        std::vector<std::string> keys, calls;
    } cases[] = {
        {"i18n::tr(label);", {}, {"i18n::tr(label)"}},
        {"i18n::tr_fill(format, name);", {}, {"i18n::tr_fill(format)"}},
        {"zevo::i18n::tr(std::string(a) +\n    b);", {}, {"i18n::tr(std::string(a) + b)"}},
        {R"(i18n::tr(n > 1 ? "Many" : label))", {}, {R"(i18n::tr(n > 1 ? "Many" : label))"}},
        {R"(i18n::tr(labels[i < 2 ? i : 0]))", {}, {"i18n::tr(labels[i < 2 ? i : 0])"}},
        {"i18n::key(name);", {}, {"i18n::key(name)"}},
        {R"(i18n::tr(guide ? std::string_view("Guides") : name(g)))",
         {},
         {R"(i18n::tr(guide ? std::string_view("Guides") : name(g)))"}},
    };
    for (const auto& c : cases) {
        const Extracted found = extract_source("f.cpp", c.source);
        EXPECT_EQ(texts(found), c.keys) << c.source;
        EXPECT_EQ(calls(found), c.calls) << c.source;
    }
}

TEST(Extract, TellsTheLineOfEachUse) {
    const Extracted found = extract_source("zevo-app/live/header.cpp", "/* one\n two */\nauto a = i18n::tr(\n"
                                                                       "    \"Go live\");\n"
                                                                       "auto b = i18n::tr(x);\n");
    // ASSERT rather than EXPECT, because the element is indexed next.
    ASSERT_EQ(found.keys.size(), 1u);
    EXPECT_EQ(found.keys[0].file, "zevo-app/live/header.cpp");
    // A key has the line of its literal, not that of the call, which opens one line earlier.
    EXPECT_EQ(found.keys[0].line, 4u);
    ASSERT_EQ(found.non_literal.size(), 1u);
    EXPECT_EQ(found.non_literal[0].line, 5u);
}

TEST(Extract, WalksFoldersInOrderLeavingOutTestsAndTestHelpers) {
    const zevo::testing::TempDir temp;
    // Creates the parent folders first, since an ofstream makes none. The stream is a temporary
    // that closes at the end of its statement, so the text is on disk before extract_files reads
    // it.
    const auto write = [&](const std::string& name, const std::string& text) {
        const auto path = temp.path() / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    };
    // Written before a.hpp, while the expected order is A, B: the result follows the names, not
    // the order of creation.
    write("zevo-app/live/b.cpp", "auto s = i18n::tr(\"B\");");
    write("zevo-app/live/a.hpp", "auto s = i18n::tr(\"A\");");
    // This file and the next three must stay out of the walk: a tests folder, a testing folder, a
    // folder starting with a dot, and a file that is not C++ by its extension.
    write("zevo-app/live/tests/a_test.cpp", "auto s = i18n::tr(\"Fixture\");");
    write("zevo-app/ui/testing/harness.cpp", "auto s = i18n::tr(\"Helper\");");
    write("zevo-app/live/.cache/x.cpp", "auto s = i18n::tr(\"Hidden\");");
    write("zevo-app/live/notes.txt", "i18n::tr(\"Text file\")");
    const std::vector<std::string> args = {(temp.path() / "zevo-app").string()};
    const auto found = extract_files(args);
    ASSERT_TRUE(found) << found.error();
    EXPECT_EQ(texts(*found), (std::vector<std::string>{"A", "B"}));

    // A file named on its own is read, wherever it lies.
    const std::vector<std::string> one = {(temp.path() / "zevo-app/live/tests/a_test.cpp").string()};
    const auto fixture = extract_files(one);
    ASSERT_TRUE(fixture);
    EXPECT_EQ(texts(*fixture), (std::vector<std::string>{"Fixture"}));

    // A path that does not exist is an error, not an empty result, so a mistyped folder cannot
    // pass for one without keys.
    const std::vector<std::string> missing = {(temp.path() / "nothing").string()};
    EXPECT_FALSE(extract_files(missing));
}

// Here the literal counts, not the call around it: log and match are no translation calls, yet
// their texts are kept.
TEST(Extract, KeepsEveryLiteralThatNamesWindowsWhateverItIsFor) {
    const std::string source = "// Windows in a comment is no text\n"
                               "log(\"shown on \" \"Windows\");\n"
                               "const auto a = i18n::tr(\"Start with Windows\");\n"
                               "match(\"Windows' own\", \"windows\", \"Windowsill\", R\"(raw Windows)\");\n";
    const Extracted found = extract_source("f.cpp", source);
    std::vector<std::string> got;
    // The line goes in front of the text, so one comparison checks both.
    for (const KeyUse& k : found.windows_texts)
        got.push_back(std::to_string(k.line) + " " + k.text);
    EXPECT_EQ(got, (std::vector<std::string>{"2 shown on Windows", "3 Start with Windows", "4 Windows' own",
                                             "4 raw Windows"}));
}

// The match is case-sensitive and needs a word boundary on both sides; an apostrophe or a full
// stop is one, a letter is not.
TEST(Extract, FindsWindowsOnlyAsAWord) {
    const struct {
        std::string_view text;
        // Offset of the name, npos if there is none. In "AWindows Windows" the hit at 1 follows a
        // letter, so the search has to go on to the one at 9.
        std::size_t at;
    } cases[] = {
        {"Windows", 0},
        {"in Windows.", 3},
        {"Windows'", 0},
        {"windows", std::string_view::npos},
        {"Windowsill", std::string_view::npos},
        {"XWindows", std::string_view::npos},
        {"AWindows Windows", 9},
    };
    for (const auto& c : cases)
        EXPECT_EQ(windows_name_at(c.text), c.at) << c.text;
}
