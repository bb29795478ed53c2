// The Sources panel: usage counts over scenes that use sources in their
// several places, the delete cascade, and the panel on an application
// object: its texts, the show and delete requests, the chosen file and the
// host's refresh of the display and window lists.
#include "zevo-app/canvas/sources_panel.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/app/tests/app_fixture.hpp"
#include "zevo-app/canvas/sources_host.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-core/config/app_config.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <optional>
#include <vector>

namespace zevo::sources_panel {
namespace sources_panel_tests {

// Counting and deleting go by id, so the name and the kind of source stay at their defaults.
NamedSource source(std::uint64_t id) {
    NamedSource s;
    s.id = id;
    return s;
}

// An empty id makes a source layer that shows nothing yet; enabled set to false makes a hidden
// one, which the usage counts skip but a delete still clears.
Layer source_layer(std::optional<std::uint64_t> id, bool enabled = true) {
    Layer layer;
    layer.enabled = enabled;
    layer.kind = SourceLayer{id, {}};
    return layer;
}

Profile scene(std::optional<std::uint64_t> main, std::vector<Layer> layers = {}) {
    Profile p;
    p.source_id = main;
    p.layers = std::move(layers);
    return p;
}

TEST(UsageCounts, EachSceneCountsOnceForEverySourceItUses) {
    std::vector<Profile> scenes = {
        // The same source as the scene's own picture and as a layer.
        scene(1, {source_layer(1), source_layer(2)}),
        scene(2),
        scene(std::nullopt, {source_layer(3, false)}),
        scene(std::nullopt),
    };
    Profile split = scene(std::nullopt);
    split.dual = SplitScreen::from_arrangement(0);
    // Both boxes hold source 1, so this scene must add one to its count and not two.
    split.dual->slots[0].source_id = 1;
    split.dual->slots[1].source_id = 1;
    scenes.push_back(split);

    // The library is out of id order on purpose, as the result must follow the library's order.
    const std::vector<NamedSource> sources = {source(2), source(1), source(3), source(4)};
    // Source 1 is used by the first scene and the split one, source 2 by the first scene's layer
    // and the second scene's main picture. Source 3 sits in a hidden layer only and source 4
    // nowhere, yet both still get a row with 0.
    const std::vector<SourceUsage> expected = {{2, 2}, {1, 2}, {3, 0}, {4, 0}};
    EXPECT_EQ(usage_counts(sources, scenes), expected);
}

TEST(UsageCounts, EmptyInputs) {
    const std::vector<NamedSource> sources = {source(5)};
    EXPECT_TRUE(usage_counts({}, {}).empty());
    // A scene may refer to an id that the library lacks; such an id gets no row.
    EXPECT_TRUE(usage_counts({}, std::vector<Profile>{scene(5)}).empty());
    EXPECT_EQ(usage_counts(sources, {}), (std::vector<SourceUsage>{{5, 0}}));
}

TEST(UsageCounts, MainSourcesAndShownSourceLayersCountHiddenLayersDoNot) {
    std::vector<Profile> scenes = {
        scene(1, {source_layer(1)}),
        scene(1),
        scene(std::nullopt, {source_layer(2, false)}),
    };
    const std::vector<NamedSource> sources = {source(1), source(2)};
    const std::vector<SourceUsage> counts = usage_counts(sources, scenes);
    // Source 1 is the main picture and a layer of the first scene, which counts once, and the main
    // picture of the second, which makes 2.
    EXPECT_EQ(counts, (std::vector<SourceUsage>{{1, 2}, {2, 0}}));
    EXPECT_EQ(usage_text(counts[0].scenes), "used by 2 scenes");
    EXPECT_EQ(usage_text(counts[1].scenes), "used by no scene");
    // One is the singular form, and zero is written as "no" rather than as a number.
    EXPECT_EQ(usage_text(1), "used by 1 scene");
}

TEST(DeleteSource, ClearsMainSourcesAndSourceLayersInEveryScenesButKeepsBoxes) {
    AppConfig config;
    config.sources.sources = {source(1), source(2)};
    config.sources.next_id = 3;
    // Here source 1 is at once the main picture, a hidden layer and a box, next to a layer with
    // source 2 that must come through unchanged.
    Profile split = scene(1, {source_layer(1, false), source_layer(2)});
    split.dual = SplitScreen::from_arrangement(0);
    split.dual->slots[0].source_id = 1;
    config.profiles = {scene(1, {source_layer(1)}), scene(2), split};

    delete_source(config, 1);

    EXPECT_EQ(config.sources.sources, (std::vector<NamedSource>{source(2)}));
    // Since next_id stays at 3, a later source cannot take id 1 and so turn up in the box that
    // still refers to it.
    EXPECT_EQ(config.sources.next_id, 3u) << "the id is not given again";
    EXPECT_EQ(config.profiles[0].source_id, std::nullopt);
    EXPECT_EQ(std::get<SourceLayer>(config.profiles[0].layers[0].kind).source_id, std::nullopt);
    EXPECT_EQ(config.profiles[1].source_id, 2u);
    EXPECT_EQ(config.profiles[2].source_id, std::nullopt);
    EXPECT_EQ(std::get<SourceLayer>(config.profiles[2].layers[0].kind).source_id, std::nullopt)
        << "hidden layers too";
    EXPECT_EQ(std::get<SourceLayer>(config.profiles[2].layers[1].kind).source_id, 2u);
    // A box keeps the id and shows an empty box.
    EXPECT_EQ(config.profiles[2].dual->slots[0].source_id, 1u);
    // A layer that loses its source is emptied, not removed, so the scene keeps its layers and
    // their order.
    EXPECT_EQ(config.profiles[2].layers.size(), 2u);
}

// ---- The panel on an application object --------------------------------------

using namespace std::chrono_literals;
using ui::WidgetRole;

NamedSource named(std::uint64_t id, std::string name, Source what) {
    NamedSource s;
    s.id = id;
    s.name = std::move(name);
    s.source = std::move(what);
    return s;
}

class SourcesPanelTest : public zevo::testing::AppFixture {
protected:
    SourcesPanelTest() : h({1000, 1400}) {}

