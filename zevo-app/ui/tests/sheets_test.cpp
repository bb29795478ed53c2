// The layer's sheets through headless frames: the kit:ui surface's script,
// every sheet in both looks, the picture sheet with and without a texture
// service, and the floating sheet's popup, menu and combo.
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/tests/sheets/sheets.hpp"
#include "zevo-app/ui/theme_imgui.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zevo::ui {
namespace {

using testing::Harness;

// Installs a look and puts the dark one back afterwards: the light flag is
// process-wide and other tests expect the dark look.
class InstalledLook {
public:
    // Installing happens in the constructor body, so from here until the end of the guard's scope
    // the process-wide light flag follows look.
    InstalledLook(Ctx& ctx, const theme::Theme& look) : ctx_(ctx) { theme::install_style(ctx_, look); }
    ~InstalledLook() { theme::install_style(ctx_, theme::DARK); }
    InstalledLook(const InstalledLook&) = delete;
    InstalledLook& operator=(const InstalledLook&) = delete;

private:
    // Held by reference and used again in the destructor, so the context must outlive this object.
    Ctx& ctx_;
};

// Three entries go in for each paint call, in paint order, including the colours a call has no use
// for. Two results are therefore equal only when both logs have the same number of calls and the
// same colours at the same positions.
std::vector<Color32> painted_colours(const PaintLog& log) {
    std::vector<Color32> colours;
    for (const PaintCall& c : log.calls()) {
        colours.push_back(c.fill);
        colours.push_back(c.stroke.color);
        colours.push_back(c.shadow.color);
    }
    return colours;
}

// The fill must match exactly, so text drawn faded or blended from the colour does not count.
bool paints_text_in(const PaintLog& log, Color32 colour) {
    return std::ranges::any_of(
        log.calls(), [&](const PaintCall& c) { return c.kind == PaintKind::Text && c.fill == colour; });
}

// A missing tile and a tile without info both give an empty optional. That compares unequal to
// false as well as to true, so a tile that was never drawn fails the checks instead of passing as
// unselected.
std::optional<bool> tile_selected(const Harness& h) {
    const TreeNode* tile = h.find("Toggle tile", WidgetRole::Button);
    if (tile == nullptr || !tile->info)
        return std::nullopt;
    return tile->info->selected;
}

TEST(Sheets, KitUiTileTogglesAndItsBoxesStandRightToLeft) {
    const sheets::Sheet* sheet = sheets::find("ui");
    ASSERT_NE(sheet, nullptr);
    Harness h;
    // The harness keeps the body it is given: the click below, and frames run without a body in
    // the other tests, draw this sheet again.
    h.frame(sheet->draw);
    EXPECT_EQ(tile_selected(h), false);

    ASSERT_TRUE(h.click("Toggle tile"));
    EXPECT_EQ(tile_selected(h), true);
    const TreeNode* tile = h.find("Toggle tile", WidgetRole::Button);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->rect.size(), (Vec2{120, 40}));
    const theme::Theme& t = theme::active();
    // One call has to meet all four conditions. A fill and an outline painted separately, or the
    // right colours on another rect, would not do.
    EXPECT_TRUE(std::ranges::any_of(h.paint().calls(), [&](const PaintCall& c) {
        return c.kind == PaintKind::Rect && c.rect == tile->rect && c.fill == t.accent_soft &&
               c.stroke.color == t.accent;
    })) << "a selected tile is accent-soft with an accent outline";

    // Filled in name order, so boxes[0] is Box 1. With Box 1 at x = 100, Box 2 must start at 52
    // and Box 3 at 4.
    std::vector<Rect> boxes;
    for (const char* name : {"Box 1", "Box 2", "Box 3"}) {
        const TreeNode* box = h.find(name, WidgetRole::Other);
        ASSERT_NE(box, nullptr) << name;
        EXPECT_EQ(box->rect.size(), (Vec2{40, 40})) << name;
        boxes.push_back(box->rect);
    }
    EXPECT_EQ(boxes[0].min.x - boxes[1].min.x, 48) << "Box 1 is rightmost, 40 wide plus 8 of spacing";
    EXPECT_EQ(boxes[1].min.x - boxes[2].min.x, 48);
    EXPECT_GE(boxes[0].min.y, tile->rect.max.y) << "the row stands below the tile";

    ASSERT_TRUE(h.click("Toggle tile"));
    EXPECT_EQ(tile_selected(h), false) << "a second click clears it";
}

TEST(Sheets, KitUiReportsADoubleClickOfItsButton) {
    const sheets::Sheet* sheet = sheets::find("ui");
    ASSERT_NE(sheet, nullptr);
    Harness h;
    h.frame(sheet->draw);
    const TreeNode* target = h.find("Double-click me", WidgetRole::Button);
    ASSERT_NE(target, nullptr);
    h.move_to(target->rect.center());
    h.frame();
    // Press and release get a frame each. No extra time is put between the two clicks, so that
    // they are near enough to make a double click.
    for (int click = 0; click < 2; ++click) {
        h.press();
        h.frame();
        h.release();
        h.frame();
    }
    std::vector<std::string> kinds;
    for (const A11yEvent& e : h.events())
        if (e.info.label == "Double-click me" && e.info.role == WidgetRole::Button)
            kinds.emplace_back(event_name(e.kind));
    // The second click is reported as a double-click in place of a plain click, so the list has
    // two entries and not three.
    EXPECT_EQ(kinds, (std::vector<std::string>{"click", "double-click"}));
}

