// A text with its font (family and size) and no colour: where it is shown
// decides the colour and the wrapping.
#pragma once

#include "zevo-app/ui/painter.hpp"

#include <string>

namespace zevo::ui5 {

struct RichText {
    std::string text;
    ui::FontId font;
    bool operator==(const RichText&) const = default;
};

} // namespace zevo::ui5
