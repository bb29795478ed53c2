#include "zevo-app/net/guide.hpp"

#include "zevo-app/shell/i18n.hpp"
#include "zevo-core/text.hpp"
#include "zevo-core/utf8.hpp"

#include "testing/files.hpp"
#include "testing/scoped_env.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <vector>

namespace help_doc = zevo::help_doc;

namespace {

// The language index and APPDATA are shared by the whole process, so each test sets them up anew,
// and the language goes back to 0 afterwards. The data folder has a space in its name and is not
// created here, so the first write also has to create the folders.
class Guide : public ::testing::Test {
protected:
    void SetUp() override {
        env.set("APPDATA", (tmp.path() / "my data").string());
        zevo::i18n::LANGUAGE = 3; // German
    }
    void TearDown() override { zevo::i18n::LANGUAGE = 0; }

    // Notes the address and reports success without opening anything. The function keeps `this`,
    // so it must not outlive the fixture.
    help_doc::Opener recorder() {
        return [this](const std::string& address) -> zevo::Result<void> {
            opened.push_back(address);
            return {};
        };
    }

    zevo::testing::TempDir tmp;
    zevo::testing::ScopedEnv env;
    std::vector<std::string> opened;
};

// The HTML of each section of a page, after its heading, by anchor.
std::map<std::string, std::string> sections_of(const std::string& page) {
    std::map<std::string, std::string> sections;
    for (auto anchor : help_doc::anchors) {
        std::string heading = "<h2 id=\"" + std::string(anchor) + "\">";
        auto at = page.find(heading);
        // A missing section is left out rather than reported here; callers notice it by comparing
        // the number of sections.
        if (at == std::string::npos)
            continue;
        // The 5 is the length of "</h2>", so the heading's own text is not part of the section.
        auto begin = page.find("</h2>", at) + 5;
        // A section ends at the next heading or at the end of the main part, whichever comes
        // first. For the last section the first search gives npos, the largest value, so the
        // minimum picks "</main>".
        auto end = std::min(page.find("<h2 ", begin), page.find("</main>", begin));
        sections[std::string(anchor)] = page.substr(begin, end - begin);
    }
    return sections;
}

// Attributes are kept by name, so their order in the source is lost and a repeated one keeps its
// last value.
struct Tag {
    std::string name; // a closing tag's name starts with '/'
    std::map<std::string, std::string> attributes;
};

// The tags of an HTML text in order and the texts between them.
void split_html(std::string_view html, std::vector<Tag>& tags, std::vector<std::string>& texts) {
    std::size_t pos = 0;
    while (pos < html.size()) {
        auto open = html.find('<', pos);
        // After the last tag `open` is npos, and substr shortens the oversized length to the rest
        // of the text.
        std::string text(html.substr(pos, open - pos));
        // Line breaks and indentation between tags are not texts, so differences in layout do not
        // show up in the comparisons.
        if (!zevo::text::trim(text).empty())
            texts.emplace_back(zevo::text::trim(text));
        if (open == std::string_view::npos)
            break;
        auto close = html.find('>', open);
        std::string_view inside = html.substr(open + 1, close - open - 1);
        Tag tag;
        // A tag without attributes has no space; the minimum then turns npos into the full length.
        auto name_end = std::min(inside.find(' '), inside.size());
        tag.name = inside.substr(0, name_end);
        std::size_t i = name_end;
        // Reads one attribute per round, with values expected in double quotes right after the
        // "=". For `a href="#start"` the key runs from 2 to 6, the closing quote is at 14, the
        // value is the 6 characters from 8, and `i` ends at 15, the length. An attribute without
        // "=" is stored with an empty value.
        while (i < inside.size()) {
            while (i < inside.size() && inside[i] == ' ')
                ++i;
            auto key_end = std::min({inside.find('=', i), inside.find(' ', i), inside.size()});
            std::string key(inside.substr(i, key_end - i));
            std::string value;
            i = key_end;
            if (i < inside.size() && inside[i] == '=') {
                auto value_end = inside.find('"', i + 2);
                value = inside.substr(i + 2, value_end - i - 2);
                i = value_end + 1;
            }
            // Spaces at the end of a tag lead to one more round with an empty key, which is not an
            // attribute.
            if (!key.empty())
                tag.attributes[key] = value;
        }
        tags.push_back(std::move(tag));
        pos = close + 1;
    }
}

// Names in document order, closing tags included, so comparing two lists compares the nesting as
// well as the elements.
std::vector<std::string> tag_names(std::string_view html) {
    std::vector<Tag> tags;
    std::vector<std::string> texts;
    split_html(html, tags, texts);
    std::vector<std::string> names;
    for (const auto& tag : tags)
        names.push_back(tag.name);
    return names;
}

std::vector<std::string> texts_of(std::string_view html) {
    std::vector<Tag> tags;
    std::vector<std::string> texts;
    split_html(html, tags, texts);
    return texts;
}

} // namespace