    // As no application exists yet, tests can still alter config before start(). The scene at
    // index 0 shows "Cam", which the usage texts and the first selection depend on.
    void SetUp() override {
        AppFixture::SetUp();
        config.sources.sources = {named(1, "Cam", CameraSource{}), named(2, "Board", Rgb{10, 20, 30})};
        config.sources.next_id = 3;
        config.profiles[0].source_id = 1;
    }

    // Takes the parts from the caller so that a test can put in its own file dialog first. The
    // clock and the two list readers are replaced here whatever the caller set.
    void start(AppParts parts) {
        parts.now = [this] { return clock; };
        parts.list_displays = [this] {
            // Only the reading of displays is counted; it stands for the refresh as a whole in the
            // timing test.
            ++lists_read;
            return std::vector<screen::DisplayInfo>{};
        };
        parts.list_windows = [] { return std::vector<window_capture::WindowInfo>{}; };
        app = make_app(std::move(parts));
    }
    void start() { start(fake_parts()); }

    // The host's frames; whether any of them changed the settings is read
    // from the panel alone.
    void show(int frames = 2) {
        for (int i = 0; i < frames; ++i)
            h.frame([&](ui::Ui& ui) { canvas::show_sources_panel(*app, ui); });
    }
    // Draws the panel without its host, so that its own return value can be read. The click draws
    // the panel again through the same callback, which is how changed can still turn true after
    // the loop.
    bool panel_changes_on_click(std::string_view label) {
        bool changed = false;
        for (int i = 0; i < 2; ++i)
            h.frame([&](ui::Ui& ui) { changed |= sources_panel::show(*app, ui); });
        EXPECT_TRUE(h.click(label)) << label;
        return changed;
    }

    // The node labelled `label` on the list row of the entry named `name`.
    const ui::TreeNode* in_row(std::string_view name, std::string_view label) const {
        const ui::TreeNode* entry = h.find(name, WidgetRole::Selectable);
        if (entry == nullptr)
            return nullptr;
        for (const ui::TreeNode& node : h.tree())
            if (node.info && node.info->label == label &&
                std::abs(node.rect.center().y - entry->rect.center().y) < 6)
                return &node;
        return nullptr;
    }
    void click_in_row(std::string_view name, std::string_view label) {
        const ui::TreeNode* node = in_row(name, label);
        ASSERT_NE(node, nullptr) << name << ": " << label;
        h.click_at(node->rect.center());
    }

