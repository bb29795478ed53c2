// The new-source menu on an application object (every row's entry, the two
// remote-camera rows, the sketchpad rooms, the Sources panel's button) and
// the add-layer menu's groups, icons and commands.
#include "zevo-app/canvas/choosers.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/app/tests/app_fixture.hpp"
#include "zevo-app/canvas/sources_host.hpp"
#include "zevo-app/canvas/sources_panel.hpp"
#include "zevo-app/ui/menu.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/sketchpad.hpp"
#include "zevo-core/config/vdo.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zevo {
namespace choosers_tests {

using ui::WidgetRole;

// The nodes with that label, top first.
std::vector<const ui::TreeNode*> all_labelled(const ui::testing::Harness& h, std::string_view label) {
    // Gathers every match instead of one, so a test can assert that a label occurs exactly once.
    // The pointers lead into the harness's tree, so look rows up again after drawing more frames.
    std::vector<const ui::TreeNode*> found;
    // Text nodes are left out, so a plain text with the same wording is not counted as another
    // row.
    for (const ui::TreeNode& node : h.tree())
        if (node.info && node.info->label == label && node.info->role != WidgetRole::Text)
            found.push_back(&node);
    std::ranges::sort(found, {}, [](const ui::TreeNode* n) { return n->rect.min.y; });
    return found;
}

// Runs the new-source menu on an application object, so a click can be followed into the source
// library, the selection and the saved config. A test first adjusts `config`, then calls `start`,
// then draws with `show` or with its own frame function. `show` never resets `changed`; a test
// that needs the result of one click clears it beforehand.
class NewSourceMenuTest : public zevo::testing::AppFixture {
protected:
    NewSourceMenuTest() : h({900, 900}) {}

    // Kept out of the constructor so that a test can edit `config` before the application is made
    // from it.
    void start() { app = make_app(fake_parts()); }

    // The menu alone, as its popup draws it; `changed` keeps the frames'.
    void show(int frames = 2) {
        for (int i = 0; i < frames; ++i)
            h.frame([&](ui::Ui& ui) { new_source_menu::show(*app, changed, ui); });
    }
    void click_at(const ui::TreeNode* node) {
        // A failed ASSERT leaves only this helper, and the calling test carries on.
        ASSERT_NE(node, nullptr);
        h.click_at(node->rect.center());
    }
    // The newest source, since new ones go to the end of the list. At least one must exist. The
    // result refers into the library, so copy what is needed before a click adds another entry.
    const NamedSource& last() const { return app->config().sources.sources.back(); }

