// When a library name card plays by itself: never (only when fired by the
// user), at a time of day, in turn during a sequence run, or when a cue is
// seen in the output picture. Default member values are the starting values
// the trigger editor offers.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace zevo {

// Picture: compare the picture fingerprint; Text: look for words in the
// recognised screen text.
enum class CueMatch { Picture, Text };

struct ScreenCue {
    CueMatch match_on = CueMatch::Picture;
    std::optional<std::uint64_t> hash; // the stored fingerprint; a Picture cue without it never matches
    std::string text;                  // the words to look for, trimmed before use
    bool ignore_case = true;
    std::uint32_t tolerance = 6;     // differing fingerprint bits that still match; above 64 act as 64
    std::uint32_t delay_ms = 2000;   // how long the cue must be seen without a break
    bool once_per_appearance = true; // false: fire again every delay_ms while the cue stays

    // A Text cue with words that are not only white space: the screen text
    // recogniser has to run for it.
    bool needs_text() const;
    // Whether the cue is seen: a Text cue in the recognised screen text, a
    // Picture cue in the fingerprint of this tick (none when there is none).
    bool matches(std::optional<std::uint64_t> fingerprint,
                 const std::optional<std::string>& screen_text) const;

    bool operator==(const ScreenCue&) const = default;
};

namespace auto_trigger {

struct Manual {
    bool operator==(const Manual&) const = default;
};

// Once a day, when the local clock shows this hour and minute.
struct AtTime {
    std::uint8_t hour = 9;
    std::uint8_t minute = 0;
    bool operator==(const AtTime&) const = default;
};

// Part of the sequence run; the next card waits for this card's play time
// plus after_ms.
struct InSequence {
    std::uint32_t after_ms = 500;
    bool operator==(const InSequence&) const = default;
};

} // namespace auto_trigger

// The fourth variant, OnScreen, holds its cue.
using AutoTrigger =
    std::variant<auto_trigger::Manual, auto_trigger::AtTime, auto_trigger::InSequence, ScreenCue>;

namespace auto_trigger {

// The starting value of each kind, in variant order: Manual, AtTime 09:00,
// InSequence after 500 ms, OnScreen with the default cue.
std::array<AutoTrigger, 4> choices();

} // namespace auto_trigger

} // namespace zevo
