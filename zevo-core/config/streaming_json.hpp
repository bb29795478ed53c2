// JSON forms of the streaming settings and their enumeration names
// ("Youtube" and "Linkedin" with only the first letter in capitals).
#pragma once

#include "zevo-base/json/enum.hpp"
#include "zevo-base/json/record.hpp"
#include "zevo-core/config/streaming.hpp"

namespace zevo::json {

template <> inline constexpr auto enum_names<StreamKind> = names("Youtube", "Linkedin", "Custom");
template <> inline constexpr auto enum_names<StreamQuality> = names("Hd720", "Hd1080");

template <>
inline constexpr auto description<StreamDest> =
    record("StreamDest", required("kind", &StreamDest::kind), required("enabled", &StreamDest::enabled),
           required("url", &StreamDest::url), defaulted("key_enc", &StreamDest::key_enc));

template <>
inline constexpr auto description<StreamSettings> =
    record("StreamSettings", required("destinations", &StreamSettings::destinations),
           required("quality", &StreamSettings::quality), required("microphone", &StreamSettings::microphone),
           required("desktop", &StreamSettings::desktop));

} // namespace zevo::json
