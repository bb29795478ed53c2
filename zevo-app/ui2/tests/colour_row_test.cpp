// Colour rows: the hex reader of their popup, the two forms by marker, the
// popup opened, moved and closed by the rows' controls, the change flag of
// each row, the ringed swatch, the hex field's own text per row, and the
// picker's changes while dragged.
#include "zevo-app/ui/popup.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/a11y_labels.hpp"
#include "zevo-app/ui2/colour_row.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/markers.hpp"
#include "zevo-app/ui5/tests/support.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace zevo::ui2_widgets {
namespace colour_row_tests {

using ui::Key;
using ui::PaintCall;
using ui::PaintKind;
using ui::Rect;
using ui::Vec2;
using ui::WidgetRole;
using ui::testing::Harness;

// In hex these are FF8800, AABBCC, 5B4BF5, DC2626 and 2563EB. The first two consist of doubled
// digits, so they can also be written short, as f80 and abc.
constexpr Rgb orange{255, 136, 0};
constexpr Rgb slate{170, 187, 204};
constexpr Rgb violet{91, 75, 245}; // in no swatch
constexpr Rgb red_swatch{220, 38, 38};
constexpr Rgb blue_swatch{37, 99, 235};

// ---- The hex reader ---------------------------------------------------------

TEST(Ui2ParseHexColour, ThreeAndSixDigitsWithAnyNumberOfHashesAndSpaces) {
    struct Case {
        const char* text;
        std::optional<Rgb> expected;
    };
    // White space is trimmed at both ends, including U+00A0 and U+3000, then the hashes are
    // dropped. A space after the hash stays and spoils the text, as in "# fff". Three digits are
    // doubled one by one: f80 becomes ff, 88, 00. Lengths other than 3 and 6 are refused, so eight
    // digits are not read as a colour with alpha, and a sign or a digit outside ASCII is no hex
    // digit.
    for (const Case& c : {
             Case{"#ff8800", orange},
             Case{"FF8800", orange},
             Case{"##FF8800", orange},
             Case{" #ff8800 ", orange},
             Case{"\u00a0#ff8800\u00a0", orange},
             Case{"\t#Ff8800\u3000", orange},
             Case{"#f80", orange},
             Case{"#abc", slate},
             Case{"abc", slate},
             Case{"##ABC", slate},
             Case{" #aabbcc ", slate},
             Case{"#aBc", slate},
             Case{"a1b2c", std::nullopt},
             Case{"a1b2c3f", std::nullopt},
             Case{"a1b2c3ff", std::nullopt},
             Case{"", std::nullopt},
             Case{"#", std::nullopt},
             Case{"# fff", std::nullopt},
             Case{"gg0000", std::nullopt},
             Case{"#ff 880", std::nullopt},
             Case{"+ABCDE", std::nullopt},
             Case{"\uff11\uff12\uff13", std::nullopt}, // full-width digits
             Case{"\uff11\uff12\uff13\uff14\uff15\uff16", std::nullopt},
         }) {
        EXPECT_EQ(parse_hex_colour(c.text), c.expected) << '"' << c.text << '"';
    }
}

// ---- Rows on headless frames --------------------------------------------------

enum class Form { Plain, CompactPanel, FloatingPanel };

// Two rows side by side at (20, 20) and (420, 20), clear of each other's
// popup, one salt a text and one a tuple; what each returned, frame by frame.
struct Ui2ColourRows : ::testing::Test {
    Harness h;
    Rgb a = violet;
    Rgb b = blue_swatch;
    Form form = Form::Plain;
    std::vector<bool> a_changes, b_changes;
    ui::Id popup_a, popup_b;

