/*
 * Checks how interface texts are looked up by their English wording, how values are put into their
 * {} placeholders, and how failed lookups are reported. The current language is the global index
 * LANGUAGE; tests switch it, and the fixture sets it back to 0, English, afterwards. The miss
 * tests install a recorder that collects failed lookups into a shared list. The last test walks
 * the catalogue tables themselves, looking for duplicate keys and translations whose placeholder
 * count differs from the key's.
 */
#include "zevo-app/shell/i18n.hpp"

#include "zevo-app/shell/i18n_catalogue.hpp"

#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace zevo::i18n;

namespace {

class LanguageTest : public ::testing::Test {
protected:
    // LANGUAGE outlives the test object, so without this reset a test that ends in German would
    // change what the next one reads.
    void TearDown() override { LANGUAGE = 0; }
    // An unknown code gives index 0, so a mistyped code here would quietly test English.
    static void use(std::string_view code) { LANGUAGE = language_index(code); }
};

} // namespace

TEST_F(LanguageTest, TranslatesTheQuotedRows) {
    const struct {
        std::string_view code, english, expected;
    } cases[] = {
        {"es", "Scene", "Escena"},     {"fr", "Scene", "Scène"},       {"de", "Scene", "Szene"},
        {"ja", "Scene", "シーン"},     {"es", "Name:", "Nombre:"},     {"fr", "Name:", "Nom :"},
        {"de", "Name:", "Name:"},      {"ja", "Name:", "名前:"},       {"de", "Close", "Schließen"},
        {"fr", "Close", "Fermer"},     {"es", "{}s ago", "hace {} s"}, {"fr", "{}s ago", "il y a {} s"},
        {"de", "{}s ago", "vor {} s"}, {"ja", "{}s ago", "{} 秒前"},   {"ko", "PowerPoint", "PowerPoint"},
    };
    for (const auto& c : cases) {
        use(c.code);
        EXPECT_EQ(tr(c.english), c.expected) << c.code << " " << c.english;
    }
}

TEST_F(LanguageTest, EnglishAndUnknownTextsComeBackUnchanged) {
    EXPECT_EQ(tr("Scene"), "Scene");
    // Comparing the data pointers shows that the result points into the argument. A caller must
    // therefore keep the argument alive for as long as it uses the result.
    const std::string key = "Scene";
    EXPECT_EQ(tr(key).data(), key.data()); // the argument itself, not a copy
    use("de");
    // Keys match byte for byte: one trailing space or a lower-case first letter makes a different
    // text, which comes back untranslated.
    EXPECT_EQ(tr("Scene "), "Scene ");
    EXPECT_EQ(tr("scene"), "scene");
    EXPECT_EQ(tr("Not in the catalogue"), "Not in the catalogue");
}

// A marked text is the text itself, known when compiling.
static_assert(zevo::i18n::key("Saved.") == std::string_view("Saved."));

TEST_F(LanguageTest, LanguageCodesAreMatchedExactly) {
    // The index is also the column in a catalogue row, so 3 is the German cell. Index 0 serves
    // both as English and as the answer for an unknown code.
    EXPECT_EQ(language_index("de"), 3u);
    EXPECT_EQ(language_index("zh"), 15u);
    for (std::string_view code : {"EN", "eng", "xx", "", "De", "de "})
        EXPECT_EQ(language_index(code), 0u) << code;
}

TEST_F(LanguageTest, SwitchingLanguageTakesEffectAtOnce) {
    use("ja");
    // The same key is looked up three times with only LANGUAGE changed in between, so a result
    // remembered from the previous language would fail.
    EXPECT_EQ(tr("Close"), "閉じる");
    use("ko");
    EXPECT_EQ(tr("Close"), "닫기");
    LANGUAGE = 99; // an out-of-range index reads as the last language
    EXPECT_EQ(tr("Close"), "关闭");
}

TEST_F(LanguageTest, FillReplacesOnlyTheFirstPlaceholder) {
    EXPECT_EQ(tr_fill("Moved “{}” to {}.", "Intro"), "Moved “Intro” to {}.");
    EXPECT_EQ(tr_fill("No placeholder", "x"), "No placeholder");
    use("fr");
    // The lookup uses the text with its placeholder still in it; the value goes into the
    // translation afterwards: "il y a {} s" becomes "il y a 12 s".
    EXPECT_EQ(tr_fill("{}s ago", "12"), "il y a 12 s");
}

TEST_F(LanguageTest, FillPutsEachValueInTurnAndNeverSearchesAValue) {
    // The first value is itself "{}". The search goes on behind the inserted value, so "Work"
    // lands in the text's second placeholder and not inside the first value.
    EXPECT_EQ(fill("Moved “{}” to {}.", {"{}", "Work"}), "Moved “{}” to Work.");
    // Too few values leave the remaining placeholders visible; surplus values, as in the next
    // line, are ignored.
    EXPECT_EQ(fill("{} and {}", {"a"}), "a and {}");
    EXPECT_EQ(fill("No placeholder", {"a", "b"}), "No placeholder");
    EXPECT_EQ(fill("{}{}", {"x", "y"}), "xy");
    use("de");
    // Values are placed by position, so a translation has to keep the placeholders in the order of
    // the English text: the port first, then the reason.
    EXPECT_EQ(
        fill(tr("Could not start the remote on port {}: {}. Try another port."), {"8080", "{} is busy"}),
        "Die Fernsteuerung konnte auf Port 8080 nicht gestartet werden: {} is busy. Versuchen Sie einen "
        "anderen Port.");
}