TEST_F(Guide, WritesOnceAndOpensAtTheAnchor) {
    // The file name carries the version and the language code, so another version or language gets
    // a page of its own. Language 3 from SetUp has to show up here as "de".
    auto path = tmp.path() / "my data" / "Zevox2" / "guide" / "zevox-guide-0.3.1-de.html";
    ASSERT_TRUE(help_doc::open_guide("start", recorder()));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "file://" + path.string() + "#start");
    EXPECT_EQ(zevo::testing::read_file(path), help_doc::document("de"));

    // An existing page is used as it is; an empty one is written again.
    std::ofstream(path) << "kept";
    ASSERT_TRUE(help_doc::open_guide("", recorder()));
    // An empty anchor still leaves the "#" at the end of the address.
    EXPECT_EQ(opened[1], "file://" + path.string() + "#");
    EXPECT_EQ(zevo::testing::read_file(path), "kept");
    std::ofstream(path, std::ios::trunc).close();
    ASSERT_TRUE(help_doc::open_guide("remote", recorder()));
    EXPECT_EQ(zevo::testing::read_file(path), help_doc::document("de"));
}

TEST_F(Guide, FailuresComeBackAsTextsAndTheSlotKeepsTheLatest) {
    auto broken = [](const std::string&) -> zevo::Result<void> {
        return zevo::fail("No such file or directory");
    };
    EXPECT_EQ(help_doc::open_guide("start", broken).error(),
              "Could not open the guide: No such file or directory");

    // A file where the folder should be.
    std::ofstream(tmp.path() / "plain file") << "x";
    // APPDATA now names a regular file, so no folder can be created below it and writing must
    // fail.
    env.set("APPDATA", (tmp.path() / "plain file").string());
    auto unwritable = help_doc::open_guide("start", recorder());
    ASSERT_FALSE(unwritable);
    EXPECT_TRUE(unwritable.error().starts_with("Could not write the guide: ")) << unwritable.error();
    // The opener must not be called for a page that could not be written.
    EXPECT_EQ(opened.size(), 0u);

    // The slot holds one text: a second report replaces the first, and taking it empties the slot.
    // The last check also leaves it empty for other tests.
    EXPECT_FALSE(help_doc::take_failure());
    help_doc::report_failure("first");
    help_doc::report_failure("second");
    EXPECT_EQ(help_doc::take_failure(), "second");
    EXPECT_FALSE(help_doc::take_failure());
}

