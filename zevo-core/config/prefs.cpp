/*
 * Maps the stored theme and mode texts to enum values and a mode back to text; unknown or empty
 * text gives Dark or Starter.
 */
#include "zevo-core/config/prefs.hpp"

namespace zevo::config {

UiTheme ui_theme(std::string_view theme) {
    if (theme == "light")
        return UiTheme::Light;
    if (theme == "system")
        return UiTheme::System;
    return UiTheme::Dark;
}

UiMode ui_mode(std::string_view mode) {
    return mode == "expert" ? UiMode::Expert : UiMode::Starter;
}

std::string_view ui_mode_text(UiMode mode) {
    return mode == UiMode::Expert ? "expert" : "starter";
}

} // namespace zevo::config
