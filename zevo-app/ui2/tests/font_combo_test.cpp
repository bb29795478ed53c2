// The font combo: its closed text and width, the list's search, picks and
// faces (the first twelve matches in their own faces from the frame after
// they are first shown, an unreadable file tried again), the search text
// kept across openings, the open arrow, and the search glyph.
#include "zevo-app/ui/contrast.hpp"
#include "zevo-app/ui/font_service.hpp"
#include "zevo-app/ui/popup.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/font_combo.hpp"
#include "zevo-app/ui5/markers.hpp"
#include "zevo-app/ui5/tests/support.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zevo::ui2_widgets {
namespace font_combo_tests {

namespace fs = std::filesystem;
using ui::Key;
using ui::PaintKind;
using ui::Rect;
using ui::Vec2;
using ui::WidgetRole;
using ui::testing::Harness;
using ui5::testing::text_call;

// Opens, searches and picks from a font_combo in a headless Harness and reads back the widget tree
// and the paint log. ComboPage owns the list and the chosen path, draws the combo in a callback
// that the harness repeats on each bare frame call, and counts the changes it reports. Tests act
// through clicks and keys, then run further frames before looking, since focus, filtering and font
// previews take effect over several frames. The faces are loaded from real files, so the DejaVu
// fonts must be installed at these paths.
const std::string sans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string serif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
const std::string mono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

std::string face_label(int i) {
    // The padding keeps searches apart: "face 2" finds face 20 to face 29 but not "face 02".
    return (i < 10 ? "face 0" : "face ") + std::to_string(i);
}

// All entries share one file and differ only in their label, which is also what the preview family
// is named after.
std::vector<FontChoice> numbered_faces(int n) {
    std::vector<FontChoice> fonts;
    for (int i = 1; i <= n; ++i)
        fonts.emplace_back(face_label(i), sans);
    return fonts;
}

// A font combo at the top left of a frame, with what it reported.
struct ComboPage {
    Harness h{{800, 700}};
    std::vector<FontChoice> fonts;
    std::optional<std::string> current;
    int changes = 0;
    // The width available before the combo is drawn, taken in the same callback so that it is not
    // reduced by the combo itself.
    float room = 0;

