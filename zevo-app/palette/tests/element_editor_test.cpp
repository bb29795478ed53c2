// The Parameters window's body on an application object: the three columns
// in Starter mode too, cut 204 points down; Done and Delete; Undo and Redo
// switched off while their history is empty; the dock button.
#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/app/tests/app_fixture.hpp"
#include "zevo-app/canvas/tests/sample_layers.hpp"
#include "zevo-app/palette/element_editor.hpp"
#include "zevo-app/palette/tests/tap.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-core/config/app_config.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace zevo::palette {
namespace element_editor_tests {

// The numbers are layer ids, the same 1 and 2 that SetUp gives its two pictures, not positions in
// the layer list.
constexpr CanvasItem logo{CanvasKind::Layer, 1};
constexpr CanvasItem title{CanvasKind::Layer, 2};

class ElementEditorTest : public testing::AppFixture {
protected:
    // The config is filled before make_app, so the app starts with both layers and in Starter
    // mode. The window starts floating because the dock button's test expects one tap to turn that
    // off.
    void SetUp() override {
        AppFixture::SetUp();
        config.ui.tour_done = true;
        config.ui.mode = "starter";
        Profile& scene = config.profiles[0];
        scene.layers.push_back(testing::image_layer(1, "Logo", {0.1f, 0.1f, 0.5f, 0.25f}));
        scene.layers.push_back(testing::image_layer(2, "Title", {0.2f, 0.2f, 0.2f, 0.2f}));
        app = make_app(fake_parts());
        app->set_parameters_floating(true);
    }
    void TearDown() override { app->on_exit(); }

    void frame() {
        // The pointer alternates between x = 501 and 500, so an editing frame carries input.
        if (edit)
            h.move_to({500.0f + static_cast<float>(++moves % 2), 150});
        h.frame([this](ui::Ui& ui) {
            ui.child_at(ui::Rect{{8, 6}, {1032, 294}}, ui::Layout::top_down(),
                        [this](ui::Ui& in) { element_editor(*app, in, columns); });
        });
    }
    bool tap(std::string_view label) { return palette_testing::tap(h, label); }

    // Ten rows in each of the three targets, 30 points apart.
    bool edit = false;
    int moves = 0;
    // Stands in for the real sections; its return value reports whether it changed a setting. Ten
    // rows of 30 points make 300, more than the column height, so the last rows lie beyond the
    // cut.
    SectionBody columns = [this](App& a, ui::Ui& ui, CanvasItem) {
        return scope_targets(ui, [&](const std::array<ui::Ui*, 3>& targets) {
            for (int t = 0; t < 3; ++t)
                for (int row = 0; row < 10; ++row) {
                    // The space comes first, so a label sits 22 points below the top of its row;
                    // the cut test subtracts the same 22 to find the column's top.
                    targets[t]->allocate_space({10, 22});
                    ui::label(*targets[t], "col" + std::to_string(t) + " row" + std::to_string(row));
                }
            if (edit)
                a.config_mut().background_threshold += 0.01f;
            return edit;
        });
    };