TEST(Sheets, ShellShowsEveryLookOfTheProgramsSmallDrawings) {
    const sheets::Sheet* sheet = sheets::find("shell");
    ASSERT_NE(sheet, nullptr);
    Harness h;
    // As galleries draw: blinking held at its start.
    h.ctx().freeze_cycles(true);
    // The clock moves on after the freeze, so the dot looked for below cannot owe its showing to a
    // clock that still stands at zero.
    h.advance(1.0);
    h.frame(sheet->draw);
    struct Node {
        const char* label;
        WidgetRole role;
        // Empty means the selected state is not checked for this node, not that the node must have
        // none.
        std::optional<bool> selected;
    };
    const Node nodes[] = {
        {"LIVE", WidgetRole::Label, std::nullopt},
        {"OFF AIR", WidgetRole::Label, std::nullopt},
        {"SCENES", WidgetRole::Label, std::nullopt},
        {"Reset", WidgetRole::Button, std::nullopt},
        {"Normal", WidgetRole::Button, false},
        {"Selected", WidgetRole::Button, true},
        {"On", WidgetRole::Button, true},
        {"Alert", WidgetRole::Button, true},
        {"Locked", WidgetRole::Button, false},
        {"Learn more", WidgetRole::Link, std::nullopt},
    };
    for (const Node& n : nodes) {
        const TreeNode* node = h.find(n.label, n.role);
        ASSERT_NE(node, nullptr) << n.label;
        ASSERT_TRUE(node->info) << n.label;
        // This asks whether a state is given, not whether it is true: "Normal" and "Locked" hold
        // false and are still compared.
        if (n.selected)
            EXPECT_EQ(node->info->selected, n.selected) << n.label;
    }
    const theme::Theme& t = theme::active();
    // Used below without a null check, because the loop above has already ended the test if there
    // is no "Alert" button.
    const TreeNode* alert = h.find("Alert", WidgetRole::Button);
    EXPECT_TRUE(std::ranges::any_of(h.paint().calls(), [&](const PaintCall& c) {
        return c.kind == PaintKind::Circle && c.fill == t.danger && alert->rect.contains(c.center);
    })) << "the blinking dot shows while cycles are held";
    EXPECT_TRUE(std::ranges::any_of(h.paint().calls(), [&](const PaintCall& c) {
        return c.kind == PaintKind::Line && c.stroke.color == t.divider;
    })) << "the divider";
}

TEST(Sheets, EverySheetPaintsInBothLooks) {
    // With an empty list the loop would check nothing and the test would pass.
    ASSERT_FALSE(sheets::all().empty());
    for (const sheets::Sheet& sheet : sheets::all()) {
        const std::string name(sheet.name);
        // The addresses are compared, so find must return the list's own entry. Of two sheets
        // sharing a name, at least one would fail here, as one name finds one sheet.
        EXPECT_EQ(sheets::find(sheet.name), &sheet) << name << ": names are unique";
        std::vector<Color32> colours[2];
        // 0 is the dark look and 1 the light one, which is also the index into colours.
        for (int light = 0; light < 2; ++light) {
            const theme::Theme& look = light != 0 ? theme::LIGHT : theme::DARK;
            Harness h;
            // Declared after the harness so that it is destroyed first: its destructor installs
            // the dark look on a context that must still exist.
            InstalledLook installed(h.ctx(), look);
            h.frame(sheet.draw);
            // Grids and scroll areas settle on what the first frame measured.
            h.frame();
            EXPECT_GT(h.paint().size(), 0u) << name;
            EXPECT_TRUE(paints_text_in(h.paint(), look.text)) << name << ": text in the installed look";
            colours[light] = painted_colours(h.paint());
        }
        // A single differing colour or a different number of calls is enough. This shows that the
        // look has an effect on the sheet, not that each part of it changes.
        EXPECT_NE(colours[0], colours[1]) << name << ": the light look paints other colours";
    }
    // The guards have run their destructors by now, so the flag must be back at dark for the tests
    // that follow.
    EXPECT_EQ(theme::IS_LIGHT.load(), 0);
    EXPECT_EQ(sheets::find("no such sheet"), nullptr);
}

// Counts what reaches the service.
class CountedTextures : public testing::FakeTextures {
public:
    int uploads = 0;
    using FakeTextures::upload;
    // An override hides the base's other overloads of the same name, which is why the using
    // declaration stands above it. Counting comes before the base call, so a repeated upload under
    // one name counts again.
    TextureId upload(const std::string& name, int width, int height, std::span<const std::uint8_t> rgba,
                     TextureFilter filter) override {
        ++uploads;
        return FakeTextures::upload(name, width, height, rgba, filter);
    }
};

