// What zevo-ui-shot reads from a frame and writes: the node a script line
// names, the tree's JSON and the settings file a run starts from.
#include "tools/zevo-ui-shot/config_file.hpp"
#include "tools/zevo-ui-shot/file_answers.hpp"
#include "tools/zevo-ui-shot/node_match.hpp"
#include "tools/zevo-ui-shot/shot_tree.hpp"

#include "zevo-base/json/json.hpp"
#include "zevo-core/config/app_config.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace zevo::ui_shot {
namespace {

// Every node gets the same window and rectangle, so nodes in a test differ only in role, label and
// id. The error text checked below prints this rectangle as "at (40, 96) 120x34".
ShotNode node(std::string role, std::string label, std::optional<std::string> id = std::nullopt) {
    ShotNode n;
    n.window = "main";
    n.role = std::move(role);
    n.label = std::move(label);
    n.id = std::move(id);
    n.rect = {40, 96, 120, 34};
    return n;
}

// A label has to match in full and in case. Among equal labels an interactive node wins over
// painted text, text is used when nothing else has the label, and two interactive nodes are an
// error, because a script line must mean one target.
TEST(UiShotNodes, ALabelNamesOneInteractiveNodeBeforeAnyText) {
    const std::vector<ShotNode> nodes = {
        node("text", "Open popup"),    node("button", "Open popup", "kit-ui/open-popup"),
        node("label", "Only a label"), node("button", "Twice"),
        node("check-box", "Twice"),
    };
    auto found = node_by_label(nodes, "Open popup");
    ASSERT_TRUE(found);
    // The text node comes first in the list, so taking the first match would give the wrong one.
    EXPECT_EQ((*found)->role, "button");
    found = node_by_label(nodes, "Only a label");
    ASSERT_TRUE(found);
    EXPECT_EQ((*found)->role, "label");

    const auto twice = node_by_label(nodes, "Twice");
    ASSERT_FALSE(twice);
    EXPECT_NE(twice.error().find("check-box \"Twice\""), std::string::npos) << twice.error();
    // "open" is only part of "Open popup" and in another case, so it matches nothing; the error
    // lists that button with its id and place to help fix the script.
    const auto missing = node_by_label(nodes, "open");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("id kit-ui/open-popup at (40, 96) 120x34"), std::string::npos)
        << missing.error();
}

TEST(UiShotNodes, TheCandidatesOfAMissAreAtMostTen) {
    std::vector<ShotNode> nodes;
    for (int i = 0; i < 25; ++i)
        nodes.push_back(node("button", "Row " + std::to_string(i)));
    const auto missing = node_by_label(nodes, "Nothing like it");
    ASSERT_FALSE(missing);
    // Each listed candidate takes one newline, so ten newlines mean that 15 of the 25 rows were
    // left out.
    EXPECT_EQ(std::count(missing.error().begin(), missing.error().end(), '\n'), 10);
}

// An id is compared by whole parts between slashes, counted from the end. The node without an id
// is there to show that the search copes with one.
TEST(UiShotNodes, AnIdMatchesWholeOrByItsLastParts) {
    const std::vector<ShotNode> nodes = {
        node("button", "Close", "settings/settings-close"),
        node("text-field", "Port", "settings/remote-port/num/edit"),
        node("button", "Other", "other-close"),
        node("button", "Auto"),
    };
    for (const char* id : {"settings/settings-close", "settings-close", "num/edit", "remote-port/num/edit"}) {
        const auto found = node_by_id(nodes, id);
        EXPECT_TRUE(found) << id;
    }
    // Two ids end in "-close", but the last parts are "settings-close" and "other-close".
    EXPECT_FALSE(node_by_id(nodes, "close")); // not a whole part
    EXPECT_FALSE(node_by_id(nodes, "ettings-close"));
}

// Covers the difference between unset and false: `checked` is set to false and must be written so,
// while `selected` and the event's id and value are left unset and must appear as null.
TEST(UiShotTree, KeysInOrderAndNumbersInTheirShortestForm) {
    ShotTree tree;
    tree.frame = 212;
    tree.windows.push_back({"main", "Zevo Studio", 0, 0, 1280, 800, 1, true});
    ShotNode n = node("slider", "Volume", "kit-ui/volume");
    n.value = 0.25;
    // 96.1 as a float is about 96.0999985 when widened to a double; the tree has to print the
    // short form, 96.1, all the same.
    n.rect = {40.5f, 96.1f, 120, 34};
    n.checked = false;
    tree.nodes.push_back(n);
    ShotEvent e;
    e.frame = 205;
    e.window = "main";
    e.kind = "click";
    e.role = "check-box";
    e.label = "Backdrop";
    e.checked = false;
    tree.events.push_back(e);

    const std::string text = tree_json(tree);
    // Parsing the text back shows that it is valid JSON; the order of the keys can only be seen in
    // the text itself.
    const auto parsed = json::value_from_str(text);
    ASSERT_TRUE(parsed) << text;
    EXPECT_EQ((*parsed)["windows"][0]["title"], json::JsonValue("Zevo Studio"));

    // Keys in the order of the format, checked on the text.
    std::size_t at = 0;
    // The comma after "ppp": 1 rules out a form such as 1.0.
    for (const char* key : {"\"frame\": 212",
                            "\"windows\"",
                            "\"id\": \"main\"",
                            "\"title\"",
                            "\"w\": 1280",
                            "\"h\": 800",
                            "\"ppp\": 1,",
                            "\"focused\": true",
                            "\"nodes\"",
                            "\"window\": \"main\"",
                            "\"id\": \"kit-ui/volume\"",
                            "\"role\": \"slider\"",
                            "\"label\": \"Volume\"",
                            "\"value\": 0.25",
                            "\"enabled\": true",
                            "\"focused\": false",
                            "\"selected\": null",
                            "\"checked\": false",
                            "\"rect\"",
                            "\"x\": 40.5",
                            "\"y\": 96.1",
                            "\"events\"",
                            "\"frame\": 205",
                            "\"kind\": \"click\"",
                            "\"id\": null",
                            "\"role\": \"check-box\"",
                            "\"label\": \"Backdrop\"",
                            "\"value\": null"}) {
        // Searching from the last hit is what checks the order, and it lets names such as "frame",
        // "id" and "role" appear again for a later object.
        const std::size_t next = text.find(key, at);
        ASSERT_NE(next, std::string::npos) << key << " after " << at << " in\n" << text;
        at = next;
    }
}

