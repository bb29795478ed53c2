// The name of the file chosen for a layer or source, or a placeholder when
// none is, and the rule that turns a stored path into that name.
#pragma once

#include "zevo-app/ui/interaction.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zevo::ui {
class Ui;
}

namespace zevo::ui2_widgets {

// `name` when given, else `placeholder` (such as "(no image chosen)"), as a
// wrapping label in the readable secondary text colour.
ui::Response file_label(ui::Ui& ui, const std::optional<std::string>& name, std::string_view placeholder);

// The path's last component as text, bytes that are not UTF-8 each shown as
// U+FFFD; a trailing separator or "." step is looked through ("/a/b/" is
// "b"). Nothing for no path, a root, an empty path or one whose last step
// is "..".
std::optional<std::string> file_name_of(const std::optional<std::filesystem::path>& path);

} // namespace zevo::ui2_widgets
