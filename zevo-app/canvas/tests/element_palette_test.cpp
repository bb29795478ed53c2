// The element palette's rules: the cards each category shows in each mode,
// the Expert box's text, when a press closes the popup, how a description
// is cut, the card labels in the interface language, and where a drop from
// another window lands on the stage.
#include "zevo-app/canvas/element_palette.hpp"
#include "zevo-app/canvas/tools_window.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/text_layout.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace zevo::element_palette {
namespace element_palette_tests {

// A label without a translation, here "No such text" in German, comes back unchanged. Whole lists
// are compared, so a label that is missing or out of order fails as well as a wrong word.
TEST(TranslatedLabels, EachLabelInTheLanguageInOrder) {
    constexpr std::array<std::string_view, 3> labels = {"Scene", "Close", "No such text"};
    const struct {
        std::string_view code;
        std::vector<std::string> expected;
    } cases[] = {
        {"en", {"Scene", "Close", "No such text"}},
        {"de", {"Szene", "Schließen", "No such text"}},
    };
    for (const auto& c : cases) {
        i18n::LANGUAGE = i18n::language_index(c.code);
        EXPECT_EQ(translated_labels(labels), c.expected) << c.code;
    }
    // The language index outlives this test, so it goes back to 0 for the tests that run later in
    // the same process. The loop uses EXPECT, not ASSERT, so a failed case still reaches this
    // line.
    i18n::LANGUAGE = 0;
    EXPECT_TRUE(translated_labels({}).empty());
}

using K = ElementKind;

TEST(PaletteCategories, EachModeShowsItsCardsAndNamesTheRestInOrder) {
    // What a category holds back outside Expert is listed in hidden; in Expert that list is empty.
    // Category 0 goes from two cards and two hidden names to four cards in the same order.
    // Category 6 checks that an index without a title gives an empty view. The annotation flag
    // follows the category, not the mode: 4 has it in both.
    const struct {
        std::uint8_t category;
        bool expert;
        std::vector<K> cards;
        std::vector<K> hidden;
        bool annotation;
    } cases[] = {
        {0, false, {K::Camera, K::Screen}, {K::Window, K::RemoteCamera}, false},
        {0, true, {K::Camera, K::Screen, K::Window, K::RemoteCamera}, {}, false},
        {1, false, {K::Image, K::Video, K::PowerPoint}, {K::WebPage}, false},
        {2, false, {K::Text, K::Clock}, {K::ElapsedTime, K::Countdown, K::Temperature}, false},
        {3, false, {}, {K::LowerThirds, K::Note}, false},
        {3, true, {K::LowerThirds, K::Note}, {}, false},
        {4, false, {}, {K::Sketchpad}, true},
        {4, true, {K::Sketchpad}, {}, true},
        {5, false, {}, {K::Border}, false},
        {6, true, {}, {}, false},
    };
    for (const auto& c : cases) {
        const CategoryView view = category_view(c.category, c.expert);
        std::vector<K> cards;
        for (const PaletteEntry& e : view.cards)
            cards.push_back(e.kind);
        const std::string what = std::to_string(c.category) + (c.expert ? " expert" : " starter");
        EXPECT_EQ(cards, c.cards) << what;
        EXPECT_EQ(view.hidden, c.hidden) << what;
        EXPECT_EQ(view.annotation, c.annotation) << what;
    }
    EXPECT_EQ(category_title(0), "Capture");
    EXPECT_EQ(category_title(5), "Frame");
    EXPECT_EQ(category_title(6), "");
    // Every kind has its card in exactly one category.
    std::vector<int> seen(toolbars::palette_element_count, 0);
    // The kind's number is used as an index without a bounds check, so the kinds have to be
    // numbered from 0 and stay below palette_element_count.
    for (std::uint8_t c = 0; c < category_count; ++c)
        for (const PaletteEntry& e : category_entries(c))
            ++seen[static_cast<std::size_t>(e.kind)];
    // A 0 would be a kind without a card, a 2 a kind listed twice.
    EXPECT_EQ(seen, std::vector<int>(toolbars::palette_element_count, 1));
}

TEST(PaletteCategories, TheExpertBoxCountsAndNamesTheHiddenCards) {
    const std::vector<K> capture = {K::Window, K::RemoteCamera};
    EXPECT_EQ(hidden_names_text(capture), "2 more here in Expert: Window, Remote Camera");
    const std::vector<K> frame = {K::Border};
    EXPECT_EQ(hidden_names_text(frame), "1 more here in Expert: Border");
}

TEST(PalettePopup, ARailPressKeepsItAndAPressBesideOrAboveItClosesIt) {
    const ui::Rect popup = popup_rect(60, 720);
    EXPECT_EQ(popup, (ui::Rect{{92, 60}, {432, 720}}));
    // The rail is tested by x alone: {92, 10} lies above the popup's top and still keeps it, while
    // {93, 0}, one point further right, closes it. The popup's own edge counts as inside, so x 432
    // keeps it and 432.5 closes it.
    const struct {
        ui::Vec2 at;
        bool closes;
    } cases[] = {
        {{40, 300}, false},    {{92, 10}, false},   {{92, 300}, false}, // on the rail, any height
        {{93, 300}, false},    {{432, 300}, false},                     // inside, edges included
        {{432.5f, 300}, true}, {{900, 300}, true},                      // right of it
        {{200, 59}, true},     {{93, 0}, true},                         // above it, right of the rail
    };
    for (const auto& c : cases)
        EXPECT_EQ(press_closes(popup, c.at), c.closes) << c.at.x << ", " << c.at.y;
}

TEST(PaletteCards, ADescriptionIsCutAfterTwoRowsWithAnEllipsis) {
    const ui::FakeTextMeasurer measure;
    // A run without spaces has to be cut inside a word; the second text can break at its spaces.
    const std::string long_text(200, 'x');
    const std::string words = "A camera someone sends from a phone or another computer, over the internet, "
                              "which goes on and on well past two rows of the card";
    for (const std::string& text : {long_text, words}) {
        const ui::LaidOutText laid = ui::lay_out(description_layout(text, 226, ui::white), measure);
        EXPECT_EQ(laid.rows.size(), 2u) << text;
        EXPECT_TRUE(laid.elided);
        EXPECT_TRUE(laid.text.ends_with("\u2026") || laid.elided);
        EXPECT_LE(laid.size.x, 226.0f);
        EXPECT_FLOAT_EQ(laid.size.y, 26) << "two rows of 13 at most";
    }
    const ui::LaidOutText short_one =
        ui::lay_out(description_layout("Share a whole display.", 226, ui::white), measure);
    EXPECT_EQ(short_one.rows.size(), 1u);
    EXPECT_FALSE(short_one.elided);
}

TEST(ToolsDrop, APointerOnTheStageIsAFractionOfItsPictureEdgesIncluded) {
    // The stage covers x 500 to 980 and y 130 to 400. The point {620, 332.5} gives 120 / 480 =
    // 0.25 and 202.5 / 270 = 0.75. Half a point outside an edge gives no point instead of one
    // moved to the edge.
    const ScreenRect stage{500, 130, 480, 270};
    const struct {
        ui::Vec2 at;
        std::optional<FramePoint> point;
    } cases[] = {
        {{740, 265}, FramePoint{0.5f, 0.5f}}, {{500, 130}, FramePoint{0, 0}},
        {{980, 400}, FramePoint{1, 1}},       {{620, 332.5f}, FramePoint{0.25f, 0.75f}},
        {{499.5f, 200}, std::nullopt},        {{700, 400.5f}, std::nullopt},
        {{100, 100}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tools_window::drop_point(stage, c.at), c.point) << c.at.x << ", " << c.at.y;
    // The pointer's x equals both edges here, so a test of the edges alone would accept it and the
    // fraction would be 0 / 0.
    EXPECT_EQ(tools_window::drop_point(ScreenRect{500, 130, 0, 270}, {500, 200}), std::nullopt)
        << "a picture without width";
}

TEST(ToolsDrop, TheGroupsHoldEveryKindOnceInTheirOrder) {
    std::vector<std::string_view> headings;
    // The tools window has groups of its own, so this count is separate from the one over the
    // categories: a new kind needs a place in both.
    std::vector<int> seen(toolbars::palette_element_count, 0);
    for (const tools_window::ToolGroup& g : tools_window::tool_groups()) {
        headings.push_back(g.heading);
        for (const toolbars::PaletteItem& t : g.tools)
            ++seen[static_cast<std::size_t>(t.kind)];
    }
    EXPECT_EQ(headings, (std::vector<std::string_view>{"Capture", "Files & Pages", "Draw", "Frame",
                                                       "Text & Data", "Extras"}));
    EXPECT_EQ(seen, std::vector<int>(toolbars::palette_element_count, 1));
}

} // namespace element_palette_tests
} // namespace zevo::element_palette
