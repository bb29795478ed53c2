// The Guide & support card on an application object: its rows and their
// separators with and without the crash banner, dismissing the banner,
// the guide and its topics, the report window, the diagnostics file and
// the licence file, and the topic links in a narrow column.
#include "zevo-app/settings/guide_support_card.hpp"

#include "zevo-app/app/tests/app_fixture.hpp"
#include "zevo-app/net/support.hpp"
#include "zevo-app/settings/support.hpp"
#include "zevo-app/settings/tests/painted_text.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/cards.hpp"
#include "zevo-app/ui5/markers.hpp"
#include "zevo-app/ui5/tests/support.hpp"
#include "zevo-core/version.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace zevo::settings_pages {
namespace guide_support_card_tests {

using ui::PaintCall;
using ui::PaintKind;
using ui::TreeNode;
using ui::WidgetRole;
using zevo::testing::read_file;

// Draws the card through the harness and checks the painted text, the widget tree, the status
// line, the opened targets and the files left behind. SetUp fills `parts` with fakes before an app
// exists; a test may change them, then start() moves them into the app and draws. From then on
// tests click through `h` and read back what the app did. The fake opener and the draw function
// read `opener_error` and `width` at each call, so a test can change either on a running app.
class GuideSupportCard : public zevo::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // The diagnostics file is written where TMPDIR points, so this keeps it in the test's own
        // folder, where its parent can be compared with dir.path().
        env.set("TMPDIR", dir.path().string());
        // The report window's probe goes nowhere.
        config.server_url = "https://127.0.0.1:1/";
        // The folder exists but starts empty, so the licence file is missing until a test writes
        // it.
        std::filesystem::create_directories(dir.file("program"));
        parts = fake_parts();
        // The target is recorded before the error is looked at, so a failed opening is listed in
        // `opened` too.
        parts.open_with_shell = [this](std::string_view target) -> Result<void> {
            opened.emplace_back(target);
            if (opener_error)
                return fail(*opener_error);
            return {};
        };
        parts.program_dir = [this] { return std::optional(dir.file("program")); };
    }
    void TearDown() override {
        // `app` is null when a test has ended its app itself, as the dismiss test does, or never
        // got as far as start().
        if (app)
            app->on_exit();
    }

    void start() {
        // `parts` is moved from here, so a second start() in one test needs `parts` assigned
        // afresh first.
        app = make_app(std::move(parts));
        show();
    }
    void start_with_crash_report(std::filesystem::path report) {
        // The path is captured by value because the app calls this after start_with_crash_report
        // has returned.
        parts.unseen_dll_crash = [report] { return std::optional(report.string()); };
        start();
    }
    void show() {
        frame();
        frame();
    }
    void frame() {
        h.frame([this](ui::Ui& ui) {
            // The column is `width` points wide inside a 900 point window, so a test narrows the
            // card by setting `width` and drawing again, with the same app.
            ui.child_at(ui::Rect::from_min_size({0, 0}, {width, 1400}), ui::Layout::top_down(),
                        [this](ui::Ui& page) {
                            // The scope needs a name: an unnamed temporary would end at its
                            // semicolon, before the card below is drawn.
                            const ui5::MarkerScope<bool> compact(ui5::COMPACT_PANEL, true);
                            ui2_widgets::card(
                                page, [this](ui::Ui& body) { guide_support_card(body, *app, version_text); });
                        });
        });
    }

    // The painted text that is `start` or begins with it as its first line
    // (a row's label and hint are one text).
    const PaintCall* text(std::string_view start) const {
        return zevo::testing::first_line_text(h.paint(), start);
    }
    // The painted text that holds `part` (a banner's title and body are one
    // text).
    const PaintCall* containing(std::string_view part) const {
        return zevo::testing::text_containing(h.paint(), part);
    }
    // The row separators' hairlines.
    std::vector<PaintCall> hairlines() const {
        // Lines are picked by their colour as well as their kind, so a line painted in another
        // colour is not counted as a separator.
        return ui5::testing::calls_in(h.paint(), PaintKind::Line, theme::active()[5]);
    }
    // The pointers refer to nodes of the harness's tree, so use them before the next frame is
    // drawn.
    std::vector<const TreeNode*> links() const {
        std::vector<const TreeNode*> out;
        for (const TreeNode& n : h.tree())
            if (n.info && n.info->role == WidgetRole::Link)
                out.push_back(&n);
        return out;
    }

    float width = 760;
    AppParts parts;
    std::vector<std::string> opened;
    // Empty means that opening succeeds; otherwise its text becomes the error the opener returns.
    std::optional<std::string> opener_error;
    ui::testing::Harness h{{900, 1400}};
    // Declared last and so destroyed first, while `opened`, `opener_error` and the harness, which
    // its callbacks may use, still exist.
    std::unique_ptr<App> app;
};

