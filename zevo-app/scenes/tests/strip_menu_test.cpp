// The scene menu and its submenus through headless frames: which rows show
// and are enabled, the transition list's one check, the swatches' names and
// ring, and that every choice stores its request and closes the menu.
#include "zevo-app/scenes/strip_menu.hpp"
#include "zevo-app/scenes/strip_requests.hpp"
#include "zevo-app/scenes/transition_names.hpp"
#include "zevo-app/ui/color.hpp"
#include "zevo-app/ui/icons.hpp"
#include "zevo-app/ui/popup.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/tests/support.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zevo::strip {
namespace strip_menu_tests {

using ui::PaintCall;
using ui::PaintKind;
using ui::Rect;
using ui::Vec2;
using ui::testing::Harness;
using ui5::palette;

// The labels and enabled states of the widgets a frame described, in order.
std::vector<std::pair<std::string, bool>> rows_of(const Harness& h) {
    // Only nodes that carry widget info and have the Button or MenuItem role are listed, so
    // separators and plain text never show up. The order is that of the tree, which lets callers
    // compare a whole menu in one go.
    std::vector<std::pair<std::string, bool>> rows;
    for (const ui::TreeNode& n : h.tree())
        if (n.info && (n.info->role == ui::WidgetRole::Button || n.info->role == ui::WidgetRole::MenuItem))
            rows.emplace_back(n.info->label, n.enabled);
    return rows;
}

// A body drawn straight into a column of the window, twice.
void draw(Harness& h, const std::function<void(ui::Ui&)>& body) {
    // The body runs once per frame, so whatever it captures by reference, such as a request,
    // gathers what either frame stored.
    for (int k = 0; k < 2; ++k)
        h.frame([&](ui::Ui& ui) {
            ui.child_at(Rect{{20, 20}, {300, 880}}, ui::Layout::top_down(),
                        [&](ui::Ui& column) { body(column); });
        });
}

// The icon drawn in the row labelled `label`.
std::optional<ui::TextureId> icon_in_row(const Harness& h, std::string_view label) {
    const ui::TreeNode* row = h.find(label, ui::WidgetRole::Button);
    // A missing row and a row without an image both give nullopt, so a caller that must tell them
    // apart has to check for the row itself.
    if (row == nullptr)
        return std::nullopt;
    // An image belongs to the row when its centre lies inside the row's rect; the first such call
    // in paint order wins.
    for (const PaintCall& c : h.paint().calls())
        if (c.kind == PaintKind::Image && row->rect.contains(c.rect.center()))
            return c.texture;
    return std::nullopt;
}

// The menu of scene 2 hanging from an "Open" button, as the strip shows it.
struct Menu {
    Harness h{{1200, 900}};
    std::vector<std::string> sets{"Workshop", "Talks"};
    // With scene 2 of 4 and other sets present, every row is shown and enabled; a test changes
    // single fields before open() to reach the other cases.
    SceneMenuInputs in{.index = 2,
                       .scene_count = 4,
                       .own_key = false,
                       .tab_colour = std::nullopt,
                       .transition = TransitionKind::Fade,
                       .other_sets = {}};
    // The popup's open state is kept under this id, so popup_below and is_open() have to use the
    // same one.
    ui::Id id = ui::Id::root("scene-menu-test");
    // Holds one entry for each frame that stored a request, in frame order.
    std::vector<StripRequests> asked;