    ui::testing::Harness h{{1040, 300}};
    std::unique_ptr<App> app;
};

TEST_F(ElementEditorTest, ThreeColumnsCutBelowTheirTop) {
    app->editing().selected = logo;
    frame();
    frame();
    EXPECT_TRUE(h.find("Logo — parameters"));
    const ui::TreeNode* first[3];
    for (int t = 0; t < 3; ++t) {
        first[t] = h.find("col" + std::to_string(t) + " row0");
        ASSERT_TRUE(first[t]) << "Starter mode shows every column: " << t;
    }
    EXPECT_LT(first[0]->rect.min.x, first[1]->rect.min.x);
    EXPECT_LT(first[1]->rect.min.x, first[2]->rect.min.x);
    EXPECT_NEAR(first[0]->rect.min.y, first[2]->rect.min.y, 0.5f);
    // Nothing of a row that starts beyond the cut is painted.
    const float cut = first[0]->rect.min.y - 22 + editor_column_height;
    // The clip is checked, not the text's own position, since a row that straddles the cut may
    // still be painted in part. With row 0's label at y = 60 the column starts at 38, and no clip
    // may reach below 38 + editor_column_height.
    for (const ui::PaintCall& call : h.paint().calls())
        if (call.text.starts_with("col"))
            EXPECT_LE(call.clip.max.y, cut + 0.5f) << call.text;
}

TEST_F(ElementEditorTest, DoneDeleteUndoAndRedo) {
    app->editing().selected = logo;
    app->editing().multi_selection = {title, logo};
    frame();
    ASSERT_TRUE(h.find("Undo"));
    EXPECT_FALSE(h.find("Undo")->enabled);
    EXPECT_FALSE(h.find("Redo")->enabled);

    // One editing frame makes the step; the quiet frame after it draws the buttons anew with the
    // history no longer empty.
    edit = true;
    frame();
    edit = false;
    frame();
    EXPECT_EQ(app->undo_count(), 1u);
    EXPECT_TRUE(h.find("Undo")->enabled);
    ASSERT_TRUE(tap("Undo"));
    frame();
    EXPECT_EQ(app->redo_count(), 1u);
    EXPECT_TRUE(h.find("Redo")->enabled);

    // Selected again so that Done starts from a known selection, whatever Undo left.
    app->editing().selected = logo;
    app->editing().multi_selection = {title, logo};
    frame();
    ASSERT_TRUE(tap("Done"));
    EXPECT_TRUE(app->editing().selected.is_none());
    EXPECT_EQ(app->editing().multi_selection.size(), 2u) << "Done keeps the multi-selection";
    frame();
    EXPECT_TRUE(h.find("Click an element on the canvas to edit it here."));

    // With the multi-selection empty, Delete has one element to act on, so the layer count drops
    // by exactly one.
    app->editing().selected = title;
    app->editing().multi_selection.clear();
    frame();
    const std::size_t layers = app->config().active_profile_ref().layers.size();
    ASSERT_TRUE(tap("Delete"));
    EXPECT_EQ(app->config().active_profile_ref().layers.size(), layers - 1) << "deleted without asking";
    EXPECT_FALSE(app->pending_confirm());

    frame();
    // By now the title layer is gone, and the dock button still answers.
    ASSERT_TRUE(tap("Float this panel, or dock it back"));
    EXPECT_FALSE(app->parameters_floating());
    EXPECT_FALSE(app->parameters_sized());
}

// The bottom row carries the scene's preview notice, also one that is not
// shown over the preview: a split scene with an empty box says so there,
// and its "Fill them" opens the Scene page.
TEST_F(ElementEditorTest, TheBottomRowTellsOfEmptyBoxesWithFillThem) {
    AppConfig& settings = app->config_mut();
    for (const std::uint64_t id : {1, 2}) {
        NamedSource source;
        source.id = id;
        source.name = "Source " + std::to_string(id);
        source.source = CameraSource{};
        settings.sources.sources.push_back(source);
    }
    // The two sources took ids 1 and 2 by hand, so the counter is moved past them.
    settings.sources.next_id = 3;
    Profile& scene = settings.active_profile_mut();
    // Slots 1, none and 2 make three boxes with one empty, which gives the message its "1 of the
    // 3".
    scene.dual = SplitScreen{};
    for (const std::optional<std::uint64_t> id :
         {std::optional<std::uint64_t>{1}, std::optional<std::uint64_t>{}, std::optional<std::uint64_t>{2}}) {
        Slot slot;
        slot.source_id = id;
        scene.dual->slots.push_back(slot);
    }
    app->editing().selected = CanvasItem{CanvasKind::Box, 0};
    frame();
    frame();
    const ui::TreeNode* message =
        h.find("1 of the 3 boxes in this scene is empty, so the backdrop shows through it.");
    ASSERT_NE(message, nullptr);
    // The harness is 300 points high, so this leaves the last 50.
    EXPECT_GT(message->rect.min.y, 250) << "in the bottom row";
    ASSERT_NE(h.find("Fill them", ui::WidgetRole::Button), nullptr);
    ASSERT_TRUE(tap("Fill them"));
    EXPECT_TRUE(app->panels().settings_open);
    EXPECT_EQ(app->panels().settings_page, SettingsPage::Scene);
}

} // namespace element_editor_tests
} // namespace zevo::palette
