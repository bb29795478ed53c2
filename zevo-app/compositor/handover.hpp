// The transition decisions of a scene hand-over: with a transition the new
// scene blends in from the picture on air; without one, only a changed main
// source (or the changed slots of a split screen) blends in.
#pragma once

#include "zevo-app/compositor/publisher_shared.hpp"
#include "zevo-base/sync/latest.hpp"

namespace zevo::publisher {

// Updates `shared.transition` and `shared.box_transitions` for a hand-over
// from the scene now on air to `next`, starting from the picture last
// composed (`preview`).
void start_transitions(PublisherShared& shared, const Latest<RgbaImage>& preview, const Profile& next,
                       bool with_transition, PublisherClock::time_point now);

// Whether a slot of the new scene shows another source than the slot at the
// same position of the old scene (a position the old scene lacks counts as
// changed; two empty slots are equal).
bool slot_changed(const SplitScreen& old_layout, std::size_t index, const Slot& slot);

} // namespace zevo::publisher