    Ui2ColourRows() {
        // The harness repeats this body for every later frame. It reads `form`, `a` and `b`
        // through the fixture, so a test changes them by plain assignment and the next frame shows
        // it.
        h.frame([this](ui::Ui& ui) {
            ui5::MarkerScope compact(ui5::COMPACT_PANEL, form == Form::CompactPanel);
            ui5::MarkerScope floating(palette::FLOATING_PANEL, form == Form::FloatingPanel);
            ui.child_at(Rect::from_min_size({20, 20}, {400, 30}), ui::Layout::left_to_right(),
                        [&](ui::Ui& row) {
                            // Rebuilds the id under which the row keeps its popup, from the same
                            // `ui`, the same word and the same salt. If one of them differed,
                            // `open_a` would report false however the popup stood.
                            popup_a = row.id().with("ui2-color", "row-a");
                            a_changes.push_back(colour_row(row, "row-a", a));
                        });
            ui.child_at(Rect::from_min_size({420, 20}, {300, 30}), ui::Layout::left_to_right(),
                        [&](ui::Ui& row) {
                            const auto salt = std::tuple{"caption", 2, "text"};
                            popup_b = row.id().with("ui2-color", salt);
                            b_changes.push_back(colour_row(row, salt, b));
                        });
        });
        h.frame();
        // Forgets the fixture's own two frames, so each test counts changes from zero.
        clear();
    }
    void clear() {
        a_changes.clear();
        b_changes.clear();
    }
    static int count(const std::vector<bool>& changes) {
        return static_cast<int>(std::ranges::count(changes, true));
    }
    // The name contains the colour, so a swatch is found by the colour it shows now; after a
    // change the old name finds nothing.
    const ui::TreeNode* row_swatch(Rgb colour) {
        return h.find(colour_row_accessible_name(colour), WidgetRole::Button);
    }
    bool open_a() { return ui::is_popup_open(h.ctx(), popup_a); }
    bool open_b() { return ui::is_popup_open(h.ctx(), popup_b); }
    const ui::TreeNode* hex_field() { return h.find("Hex", WidgetRole::TextField); }
    std::string hex_text() {
        const ui::TreeNode* field = hex_field();
        return field && field->info->value ? *field->info->value : "(no field)";
    }
    std::string rgb_label(Rgb c) {
        return "rgb(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
    }
    // Replaces the hex field's text.
    void type_hex(const std::string& text) {
        ASSERT_NE(hex_field(), nullptr);
        // The click gives the field the focus and Ctrl+A selects what it holds, so the typed text
        // replaces the old one instead of being inserted into it. Each step has a frame of its own
        // to take effect before the next.
        h.click_at(hex_field()->rect.center());
        h.frame();
        h.tap(Key::A, {.ctrl = true});
        h.frame();
        h.type(text);
        h.frame();
    }
    // A press in the popup beside the hex row: the field lets go.
    void leave_hex_field() {
        const Rect field = hex_field()->rect;
        // 40 right of the field and level with it is still inside the popup. A press outside would
        // close the popup, and the field could no longer be read.
        h.click_at({field.max.x + 40, field.center().y});
        h.frame();
    }
};

TEST_F(Ui2ColourRows, TheRowFormUnderEitherMarkerAndTheSwatchFormElsewhere) {
    for (const Form f : {Form::Plain, Form::CompactPanel, Form::FloatingPanel}) {
        form = f;
        // A new form needs its second frame too, as in the cards' tests, before sizes and painting
        // are compared.
        h.frame();
        h.frame();
        const bool row_form = f != Form::Plain;
        const ui::TreeNode* swatch = row_swatch(violet);
        // The swatch form and the row form exclude each other: the named swatch is there exactly
        // when no marker is set, and the button for more colours exactly when one is.
        EXPECT_EQ(swatch == nullptr, row_form) << static_cast<int>(f);
        EXPECT_EQ(h.find("More colours…", WidgetRole::Button) != nullptr, row_form) << static_cast<int>(f);
        if (!row_form) {
            ASSERT_NE(swatch, nullptr);
            EXPECT_EQ(swatch->rect, Rect::from_min_size({20, 20}, {34, 20}));
            const auto fills = ui5::testing::calls_in(h.paint(), PaintKind::Rect, {91, 75, 245, 255});
            ASSERT_FALSE(fills.empty());
            EXPECT_EQ(fills[0].rect, swatch->rect);
            EXPECT_EQ(fills[0].radius, ui::CornerRadius(4));
            const ui::Color32 edge = h.ctx().style().noninteractive.outline;
            const auto outlines = ui5::testing::calls_in(h.paint(), PaintKind::Rect, edge);
            // The outline may be a paint call of its own, so it is searched for by its place,
            // width and corners and not by its position in the list.
            EXPECT_TRUE(std::ranges::any_of(outlines, [&](const PaintCall& c) {
                return c.rect == swatch->rect && c.stroke.width == 1 && c.radius == ui::CornerRadius(4);
            }));
        }
    }
}

TEST_F(Ui2ColourRows, ThePointerRestingOnTheSwatchShowsItsTip) {
    const ui::TreeNode* swatch = row_swatch(violet);
    ASSERT_NE(swatch, nullptr);
    h.move_to(swatch->rect.center());
    h.frame();
    // The first frame at rest must show nothing; the tip is due only once the clock has passed the
    // style's delay, here by 0.05.
    EXPECT_EQ(h.find("Choose a colour"), nullptr);
    h.advance(h.ctx().style().tooltip_delay + 0.05);
    h.frame();
    h.frame();
    EXPECT_NE(h.find("Choose a colour"), nullptr);
}

TEST_F(Ui2ColourRows, TheSwatchOpensAndClosesThePopupAndAnotherRowMovesIt) {
    ASSERT_TRUE(h.click(colour_row_accessible_name(violet)));
    h.frame();
    EXPECT_TRUE(open_a());
    ASSERT_NE(hex_field(), nullptr);
    // Below the swatch, left edges aligned, at least 232 wide inside.
    const ui::TreeNode* first_cell = h.find(rgb_label({255, 255, 255}), WidgetRole::Selectable);
    ASSERT_NE(first_cell, nullptr);
    const float margin = h.ctx().style().menu_margin;
    // The swatch reaches from y 20 to y 40, so the popup starts at (20, 40) and its first cell one
    // menu margin further in on both axes.
    EXPECT_EQ(first_cell->rect, Rect::from_min_size({20 + margin, 40 + margin}, {24, 24}));
    const ui::TreeNode* picker = h.find("", WidgetRole::ColorPicker);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->rect.width(), colour_popup_min_width);