    ui::testing::Harness h;
    std::unique_ptr<App> app;
    bool changed = false;
};

TEST_F(NewSourceMenuTest, EachKindRowAddsItsDefaultSourceNamedAfterTheRowAndSelectsIt) {
    struct Case {
        std::string_view row;
        Source source;
        std::string_view name;
    };
    start();
    show();
    EXPECT_NE(h.find("What should it show?"), nullptr);
    // Assumes a library that starts empty: the first click must give a size of 1 and the eighth a
    // size of 8.
    std::size_t count = 0;
    // All cases share one application, so their order matters. The second Camera row gets the name
    // "Camera 2" only because the first has already taken "Camera".
    for (const Case& c : {
             Case{"Camera", CameraSource{}, "Camera"},
             Case{"Screen share", ScreenTarget{std::nullopt, true}, "Screen share"},
             Case{"Window", WindowTarget{}, "Window"},
             Case{"Web page", WebSource{}, "Web page"},
             Case{"Colour", Rgb{0, 0, 0}, "Colour"},
             // Without a file: it is chosen afterwards in the editor.
             Case{"Image", ImageSource{}, "Image"},
             Case{"PowerPoint", PowerPointSource{}, "PowerPoint"},
             // An equal entry already there is no reason to reuse it; the
             // library keeps names apart.
             Case{"Camera", CameraSource{}, "Camera 2"},
         }) {
        // Cleared for each case, otherwise the first click's report would satisfy the check for
        // all later rows.
        changed = false;
        ASSERT_TRUE(h.click(c.row)) << c.row;
        ASSERT_EQ(app->config().sources.sources.size(), ++count) << c.row;
        EXPECT_EQ(last().name, c.name);
        EXPECT_EQ(last().source, c.source) << c.row;
        EXPECT_EQ(app->editing().selected_source, last().id) << c.row;
        EXPECT_TRUE(changed) << c.row;
    }
    // Eight clicks with consecutive ids put the last one 7 above the first.
    EXPECT_EQ(app->config().sources.sources[0].id + 7, last().id) << "every click a new id";
}

TEST_F(NewSourceMenuTest, TheTwoRemoteCameraRowsHaveLabelsOfTheirOwnAndNameTheirSourcesDifferently) {
    start();
    show();
    const std::vector<const ui::TreeNode*> guests = all_labelled(h, "Remote guest (VDO.Ninja)...");
    const std::vector<const ui::TreeNode*> cameras =
        all_labelled(h, "Camera from another device (VDO.Ninja)...");
    // Exactly one match each shows that the two rows do not share a label, and makes the index 0
    // below valid.
    ASSERT_EQ(guests.size(), 1u);
    ASSERT_EQ(cameras.size(), 1u);
    const std::vector<const ui::TreeNode*> rows = {guests[0], cameras[0]};
    // Each row has an identity of its own, which outside checks can name.
    EXPECT_EQ(rows[0]->path, "new-source/vdo-guest");
    EXPECT_EQ(rows[1]->path, "new-source/vdo-camera");

    click_at(rows[0]);
    // A copy, because the next click adds a source and may move the entries that `last` refers to.
    // `guest_url` is a reference and is read only before that click.
    const std::string guest = last().name;
    const std::string& guest_url = std::get<WebSource>(last().source).url;
    ASSERT_TRUE(guest.starts_with("VDO.Ninja zevo")) << guest;
    // "VDO.Ninja " is 10 characters long, so `substr(10)` leaves the part beginning with "zevo".
    // That part must be the id carried in the link.
    EXPECT_EQ(vdo::view_id_from_link(guest_url), guest.substr(10));

    show();
    // Looked up afresh after drawing. `at(0)` throws if the row is gone, where plain indexing
    // would be undefined.
    click_at(all_labelled(h, "Camera from another device (VDO.Ninja)...").at(0));
    EXPECT_EQ(last().name, "VDO.Ninja");
    const std::string& camera_url = std::get<WebSource>(last().source).url;
    EXPECT_TRUE(vdo::is_vdo_link(camera_url)) << camera_url;
    // Entry 0 is the guest source added first, so the two rows must not hand out the same link.
    EXPECT_NE(camera_url, std::get<WebSource>(app->config().sources.sources[0].source).url);
    EXPECT_EQ(app->config().sources.sources.size(), 2u);
}

TEST_F(NewSourceMenuTest, EverySketchpadClickMakesANewRoomAndLeavesTheProgramsOwn) {
    // Set before `start` so the application begins with a room of its own, which the last check
    // expects to find untouched.
    config.sketchpad_room = "QRSTUV";
    start();
    std::vector<std::string> codes;
    for (int i = 0; i < 2; ++i) {
        show();
        ASSERT_TRUE(h.click("Sketchpad..."));
        ASSERT_TRUE(last().name.starts_with("Sketchpad ")) << last().name;
        // "Sketchpad " is also 10 characters, so the rest of the name is the room code, and the
        // source's URL must be the one built from it.
        codes.push_back(last().name.substr(10));
        EXPECT_EQ(std::get<WebSource>(last().source).url,
                  source::sketchpad_view_url(app->config().sketchpad_base_url, codes.back()));
    }
    EXPECT_NE(codes[0], codes[1]);
    EXPECT_EQ(app->config().sketchpad_room, "QRSTUV");
}

TEST_F(NewSourceMenuTest, TheSourcesPanelsButtonOpensTheMenuAndTheEntryIsEditedAndSaved) {
    start();
    // Draws the whole Sources panel instead of the bare menu, so opening, closing and saving are
    // part of the test.
    const auto panel = [&](int frames) {
        for (int i = 0; i < frames; ++i)
            h.frame([&](ui::Ui& ui) { canvas::show_sources_panel(*app, ui); });
    };
    panel(2);
    EXPECT_EQ(h.find("What should it show?"), nullptr) << "closed until asked";
    ASSERT_TRUE(h.click("New source"));
    // The button only opens the popup. Its rows have to be drawn once before "Colour" can be found
    // and clicked.
    panel(1);
    ASSERT_TRUE(h.click("Colour"));
    panel(2);
    ASSERT_EQ(app->config().sources.sources.size(), 1u);
    EXPECT_EQ(app->editing().selected_source, app->config().sources.sources[0].id);
    EXPECT_EQ(on_disk().sources.sources.size(), 1u) << "the panel's change is published and saved";
    EXPECT_EQ(h.find("What should it show?"), nullptr) << "the menu closed";
    EXPECT_NE(h.find("Name:"), nullptr) << "the new entry is in the editor";
}

TEST_F(NewSourceMenuTest, InsideAMenuThePanelsNewSourceOpensTheChooserBesideIt) {
    start();
    const auto frames = [&](int n) {
        for (int i = 0; i < n; ++i)
            h.frame([&](ui::Ui& ui) {
                // An area of 200 by 40 points that owns the context menu. The secondary click at
                // (100, 20) falls inside it.
                const ui::Response spot = ui.allocate_exact({200, 40}, ui::Sense::click_only());
                ui::context_menu(spot, [&](ui::Ui& menu) { changed |= sources_panel::show(*app, menu); });
            });
    };
    frames(2);
    h.click_at({100, 20}, ui::PointerButton::Secondary);
    frames(2);
    const ui::TreeNode* row = h.find("New source", WidgetRole::MenuItem);
    ASSERT_NE(row, nullptr) << "a submenu row in place of the button";
    // Hovering is enough to open the submenu; the row itself is not clicked.
    h.move_to(row->rect.center());
    frames(2);
    ASSERT_NE(h.find("What should it show?"), nullptr);
    ASSERT_TRUE(h.click("Colour"));
    EXPECT_EQ(app->config().sources.sources.size(), 1u);
    EXPECT_TRUE(changed);
}

// ---- The add-layer menu ---------------------------------------------------------

class AddLayerMenuTest : public ::testing::Test {
protected:
    AddLayerMenuTest() : h({600, 900}) {}

