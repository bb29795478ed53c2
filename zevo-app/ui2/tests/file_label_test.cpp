// File labels: the name a stored path comes to, and the label showing it
// or the placeholder in the readable secondary colour.
#include "zevo-app/ui/contrast.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/file_label.hpp"
#include "zevo-app/ui5/tests/support.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace zevo::ui2_widgets {
namespace file_label_tests {

using std::filesystem::path;

// Checks the name file_name_of takes from a stored path, then draws that kind of name with
// file_label and reads back its text, colour and position. Trailing slashes and a final dot are
// passed over, while a root, a path ending in two dots, an empty path and no path at all give no
// name. Each byte that is not valid UTF-8 becomes one replacement character. That literal is split
// before its "e" because a hex escape would swallow the letter as another digit.
TEST(Ui2FileNameOf, TheLastComponentOrNothing) {
    struct Case {
        std::optional<path> stored;
        std::optional<std::string> expected;
    };
    for (const Case& c : {
             Case{path("/home/me/Videos/intro.mp4"), "intro.mp4"},
             Case{path("clips/logo.png"), "logo.png"},
             Case{path("/home/me/Videos"), "Videos"},
             Case{path("/home/me/Videos/"), "Videos"},
             Case{path("/home/me/Videos/."), "Videos"},
             Case{path("/"), std::nullopt},
             Case{path("//"), std::nullopt},
             Case{path("/home/me/.."), std::nullopt},
             Case{path("../"), std::nullopt},
             Case{path(""), std::nullopt},
             Case{std::nullopt, std::nullopt},
             Case{path("/home/me/Gr\xfc\xdf"
                       "e.png"),
                  "Gr\uFFFD\uFFFDe.png"},
             Case{path("/tmp/\xe6\x97\xa5\xe6\x9c\xac.mov"), "日本.mov"},
         }) {
        EXPECT_EQ(file_name_of(c.stored), c.expected) << (c.stored ? c.stored->native() : "(none)");
    }
}

TEST(Ui2FileLabel, TheNameOrThePlaceholderInTheReadableSecondaryColour) {
    ui::testing::Harness h;
    // Captured by reference below. A frame call without a callback draws the same one again, so
    // resetting this variable is enough to switch the label to the placeholder.
    std::optional<std::string> name = "intro.mp4";
    ui::Response shown;
    h.frame([&](ui::Ui& ui) { shown = file_label(ui, name, "(no video chosen)"); });
    h.frame();
    const ui::Color32 secondary = contrast::readable_text_colour(h.ctx().style());
    const ui::PaintCall* text = ui5::testing::text_call(h.paint(), "intro.mp4");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->fill, secondary);
    EXPECT_NE(h.find("intro.mp4", ui::WidgetRole::Label), nullptr);
    EXPECT_EQ(shown.rect.min, text->rect.min);

    name.reset();
    h.frame();
    ASSERT_NE(ui5::testing::text_call(h.paint(), "(no video chosen)"), nullptr);
    EXPECT_EQ(ui5::testing::text_call(h.paint(), "(no video chosen)")->fill, secondary);
    // The old name must be gone, not merely joined by the placeholder.
    EXPECT_EQ(ui5::testing::text_call(h.paint(), "intro.mp4"), nullptr);
}

} // namespace file_label_tests
} // namespace zevo::ui2_widgets