    void frame() {
        // other_sets is a view into sets. Setting it anew in each frame lets a test replace sets
        // after construction without leaving the view on old storage.
        in.other_sets = sets;
        h.frame([this](ui::Ui& ui) {
            // Requests start empty in each frame, so an entry in asked holds only what that one
            // frame stored.
            StripRequests requests;
            const ui::Response open = ui.allocate_exact({80, 30}, ui::Sense::click_only());
            // The bare allocated area gets its label here, and that label is how click("Open")
            // finds it.
            open.widget_info(ui::WidgetInfo::labeled(ui::WidgetRole::Button, true, "Open"));
            ui::popup_below(ui, id, open, 248, [&](ui::Ui& body) { scene_menu(in, requests, body); });
            if (!requests.empty())
                asked.push_back(requests);
        });
    }
    void frames(int n = 2) {
        for (int k = 0; k < n; ++k)
            frame();
    }
    bool is_open() { return ui::is_popup_open(h.ctx(), id); }
    void open() {
        // The button has to be described by a frame before it can be clicked by label, and the
        // click needs further frames to take effect.
        frames();
        ASSERT_TRUE(h.click("Open"));
        frames();
        // A failed ASSERT returns from open() only; the calling test goes on with the failure
        // recorded.
        ASSERT_TRUE(is_open());
    }
};

TEST(SceneMenu, RowsAndTheirEnabledStatesFollowTheSceneAndItsSet) {
    struct Row {
        std::size_t scenes;
        bool other_set;
        bool own_key;
    };
    // All eight combinations of one or two scenes, another set or none, and an own shortcut or
    // none.
    const Row rows[] = {
        {1, false, false}, {1, false, true}, {1, true, false}, {1, true, true},
        {2, false, false}, {2, false, true}, {2, true, false}, {2, true, true},
    };
    // Declared outside the loop because the inputs only view it, so it must outlive each draw.
    const std::vector<std::string> sets{"Workshop"};
    for (const Row& row : rows) {
        Harness h({1200, 900});
        const SceneMenuInputs in{.index = 0,
                                 .scene_count = row.scenes,
                                 .own_key = row.own_key,
                                 .tab_colour = std::nullopt,
                                 .transition = TransitionKind::Cut,
                                 .other_sets = row.other_set ? std::span<const std::string>(sets)
                                                             : std::span<const std::string>()};
        StripRequests requests;
        draw(h, [&](ui::Ui& ui) { scene_menu(in, requests, ui); });

        std::vector<std::pair<std::string, bool>> want = {
            {"Scene settings…", true}, {"Duplicate scene", true},         {"Rename scene…", true},
            {"Save as preset…", true}, {"Export scene to a file…", true},
        };
        // The row is absent without another set, and present but greyed when the scene is the only
        // one in its set. Delete below follows the same scene count but is always listed.
        if (row.other_set)
            want.emplace_back("Move to set", row.scenes > 1);
        want.emplace_back("Transition", true);
        want.emplace_back("Colour", true);
        want.emplace_back(row.own_key ? "Remove shortcut" : "Set shortcut…", true);
        want.emplace_back("Delete scene…", row.scenes > 1);
        const std::string where =
            ::testing::PrintToString(std::vector<bool>{row.scenes > 1, row.other_set, row.own_key});
        // Comparing the full list catches a wrong order, an extra or missing row and a wrong
        // enabled state alike. The label shows the three flags in the order scenes > 1, other set,
        // own key.
        EXPECT_EQ(rows_of(h), want) << where;
        // Merely drawing the menu must not ask for anything, in either of the two frames.
        EXPECT_TRUE(requests.empty()) << where;

        // A separator (13 points, no spacing) between the last of the
        // first group and Transition, and between the shortcut and Delete.
        const Rect above = h.find(row.other_set ? "Move to set" : "Export scene to a file…")->rect;
        EXPECT_FLOAT_EQ(h.find("Transition")->rect.min.y - above.max.y, 13) << where;
        const Rect shortcut = h.find(row.own_key ? "Remove shortcut" : "Set shortcut…")->rect;
        EXPECT_FLOAT_EQ(h.find("Delete scene…")->rect.min.y - shortcut.max.y, 13) << where;
        // Rows inside a group touch, with no gap at all.
        EXPECT_FLOAT_EQ(h.find("Duplicate scene")->rect.min.y, h.find("Scene settings…")->rect.max.y)
            << where;
    }
}

TEST(SceneMenu, TheTransitionListChecksExactlyTheCurrentKind) {
    // Written out rather than read from transition_names(), so a changed name or order in that
    // table fails here.
    const std::vector<std::string> names{"Cut",         "Cross fade", "Wipe",       "Blinds",
                                         "Colour bars", "Zoom",       "Logo sweep", "Logo burst"};
    ASSERT_EQ(transition_names().size(), names.size());
    for (const TransitionName& current : transition_names()) {
        Harness h({1200, 900});
        std::optional<TransitionRequest> pending;
        draw(h, [&](ui::Ui& ui) { transition_submenu(5, current.kind, pending, ui); });
        std::vector<std::string> labels;
        for (const auto& [label, enabled] : rows_of(h)) {
            labels.push_back(label);
            EXPECT_TRUE(enabled) << label;
        }
        EXPECT_EQ(labels, names);
        // Ticks are recognised by texture, so this lookup has to give the same texture that the
        // submenu draws.
        const std::optional<ui::TextureId> check = icons::icon_texture(h.ctx(), "check", 18);
        ASSERT_TRUE(check);
        int checks = 0;
        int images = 0;
        for (const PaintCall& c : h.paint().calls()) {
            // Ticks and images of any kind are counted apart: one of each means the other seven
            // rows draw no image. The icon_in_row check then ties that single tick to the row of
            // the current kind.
            checks += c.kind == PaintKind::Image && c.texture == *check ? 1 : 0;
            images += c.kind == PaintKind::Image ? 1 : 0;
        }
        EXPECT_EQ(checks, 1) << current.name;
        EXPECT_EQ(images, 1) << current.name << ": an unticked row draws nothing where the tick goes";
        EXPECT_EQ(icon_in_row(h, current.name), *check) << current.name;
        EXPECT_FALSE(pending);
    }
}

TEST(SceneMenu, SwatchesAreNamedInHexAndRingTheCurrentColourOnly) {
    struct Row {
        std::optional<Rgb> current;
        std::optional<std::size_t> ringed;
        bool default_checked;
    };
    // The cases are no colour, two colours from the list (index 6 and the last, 23), and a colour
    // outside the list, which must neither ring a swatch nor tick Default.
    const Row rows[] = {
        {std::nullopt, std::nullopt, true},
        {Rgb{220, 38, 38}, 6, false},
        {Rgb{15, 23, 42}, 23, false},
        {Rgb{1, 2, 3}, std::nullopt, false}, // read from a file: none of the 24
    };
    for (const Row& row : rows) {
        Harness h({1200, 900});
        std::optional<TabColourRequest> pending;
        draw(h, [&](ui::Ui& ui) { tab_colour_submenu(row.current, pending, 3, ui); });
        const std::string where = row.current ? colour_name(*row.current) : "none";

        const auto rows_seen = rows_of(h);
        // The Default row plus 24 swatches. This must hold before the indexing by k + 1 below.
        ASSERT_EQ(rows_seen.size(), 25u) << where;
        EXPECT_EQ(rows_seen.front().first, "Default");
        const std::optional<ui::TextureId> check = icons::icon_texture(h.ctx(), "check", 18);
        EXPECT_EQ(icon_in_row(h, "Default") == check, row.default_checked) << where;
        if (!row.default_checked)
            EXPECT_FALSE(icon_in_row(h, "Default")) << where << ": no icon in its place";

        std::vector<Rect> swatches;
        for (std::size_t k = 0; k < TAB_COLOURS.size(); ++k) {
            const std::string name = colour_name(TAB_COLOURS[k]);
            // Default takes position 0, so swatch k sits at k + 1.
            EXPECT_EQ(rows_seen[k + 1].first, name);
            const ui::TreeNode* node = h.find(name, ui::WidgetRole::Button);
            ASSERT_NE(node, nullptr) << name;
            // An empty ringed compares unequal to every k, so in those cases no swatch may be
            // selected.
            EXPECT_EQ(node->selected, row.ringed == k) << where << " " << name;
            EXPECT_EQ(node->rect.size(), (Vec2{28, 28}));
            swatches.push_back(node->rect);
        }
        EXPECT_EQ(rows_seen[1].first, "#ffffff");
        EXPECT_EQ(rows_seen[24].first, "#0f172a");
        EXPECT_FLOAT_EQ(swatches[1].min.x - swatches[0].max.x, 6);
        // Swatch 6 starts the second row directly under swatch 0; with 28-point swatches and
        // 6-point gaps, each step is 34 points.
        EXPECT_FLOAT_EQ(swatches[6].min.x, swatches[0].min.x) << "six to a row";
        EXPECT_FLOAT_EQ(swatches[6].min.y - swatches[0].max.y, 6);
        EXPECT_FLOAT_EQ(swatches[0].min.y - h.find("Default")->rect.max.y, 6);

        const auto rings = ui5::testing::calls_in(h.paint(), PaintKind::Rect, palette(12));
        // The size is asserted first because rings[0] is read below whenever a ring is expected.
        ASSERT_EQ(rings.size(), row.ringed ? 1u : 0u) << where;
        if (row.ringed) {
            EXPECT_EQ(rings[0].rect, swatches[*row.ringed].expand(3));
            EXPECT_EQ(rings[0].stroke.width, 2);
            EXPECT_EQ(rings[0].radius, ui::CornerRadius(10));
            // The fill is fully transparent, so the ring cannot cover the swatch's colour.
            EXPECT_EQ(rings[0].fill.a, 0);
        }
        const PaintCall* first = nullptr;
        // The loop does not stop at a match, so it ends on the last rectangle drawn exactly over
        // swatch 0. A ring has a larger rect and cannot match.
        for (const PaintCall& c : h.paint().calls())
            if (c.kind == PaintKind::Rect && c.rect == swatches[0])
                first = &c;
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->fill, (ui::Color32{255, 255, 255, 255}));
        EXPECT_EQ(first->stroke, (ui::Stroke{1, ui::from_unmultiplied_linear(255, 255, 255, 46)}));
        EXPECT_EQ(first->radius, ui::CornerRadius(8));
    }
}

