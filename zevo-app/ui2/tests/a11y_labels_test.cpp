// The labels of the kit's icon and colour buttons: their texts, in the
// interface language of the frame, and the description of a button with its
// real enabled state, built only when an event or the collected tree asks.
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/a11y_labels.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace zevo::ui2_widgets {
namespace a11y_labels_tests {

using ui::testing::Harness;

TEST(Ui2A11yLabels, ColourNameWritesTheComponentsAfterAnEmDash) {
    struct Case {
        Rgb colour;
        const char* name;
    };
    const Case cases[] = {
        {{255, 0, 0}, "Choose a colour — rgb(255, 0, 0)"}, // U+2014, a space on each side
        {{0, 0, 0}, "Choose a colour — rgb(0, 0, 0)"},
        {{7, 128, 255}, "Choose a colour — rgb(7, 128, 255)"},
    };
    // The expected name doubles as the failure message, so a broken case identifies itself without
    // an index.
    for (const Case& c : cases)
        EXPECT_EQ(colour_row_accessible_name(c.colour), c.name) << c.name;
}

TEST(Ui2A11yLabels, LabelsFollowTheInterfaceLanguageAtEveryCall) {
    EXPECT_EQ(close_label(), "Close");
    EXPECT_EQ(guide_label(), "Open the guide for this section");
    // The language is one global setting that outlives this test. Index 0 goes back in before any
    // German text is compared, so a mismatch there cannot leave later tests in German.
    i18n::LANGUAGE.store(i18n::language_index("de"));
    const std::string german = close_label();
    i18n::LANGUAGE.store(0);
    EXPECT_EQ(german, "Schließen");
    EXPECT_EQ(close_label(), "Close");
}

// A 32-point button described with `describe_button`, in a scope that is
// disabled or not; `built` counts the label's builds.
struct Drawn {
    ui::Response response;
};

// The closure owns shares of `kept` and `built`, because the harness runs it and the caller reads
// both after this function has returned. Each call draws exactly one frame.
std::shared_ptr<Drawn> draw_button(Harness& h, bool disabled, std::shared_ptr<int> built) {
    auto kept = std::make_shared<Drawn>();
    h.frame([kept, disabled, built](ui::Ui& ui) {
        ui.disabled(disabled, [&](ui::Ui& scope) {
            kept->response = scope.allocate_exact({32, 32}, ui::Sense::click_only());
            describe_button(kept->response, [&] {
                ++*built;
                return close_label();
            });
        });
    });
    return kept;
}

TEST(Ui2A11yLabels, AButtonReportsTheEnabledStateOfItsScope) {
    // A fresh harness for each state keeps the first button's node and focus out of the second
    // round.
    for (const bool disabled : {false, true}) {
        Harness h;
        draw_button(h, disabled, std::make_shared<int>(0));
        const ui::TreeNode* node = h.find("Close", ui::WidgetRole::Button);
        ASSERT_NE(node, nullptr) << disabled;
        ASSERT_TRUE(node->info.has_value());
        EXPECT_EQ(node->enabled, !disabled) << "a button in a disabled scope is offered as disabled";
        EXPECT_EQ(node->info->enabled, !disabled);
        EXPECT_EQ(node->info->role, ui::WidgetRole::Button);
        // A plain push button leaves the optional fields unset; a value here would present it as a
        // toggle, a selectable or a number field.
        EXPECT_FALSE(node->info->value.has_value());
        EXPECT_FALSE(node->info->selected.has_value());
        EXPECT_FALSE(node->info->checked.has_value());
        EXPECT_FALSE(node->info->number.has_value());
    }
}

TEST(Ui2A11yLabels, TheLabelIsBuiltOnlyForAnEventOrTheCollectedTree) {
    Harness h;
    auto built = std::make_shared<int>(0);
    draw_button(h, false, built);
    draw_button(h, false, built);
    EXPECT_EQ(*built, 2) << "once a frame while the tree is collected";

    h.ctx().set_collect_tree(false);
    *built = 0;
    // With the tree off, the place comes from the kept response instead of a lookup by name. The
    // pointer then rests on the button, so the two frames after it show that hovering builds no
    // label either.
    const ui::Rect rect = draw_button(h, false, built)->response.rect;
    h.move_to(rect.center());
    draw_button(h, false, built);
    draw_button(h, false, built);
    EXPECT_EQ(*built, 0) << "no event, no tree: nothing translated or built";

    // The key press waits for the next frame drawn. That frame moves the focus only at its end, so
    // the Focus event and its one label build come a frame later, taking the count from 0 to 1.
    h.tap(ui::Key::Tab);
    draw_button(h, false, built);
    EXPECT_EQ(*built, 0) << "the focus arrives at the end of the frame";
    draw_button(h, false, built);
    EXPECT_EQ(*built, 1);
    ASSERT_EQ(h.events().size(), 1u);
    EXPECT_EQ(h.events()[0].kind, ui::WidgetEvent::Focus);
    EXPECT_EQ(h.events()[0].info.label, "Close");

    h.tap(ui::Key::Enter);
    draw_button(h, false, built);
    EXPECT_EQ(*built, 2);
    // The list holds the last frame's events only: the earlier Focus is gone and the Click stands
    // alone.
    ASSERT_EQ(h.events().size(), 1u);
    EXPECT_EQ(h.events()[0].kind, ui::WidgetEvent::Click);
    EXPECT_EQ(h.events()[0].info, ui::WidgetInfo::labeled(ui::WidgetRole::Button, true, "Close"));

    // The button still has the focus here, but without a new event the count stays at 2.
    draw_button(h, false, built);
    EXPECT_EQ(*built, 2);
}

} // namespace a11y_labels_tests
} // namespace zevo::ui2_widgets
