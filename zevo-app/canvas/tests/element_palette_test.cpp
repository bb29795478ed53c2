// The element palette's card labels in the interface language.
#include "zevo-app/canvas/element_palette.hpp"
#include "zevo-app/shell/i18n.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace zevo::element_palette {
namespace element_palette_tests {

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
    i18n::LANGUAGE = 0;
    EXPECT_TRUE(translated_labels({}).empty());
}

} // namespace element_palette_tests
} // namespace zevo::element_palette
