// zevo-ui-shot as outside checks run it: the gallery's toolkit scripts, the
// real program on a settings file, and the exits of bad runs.
#include "tools/tests/ui_shot_fixture.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace zevo {
namespace {

using namespace ui_shot_testing;

// One run is checked in three places: the window list, the nodes of each window and the pictures.
// The popped-out panel is a window of its own, while the popup's rows belong to "main".
TEST_F(UiShot, PopOutAndPopupShowInTheTreeAndThePictures) {
    const Outcome out = tool({"--script", script("click Pop out\nclick Open popup\n"), "--png", "out.png",
                              "--tree", "tree.json", "kit:ui"});
    ASSERT_EQ(out.exit, 0) << out.output;
    const json::JsonValue t = tree();
    // Has to hold before the windows are indexed; a popup that opened its own window would make
    // three.
    ASSERT_EQ(t["windows"].size(), 2u);
    EXPECT_EQ(t["windows"][0]["id"], json::JsonValue("main"));
    EXPECT_EQ(t["windows"][0]["title"], json::JsonValue("Zevo Studio"));
    EXPECT_EQ(t["windows"][0]["w"], json::JsonValue(1280));
    EXPECT_EQ(t["windows"][0]["h"], json::JsonValue(800));
    EXPECT_EQ(t["windows"][1]["id"], json::JsonValue("ui-popout"));
    for (const char* row : {"First choice", "Second choice"}) {
        const auto found = nodes(t, "main", row);
        ASSERT_FALSE(found.empty()) << row;
        EXPECT_EQ(found.front()["role"], json::JsonValue("menu-item")) << row;
    }
    EXPECT_FALSE(nodes(t, "ui-popout", "Close").empty());
    EXPECT_TRUE(std::filesystem::exists(dir.file("out.png")));
    // A window other than the main one gets its own picture, with its id put before the extension:
    // out.png becomes out-ui-popout.png.
    EXPECT_TRUE(std::filesystem::exists(dir.file("out-ui-popout.png")));
}

// The click gives the field the focus, which is what sends the typed text there.
TEST_F(UiShot, TypedTextIsTheFieldsValueAndADoubleClickIsAnEvent) {
    const Outcome out = shot({"--script",
                              script("# a field, then the button\nclick First field\ntype héllo\n"
                                     "double-click Double-click me\nkey Escape\n"),
                              "--tree", "tree.json", "kit:ui"});
    ASSERT_EQ(out.exit, 0) << out.output;
    const json::JsonValue t = tree();
    const auto field = nodes(t, "main", "First field");
    ASSERT_FALSE(field.empty());
    EXPECT_EQ(field.front()["value"], json::JsonValue("héllo"));
    bool double_click = false;
    // Looks through the whole event list, since other steps of the script record events too and
    // the place of this one is not fixed.
    for (const json::JsonValue& e : *t["events"].as_array())
        double_click = double_click || (e["kind"] == json::JsonValue("double-click") &&
                                        e["label"] == json::JsonValue("Double-click me") &&
                                        e["role"] == json::JsonValue("button"));
    EXPECT_TRUE(double_click) << read_file(dir.file("tree.json"));
}

TEST_F(UiShot, TheToolkitsEarlierScriptsPass) {
    // The toggle tile and the boxes laid out right to left.
    Outcome out = shot({"--script", script("click Toggle tile\n"), "--tree", "tree.json", "kit:ui"});
    ASSERT_EQ(out.exit, 0) << out.output;
    json::JsonValue t = tree();
    const auto tile = nodes(t, "main", "Toggle tile");
    ASSERT_FALSE(tile.empty());
    EXPECT_EQ(tile.front()["role"], json::JsonValue("button"));
    EXPECT_EQ(tile.front()["selected"], json::JsonValue(true));
    std::vector<double> left;
    for (const char* box : {"Box 1", "Box 2", "Box 3"}) {
        const auto found = nodes(t, "main", box);
        ASSERT_EQ(found.size(), 1u) << box;
        EXPECT_EQ(found.front()["role"], json::JsonValue("other")) << box;
        left.push_back(found.front()["rect"]["x"].as_f64().value_or(0));
    }
    // A positive difference means that each box is left of the one before it. Left edges of 200,
    // 152 and 104 would pass; a left-to-right row would give -48.
    EXPECT_EQ(left[0] - left[1], 48);
    EXPECT_EQ(left[1] - left[2], 48);

    // Text typed in Japanese, then Tab to the next field.
    out = shot({"--lang", "ja", "--script", script("click First field\ntype Grüße 日本語\nkey Tab\n"),
                "--tree", "tree.json", "kit:ui"});
    ASSERT_EQ(out.exit, 0) << out.output;
    t = tree();
    const auto first = nodes(t, "main", "First field");
    const auto second = nodes(t, "main", "Second field");
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(first.front()["role"], json::JsonValue("text-field"));
    EXPECT_EQ(first.front()["value"], json::JsonValue("Grüße 日本語"));
    // Tab moves the focus on, and the first field keeps its text after losing it.
    EXPECT_EQ(second.front()["focused"], json::JsonValue(true));
}

// The answers file holds one path for the one dialog the script opens. The picture itself is not
// created, so only the path's way from the file to the label is tested.
TEST_F(UiShot, AFileDialogTakesTheNextAnsweredPath) {
    const std::string picture = dir.file("picked.png").string();
    std::ofstream(dir.file("answers.txt")) << picture << "\n";
    ::setenv("ZEVO_UI_SHOT_FILES", dir.file("answers.txt").c_str(), 1);
    // The variable is set just for this run and removed before the first assertion, so a failure
    // that leaves the test early cannot pass it on to later tests.
    const Outcome out =
        shot({"--script", script("click Choose image…\n"), "--tree", "tree.json", "kit:shell"});
    ::unsetenv("ZEVO_UI_SHOT_FILES");
    ASSERT_EQ(out.exit, 0) << out.output;
    EXPECT_NE(out.output.find("Images (png, jpg, jpeg, bmp)"), std::string::npos) << out.output;
    const auto label = nodes(tree(), "main", picture);
    ASSERT_FALSE(label.empty());
    EXPECT_EQ(label.front()["role"], json::JsonValue("label"));
}

TEST_F(UiShot, TheUi5GalleryTakesAPillClick) {
    const Outcome out =
        tool({"--script", script("click Medium\n"), "--png", "ui5.png", "--tree", "tree.json", "kit:ui5"});
    ASSERT_EQ(out.exit, 0) << out.output;
    const json::JsonValue t = tree();
    const auto medium = nodes(t, "main", "Medium");
    const auto small = nodes(t, "main", "Small");
    ASSERT_FALSE(medium.empty());
    ASSERT_FALSE(small.empty());
    EXPECT_EQ(medium.front()["role"], json::JsonValue("radio-button"));
    EXPECT_EQ(medium.front()["selected"], json::JsonValue(true));
    // The pills act as one choice, so picking one must leave the other unselected.
    EXPECT_EQ(small.front()["selected"], json::JsonValue(false));
    EXPECT_TRUE(std::filesystem::exists(dir.file("ui5.png")));
}

// The same steps are played in two runs, because the tree shows only the state at the end of a
// script. The first ends with the window still open, the second adds the click on Close.
TEST_F(UiShot, TheUi2GalleryBackdropTakesTheClickAndCloseEndsTheWindow) {
    // The last step aims at the Bits page button while the window is open; the backdrop has to
    // swallow it, which leaves Shell selected.
    const std::string steps = "click-id page-shell\nclick Open window\nclick-id page-bits\n";
    Outcome out = shot({"--script", script(steps), "--tree", "tree.json", "kit:ui2"});
    ASSERT_EQ(out.exit, 0) << out.output;
    json::JsonValue t = tree();
    const auto close = nodes(t, "main", "Close");
    ASSERT_EQ(close.size(), 1u) << "the Scene sets window is still open";
    EXPECT_EQ(close.front()["role"], json::JsonValue("button"));
    EXPECT_FALSE(nodes(t, "main", "Scene sets").empty());
    const auto shell = nodes(t, "main", "Shell");
    ASSERT_FALSE(shell.empty());
    EXPECT_EQ(shell.front()["selected"], json::JsonValue(true)) << "the click on Bits reached the backdrop";

    out = shot({"--script", script(steps + "click Close\n"), "--tree", "tree.json", "kit:ui2"});
    ASSERT_EQ(out.exit, 0) << out.output;
    t = tree();
    EXPECT_TRUE(nodes(t, "main", "Close").empty());
    // The title has to be gone as well, so the whole window ended and not just its button.
    EXPECT_TRUE(nodes(t, "main", "Scene sets").empty());
}

TEST_F(UiShot, TheUi2GalleryReportsTheAddLayerRectangleAndAPickedColour) {
    Outcome out = shot(
        {"--script", script("click-id page-rows\nclick Add layer…\n"), "--tree", "tree.json", "kit:ui2"});
    ASSERT_EQ(out.exit, 0) << out.output;
    // Only the start is compared, as the coordinates depend on the layout.
    EXPECT_TRUE(readout(tree()).starts_with("changed: Add layer… at (")) << readout(tree());

    out = shot(
        {"--script",
         script("click-id page-values\nclick Choose a colour — rgb(91, 75, 245)\nclick rgb(220, 38, 38)\n"),
         "--tree", "tree.json", "kit:ui2"});
    ASSERT_EQ(out.exit, 0) << out.output;
    const json::JsonValue t = tree();
    // The button carries its colour in its label. The new label must be there and the old one
    // gone, so the same button changed.
    EXPECT_FALSE(nodes(t, "main", "Choose a colour — rgb(220, 38, 38)").empty());
    EXPECT_TRUE(nodes(t, "main", "Choose a colour — rgb(91, 75, 245)").empty());
    // The readout gives the picked colour in hex: 220 is DC and 38 is 26.
    EXPECT_NE(readout(t).find("#DC2626"), std::string::npos) << readout(t);
}

// The query is typed in lower case and still has to find "Asia/Tokyo". The row's label has two
// spaces before the offset, and the click must repeat them.
TEST_F(UiShot, TheZoneFieldFindsTokyoByItsSearchAndClosesOnThePick) {
    const Outcome out = shot({"--script",
                              script("click (system local)\nclick-id tz_query\ntype tokyo\n"
                                     "click Asia/Tokyo  (UTC+09:00)\n"),
                              "--tree", "tree.json", "field:timezone"});
    ASSERT_EQ(out.exit, 0) << out.output;
    const json::JsonValue t = tree();
    // Found by role; with more than one combo box, the last in the list would decide.
    bool combo_reads_tokyo = false;
    for (const json::JsonValue& n : *t["nodes"].as_array())
        if (n["role"] == json::JsonValue("combo-box"))
            combo_reads_tokyo = n["value"] == json::JsonValue("Asia/Tokyo");
    EXPECT_TRUE(combo_reads_tokyo);
    EXPECT_TRUE(nodes(t, "main", "Asia/Tokyo  (UTC+09:00)").empty()) << "a zone row is left open";
    EXPECT_TRUE(nodes(t, "main", "(system local)").empty());
}

// The first part clicks the button that shows the current chord, presses another and expects the
// button and the message to name it. The second part needs two runs: one to learn where the box is
// and one to drag it.
TEST_F(UiShot, TheKeysPageBindsTheChordPressedAndTheBoxStopsAtTheLeftLimit) {
    Outcome out = shot({"--script", script("click-id page-keys\nclick Ctrl+Alt+F\nkey Ctrl+Alt+K\n"),
                        "--tree", "tree.json", "kit:ui2"});
    ASSERT_EQ(out.exit, 0) << out.output;
    json::JsonValue t = tree();
    const auto capture = nodes(t, "main", "Ctrl+Alt+K");
    // A single node with the new chord means that the button's own label changed.
    ASSERT_EQ(capture.size(), 1u);
    EXPECT_EQ(capture.front()["role"], json::JsonValue("button"));
    EXPECT_FALSE(nodes(t, "main", "Bound to Ctrl+Alt+K.").empty());

    // The box's body is found in the page first, then dragged far left.
    out = shot({"--script", script("click-id page-keys\n"), "--tree", "tree.json", "kit:ui2"});
    ASSERT_EQ(out.exit, 0) << out.output;
    const auto box = nodes(tree(), "main", "Box");
    ASSERT_EQ(box.size(), 1u);
    // The centre comes from an earlier run, so the drag relies on the page being laid out the same
    // way again.
    const std::string from = centre_of(box.front());
    // Keeps the height and changes only the x: "700 300" would become "20 300".
    const std::string to = "20 " + from.substr(from.find(' ') + 1);
    out = shot({"--script", script("click-id page-keys\ndrag " + from + " " + to + "\n"), "--tree",
                "tree.json", "kit:ui2"});
    ASSERT_EQ(out.exit, 0) << out.output;
    // The box stops with its right edge at -0.260 + 0.300 = 0.040, so a strip of it stays in view
    // however far left the pointer goes. The vertical position and the size do not change.
    EXPECT_TRUE(has_label_starting(tree(), "x -0.260 y 0.300 w 0.300 h 0.200"));
}

// A drag that starts and ends at one point is a press and release without travel, which the page
// must receive as a click. Typing "ab" has to arrive as two separate texts, and the key as a press
// and a release.
TEST_F(UiShot, TheSecondUi5SheetsFrameSendsAClickTypingAndAKeyInOrder) {
    const Outcome out = shot({"--script", script("drag 720 180 720 180\ntype ab\nkey Backspace\n"), "--tree",
                              "tree.json", "kit:ui5b"});
    ASSERT_EQ(out.exit, 0) << out.output;
    std::vector<std::string> sent;
    bool after_caption = false;
    const json::JsonValue t = tree();
    for (const json::JsonValue& n : *t["nodes"].as_array()) {
        // Null when the label is not a string; such nodes are skipped.
        const auto* label = n["label"].as_string();
        // Each label is one "label" node; its painted text is another.
        if (!label || n["role"] != json::JsonValue("label"))
            continue;
        if (after_caption)
            sent.push_back(*label);
        // Set after the push above, so the caption is not collected as one of the sent messages.
        after_caption = after_caption || *label == "Sent to the page";
    }
    const std::vector<std::string> expected = {"Move",
                                               "Button down",
                                               "Button up",
                                               "Text \"a\"",
                                               "Text \"b\"",
                                               "Key down \"Backspace\"",
                                               "Key up \"Backspace\""};
    // The slice below takes the first seven entries, so there must be that many; labels after them
    // are ignored.
    ASSERT_GE(sent.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(sent.begin(), sent.begin() + expected.size()), expected);
}

// Exit 3 is a script step that could not be carried out, and its message names the line and lists
// candidates. Exit 2 is a run refused for its arguments: an unknown surface, an unknown theme or a
// script file that does not exist.
TEST_F(UiShot, BadRunsExitWithTheirCodes) {
    Outcome out = tool({"--script", script("frames 1\nclick No such thing\n"), "kit:ui"});
    EXPECT_EQ(out.exit, 3);
    EXPECT_NE(out.output.find("line 2"), std::string::npos) << out.output;
    EXPECT_NE(out.output.find("candidates:"), std::string::npos) << out.output;
    EXPECT_NE(out.output.find("button \"Open popup\""), std::string::npos) << out.output;

    out = tool({"panel:nowhere"});
    EXPECT_EQ(out.exit, 2) << out.output;
    out = tool({"--theme", "purple", "kit:ui"});
    EXPECT_EQ(out.exit, 2) << out.output;
    out = tool({"--script", dir.file("missing.txt").string(), "kit:ui"});
    EXPECT_EQ(out.exit, 2) << out.output;

    out = tool({"--list"});
    EXPECT_EQ(out.exit, 0);
    EXPECT_NE(out.output.find("app\n"), std::string::npos) << out.output;
    // The newline matters: without it "kit:ui" would also be found in "kit:ui2" and "kit:ui5".
    EXPECT_NE(out.output.find("kit:ui\n"), std::string::npos) << out.output;
    EXPECT_NE(out.output.find("kit:shell\n"), std::string::npos) << out.output;
    EXPECT_NE(out.output.find("kit:ui5\n"), std::string::npos) << out.output;
    EXPECT_NE(out.output.find("kit:ui2\n"), std::string::npos) << out.output;
}

// Checks that the program loads a given settings file, applies the theme from the command line and
// saves everything else unchanged. The runs before the main one only produce a file in the
// program's own form; from any other file the saved copy could differ for reasons of its own.
TEST_F(UiShot, TheProgramRunsOnASettingsFileAndSavesIt) {
    // The settings as the program writes them: what a second run leaves
    // (a first run writes its defaults, which the next load tidies).
    ASSERT_EQ(tool({"--script", script("frames 2\n"), "app"}).exit, 0);
    ASSERT_EQ(tool({"--script", script("frames 2\n"), "app"}).exit, 0);
    const std::filesystem::path config = dir.file("appdata") / "Zevox2" / "config.json";
    std::filesystem::copy_file(config, dir.file("s.json"));
    // Clears the saved state after the copy was taken, so the next run has only s.json to start
    // from.
    std::filesystem::remove_all(dir.file("appdata"));

    const Outcome out = tool({"--settings", "s.json", "--theme", "light", "--script", script("frames 5\n"),
                              "--png", "a.png", "--tree", "a.json", "app"});
    ASSERT_EQ(out.exit, 0) << out.output;
    const json::JsonValue t = tree("a.json");
    ASSERT_EQ(t["windows"].size(), 1u);
    EXPECT_EQ(t["windows"][0]["id"], json::JsonValue("main"));
    EXPECT_EQ(t["windows"][0]["title"], json::JsonValue("Zevo Studio"));
    // The PNG's header holds its size: 1600 × 1000.
    const std::string png = read_file(dir.file("a.png"));
    // A PNG has an 8-byte signature, then the 4-byte length and 4-byte type of its header chunk,
    // so the width is at byte 16 and the height at byte 20, ending at 24.
    ASSERT_GE(png.size(), 24u);
    // Reads four bytes, highest first: 00 00 06 40 is 6 x 256 + 64 = 1600. The casts keep bytes of
    // 0x80 and above from turning negative where char is signed, as with the E8 in 1000, which is
    // 03 E8.
    const auto be32 = [&](std::size_t at) {
        return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
               (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
    };
    EXPECT_EQ(be32(16), 1600);
    EXPECT_EQ(be32(20), 1000);

    // The run has ended, so this is the file the program saved, not the one it was given.
    auto saved = json::value_from_str(read_file(config));
    auto wanted = json::value_from_str(read_file(dir.file("s.json")));
    ASSERT_TRUE(saved && wanted);
    // This is a copy, so the changed object has to be put back into the document below.
    json::JsonValue ui = (*wanted)["ui"];
    ui.set("theme", "light");
    wanted->set("ui", ui);
    // Compares the whole documents: the theme is the one difference from the input that is
    // allowed.
    EXPECT_EQ(*saved, *wanted);
}

} // namespace
} // namespace zevo