    // One click does both: it closes row a's popup and opens row b's, without a first click being
    // spent on closing.
    ASSERT_TRUE(h.click(colour_row_accessible_name(blue_swatch)));
    h.frame();
    EXPECT_FALSE(open_a());
    EXPECT_TRUE(open_b()) << "the other row's swatch moves the popup";

    // The swatch lies outside its own popup, so this press could close the popup as an outside
    // click and then open it again as a click on the swatch. It has to end closed.
    ASSERT_TRUE(h.click(colour_row_accessible_name(blue_swatch)));
    h.frame();
    EXPECT_FALSE(open_b()) << "a second click closes it";
    EXPECT_EQ(hex_field(), nullptr);
    EXPECT_EQ(count(a_changes) + count(b_changes), 0) << "opening and closing change nothing";
}

TEST_F(Ui2ColourRows, ThePopupOpensFromTheInlineEditorToo) {
    form = Form::CompactPanel;
    h.frame();
    h.frame();
    // Each row's inline editor has its own "More colours…" button; the first is row a's.
    const ui::TreeNode* more = h.find("More colours…", WidgetRole::Button);
    ASSERT_NE(more, nullptr);
    h.click_at(more->rect.center());
    h.frame();
    EXPECT_TRUE(open_a());
    EXPECT_NE(h.find(rgb_label(red_swatch), WidgetRole::Selectable), nullptr);
}

