// JSON forms of a key chord and of the global hotkeys. A chord always needs
// all four keys, also inside the hotkeys record: a partial chord is an
// error, never completed from the default chord.
#pragma once

#include "zevo-base/json/record.hpp"
#include "zevo-core/config/hotkey.hpp"
#include "zevo-core/config/hotkeys.hpp"

namespace zevo::json {

template <>
inline constexpr auto description<Hotkey> =
    record("Hotkey", required("ctrl", &Hotkey::ctrl), required("alt", &Hotkey::alt),
           required("shift", &Hotkey::shift), required("vk", &Hotkey::vk));

template <>
inline constexpr auto description<Hotkeys> =
    record("Hotkeys", defaulted("freeze", &Hotkeys::freeze), defaulted("blank", &Hotkeys::blank),
           defaulted("mute", &Hotkeys::mute), defaulted("countdown", &Hotkeys::countdown),
           defaulted("lower_third", &Hotkeys::lower_third),
           defaulted("positional_profiles", &Hotkeys::positional_profiles));

} // namespace zevo::json
