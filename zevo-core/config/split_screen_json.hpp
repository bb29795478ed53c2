// JSON forms of the split layout, its boxes and their captions. The legacy
// `first` and `second` boxes are read but never written; the readers take
// every value of the right form unchanged (SplitScreen::normalize repairs
// what the load must).
#pragma once

#include "zevo-base/json/enum.hpp"
#include "zevo-base/json/record.hpp"
#include "zevo-core/color_json.hpp"
#include "zevo-core/config/layer_rect_json.hpp"
#include "zevo-core/config/split_screen.hpp"
#include "zevo-core/overlay/style_json.hpp"

namespace zevo::json {

template <> inline constexpr auto enum_names<SlotShape> = names("Rectangle", "Circle", "Squircle");

// "Centre", unlike the note's "Center".
template <> inline constexpr auto enum_names<CaptionAlign> = names("Left", "Centre", "Right");

template <>
inline constexpr auto description<Caption> =
    record("Caption", defaulted("text", &Caption::text), defaulted("style", &Caption::style),
           defaulted("align", &Caption::align, CaptionAlign::Centre),
           defaulted("gap", &Caption::gap, 0.012f));

template <>
inline constexpr auto description<Slot> =
    record("Slot", defaulted("source_id", &Slot::source_id), required("rect", &Slot::rect),
           defaulted("fit", &Slot::fit, Fit::Fill), defaulted("shape", &Slot::shape, SlotShape::Rectangle),
           defaulted("above", &Slot::above), defaulted("below", &Slot::below));

template <>
inline constexpr auto description<SplitScreen> =
    record("SplitScreen", defaulted("slots", &SplitScreen::slots),
           defaulted("backdrop", &SplitScreen::backdrop), read_only("first", &SplitScreen::first),
           read_only("second", &SplitScreen::second));

} // namespace zevo::json