TEST_F(Ui2ColourRows, ASwatchChangesItsOwnRowInTheFrameOfTheClickOnly) {
    ASSERT_TRUE(h.click(colour_row_accessible_name(violet)));
    h.frame();
    // Drops the frames that opened the popup, so the single change counted below belongs to the
    // click on the cell.
    clear();
    ASSERT_TRUE(h.click(rgb_label(red_swatch)));
    EXPECT_EQ(a, red_swatch);
    EXPECT_EQ(b, blue_swatch) << "the other row keeps its colour";
    EXPECT_EQ(count(a_changes), 1);
    EXPECT_EQ(count(b_changes), 0);
    h.frame();
    h.frame();
    EXPECT_EQ(count(a_changes), 1) << "no change in the frames after";
    EXPECT_TRUE(open_a()) << "a swatch click leaves the popup open";
    EXPECT_NE(row_swatch(red_swatch), nullptr) << "the row's swatch names its new colour";

    // The swatch equal to the colour counts again.
    clear();
    // The flag means that a colour was chosen, not that it differs from before: the same red
    // picked again still reports one change.
    ASSERT_TRUE(h.click(rgb_label(red_swatch)));
    EXPECT_EQ(count(a_changes), 1);
}

TEST_F(Ui2ColourRows, TheSwatchEqualToTheColourIsRingedAndSelected) {
    struct Case {
        Rgb colour;
        std::optional<std::size_t> ringed;
    };
    // Black is cell 5, the last of the first row, and red is cell 6, the first of the second, so
    // the ring is checked on both sides of a row break. Violet is in no cell and must ring none.
    for (const Case& c : {Case{{0, 0, 0}, 5}, Case{red_swatch, 6}, Case{violet, std::nullopt}}) {
        a = c.colour;
        h.frame();
        // Only the first round has to open the popup. It stays open afterwards, and another click
        // on the swatch would close it.
        if (!open_a())
            ASSERT_TRUE(h.click(colour_row_accessible_name(a)));
        h.frame();
        h.frame();
        const auto rings = ui5::testing::calls_in(h.paint(), PaintKind::Rect, ui5::palette(12));
        std::vector<Rect> ringed;
        // Other things may be painted in the same colour, so only outlines 2 wide around a cell's
        // width of 24 count as rings.
        for (const PaintCall& call : rings)
            if (call.stroke.width == 2 && call.rect.width() == 24)
                ringed.push_back(call.rect);
        std::vector<std::string> selected;
        // The ring is what the eye sees and the selected state what the tree reports; both have to
        // name the same cell, or none.
        for (const ui::TreeNode& n : h.tree())
            if (n.info && n.info->role == WidgetRole::Selectable && n.info->selected == true)
                selected.push_back(n.info->label);
        if (c.ringed) {
            const ui::TreeNode* cell = h.find(rgb_label(colour_palette[*c.ringed]), WidgetRole::Selectable);
            ASSERT_NE(cell, nullptr);
            ASSERT_EQ(ringed.size(), 1u) << rgb_label(c.colour);
            EXPECT_EQ(ringed[0], cell->rect);
            EXPECT_EQ(selected, std::vector<std::string>{rgb_label(c.colour)});
        } else {
            EXPECT_TRUE(ringed.empty()) << rgb_label(c.colour);
            EXPECT_TRUE(selected.empty());
        }
    }
    // The cells sit 6 apart in rows of six.
    const Rect first = h.find(rgb_label(colour_palette[0]), WidgetRole::Selectable)->rect;
    EXPECT_EQ(h.find(rgb_label(colour_palette[1]), WidgetRole::Selectable)->rect.min,
              first.min + Vec2(30, 0));
    EXPECT_EQ(h.find(rgb_label(colour_palette[6]), WidgetRole::Selectable)->rect.min,
              first.min + Vec2(0, 30));
}