TEST(Sheets, ThePictureComesThroughTheTextureServiceWhenThereIsOne) {
    const sheets::Sheet* sheet = sheets::find("image");
    ASSERT_NE(sheet, nullptr);
    // Declared before the harness so that it outlives the context, which is given a bare pointer
    // to it.
    CountedTextures textures;
    Harness h;
    h.ctx().set_textures(&textures);
    h.frame(sheet->draw);
    // A sheet that uploaded on each draw would bring the count to 2 here.
    h.frame();
    EXPECT_EQ(textures.uploads, 1) << "uploaded once, kept across frames";
    const auto* entry = textures.find("sheets/checker");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->width, 32);
    const std::vector<PaintCall> images = h.paint().of_kind(PaintKind::Image);
    ASSERT_EQ(images.size(), 3u);
    for (const PaintCall& c : images)
        EXPECT_TRUE(textures.info(c.texture)) << "every picture names the uploaded texture";

    // Taking the service away between frames must be noticed by the very next draw. The paint log
    // starts afresh with a frame, so no image of the earlier ones can linger in it.
    h.ctx().set_textures(nullptr);
    h.frame();
    EXPECT_TRUE(h.paint().of_kind(PaintKind::Image).empty());
    EXPECT_TRUE(paints_text_in(h.paint(), theme::active().text_secondary)) << "it says why instead";
}

TEST(KitUiSheet, TypingIntoTheFirstFieldThenTabReachesTheSecond) {
    Harness h;
    h.frame(sheets::find("ui")->draw);
    h.frame();
    ASSERT_TRUE(h.click("First field"));
    h.frame();
    // The text mixes characters of one, two and three UTF-8 bytes, such as G, ü and 日.
    h.type("Grüße 日本語");
    h.frame();
    h.tap(Key::Tab);
    h.frame();
    // A second frame after the Tab lets the move of focus settle before the tree is read.
    h.frame();
    const TreeNode* first = h.find("First field", WidgetRole::TextField);
    const TreeNode* second = h.find("Second field", WidgetRole::TextField);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->info->value, "Grüße 日本語");
    EXPECT_TRUE(second->focused);
    EXPECT_FALSE(first->focused);
}

TEST(PopoutSheet, PopOutOpensTheUiPopOutWindowUntilItIsClosed) {
    const sheets::Sheet* sheet = sheets::find("popout");
    ASSERT_NE(sheet, nullptr);
    Harness h;
    h.frame(sheet->draw);
    EXPECT_TRUE(h.viewports().empty());
    // The click runs the frames it needs, so the window can be looked up straight after it.
    ASSERT_TRUE(h.click("Pop out"));
    ASSERT_NE(h.viewport("ui-popout"), nullptr);
    // This reference is good only while the window is open. After the closing click the test looks
    // the window up by name again.
    testing::HeadlessViewport& popout = *h.viewport("ui-popout");
    EXPECT_EQ(popout.setup().title, "Pop-out");
    EXPECT_EQ(popout.size(), (Vec2{360, 220}));
    const TreeNode* close = popout.find("Close", WidgetRole::Button);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->window, "ui-popout");
    EXPECT_NE(popout.find("This window draws on a context of its own."), nullptr);

    // The click is asked of the main harness, yet it reaches the button in the pop-out's own
    // window.
    ASSERT_TRUE(h.click("Close"));
    h.frame();
    EXPECT_EQ(h.viewport("ui-popout"), nullptr) << "its own button closes it";

    // Opening it again shows that closing by the button leaves nothing behind that would keep the
    // window shut.
    ASSERT_TRUE(h.click("Pop out"));
    ASSERT_NE(h.viewport("ui-popout"), nullptr);
    h.viewport("ui-popout")->request_close();
    h.frame();
    h.frame();
    EXPECT_EQ(h.viewport("ui-popout"), nullptr) << "and so does its window's close button";
}

TEST(FloatingSheet, OpenPopupShowsBothChoicesAndTheTargetHasItsMenu) {
    Harness h;
    h.frame(sheets::find("floating")->draw);
    h.frame();
    // Without this the rows found after the click could have been there from the start.
    EXPECT_EQ(h.find("First choice"), nullptr);
    ASSERT_TRUE(h.click("Open popup"));
    for (const char* row : {"First choice", "Second choice"}) {
        const TreeNode* node = h.find(row, WidgetRole::MenuItem);
        ASSERT_NE(node, nullptr) << row;
        EXPECT_GE(node->rect.min.y, h.find("Open popup", WidgetRole::Button)->rect.max.y) << row;
    }
    const TreeNode* target = h.find("Context menu target");
    ASSERT_NE(target, nullptr);
    // Its right end, which the popup hanging from the button leaves bare.
    h.click_at(target->rect.max - Vec2{20, 20}, PointerButton::Secondary);
    EXPECT_EQ(h.find("First choice"), nullptr) << "the menu took the one popup";
    EXPECT_NE(h.find("Move to", WidgetRole::MenuItem), nullptr);
    // The combo is not opened in this test; its current value is in the tree all the same.
    const TreeNode* combo = h.find("Size", WidgetRole::ComboBox);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->info->value, "Medium");
}

} // namespace
} // namespace zevo::ui