// Answers are used up in order, one for each dialog. Four requests meet three lines, so the second
// is cancelled by its empty line and the fourth because no line is left.
TEST(UiShotFiles, EachDialogTakesTheNextLineAndAnEmptyOrMissingOneCancels) {
    FileAnswers answers({"/a/picture.png", "", "/b/song.mp3"});
    platform::FileDialogRequest open;
    open.filter = {"Images", {"png", "jpg"}};
    EXPECT_EQ(describe_request(open), "Images (png, jpg)");
    platform::FileDialogRequest save = open;
    save.mode = platform::FileDialogRequest::Mode::Save;
    save.suggested = "My set";
    EXPECT_EQ(describe_request(save), "Images (png, jpg), saving as \"My set\"");

    const std::optional<std::string> none;
    const struct {
        std::optional<std::string> answer;
    } expected[] = {{"/a/picture.png"}, {none}, {"/b/song.mp3"}, {none}};
    for (const auto& e : expected) {
        const platform::FileDialogAnswer a = answers.answer(open);
        // The outer result says that the dialog was answered; a cancelled one still succeeds and
        // holds no path.
        ASSERT_TRUE(a);
        EXPECT_EQ(*a, e.answer);
    }
}

// Gives each test an empty folder. The config path lies in a subfolder that the fixture does not
// create, so prepare_config has to make it.
class ConfigFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("zevo-ui-shot-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The seed and the test name can be the same in a later run, so what an earlier run left
        // is removed first.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path write(const std::string& name, const std::string& text) {
        // The unnamed stream closes at the end of the statement, so the returned path names a
        // finished file.
        std::ofstream(dir_ / name) << text;
        return dir_ / name;
    }
    static std::string read(const std::filesystem::path& p) {
        std::ifstream in(p);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path config() const { return dir_ / "Zevox2" / "config.json"; }

    std::filesystem::path dir_;
};

TEST_F(ConfigFile, ASettingsFileIsCopiedAsItStands) {
    // The keys are out of alphabetical order and the spacing is uneven, so a copy that was parsed
    // and written again would be likely to differ.
    const std::string text = "{\n  \"zeta\": 1,\n  \"alpha\": [1, 2]\n}";
    ASSERT_TRUE(prepare_config(config(), {.settings = write("s.json", text), .theme = {}, .language = {}}));
    EXPECT_EQ(read(config()), text);
}

TEST_F(ConfigFile, ThemeAndLanguageAreSetInTheCopyOrMakeANewFile) {
    // "strip_compact" sits beside the changed theme and "x" is a key with no special meaning; both
    // have to survive the edit.
    const auto s =
        write("s.json", R"({"ui": {"theme": "dark", "strip_compact": true}, "language": "en", "x": 3})");
    ASSERT_TRUE(prepare_config(config(), {.settings = s, .theme = "light", .language = "ja"}));
    auto doc = json::value_from_str(read(config()));
    ASSERT_TRUE(doc);
    EXPECT_EQ((*doc)["ui"]["theme"], json::JsonValue("light"));
    EXPECT_EQ((*doc)["ui"]["strip_compact"], json::JsonValue(true));
    EXPECT_EQ((*doc)["language"], json::JsonValue("ja"));
    EXPECT_EQ((*doc)["x"], json::JsonValue(3));

    // Without a settings file: today's defaults with the choices, a document
    // the program reads as it stands (not as an old one to migrate, which
    // would lose the theme).
    std::filesystem::remove(config());
    // The earlier result was removed above, so what is read next can only come from this call.
    ASSERT_TRUE(prepare_config(config(), {.settings = {}, .theme = "light", .language = "de"}));
    const auto settings = AppConfig::from_json_str(read(config()));
    ASSERT_TRUE(settings.has_value());
    EXPECT_EQ(settings->version, AppConfig{}.version);
    EXPECT_EQ(settings->ui.theme, "light");
    EXPECT_EQ(settings->language, "de");
}

TEST_F(ConfigFile, AnUnreadableOrBrokenFileIsAnError) {
    EXPECT_FALSE(prepare_config(config(), {.settings = dir_ / "missing.json", .theme = {}, .language = {}}));
    const auto broken = write("b.json", "{ not json");
    // Setting a theme means parsing the file, so here the broken JSON is an error.
    EXPECT_FALSE(prepare_config(config(), {.settings = broken, .theme = "light", .language = {}}));
    // Without a change to make, a broken file is still copied as it is:
    // the program itself reports what it cannot read.
    EXPECT_TRUE(prepare_config(config(), {.settings = broken, .theme = {}, .language = {}}));
}

} // namespace
} // namespace zevo::ui_shot