    // The callback keeps the address of this page and runs again on later frames, so a page must
    // stay where it was built and not be copied or moved.
    explicit ComboPage(std::vector<FontChoice> f, std::optional<std::string> chosen = std::nullopt)
        : fonts(std::move(f)), current(std::move(chosen)) {
        h.frame([this](ui::Ui& ui) {
            room = ui.available_size().x;
            if (font_combo(ui, "font", current, fonts))
                ++changes;
        });
        h.frame();
    }
    // Looked up anew on each call, because the nodes belong to the harness and every frame builds
    // on fresh input. Null when no combo was drawn.
    const ui::TreeNode* button() const {
        for (const ui::TreeNode& n : h.tree())
            if (n.info && n.info->role == WidgetRole::ComboBox)
                return &n;
        return nullptr;
    }
    // Empty both without a button and for a button that reports no value.
    std::optional<std::string> shown() const {
        const ui::TreeNode* b = button();
        return b != nullptr ? b->info->value : std::nullopt;
    }
    // Clicks the button whatever the state of the list, so call it only while the list is closed.
    bool open() {
        const ui::TreeNode* b = button();
        if (b == nullptr)
            return false;
        // The list shows in the frame of the click.
        h.click_at(b->rect.center());
        return ui::any_popup_open(h.ctx());
    }
    // The family the last frame drew a text in; empty when not drawn.
    std::string family_of(std::string_view text) const {
        const ui::PaintCall* call = text_call(h.paint(), text);
        return call != nullptr ? call->font_family : std::string();
    }
    // The role limits the search to list entries, leaving out other widgets that carry the same
    // text.
    const ui::TreeNode* entry(std::string_view label) const { return h.find(label, WidgetRole::Selectable); }
};

TEST(FontCombo, ClosedTextIsTheLabelOfTheExactPath) {
    // The first path serves only as text to compare: the closed combo takes its label from this
    // list.
    const std::vector<FontChoice> fonts{{"arial black", "/fonts/Arial Black.ttf"}, {"dejavu sans", sans}};
    struct Case {
        std::optional<std::string> current;
        const char* shown;
    };
    // The comparison is by exact text, so another letter case, one trailing space or an empty
    // string falls back to the default label.
    for (const Case& c : {
             Case{std::nullopt, "(system default)"},
             Case{sans, "dejavu sans"},
             Case{"/fonts/Arial Black.ttf", "arial black"},
             Case{"/fonts/arial black.ttf", "(system default)"},
             Case{"/fonts/Arial Black.ttf ", "(system default)"},
             Case{"/nowhere/font.ttf", "(system default)"},
             Case{"", "(system default)"},
         }) {
        SCOPED_TRACE(c.current.value_or("(none)"));
        ComboPage page(fonts, c.current);
        EXPECT_EQ(page.shown(), c.shown);
        EXPECT_EQ(page.changes, 0);
    }
}

TEST(FontCombo, TwoHundredThirtyWideOrTheRoomUnderEitherMarker) {
    enum class Marker { None, Compact, Floating };
    for (const Marker m : {Marker::None, Marker::Compact, Marker::Floating}) {
        // Both scopes are set up before the page, since its constructor already draws the frames
        // that are measured.
        ui5::MarkerScope compact(ui5::COMPACT_PANEL, m == Marker::Compact);
        ui5::MarkerScope floating(palette::FLOATING_PANEL, m == Marker::Floating);
        ComboPage page({});
        ASSERT_NE(page.button(), nullptr);
        EXPECT_EQ(page.button()->rect.width(), m == Marker::None ? 230.0f : page.room) << static_cast<int>(m);
        // Makes the width check worth something: in a room of about 230 the fixed width and the
        // full room could not be told apart.
        EXPECT_GT(page.room, 400.0f);
    }
}

TEST(FontCombo, TheListSearchesTrimmedAndInAnyCaseAndShowsChevup) {
    ComboPage page({{"arial", mono}, {"arial black", serif}, {"dejavu sans", sans}, {"narial", sans}});
    page.h.frame();
    Harness& h = page.h;
    // Names the textures of all images drawn in the last frame. Comparing the whole list also
    // shows that the arrow is the only image.
    auto icon_names = [&h] {
        std::vector<std::string> names;
        for (const ui::PaintCall& c : h.paint().of_kind(PaintKind::Image))
            if (const auto info = h.textures().info(c.texture))
                names.push_back(info->name);
        return names;
    };
    EXPECT_EQ(icon_names(), std::vector<std::string>{"icon:chevdown@16"});
    ASSERT_TRUE(page.open());
    h.frame();
    EXPECT_EQ(icon_names(), std::vector<std::string>{"icon:chevup@16"});
    ASSERT_NE(page.entry("dejavu sans"), nullptr) << "an empty search shows every font";
    ASSERT_NE(page.entry("(system default)"), nullptr);
    EXPECT_EQ(page.entry("(system default)")->info->selected, true) << "no font is chosen";

    // The empty field asked for the focus: typing searches with no click
    // (the editor takes the keys two frames after the list opened).
    h.frame();
    const ui::TreeNode* field = h.find("Search fonts…", WidgetRole::TextField);
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->focused);
    // The capitals and outer spaces are part of the test. Trimmed and without regard to case this
    // is "arial", found at the start of two names and inside "narial".
    h.type(" ARIAL ");
    h.frame();
    h.frame();
    EXPECT_NE(page.entry("arial"), nullptr);
    EXPECT_NE(page.entry("arial black"), nullptr);
    EXPECT_NE(page.entry("narial"), nullptr) << "anywhere in the name";
    EXPECT_EQ(page.entry("dejavu sans"), nullptr);
    EXPECT_NE(page.entry("(system default)"), nullptr) << "always offered";
    EXPECT_EQ(h.find("Nothing matches that."), nullptr);