// Separators stand between rows only, so five rows give four lines. The fifth row is the one
// labelled with the version.
TEST_F(GuideSupportCard, FiveRowsApartByFourLines) {
    start();
    for (std::string_view label : {"Guide", "Jump straight to", "Report a problem", "Diagnostics"})
        EXPECT_NE(text(label), nullptr) << label;
    const std::string about = std::string("Zevo Studio ") + std::string(version_text);
    // Pins the version as well as the label, so raising version_text means changing this line too.
    EXPECT_EQ(about, "Zevo Studio 0.3.1");
    EXPECT_NE(text(about), nullptr);
    for (std::string_view button :
         {"Open the guide", "Report a problem…", "Save diagnostics…", "Open-source licences"})
        EXPECT_NE(h.find(button, WidgetRole::Button), nullptr) << button;
    // One link for each entry of guide_topic_list, whose eight anchors are checked in the topics
    // test.
    EXPECT_EQ(links().size(), 8u);
    EXPECT_EQ(hairlines().size(), 4u);
    EXPECT_EQ(h.find("Dismiss"), nullptr);
}

TEST_F(GuideSupportCard, TheCrashBannerSitsBeforeTheLastRowWhichKeepsItsLine) {
    const std::filesystem::path report = dir.file("crash-1.txt");
    // The unnamed stream closes at the end of this statement, so the report is complete on disk
    // before the app starts.
    std::ofstream(report) << "report";
    start_with_crash_report(report);

    const PaintCall* title = containing("The app closed unexpectedly last time.");
    ASSERT_NE(title, nullptr);
    EXPECT_NE(containing("A crash report was saved."), nullptr);
    const TreeNode* dismiss = h.find("Dismiss");
    ASSERT_NE(dismiss, nullptr);
    const TreeNode* diagnostics = h.find("Save diagnostics…", WidgetRole::Button);
    const TreeNode* licences = h.find("Open-source licences", WidgetRole::Button);
    ASSERT_TRUE(diagnostics && licences);
    // y grows downwards, so these three checks put the diagnostics button, the banner's text,
    // Dismiss and the licences button in that order from top to bottom.
    EXPECT_LT(diagnostics->rect.max.y, title->rect.min.y);
    EXPECT_LT(title->rect.max.y, dismiss->rect.min.y);
    EXPECT_LT(dismiss->rect.max.y, licences->rect.min.y);

    const std::vector<PaintCall> lines = hairlines();
    // The banner adds no line of its own: the count is the same four as without it, and only the
    // place of the last one is in question.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_GT(lines.back().points[0].y, dismiss->rect.max.y) << "the last row's line comes after the banner";
    EXPECT_LT(lines.back().points[0].y, licences->rect.min.y);

    ASSERT_TRUE(h.click("Show the report"));
    EXPECT_EQ(opened, (std::vector<std::string>{dir.path().string()})) << "the report's folder";
}

TEST_F(GuideSupportCard, DismissEndsTheBannerEvenWhenTheFileCannotBeMarked) {
    const struct {
        std::string_view name;
        bool file_there;
    } cases[] = {{"a report that is marked seen", true}, {"a report whose file has gone", false}};
    for (const auto& c : cases) {
        const std::filesystem::path report = dir.file(std::string(c.name) + ".txt");
        if (c.file_there)
            std::ofstream(report) << "report";
        // start() emptied `parts` in the round before. These plain fakes lack the recording
        // opener, which is not needed as nothing is opened here.
        parts = fake_parts();
        start_with_crash_report(report);
        ASSERT_NE(h.find("Dismiss"), nullptr) << c.name;
        ASSERT_TRUE(h.click("Dismiss")) << c.name;
        // The banner was drawn before the press took effect, so another frame is needed to see the
        // card without it.
        frame();
        EXPECT_FALSE(app->pending_dll_crash()) << c.name;
        EXPECT_EQ(containing("The app closed unexpectedly last time."), nullptr) << c.name;
        EXPECT_EQ(hairlines().size(), 4u) << c.name;
        std::filesystem::path seen = report;
        // Only the last extension is replaced, so "x.txt" becomes "x.txt.seen", the name a report
        // gets once it is marked.
        seen.replace_extension("txt.seen");
        // With the report gone there is nothing to rename and no marked file appears, yet the
        // banner has ended all the same.
        EXPECT_EQ(std::filesystem::exists(seen), c.file_there) << c.name;
        // The same order as in TearDown, done here so that the next round can start a new app; the
        // reset pointer makes TearDown skip it.
        app->on_exit();
        app.reset();
    }
}