TEST(SceneMenu, ColourNamesAreLowerCaseHex) {
    EXPECT_EQ(colour_name(Rgb{255, 255, 255}), "#ffffff");
    EXPECT_EQ(colour_name(Rgb{0, 0, 0}), "#000000");
    // 15 becomes 0f: each channel keeps its leading zero, so a name always has six digits.
    EXPECT_EQ(colour_name(Rgb{15, 23, 42}), "#0f172a");
    EXPECT_EQ(colour_name(Rgb{171, 205, 239}), "#abcdef");
}

TEST(SceneMenu, EveryChoiceStoresItsRequestAndClosesTheMenu) {
    struct Row {
        // Labels to click in order; a second label is a row of the submenu that the first one
        // opens.
        std::vector<std::string> clicks;
        bool own_key;
        // Fills in the expected fields on an otherwise empty StripRequests. The 2 in each case is
        // the scene index set in Menu.
        std::function<void(StripRequests&)> want;
    };
    const Row rows[] = {
        {{"Scene settings…"}, false, [](StripRequests& r) { r.open_settings = 2; }},
        {{"Duplicate scene"}, false, [](StripRequests& r) { r.duplicate = 2; }},
        {{"Rename scene…"}, false, [](StripRequests& r) { r.rename = 2; }},
        {{"Save as preset…"}, false, [](StripRequests& r) { r.save_as_preset = 2; }},
        {{"Export scene to a file…"}, false, [](StripRequests& r) { r.export_scene = 2; }},
        {{"Move to set", "Talks"},
         false,
         [](StripRequests& r) {
             r.move_to_set = MoveToSetRequest{2, "Talks"};
         }},
        {{"Transition", "Wipe"},
         false,
         [](StripRequests& r) {
             r.pending_transition = TransitionRequest{2, TransitionKind::Wipe};
         }},
        {{"Transition", "Cross fade"},
         false,
         [](StripRequests& r) {
             // Fade is already the scene's transition in Menu, yet choosing it again still stores
             // a request.
             r.pending_transition = TransitionRequest{2, TransitionKind::Fade};
         }},
        {{"Colour", "#dc2626"},
         false,
         [](StripRequests& r) {
             // The swatch is clicked by its hex name: 220 is dc and 38 is 26.
             r.pending_tab_colour = TabColourRequest{2, Rgb{220, 38, 38}};
         }},
        {{"Colour", "Default"},
         false,
         [](StripRequests& r) {
             // A request that holds no colour means back to the default, which differs from there
             // being no request.
             r.pending_tab_colour = TabColourRequest{2, std::nullopt};
         }},
        {{"Set shortcut…"}, false, [](StripRequests& r) { r.set_shortcut = 2; }},
        {{"Remove shortcut"}, true, [](StripRequests& r) { r.remove_shortcut = 2; }},
        {{"Delete scene…"}, false, [](StripRequests& r) { r.delete_scene = 2; }},
    };
    for (const Row& row : rows) {
        // A fresh menu for each row, since the choice closes it and asked must start empty.
        Menu m;
        m.in.own_key = row.own_key;
        m.open();
        for (const std::string& label : row.clicks) {
            ASSERT_TRUE(m.h.click(label)) << label;
            // The frame after a click acts on it and, for a submenu, describes the rows that the
            // next click looks up.
            m.frame();
        }
        StripRequests want;
        row.want(want);
        // Exactly one frame asked for something, so neither opening the menu nor opening a submenu
        // counts as a choice.
        ASSERT_EQ(m.asked.size(), 1u) << row.clicks.back();
        // The whole struct is compared, so a stray second request in the same frame fails too.
        EXPECT_TRUE(m.asked[0] == want) << row.clicks.back();
        EXPECT_FALSE(m.is_open()) << row.clicks.back();
        // One more frame is drawn with the popup closed, so the lookups below see a tree without
        // it.
        m.frame();
        EXPECT_EQ(m.h.find("Scene settings…"), nullptr) << row.clicks.back();
        EXPECT_EQ(m.h.find("Wipe"), nullptr) << "the submenus closed with it";
    }
}

