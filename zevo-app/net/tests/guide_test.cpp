#include "zevo-app/net/guide.hpp"

#include "zevo-app/i18n.hpp"

#include "testing/files.hpp"
#include "testing/scoped_env.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace help_doc = zevo::help_doc;

namespace {

class Guide : public ::testing::Test {
protected:
    void SetUp() override {
        env.set("APPDATA", (tmp.path() / "my data").string());
        zevo::i18n::LANGUAGE = 3; // German
    }
    void TearDown() override { zevo::i18n::LANGUAGE = 0; }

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

} // namespace

TEST_F(Guide, WritesOnceAndOpensAtTheAnchor) {
    auto path = tmp.path() / "my data" / "Zevox2" / "guide" / "zevox-guide-0.3.1-de.html";
    ASSERT_TRUE(help_doc::open_guide("start", recorder()));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "file://" + path.string() + "#start");
    EXPECT_EQ(zevo::testing::read_file(path), help_doc::document("de"));

    // An existing page is used as it is; an empty one is written again.
    std::ofstream(path) << "kept";
    ASSERT_TRUE(help_doc::open_guide("", recorder()));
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
    env.set("APPDATA", (tmp.path() / "plain file").string());
    auto unwritable = help_doc::open_guide("start", recorder());
    ASSERT_FALSE(unwritable);
    EXPECT_TRUE(unwritable.error().starts_with("Could not write the guide: ")) << unwritable.error();
    EXPECT_EQ(opened.size(), 0u);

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
        std::string lang = code == "pt" ? "pt-BR" : code == "zh" ? "zh-CN" : std::string(code);
        EXPECT_TRUE(page.starts_with("<!doctype html>\n<html lang=\"" + lang + "\">")) << code;
        for (auto anchor : help_doc::anchors) {
            EXPECT_NE(page.find("<h2 id=\"" + std::string(anchor) + "\">"), std::string::npos)
                << code << anchor;
            EXPECT_NE(page.find("href=\"#" + std::string(anchor) + "\""), std::string::npos)
                << code << anchor;
        }
        EXPECT_EQ(page.find("<script"), std::string::npos);
        EXPECT_EQ(page.find("http"), std::string::npos) << code; // nothing from the network
    }
    EXPECT_EQ(help_doc::language_code(99), "zh");
    EXPECT_EQ(help_doc::document("xx"), help_doc::document("en"));
    EXPECT_NE(help_doc::document("de").find("Anleitung"), std::string::npos);
}