    // Added to the text already there, giving "ARIAL Z" after trimming. The inner space stays, and
    // no label contains that.
    h.type("Z");
    h.frame();
    h.frame();
    EXPECT_EQ(page.entry("arial"), nullptr);
    EXPECT_NE(page.entry("(system default)"), nullptr);
    const ui::PaintCall* nothing = text_call(h.paint(), "Nothing matches that.");
    ASSERT_NE(nothing, nullptr);
    EXPECT_EQ(nothing->fill, contrast::readable_text_colour(h.ctx().style()));
}

TEST(FontCombo, TheSearchTextSurvivesClosingAndOpeningAgain) {
    ComboPage page({{"arial black", serif}, {"dejavu sans", sans}});
    Harness& h = page.h;
    ASSERT_TRUE(page.open());
    h.frame();
    h.frame();
    h.type("black");
    h.frame();
    h.frame();
    // Makes sure the search had taken hold before closing, or the check after reopening would
    // prove nothing.
    ASSERT_EQ(page.entry("dejavu sans"), nullptr);
    h.tap(Key::Escape);
    h.frame();
    h.frame();
    ASSERT_FALSE(ui::any_popup_open(h.ctx())) << "Escape in the field closes the list";
    ASSERT_TRUE(page.open());
    h.frame();
    EXPECT_NE(page.entry("arial black"), nullptr);
    EXPECT_EQ(page.entry("dejavu sans"), nullptr) << "still searching for black";
    const ui::TreeNode* field = h.find("Search fonts…");
    ASSERT_NE(field, nullptr);
    // The filter and the field are checked separately, since a filtered list above an empty field
    // would leave the user without an explanation.
    EXPECT_EQ(field->info->value, "black") << "the field shows the text";
}

TEST(FontCombo, PicksSetThePathOrNoneAndCloseTheList) {
    ComboPage page({{"arial black", serif}, {"dejavu sans", sans}}, sans);
    Harness& h = page.h;
    ASSERT_TRUE(page.open());
    h.frame();
    ASSERT_NE(page.entry("dejavu sans"), nullptr);
    EXPECT_EQ(page.entry("dejavu sans")->info->selected, true);
    EXPECT_EQ(page.entry("(system default)")->info->selected, false);
    struct Step {
        const char* click;
        std::optional<std::string> after;
    };
    int expected_changes = 0;
    // Each entry is picked twice in a row: the first pick changes the path, the second leaves it
    // as it is, and both must raise the count.
    for (const Step& s : {Step{"arial black", serif}, Step{"arial black", serif},
                          Step{"(system default)", {}}, Step{"(system default)", {}}}) {
        SCOPED_TRACE(s.click);
        // The list is still open from above on the first step. Opening it again would click the
        // button a second time.
        if (!ui::any_popup_open(h.ctx()))
            ASSERT_TRUE(page.open());
        h.frame();
        ASSERT_TRUE(h.click(s.click));
        h.frame();
        EXPECT_EQ(page.current, s.after);
        EXPECT_EQ(page.changes, ++expected_changes) << "a pick of the current entry counts too";
        EXPECT_FALSE(ui::any_popup_open(h.ctx()));
    }
    EXPECT_EQ(page.shown(), "(system default)");
}

