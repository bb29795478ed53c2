/*
 * Checks how lists of font names and file paths are built from a table of entries, from a folder
 * tree and from the machine itself. The fixture creates the files in a temporary directory, and
 * the expected lists are written in name order because the result is compared as a whole.
 */
#include "zevo-app/shell/installed_fonts.hpp"

#include "testing/files.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace zevo {
namespace {

using installed_fonts::FontList;

class InstalledFontsTest : public ::testing::Test {
protected:
    // The content is only the word "font", so what gets listed here is judged by name and
    // extension, not by reading the file.
    std::string touch(const std::string& name) {
        const auto path = dir.file(name);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << "font";
        return path.string();
    }
    testing::TempDir dir;
};

TEST_F(InstalledFontsTest, TableEntriesBecomeLowerCaseNamesOfExistingFontFiles) {
    // An absolute path in the table is kept as it is, while bare file names are looked up in the
    // font directory.
    const std::string absolute = touch("elsewhere/X.TTF");
    touch("arialbd.ttf");
    touch("seguiemj.otf");
    touch("serife.fon");
    touch("Both.ttf");
    touch("Stacked.ttf");
    // A type suffix counts only at the very end: "Stacked (All res) (TrueType)" loses both and
    // becomes "stacked", while "Kept (TrueType) (All res)" loses only the last and becomes "kept
    // (truetype)".
    const std::vector<std::pair<std::string, std::string>> table = {
        {"Arial Bold (TrueType)", "arialbd.ttf"},
        {"Segoe UI Emoji (OpenType)", "  seguiemj.otf  "},
        {"Extra (TrueType)", absolute},
        {"Gone (TrueType)", "missing.ttf"},   // no such file
        {"MS Serif (VGA res)", "serife.fon"}, // not TrueType or OpenType
        {"  ", "arialbd.ttf"},                // no name
        {"Stacked (All res) (TrueType)", "Stacked.ttf"},
        {"Kept (TrueType) (All res)", "Stacked.ttf"},
        {"Both (TrueType)", "arialbd.ttf"}, // the system's
        {"BOTH (TrueType)", "Both.ttf"},    // the user's, read later, wins
    };
    // Names are compared in lower case, so "Both" and "BOTH" share a single entry.
    const FontList expected = {
        {"arial bold", dir.file("arialbd.ttf").string()},
        {"both", dir.file("Both.ttf").string()},
        {"extra", absolute},
        {"kept (truetype)", dir.file("Stacked.ttf").string()},
        {"segoe ui emoji", dir.file("seguiemj.otf").string()},
        {"stacked", dir.file("Stacked.ttf").string()},
    };
    EXPECT_EQ(installed_fonts::from_table(table, dir.path()), expected);
}

TEST_F(InstalledFontsTest, TheFolderListingNamesFontsByTheirFileStem) {
    touch("Inter-Bold.TTF");
    touch("sub/Mono.otf");
    touch("readme.txt");
    touch("old.pfb");
    // A directory with a font's extension must not be listed.
    std::filesystem::create_directories(dir.file("folder.ttf"));
    const FontList expected = {
        {"inter-bold", dir.file("Inter-Bold.TTF").string()},
        {"mono", dir.file("sub/Mono.otf").string()},
    };
    EXPECT_EQ(installed_fonts::from_folder(dir.path()), expected);
    // A folder that does not exist gives an empty list, not an exception.
    EXPECT_TRUE(installed_fonts::from_folder(dir.file("none")).empty());
}

TEST(InstalledFontsReadTest, TheMachinesFontsAreSortedAndExist) {
    // fonts-dejavu-core is one of the build's packages.
    const FontList fonts = installed_fonts::read();
    ASSERT_FALSE(fonts.empty());
    EXPECT_TRUE(std::is_sorted(fonts.begin(), fonts.end()));
    bool dejavu = false;
    for (const auto& [name, path] : fonts) {
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
        dejavu = dejavu || name == "dejavu sans";
    }
    EXPECT_TRUE(dejavu);
}

} // namespace
} // namespace zevo