namespace {

// `has_row` separates two kinds of miss: false when no row has the key, true when the row exists
// but the cell for the current language is empty.
struct Miss {
    std::string text;
    bool has_row = false;
    bool operator==(const Miss&) const = default;
};

std::mutex misses_mutex;
std::vector<Miss> misses;

void record(std::string_view english, bool has_row) {
    const std::lock_guard lock(misses_mutex);
    // Stores its own copy of the text, so the record does not depend on how long the looked-up
    // string lives.
    misses.push_back({std::string(english), has_row});
}

class MissTest : public LanguageTest {
protected:
    void SetUp() override {
        // Emptied before the recorder goes in, so each test counts from zero.
        misses.clear();
        set_miss_recorder(record);
    }
    void TearDown() override {
        set_miss_recorder(nullptr);
        // This override hides the base version, so the language is reset only because it is called
        // here.
        LanguageTest::TearDown();
    }
};

} // namespace

TEST_F(MissTest, ALookupWithoutTranslationIsRecordedOnlyOutsideEnglish) {
    EXPECT_EQ(tr("Not in the catalogue"), "Not in the catalogue");
    EXPECT_TRUE(misses.empty()) << "English never misses";
    use("de");
    EXPECT_EQ(tr("Close"), "Schließen");
    EXPECT_EQ(tr("Not in the catalogue"), "Not in the catalogue");
    EXPECT_EQ(tr_fill("Nor {} this", "is"), "Nor is this");
    // The miss for tr_fill is the pattern with its placeholder, not the filled text, so different
    // values do not produce different misses.
    EXPECT_EQ(misses, (std::vector<Miss>{{"Not in the catalogue", false}, {"Nor {} this", false}}));
    set_miss_recorder(nullptr);
    EXPECT_EQ(tr("Still not in it"), "Still not in it");
    EXPECT_EQ(misses.size(), 2u) << "no recorder, no record";
}

TEST_F(MissTest, AStoredTextIsTranslatedWhenItIsAKeyAndNeverCountsAsAMiss) {
    use("de");
    EXPECT_EQ(tr_stored("Close"), "Schließen");
    EXPECT_EQ(tr_stored("Fernsteuerung bereit auf Port 9000."), "Fernsteuerung bereit auf Port 9000.")
        << "a text already written in the language stays as it is";
    EXPECT_EQ(tr_stored("Rebinding cancelled."), "Rebinding cancelled.") << "a text shown as it stands";
    EXPECT_TRUE(misses.empty());
    use("en");
    EXPECT_EQ(tr_stored("Close"), "Close");
}

TEST_F(MissTest, ARowWhoseCellIsNotWrittenYetShowsItsKey) {
    // Looks for the first row whose German cell, column 3, is empty. The test depends on the
    // catalogue's present state and is skipped when there is no such row.
    std::optional<std::string_view> unwritten;
    for (const auto table : catalogue_tables())
        for (const CatalogueRow& row : table)
            if (!unwritten && row[3].empty())
                unwritten = row[0];
    if (!unwritten)
        GTEST_SKIP() << "every German cell is written";
    use("de");
    EXPECT_EQ(tr(*unwritten), *unwritten) << "in English, not as nothing";
    EXPECT_EQ(misses, (std::vector<Miss>{{std::string(*unwritten), true}}));
}

// That every cell is written is zevo-i18n check's (the ctest
// zevo-i18n.catalogue); what the program relies on is checked here.
TEST(Catalogue, KeysAreUniqueAndWrittenCellsKeepTheirPlaceholders) {
    // One set for all tables, so a key that appears in two different tables fails too.
    std::set<std::string_view> keys;
    for (const auto table : catalogue_tables()) {
        for (const CatalogueRow& row : table) {
            EXPECT_TRUE(keys.insert(row[0]).second) << "duplicate key " << row[0];
            const auto placeholders = [](std::string_view s) {
                std::size_t n = 0;
                // Moves on by two characters after each hit, so "{}{}" counts as 2.
                for (auto at = s.find("{}"); at != std::string_view::npos; at = s.find("{}", at + 2))
                    ++n;
                return n;
            };
            EXPECT_FALSE(row[0].empty());
            // Empty cells are passed over because a lookup then shows the key itself, placeholders
            // included.
            for (const std::string_view cell : row)
                if (!cell.empty())
                    EXPECT_EQ(placeholders(cell), placeholders(row[0])) << row[0] << " / " << cell;
        }
    }
}