    void show(int frames = 2) {
        for (int i = 0; i < frames; ++i)
            h.frame([&](ui::Ui& ui) { add_layer_menu::show(theme::DARK, command, ui); });
    }
    float top_of(std::string_view label) const {
        const ui::TreeNode* node = h.find(label);
        EXPECT_NE(node, nullptr) << label;
        // A missing label has already failed the test by this point. The -1 merely avoids a null
        // access, and it could even satisfy the "above" comparison for the upper of two rows.
        return node ? node->rect.min.y : -1;
    }

    ui::testing::Harness h;
    std::optional<layers_panel::LayerCommand> command;
};

TEST_F(AddLayerMenuTest, TwoGroupsInOrderWithAnotherSourceAmongThePictures) {
    show();
    const std::vector<std::string_view> order = {
        "Pictures and video", "Image",     "Video", "Web page",  "Another source",
        "Text and numbers",   "Text",      "Clock", "Countdown", "Elapsed time",
        "Temperature",        "Sketchpad…"};
    // Starts at 1 because each label is compared with the one before it: 12 labels give 11
    // comparisons.
    for (std::size_t i = 1; i < order.size(); ++i)
        EXPECT_LT(top_of(order[i - 1]), top_of(order[i])) << order[i - 1] << " above " << order[i];
    // Rows follow each other without spacing.
    const ui::TreeNode* image = h.find("Image", WidgetRole::Button);
    const ui::TreeNode* video = h.find("Video", WidgetRole::Button);
    ASSERT_NE(image, nullptr);
    ASSERT_NE(video, nullptr);
    EXPECT_FLOAT_EQ(image->rect.max.y, video->rect.min.y);
    EXPECT_GE(image->rect.width(), 236.0f);

    // The heading in the muted text colour, 10 points in.
    const std::vector<ui::PaintCall> texts = h.paint().of_kind(ui::PaintKind::Text);
    const auto heading = std::ranges::find(texts, std::string("Pictures and video"), &ui::PaintCall::text);
    ASSERT_NE(heading, texts.end());
    EXPECT_EQ(heading->fill, theme::DARK.text_muted);
    EXPECT_EQ(heading->font_family, "inter-semibold");
    EXPECT_FLOAT_EQ(heading->font_size, 12);
    EXPECT_FLOAT_EQ(heading->rect.min.x, image->rect.min.x + 10);
}

TEST_F(AddLayerMenuTest, EachRowHasItsKindsIcon) {
    show();
    struct Case {
        std::string_view row;
        std::string_view icon;
    };
    for (const Case& c : {Case{"Another source", "slides"}, Case{"Clock", "clock"}, Case{"Web page", "web"},
                          Case{"Sketchpad…", "sketchpad"}}) {
        const ui::TreeNode* row = h.find(c.row, WidgetRole::Button);
        ASSERT_NE(row, nullptr) << c.row;
        std::optional<std::string> icon;
        // Nothing in the tree names a row's icon here, so it is found by position: a painted image
        // whose centre lies within the row. The texture's registered name then tells which icon it
        // is.
        for (const ui::PaintCall& call : h.paint().of_kind(ui::PaintKind::Image))
            if (row->rect.contains(call.rect.center()))
                if (auto info = h.textures().info(call.texture))
                    icon = info->name;
        ASSERT_TRUE(icon) << c.row;
        // The closing "@" ends the icon's name, so "icon:web@" would not accept a longer name such
        // as "icon:webcam@". What follows it is left unchecked.
        EXPECT_TRUE(icon->starts_with("icon:" + std::string(c.icon) + "@")) << c.row << ": " << *icon;
    }
}

TEST_F(AddLayerMenuTest, AClickNamesTheCommandAndNoClickLeavesItAbsent) {
    using namespace layers_panel::layer_command;
    show();
    // Two frames have been drawn without a click, so drawing alone must not produce a command.
    EXPECT_EQ(command, std::nullopt);
    struct Case {
        std::string_view row;
        layers_panel::LayerCommand expected;
    };
    for (const Case& c : {
             Case{"Another source", AddKind{NewLayerKind::Source}},
             Case{"Web page", AddKind{NewLayerKind::Web}},
             Case{"Elapsed time", AddKind{NewLayerKind::Elapsed}},
             Case{"Sketchpad…", AddSketchpad{}},
         }) {
        // Without this, a row that writes nothing could pass on the command left by the previous
        // case.
        command.reset();
        ASSERT_TRUE(h.click(c.row)) << c.row;
        EXPECT_EQ(command, c.expected) << c.row;
    }
}

} // namespace choosers_tests
} // namespace zevo
