// JSON form of a card's trigger: internally tagged by `type` ("Manual",
// "AtTime", "InSequence", "OnScreen") with the payload's keys beside the
// tag; the OnScreen payload is the cue's own seven keys.
#pragma once

#include "zevo-base/json/enum.hpp"
#include "zevo-base/json/record.hpp"
#include "zevo-base/json/tagged.hpp"
#include "zevo-core/lower_third/trigger.hpp"

namespace zevo::json {

template <> inline constexpr auto enum_names<CueMatch> = names("Picture", "Text");

// Every key has a default, so neither form is ever too short.
template <>
inline constexpr auto description<ScreenCue> =
    record("ScreenCue", defaulted("match_on", &ScreenCue::match_on), defaulted("hash", &ScreenCue::hash),
           defaulted("text", &ScreenCue::text), defaulted("ignore_case", &ScreenCue::ignore_case),
           defaulted("tolerance", &ScreenCue::tolerance), defaulted("delay_ms", &ScreenCue::delay_ms),
           defaulted("once_per_appearance", &ScreenCue::once_per_appearance));

// Any keys beside the tag are ignored; elements after the tag are refused.
template <>
inline constexpr auto description<auto_trigger::Manual> =
    empty_record<auto_trigger::Manual>("AutoTrigger::Manual");
template <>
inline constexpr auto description<auto_trigger::AtTime> =
    variant_record("AutoTrigger::AtTime", required("hour", &auto_trigger::AtTime::hour),
                   required("minute", &auto_trigger::AtTime::minute));
template <>
inline constexpr auto description<auto_trigger::InSequence> =
    variant_record("AutoTrigger::InSequence", required("after_ms", &auto_trigger::InSequence::after_ms));

template <>
inline constexpr auto tagged_description<AutoTrigger> =
    tagged("AutoTrigger", "Manual", "AtTime", "InSequence", "OnScreen");

} // namespace zevo::json
