// JSON form of the interface state. Every key may be left out, also in the
// array form; `inspector_pos` written as null and left out mean the same.
#pragma once

#include "zevo-base/json/record.hpp"
#include "zevo-core/config/prefs.hpp"

namespace zevo::json {

template <>
inline constexpr auto description<UiPrefs> =
    record("UiPrefs", defaulted("theme", &UiPrefs::theme), defaulted("mode", &UiPrefs::mode),
           defaulted("strip_compact", &UiPrefs::strip_compact),
           defaulted("coach_first_run_done", &UiPrefs::coach_first_run_done),
           defaulted("coach_after_add_done", &UiPrefs::coach_after_add_done),
           defaulted("inspector_open", &UiPrefs::inspector_open),
           defaulted("inspector_left", &UiPrefs::inspector_left),
           defaulted("inspector_min", &UiPrefs::inspector_min),
           defaulted("inspector_pos", &UiPrefs::inspector_pos), defaulted("suggested", &UiPrefs::suggested),
           defaulted("tour_done", &UiPrefs::tour_done), defaulted("preview_open", &UiPrefs::preview_open));

} // namespace zevo::json