TEST_F(Ui2ColourRows, TypedHexTextsAndTheCanonicalFormOnceTheFieldLetsGo) {
    ASSERT_TRUE(h.click(colour_row_accessible_name(violet)));
    h.frame();
    EXPECT_EQ(hex_text(), "#5B4BF5");
    struct Case {
        const char* typed;
        Rgb expected;
        int changes;
        const char* after_leaving;
    };
    for (const Case& c : {
             Case{"#abc", slate, 1, "#AABBCC"},
             Case{"  #aabbcc  ", slate, 1, "#AABBCC"},
             Case{"a1b2c", violet, 0, "#5B4BF5"},
             Case{"a1b2c3ff", violet, 0, "#5B4BF5"},
             Case{"gg0000", violet, 0, "#5B4BF5"},
         }) {
        // Each round starts from violet. The frame lets the popup take the colour up, and the list
        // is cleared after it, so the count covers the typing alone.
        a = violet;
        h.frame();
        clear();
        type_hex(c.typed);
        EXPECT_EQ(a, c.expected) << c.typed;
        // The text arrives in one piece and is read once. Typed letter by letter, "a1b2c" would
        // pass through the valid "a1b" and report a change; here it reports none.
        EXPECT_EQ(count(a_changes), c.changes) << c.typed;
        EXPECT_EQ(hex_text(), c.typed) << "typed text stays while the field has focus";
        leave_hex_field();
        h.frame();
        // Leaving the field replaces the typed text with the row's colour as a hash and six
        // capitals: #abc turns into #AABBCC, and a refused text falls back to #5B4BF5, the colour
        // that was never touched.
        EXPECT_EQ(hex_text(), c.after_leaving) << c.typed;
        EXPECT_TRUE(open_a());
    }
}

TEST_F(Ui2ColourRows, EachRowKeepsItsOwnHexText) {
    ASSERT_TRUE(h.click(colour_row_accessible_name(violet)));
    h.frame();
    // Two digits are no colour, so the text stays in the field as typed and row a remains violet.
    type_hex("12");
    EXPECT_EQ(hex_text(), "12");
    // Row b's popup, while row a's field still holds its typed text.
    ASSERT_TRUE(h.click(colour_row_accessible_name(blue_swatch)));
    h.frame();
    EXPECT_TRUE(open_b());
    // The typed "12" belongs to row a. A text shared by the two popups would show up here in place
    // of row b's own colour.
    EXPECT_EQ(hex_text(), "#2563EB");
    EXPECT_EQ(a, violet);
}

TEST_F(Ui2ColourRows, APickerDragChangesTheColourEveryFrameItMoves) {
    ASSERT_TRUE(h.click(colour_row_accessible_name(violet)));
    h.frame();
    const ui::TreeNode* picker = h.find("", WidgetRole::ColorPicker);
    ASSERT_NE(picker, nullptr);
    // The square starts at the picker's left edge and is as wide as the picker is high. All the
    // points used below lie inside it, at least 4 away from the top and bottom edges.
    const Rect square{picker->rect.min,
                      picker->rect.min + Vec2{picker->rect.height(), picker->rect.height()}};
    clear();
    h.move_to(square.min + Vec2{square.width() * 0.9f, 4});
    // A frame of mere hovering comes before the press; it must not count as a change.
    h.frame();
    h.press();
    h.frame();
    const Rgb pressed = a;
    EXPECT_NE(pressed, violet);
    h.move_to(square.min + Vec2{square.width() * 0.5f, square.height() * 0.5f});
    h.frame();
    // Each of the two moves ends at a point with another colour than the one before, so each has
    // to report a change in its own frame, while the button is still down.
    h.move_to(square.min + Vec2{square.width() * 0.9f, square.height() - 4});
    h.frame();
    h.frame(); // held still: no change
    h.release();
    h.frame();
    // Hovering, holding still and letting go add nothing, so a caller that acts on the flag is
    // called once for each new colour.
    EXPECT_EQ(count(a_changes), 3) << "press, and two moves";
    EXPECT_EQ(count(b_changes), 0);
    EXPECT_TRUE(open_a());
}

} // namespace colour_row_tests
} // namespace zevo::ui2_widgets