TEST(SceneMenu, TheMoveToSetListOffersTheOtherSetsInOrder) {
    Menu m;
    m.sets = {"Workshop", "Talks", "Evening"};
    m.open();
    ASSERT_TRUE(m.h.click("Move to set"));
    m.frames();
    std::vector<std::string> listed;
    // The tree holds the menu's other rows as well, so only the three set names are picked out, in
    // the order they appear.
    for (const ui::TreeNode& n : m.h.tree())
        if (n.info && n.info->role == ui::WidgetRole::Button &&
            (n.info->label == "Workshop" || n.info->label == "Talks" || n.info->label == "Evening"))
            listed.push_back(n.info->label);
    EXPECT_EQ(listed, m.sets);
}

TEST(SceneMenu, DisabledRowsAndClicksBesideTheRowsKeepTheMenuOpen) {
    Menu m;
    // A single scene greys both Delete scene and Move to set.
    m.in.scene_count = 1;
    m.open();

    // The harness can click a greyed row, so the click itself succeeds; the checks below show that
    // it has no effect.
    ASSERT_TRUE(m.h.click("Delete scene…"));
    m.frames();
    ASSERT_TRUE(m.h.click("Move to set"));
    m.frames();
    EXPECT_EQ(m.h.find("Workshop"), nullptr) << "a greyed submenu does not open";

    // The separator between Export and Move to set's group and Transition.
    const Rect above = m.h.find("Move to set")->rect;
    const Rect below = m.h.find("Transition")->rect;
    // Halfway down the gap between the two rows: inside the menu, but on no row.
    m.h.click_at({below.center().x, (above.max.y + below.min.y) / 2});
    m.frames();
    EXPECT_TRUE(m.is_open());
    // Covers all three clicks so far: the two greyed rows and the separator.
    EXPECT_TRUE(m.asked.empty());
    EXPECT_NE(m.h.find("Scene settings…"), nullptr);

    // And a press outside closes it.
    m.h.click_at({1100, 800});
    m.frames();
    EXPECT_FALSE(m.is_open());
    // Dismissing the menu closes it without storing a request.
    EXPECT_TRUE(m.asked.empty());
}

} // namespace strip_menu_tests
} // namespace zevo::strip
