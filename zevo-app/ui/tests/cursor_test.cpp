// The pointer's shape a frame leaves in its window's requests: the one set,
// else the I-beam over a text field, else the arrow.
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/text_field.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace zevo::ui {
namespace {

using testing::Harness;

TEST(Cursors, TheFrameChoiceReachesTheWindow) {
    struct Case {
        const char* what;
        bool over_field;
        bool field_enabled;
        std::optional<Cursor> set;
        Cursor expected;
    };
    const Case cases[] = {
        {"nothing asked, over nothing", false, true, std::nullopt, Cursor::Default},
        {"over a text field", true, true, std::nullopt, Cursor::Text},
        {"over a disabled text field", true, false, std::nullopt, Cursor::Default},
        {"set, over nothing", false, true, Cursor::Grab, Cursor::Grab},
        {"set, over a text field", true, true, Cursor::ResizeNwSe, Cursor::ResizeNwSe},
    };
    Harness h;
    std::string text = "name";
    const Case* current = &cases[0];
    Rect field;
    h.frame([&](Ui& ui) {
        if (current->set)
            ui.ctx().set_cursor(*current->set);
        ui.disabled(!current->field_enabled, [&](Ui& inner) {
            field = text_field(inner, Id::root("name"), text, {.label = "Name", .width = 200}).response.rect;
        });
        label(ui, "Below the field");
    });
    for (const Case& c : cases) {
        current = &c;
        h.move_to(c.over_field ? field.center() : Vec2{600, 400});
        h.frame();
        h.frame();
        EXPECT_EQ(h.window_requests().cursor, c.expected) << c.what;
    }
    // A cursor set in one frame is not kept for the next.
    h.move_to({600, 400});
    current = &cases[3];
    h.frame();
    EXPECT_EQ(h.window_requests().cursor, Cursor::Grab);
    current = &cases[0];
    h.frame();
    EXPECT_EQ(h.window_requests().cursor, Cursor::Default);
}

} // namespace
} // namespace zevo::ui
