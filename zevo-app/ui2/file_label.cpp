/*
 * Reduces an optional stored path to a displayable name and draws a given name, or the
 * placeholder, as one label. The two steps are separate calls, so a caller can use the name
 * without the label.
 */
#include "zevo-app/ui2/file_label.hpp"

#include "zevo-app/ui/contrast.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-core/utf8.hpp"

namespace zevo::ui2_widgets {

ui::Response file_label(ui::Ui& ui, const std::optional<std::string>& name, std::string_view placeholder) {
    const std::string_view text = name ? std::string_view(*name) : placeholder;
    return ui::label(ui, text, contrast::readable_text_colour(ui.style()), true);
}

std::optional<std::string> file_name_of(const std::optional<std::filesystem::path>& path) {
    if (!path)
        return std::nullopt;
    // The steps after the root; a root alone has none.
    const std::filesystem::path steps = path->relative_path();
    // For "a/./b/." the loop keeps "a", then "b". A final ".." is kept as well, so "a/.." gives
    // nothing rather than "a".
    std::optional<std::filesystem::path> last;
    for (const std::filesystem::path& step : steps) {
        if (step.empty() || step == ".")
            continue;
        last = step;
    }
    if (!last || *last == "..")
        return std::nullopt;
    return utf8::to_valid_lossy(last->native());
}

} // namespace zevo::ui2_widgets