TEST(FontCombo, TheFirstTwelveMatchesShowInTheirOwnFacesFromTheirSecondFrame) {
    ComboPage page(numbered_faces(30));
    Harness& h = page.h;
    ASSERT_TRUE(page.open());
    // The list's first frame: every entry in the default face.
    EXPECT_EQ(page.family_of("face 01"), "proportional");
    EXPECT_EQ(page.family_of("face 12"), "proportional");
    h.frame();
    int later_checked = 0;
    for (int i = 1; i <= 30; ++i) {
        const std::string label = face_label(i);
        const std::string family = page.family_of(label);
        // An empty family means the text was not drawn, which says nothing about its face.
        if (family.empty())
            continue; // scrolled out of the list's room
        later_checked += i > 12 ? 1 : 0;
        EXPECT_EQ(family, i <= 12 ? "preview:" + label : "proportional") << label;
        if (i <= 12)
            EXPECT_EQ(text_call(h.paint(), label)->font_size, 16.0f) << label;
    }
    // Without this the loop could pass with every later entry skipped, leaving the limit of twelve
    // untested.
    EXPECT_GT(later_checked, 0) << "entries past the twelfth were drawn";
    EXPECT_EQ(page.family_of("face 01"), "preview:face 01");

    // Narrowing brings later fonts into the first twelve: face 20 to 29.
    h.frame();
    // Leaves ten matches, all within the first twelve. They were beyond the limit before, so face
    // 29 goes through its own first frame in the default face.
    h.type("face 2");
    h.frame();
    EXPECT_EQ(page.entry("face 01"), nullptr);
    EXPECT_EQ(page.family_of("face 29"), "proportional") << "first shown in this frame";
    h.frame();
    EXPECT_EQ(page.family_of("face 29"), "preview:face 29");
    EXPECT_EQ(page.family_of("face 20"), "preview:face 20");
}

TEST(FontCombo, AFaceThatCannotBeReadShowsInTheDefaultFaceUntilItCan) {
    // The process id keeps test runs that happen at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("zevo-font-combo-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path later = dir / "later.ttf";
    // The first file does not exist yet, only its folder does. The second can be read but is
    // labelled like the interface face.
    ComboPage page({{"later", later.string()}, {"inter", serif}});
    Harness& h = page.h;
    ASSERT_TRUE(page.open());
    // A readable face needs only two frames, so after the click and three more the default face
    // can only be due to the file.
    for (int i = 0; i < 3; ++i)
        h.frame();
    EXPECT_EQ(page.family_of("later"), "proportional");
    // Listed under the interface's own face name, it still never replaces it.
    EXPECT_EQ(page.family_of("inter"), "preview:inter");
    EXPECT_EQ(page.family_of("(system default)"), "proportional");
    // Compares the loaded fonts themselves, since different family names alone could still lead to
    // the same face.
    EXPECT_NE(ui::FontService::current().master("proportional", 16).font,
              ui::FontService::current().master("preview:inter", 16).font);

    // The file appears while the list stays open, so the new attempt comes from drawing a frame
    // and not from opening the list again.
    fs::copy_file(sans, later);
    h.frame();
    EXPECT_EQ(page.family_of("later"), "proportional") << "read in this frame";
    h.frame();
    EXPECT_EQ(page.family_of("later"), "preview:later");
    // Taking an error code keeps a failed clean-up from throwing and failing the test.
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

TEST(SearchIcon, EighteenPointsWithTheGlassInTheMiddle) {
    Harness h;
    ui::Response square;
    h.frame([&](ui::Ui& ui) {
        ui.horizontal([&](ui::Ui& row) {
            search_icon(row);
            // A one-point marker placed straight after the icon. Its left edge shows where the
            // icon's space ended.
            square = row.allocate_exact({1, 1}, ui::Sense::hover());
        });
    });
    h.frame();
    const ui::PaintCall* glass = text_call(h.paint(), "\xEF\x80\x82");
    ASSERT_NE(glass, nullptr);
    EXPECT_EQ(glass->font_family, "fa");
    EXPECT_FLOAT_EQ(glass->font_size, 0.62f * 12.0f);
    const Vec2 centre = glass->rect.center();
    // Steps back from the marker over one item spacing and the icon's 18 points. The glass should
    // then be centred 9 points further right, give or take a point for the shape of the glyph.
    const float left = square.rect.min.x - h.ctx().style().item_spacing_x - 18;
    EXPECT_NEAR(centre.x, left + 9, 1.0f);
    EXPECT_EQ(glass->fill, h.ctx().style().noninteractive.text);
}

} // namespace font_combo_tests
} // namespace zevo::ui2_widgets