TEST_F(GuideSupportCard, TheGuideAndItsTopicsOpenAtTheirSections) {
    start();
    ASSERT_TRUE(h.click("Open the guide"));
    ASSERT_TRUE(h.click("Name cards"));
    ASSERT_EQ(opened.size(), 2u);
    for (const std::string& address : opened)
        EXPECT_TRUE(address.starts_with("file://")) << address;
    EXPECT_TRUE(opened[0].ends_with("#start")) << opened[0];
    EXPECT_TRUE(opened[1].ends_with("#lowerthirds")) << opened[1];

    std::vector<std::string> anchors;
    for (const GuideTopic& topic : guide_topic_list)
        anchors.emplace_back(topic.anchor);
    // Pins the order as well as the names, since the links follow this list and each anchor must
    // match a section of the guide.
    EXPECT_EQ(anchors, (std::vector<std::string>{"start", "scenes", "split", "lowerthirds", "away", "hotkeys",
                                                 "remote", "trouble"}));

    // A known text first, so that the failure message can only come from the press that follows.
    app->set_status("Before.");
    opener_error = "no browser";
    ASSERT_TRUE(h.click("Troubleshooting"));
    EXPECT_EQ(app->status(), "Could not open the guide: no browser");
}

TEST_F(GuideSupportCard, ReportAProblemOpensTheReportWindow) {
    start();
    ASSERT_FALSE(app->support().window_open);
    ASSERT_TRUE(h.click("Report a problem…"));
    EXPECT_TRUE(app->support().window_open);
}

TEST_F(GuideSupportCard, SavingTheDiagnosticsTellsWhereOrWhy) {
    start();
    ASSERT_TRUE(h.click("Save diagnostics…"));
    ASSERT_TRUE(app->status().starts_with("Diagnostics saved: ")) << app->status();
    // The rest of the status after the prefix is the full path of the file, which lets the test
    // open what was really written.
    const std::filesystem::path saved = app->status().substr(std::string_view("Diagnostics saved: ").size());
    EXPECT_EQ(saved.parent_path(), dir.path());
    EXPECT_TRUE(read_file(saved).starts_with("Zevo Studio diagnostics\n"));
    // This folder is opened through the harness's list of addresses, not through the
    // `open_with_shell` fake that the crash report and the guide use.
    EXPECT_EQ(h.opened_urls(), (std::vector<std::string>{dir.path().string()})) << "its folder opened";

    // TMPDIR is read at each save, so pointing it at a folder that does not exist makes the next
    // one fail in the same app.
    env.set("TMPDIR", dir.file("missing").string());
    ASSERT_TRUE(h.click("Save diagnostics…"));
    EXPECT_TRUE(app->status().starts_with("Could not save diagnostics: ")) << app->status();
    EXPECT_EQ(h.opened_urls().size(), 1u) << "nothing more opened";
}

TEST_F(GuideSupportCard, TheLicenceFileOpensOrIsMissing) {
    start();
    app->set_status("Before.");
    ASSERT_TRUE(h.click("Open-source licences"));
    EXPECT_EQ(app->status(), "Not found next to this build — it ships alongside the installed application.");
    EXPECT_TRUE(opened.empty());

    const std::filesystem::path licences = dir.file("program") / "THIRD_PARTY_LICENSES.txt";
    // The file is looked for at each press, so one that appears while the app runs is found.
    std::ofstream(licences) << "licences";
    app->set_status("Before.");
    ASSERT_TRUE(h.click("Open-source licences"));
    EXPECT_EQ(opened, (std::vector<std::string>{licences.string()}));
    // A successful opening leaves the status alone; only the missing file is reported there.
    EXPECT_EQ(app->status(), "Before.");
}

TEST_F(GuideSupportCard, TopicLinksWrapInsideTheirColumn) {
    for (float w : {760.0f, 320.0f, 150.0f}) {
        width = w;
        if (!app)
            start();
        else
            show();
        const std::vector<const TreeNode*> found = links();
        ASSERT_EQ(found.size(), 8u) << w;
        // Links on one line share the same top, so the number of different tops is the number of
        // lines the links wrapped into.
        std::set<float> lines;
        float left = found[0]->rect.min.x;
        for (const TreeNode* n : found) {
            lines.insert(n->rect.min.y);
            left = std::min(left, n->rect.min.x);
            EXPECT_GT(n->rect.width(), 0) << w << " " << n->info->label;
        }
        // Guards against a narrow column pushing links out past the left edge instead of wrapping
        // them.
        EXPECT_GE(left, 0) << w;
        if (w == 760.0f)
            EXPECT_GE(lines.size(), 2u) << "eight topics need more than 440 points";
        else
            EXPECT_GE(lines.size(), 4u) << w;
    }
}

} // namespace guide_support_card_tests
} // namespace zevo::settings_pages
