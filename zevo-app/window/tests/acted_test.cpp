// The shell's buttons and menu rows act on a click, and on a primary
// release over them that the toolkit gave to no click of theirs (the press
// began elsewhere, say on the row that opened the menu); never when
// disabled or on a release elsewhere.
#include "zevo-app/window/acted.hpp"

#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"

#include <gtest/gtest.h>

namespace zevo::window {
namespace {

using ui::Vec2;

struct Row {
    ui::testing::Harness h{{400, 300}};
    bool enabled = true;
    bool acted_now = false;
    bool clicked_now = false;

    void frame() {
        h.frame([this](ui::Ui& ui) {
            const ui::Rect rect{{20, 20}, {220, 56}};
            const ui::Response r = ui.ctx().interact(rect, ui.clip_rect(), ui::Id::root("row"),
                                                     ui::Sense::click_only(), enabled);
            acted_now = acted(r);
            clicked_now = r.clicked;
        });
    }
};

TEST(Acted, AClickOrAPrimaryReleaseOverTheRowActs) {
    Row row;
    row.h.move_to({100, 40});
    row.frame();
    row.h.press();
    row.frame();
    EXPECT_FALSE(row.acted_now) << "a press alone";
    row.h.release();
    row.frame();
    EXPECT_TRUE(row.clicked_now);
    EXPECT_TRUE(row.acted_now);

    // Pressed elsewhere, released over the row: no click of the row's.
    row.h.move_to({300, 200});
    row.frame();
    row.h.press();
    row.frame();
    row.h.move_to({100, 40});
    row.frame();
    row.h.release();
    row.frame();
    EXPECT_FALSE(row.clicked_now);
    EXPECT_TRUE(row.acted_now);
}

TEST(Acted, NeitherDisabledNorOnAReleaseElsewhereNorOnAnotherButton) {
    Row row;
    row.enabled = false;
    row.h.move_to({100, 40});
    row.frame();
    row.h.press();
    row.frame();
    row.h.release();
    row.frame();
    EXPECT_FALSE(row.acted_now) << "disabled";

    row.enabled = true;
    row.h.press();
    row.frame();
    row.h.move_to({300, 200});
    row.frame();
    row.h.release();
    row.frame();
    EXPECT_FALSE(row.acted_now) << "released elsewhere";

    row.h.move_to({100, 40});
    row.frame();
    row.h.press(ui::PointerButton::Secondary);
    row.frame();
    row.h.release(ui::PointerButton::Secondary);
    row.frame();
    EXPECT_FALSE(row.acted_now) << "a secondary release";
}

} // namespace
} // namespace zevo::window