    ui::testing::Harness h;
    std::unique_ptr<App> app;
    App::Clock::time_point clock = App::Clock::now();
    int lists_read = 0;
};

TEST_F(SourcesPanelTest, AnEmptyLibraryShowsItsTextsAndNoRowButtons) {
    config.sources = {};
    config.profiles[0].source_id.reset();
    start();
    show();
    for (const char* text :
         {"Sources", "No sources yet. Add one below to give this scene something to show.",
          "Press New source to add your webcam, a screen, a window, a web page or an image."})
        EXPECT_NE(h.find(text), nullptr) << text;
    EXPECT_EQ(h.find("Show this"), nullptr);
    EXPECT_EQ(h.find("Delete"), nullptr);
    // With no entries there is nothing for the selection to fall back on, so it stays empty.
    EXPECT_EQ(app->editing().selected_source, std::nullopt);
}

TEST_F(SourcesPanelTest, ShowThisMakesTheEntryTheMainSourceAndSwapsTheButtons) {
    start();
    show();
    const ui::TreeNode* showing = in_row("Cam", "Showing");
    ASSERT_NE(showing, nullptr);
    // The entry already shown keeps a button in the same place, but a disabled one, so it cannot
    // be chosen again.
    EXPECT_FALSE(showing->enabled);
    EXPECT_NE(in_row("Board", "Show this"), nullptr);
    EXPECT_NE(in_row("Board", "used by no scene"), nullptr);
    EXPECT_NE(in_row("Cam", "used by 1 scene"), nullptr);
    EXPECT_EQ(app->editing().selected_source, 1u) << "the active scene's main source";

    click_in_row("Board", "Show this");
    EXPECT_EQ(app->config().profiles[0].source_id, 2u);
    EXPECT_EQ(on_disk().profiles[0].source_id, 2u) << "published and saved";
    // The click changed the settings; the rows are drawn anew before they are read, and the nodes
    // found earlier no longer count.
    show();
    ASSERT_NE(in_row("Board", "Showing"), nullptr);
    EXPECT_FALSE(in_row("Board", "Showing")->enabled);
    EXPECT_NE(in_row("Cam", "Show this"), nullptr);
    EXPECT_EQ(app->editing().selected_source, 1u) << "showing is not selecting";
}

TEST_F(SourcesPanelTest, DeleteTakesTheEntryOutOfEveryScene) {
    Layer layer;
    layer.id = 4;
    layer.kind = SourceLayer{1, {}};
    config.profiles[1].source_id = 1;
    config.profiles[1].layers = {layer};
    config.profiles[2].dual = SplitScreen::from_arrangement(0);
    config.profiles[2].dual->slots[0].source_id = 1;
    start();
    show();
    // Three scenes use "Cam": the first as its main picture from SetUp, the second as main picture
    // and layer but counted once, and the third in a box.
    EXPECT_NE(in_row("Cam", "used by 3 scenes"), nullptr);

    // The panel alone, twice: its list keeps its column widths from the
    // frame before.
    bool changed = false;
    for (int i = 0; i < 2; ++i)
        h.frame([&](ui::Ui& ui) { changed |= sources_panel::show(*app, ui); });
    // Drawing alone must not report a change; otherwise the check after the click would prove
    // nothing.
    ASSERT_FALSE(changed);
    const ui::TreeNode* remove = in_row("Cam", "Delete");
    ASSERT_NE(remove, nullptr);
    h.click_at(remove->rect.center());
    EXPECT_TRUE(changed);
    const AppConfig& after = app->config();
    ASSERT_EQ(after.sources.sources.size(), 1u);
    EXPECT_EQ(after.sources.sources[0].name, "Board");
    EXPECT_EQ(after.profiles[0].source_id, std::nullopt);
    EXPECT_EQ(after.profiles[1].source_id, std::nullopt);
    EXPECT_EQ(std::get<SourceLayer>(after.profiles[1].layers[0].kind).source_id, std::nullopt);
    // The box keeps the id of the deleted entry, as in the plain delete test, while the main
    // pictures and the layer are cleared.
    EXPECT_EQ(after.profiles[2].dual->slots[0].source_id, 1u);
    EXPECT_EQ(app->editing().selected_source, std::nullopt) << "cleared with its entry";

    // The next frame falls back on the first entry left.
    h.frame([&](ui::Ui& ui) { sources_panel::show(*app, ui); });
    EXPECT_EQ(app->editing().selected_source, 2u);
    EXPECT_EQ(h.find("Cam", WidgetRole::Selectable), nullptr);
}

TEST_F(SourcesPanelTest, ChooseImageStoresAChosenPathAndACancelChangesNothing) {
    struct Case {
        std::optional<std::string> answer;
        std::optional<std::string> stored;
        bool changed;
    };
    for (const Case& c :
         {Case{std::nullopt, std::nullopt, false}, Case{"/pictures/logo.png", "/pictures/logo.png", true}}) {
        // The library is set again for each case, with an image that has no path yet, so a path
        // found afterwards can only come from the dialog.
        config.sources.sources = {named(1, "Logo", ImageSource{})};
        AppParts parts = fake_parts();
        std::vector<std::string> filters;
        parts.file_dialog = [&](const platform::FileDialogRequest& request) -> platform::FileDialogAnswer {
            filters.push_back(request.filter.name);
            return c.answer;
        };
        start(std::move(parts));
        show();
        EXPECT_EQ(panel_changes_on_click("Choose image…"), c.changed) << c.stored.value_or("cancelled");
        // One click asks exactly once, also when the dialog is cancelled.
        EXPECT_EQ(filters, std::vector<std::string>{"Images"});
        EXPECT_EQ(std::get<ImageSource>(app->config().sources.sources[0].source).path, c.stored);
        // The application goes before the end of the round because its dialog hook refers to
        // filters and c, which live no longer than the round.
        app.reset();
    }
}

TEST_F(SourcesPanelTest, TheListsAreReadAgainOnlyWhenStrictlyMoreThanTwoSecondsOld) {
    start();
    EXPECT_EQ(lists_read, 1) << "the displays are read at the start";
    clock += 2s;
    // One frame at a time, so that each check belongs to a single reading of the clock.
    show(1);
    EXPECT_EQ(lists_read, 1) << "2.0 s is not more than 2 s";
    clock += 1ms;
    show(1);
    EXPECT_EQ(lists_read, 2);
    // The age is counted from the last reading, made at 2.001 s. The clock now stands at 4.001 s,
    // so the lists are exactly 2 s old again and are left alone.
    clock += 2s;
    show(1);
    EXPECT_EQ(lists_read, 2);
}

} // namespace sources_panel_tests
} // namespace zevo::sources_panel