TEST(GuideDocuments, EveryLanguageHasTheWholeStructure) {
    for (unsigned i = 0; i < zevo::i18n::language_count; ++i) {
        auto code = help_doc::language_code(i);
        std::string page = help_doc::document(code);
        // Portuguese and Chinese declare a region in the page although their code has none; other
        // languages use the code itself.
        std::string lang = code == "pt" ? "pt-BR" : code == "zh" ? "zh-CN" : std::string(code);
        EXPECT_TRUE(page.starts_with("<!doctype html>\n<html lang=\"" + lang + "\">")) << code;
        for (auto anchor : help_doc::anchors) {
            // Each anchor needs both its heading and a link pointing to it.
            EXPECT_NE(page.find("<h2 id=\"" + std::string(anchor) + "\">"), std::string::npos)
                << code << anchor;
            EXPECT_NE(page.find("href=\"#" + std::string(anchor) + "\""), std::string::npos)
                << code << anchor;
        }
        EXPECT_EQ(page.find("<script"), std::string::npos);
        EXPECT_EQ(page.find("http"), std::string::npos) << code; // nothing from the network
    }
    // An index past the end gives "zh", and an unknown code gives the English page, so neither is
    // an error.
    EXPECT_EQ(help_doc::language_code(99), "zh");
    EXPECT_EQ(help_doc::document("xx"), help_doc::document("en"));
    EXPECT_NE(help_doc::document("de").find("Anleitung"), std::string::npos);
}

TEST(GuideDocuments, EverySectionIsWrittenOutInEveryLanguage) {
    auto english = sections_of(help_doc::document("en"));
    // With all anchors present in the English page, the lookup by anchor further down finds an
    // entry every time.
    ASSERT_EQ(english.size(), std::size(help_doc::anchors));
    // Index 0 is left out: English compared with itself would fail the search for leftover English
    // pieces.
    for (unsigned i = 1; i < zevo::i18n::language_count; ++i) {
        auto code = help_doc::language_code(i);
        auto sections = sections_of(help_doc::document(code));
        ASSERT_EQ(sections.size(), english.size()) << code;
        for (const auto& [anchor, html] : sections) {
            const std::string& original = english[anchor];
            EXPECT_FALSE(texts_of(html).empty()) << code << " " << anchor << " has a heading only";
            // The same lists, tables, keys and notes as the English section.
            EXPECT_EQ(tag_names(html), tag_names(original)) << code << " " << anchor;
            // No English sentence, label or cell left behind; single words
            // such as "Transitions" or "F1" may be the same.
            for (const auto& piece : texts_of(original)) {
                if (piece.find(' ') != std::string::npos) {
                    EXPECT_EQ(html.find(piece), std::string::npos)
                        << code << " " << anchor << " still says \"" << piece << "\"";
                }
            }
        }
    }
}

TEST(GuideDocuments, PagesNeedNothingFromOutside) {
    for (unsigned i = 0; i < zevo::i18n::language_count; ++i) {
        auto code = help_doc::language_code(i);
        std::string page = help_doc::document(code);
        EXPECT_TRUE(zevo::utf8::is_valid(page)) << code;
        // Searches the raw page, so style rules and visible text are covered as well as
        // attributes.
        for (std::string_view outside : {"://", "url(", "@import", "javascript:"})
            EXPECT_EQ(page.find(outside), std::string::npos) << code << " " << outside;
        std::vector<Tag> tags;
        std::vector<std::string> texts;
        split_html(page, tags, texts);
        for (const auto& tag : tags) {
            for (std::string_view loader : {"script", "link", "img", "iframe", "object", "embed", "base"})
                EXPECT_NE(tag.name, loader) << code;
            // Refuses event handlers by their "on" prefix, along with attributes that load
            // something or carry inline style.
            for (const auto& [key, value] : tag.attributes) {
                EXPECT_FALSE(key.starts_with("on") || key == "src" || key == "srcset" || key == "style")
                    << code << " <" << tag.name << " " << key << ">";
                // For "#start" the part after the "#" must be a known anchor. The prefix test has
                // to come first, because substr(1) throws on an empty value.
                if (key == "href") {
                    // Only links to the page's own sections.
                    bool own = value.starts_with("#") &&
                               std::find(std::begin(help_doc::anchors), std::end(help_doc::anchors),
                                         value.substr(1)) != std::end(help_doc::anchors);
                    EXPECT_TRUE(own) << code << " " << value;
                }
            }
        }
    }
}
